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
    // A sequence instead of one picture: `frames` pictures, `every` game frames apart, the first
    // right after the script; FILE.png becomes FILE-00.png, FILE-01.png, ...
    int frames = 1, every = 1;
};

// Writes the PNG of the frame after the script (or the sequence from there); prints each
// picture's size and draw calls.
int Screenshot(const Options& options, const std::string& png, const char* argv0);

// FILE.png's k-th picture of a sequence: FILE-kk.png (two digits at least).
std::string SequenceName(const std::string& png, int k);

// Level 5 with the board half full, a drag every 24 frames; prints the frame times (median,
// 99th percentile), how much of them is drawing, and the draw calls.
int BenchFrames(const Options& options, int frames, const char* argv0);

}  // namespace tools::render
