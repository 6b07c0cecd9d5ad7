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
    std::string prefsFile;     // saves read and written as the game does (else held in memory)
    std::string script;        // an eyelet-sim script (docs/sim.md) played before the picture
    std::string benchPicture;  // where BenchFrames writes the fullest board's picture
    bool benchPasses = false;  // BenchFrames times each pass of the frame (in CPU)
    // A sequence instead of one picture: `frames` pictures, `every` game frames apart, the first
    // right after the script; FILE.png becomes FILE-00.png, FILE-01.png, ...
    int frames = 1, every = 1;
};

// Writes the PNG of the frame after the script (or the sequence from there); prints each
// picture's size and draw calls.
int Screenshot(const Options& options, const std::string& png, const char* argv0);

// FILE.png's k-th picture of a sequence: FILE-kk.png (two digits at least).
std::string SequenceName(const std::string& png, int k);

// Frames of a busy level drawn at --screen's size (bot::BusyPlay: a shoe dropped as soon as one
// can be picked, onto the free cell where it shares most colours, the level afresh, untimed and
// undrawn, once it is over). Each frame is timed from the game's update to the end of its
// drawing: glFinish is inside the timing, as a software GL rasterises after the calls return.
// Prints the frame times (median, 99th percentile; of every frame and of those with laces
// flying), the CPU per frame of every thread, draw calls and triangles, and first the triangles of
// the fullest board (a start shoe on every free cell).
int BenchFrames(const Options& options, int frames, const char* argv0);

}  // namespace tools::render
