// eyelet-render: the game's real renderer off-screen, for pictures and timings (under a virtual
// display where there is no screen: xvfb-run).
//   eyelet-render --screenshot FILE.png [--script FILE] [--screen WxH] [--pref Key=Value]...
//                 [--prefs-file FILE] [--seed N] [--assets DIR] [--font FILE] [--samples N] [--world-scale S]
//                 [--frames N [--every K]]   (a sequence: FILE-00.png, ... K game frames apart)
//   eyelet-render --bench-frames N [--screen WxH] [--seed N] [--assets DIR] [--font FILE] [--samples N] [--world-scale
//   S]
//                 [--bench-picture FILE.png] [--bench-passes]
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/platform/Desktop.h"
#include "engine/backend/core/FilePrefs.h"
#include "tools/render/Offscreen.h"

namespace {

struct Args {
    tools::render::Options options;
    std::string screenshot;
    int benchFrames = 0;
};

bool ParseArgs(int argc, char** argv, Args& a, std::string* error) {
    tools::render::Options& o = a.options;
    for (int i = 1; i < argc; ++i) {
        const int taken = app::platform::TakeDesktopArg(argc, argv, i, o, error);
        if (taken < 0) return false;
        if (taken > 0) continue;
        const std::string s = argv[i];
        if (s == "--bench-passes") {
            o.benchPasses = true;
            continue;
        }
        const std::string v = i + 1 < argc ? argv[i + 1] : "";
        if (i + 1 >= argc) {
            *error = "unknown or incomplete option " + s;
            return false;
        }
        ++i;
        if (s == "--screenshot") {
            a.screenshot = v;
        } else if (s == "--prefs-file") {
            o.prefsFile = v;
        } else if (s == "--script") {
            o.script = v;
        } else if (s == "--pref") {
            const auto eq = v.find('=');
            int value = 0;
            if (eq == std::string::npos || !engine::backend::ValidPrefKey(v.substr(0, eq)) ||
                !engine::backend::ParsePrefValue(v.substr(eq + 1), value)) {
                *error = "--pref wants Key=Value with a whole number in int's range";
                return false;
            }
            o.prefs[v.substr(0, eq)] = value;
        } else if (s == "--bench-picture") {
            o.benchPicture = v;
        } else if (s == "--frames" || s == "--every") {
            const int n = std::atoi(v.c_str());
            if (n < (s == "--frames" ? 1 : 0) || n > 10000) {
                *error = s + " wants a count of frames (--frames 1 to 10000, --every 0 to 10000)";
                return false;
            }
            (s == "--frames" ? o.frames : o.every) = n;
        } else if (s == "--bench-frames") {
            a.benchFrames = std::atoi(v.c_str());
            if (a.benchFrames < 1 || a.benchFrames > 1000000) {
                *error = "--bench-frames wants a count of frames";
                return false;
            }
        } else {
            *error = "unknown or incomplete option " + s;
            return false;
        }
    }
    if (a.screenshot.empty() == (a.benchFrames == 0)) {
        *error = "wants one of --screenshot FILE.png and --bench-frames N";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    std::string error;
    if (!ParseArgs(argc, argv, a, &error)) {
        std::cerr << "eyelet-render: " << error << "\n";
        return 2;
    }
    if (!a.screenshot.empty()) return tools::render::Screenshot(a.options, a.screenshot, argv[0]);
    return tools::render::BenchFrames(a.options, a.benchFrames, argv[0]);
}
