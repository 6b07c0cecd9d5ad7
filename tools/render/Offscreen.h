// eyelet-render's two modes, the real renderer drawing the headless game off-screen (a hidden
// window only lends its GL context): a screenshot of the moment a simulator script leads to, and
// the time a busy level's frames take.
#pragma once

#include <map>
#include <string>

#include "app/platform/Desktop.h"

namespace tools::render {

struct Options : app::platform::DesktopArgs {
    std::map<std::string, int> prefs;
    std::string prefsFile;  // saves read and written as the game does (else held in memory)
    std::string script;     // an eyelet-sim script (docs/sim.md) played before the picture
};

// Writes the PNG of the frame after the script; prints the picture's size and draw calls.
int Screenshot(const Options& options, const std::string& png, const char* argv0);

// Level 5 with the board half full, a drag every 24 frames; prints the frame times (median,
// 99th percentile), how much of them is drawing, and the draw calls.
int BenchFrames(const Options& options, int frames, const char* argv0);

}  // namespace tools::render
