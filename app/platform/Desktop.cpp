// The font's place, the hidden window and the CPU clock of the desktop programs.
#include "app/platform/Desktop.h"

#include <algorithm>
#include <cstdlib>

#include <sys/resource.h>

#include "engine/backend/core/Files.h"

namespace app::platform {

// Settles what a desktop program needs before it draws: command line values, a font path, a window
// for its GL context, and a reading of CPU time. A caller walks argv through TakeDesktopArg, which
// fills DesktopArgs, whose font can then be given to FontPath. That search stops at the first hit,
// and only the baked path is checked for existence; a program started as build/eyelet falls back
// to build/fonts/.
std::string FontPath(const std::string& given, const char* argv0) {
    if (!given.empty()) return given;
    if (const char* env = std::getenv("EYELET_FONT")) return env;
    if (engine::backend::IsRegularFile(EYELET_FONT_FILE)) return EYELET_FONT_FILE;
    const std::string exe = argv0;
    const auto slash = exe.rfind('/');
    return (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "/fonts/" EYELET_FONT_NAME;
}

int TakeDesktopArg(int argc, char** argv, int& i, DesktopArgs& a, std::string* error) {
    const std::string s = argv[i];
    // Leaves i and the error untouched, so the caller can try its own options on the same word.
    if (s != "--screen" && s != "--seed" && s != "--assets" && s != "--font" && s != "--samples" &&
        s != "--world-scale")
        return 0;
    if (i + 1 >= argc) {
        *error = "unknown or incomplete option " + s;
        return -1;
    }
    const std::string v = argv[++i];
    if (s == "--screen") {
        // "1080x1920" splits at index 4; without an x both sides become 0 and fail the range
        // check.
        const auto x = v.find('x');
        a.width = x == std::string::npos ? 0 : std::atoi(v.substr(0, x).c_str());
        a.height = x == std::string::npos ? 0 : std::atoi(v.substr(x + 1).c_str());
        if (a.width < 16 || a.height < 16 || a.width > 8192 || a.height > 8192) {
            *error = "--screen wants WIDTHxHEIGHT between 16 and 8192";
            return -1;
        }
        a.screenGiven = true;
    } else if (s == "--seed") {
        a.seed = std::strtoull(v.c_str(), nullptr, 10);
    } else if (s == "--assets") {
        a.assets = v;
    } else if (s == "--font") {
        a.font = v;
    } else if (s == "--world-scale") {
        const double share = std::atof(v.c_str());
        // Written as a negation so that NaN, which fails every comparison, is refused too.
        if (!(share >= 0 && share <= 1)) {
            *error = "--world-scale wants a share between 0 (as the GPU suits) and 1";
            return -1;
        }
        a.worldScale = static_cast<float>(share);
    } else {
        // Out-of-range counts are clamped, not refused: 16 becomes 8, and -1 becomes 0.
        a.samples = std::clamp(std::atoi(v.c_str()), 0, 8);
    }
    return 1;
}

bool OpenHiddenWindow(engine::gl::Window& w, std::string* error) {
    engine::gl::Window::Options wo;
    wo.width = 64;
    wo.height = 64;
    wo.visible = false;
    wo.aspectWidth = wo.aspectHeight = 0;
    return w.Open(wo, error);
}

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto seconds = [](const timeval& t) {
        // 2 s and 500000 µs give 2.5.
        return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
    };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

}  // namespace app::platform
