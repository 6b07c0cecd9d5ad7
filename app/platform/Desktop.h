// What the desktop programs (the game's window and the off-screen renderer) share: where the
// font is, and a window to draw in.
#pragma once

#include <cstdint>
#include <string>

#include "engine/backend/gl/Window.h"

namespace app::platform {

// The font (one baked by eyelet-font-bake): `given` when not empty, else $EYELET_FONT, else the
// one the build baked, else fonts/ beside the program.
std::string FontPath(const std::string& given, const char* argv0);

// The options every desktop program takes.
struct DesktopArgs {
    int width = 1080, height = 1920;  // --screen WxH
    bool screenGiven = false;
    uint64_t seed = 0;                       // --seed N (0: the program's own choice)
    std::string assets = EYELET_ASSETS_DIR;  // --assets DIR
    std::string font;                        // --font FILE
    int samples = -1;                        // --samples N: multisampling of the world picture (-1: as the GPU suits)
    // --world-scale S: the share of the resolution the world is drawn at (0: as the GPU suits,
    // chosen from the frame times on a software GL; the windows' default).
    float worldScale = 0;
};

// Reads argv[i] when it is one of those options, with its value (i then points at the value):
// 1 when taken, 0 when argv[i] is another option, -1 with the reason when its value is missing
// or wrong.
int TakeDesktopArg(int argc, char** argv, int& i, DesktopArgs& args, std::string* error);

// Every thread's CPU time so far in this process (a software GL's rasteriser threads too).
double ProcessCpuSeconds();

// A hidden window only for its GL context (pictures are then drawn off-screen at any size).
bool OpenHiddenWindow(engine::gl::Window& window, std::string* error);

}  // namespace app::platform
