// eyelet: the game in a desktop window (the mouse is the finger).
//   eyelet [--screen WxH] [--seed N] [--assets DIR] [--font FILE] [--frames N] [--samples N]
//   eyelet --bench-idle SECONDS [--screen WxH]
//   eyelet --link '#r=...'   plays a shared win back (the link's fragment), the saves untouched
// Screenshots and frame timings are eyelet-render's (tools/render); the CPU of a still screen is
// the play loop's own to measure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/RunFrame.h"
#include "app/ShareWin.h"
#include "app/SharedLink.h"
#include "app/platform/Desktop.h"
#include "app/platform/Platform.h"
#include "engine/backend/core/FileAnalytics.h"
#include "engine/backend/core/FilePrefs.h"
#include "engine/backend/gl/Window.h"
#include "game/play/Tips.h"

namespace {

constexpr const char* kProgram = "eyelet";

struct Args : app::platform::DesktopArgs {
    int frames = 0;        // play this many frames, then quit (a smoke test of the window)
    double benchIdle = 0;  // seconds of a still screen to measure
    std::string link;      // a shared link's fragment to play back
};

bool ParseArgs(int argc, char** argv, Args& a, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const int taken = app::platform::TakeDesktopArg(argc, argv, i, a, error);
        if (taken < 0) return false;
        if (taken > 0) continue;
        const std::string s = argv[i];
        if (s == "--frames" && i + 1 < argc) {
            a.frames = std::max(0, std::atoi(argv[++i]));
        } else if (s == "--link" && i + 1 < argc) {
            a.link = argv[++i];
        } else if (s == "--bench-idle" && i + 1 < argc) {
            a.benchIdle = std::atof(argv[++i]);
            if (!(a.benchIdle >= 1 && a.benchIdle <= 3600)) {
                *error = "--bench-idle wants seconds, 1 to 3600";
                return false;
            }
        } else {
            *error = "unknown or incomplete option " + s;
            return false;
        }
    }
    return true;
}

// Desktops have no vibration motor.
class NoHaptics : public engine::IHaptics {
public:
    void Play(engine::HapticKind) override {}
};

int Fail(const std::string& error) {
    std::cerr << kProgram << ": " << error << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    std::string error;
    if (!ParseArgs(argc, argv, a, &error)) {
        std::cerr << kProgram << ": " << error << "\n";
        return 2;
    }

    // With --bench-idle the same loop measures a still screen: level 5 with preferences in memory
    // (no saves touched), a window of exactly --screen's size (450x800 without), no input; after
    // three seconds for the level to settle, the process's CPU time over the asked wall time.
    const bool idle = a.benchIdle > 0;

    // The window, at the asked-for shape scaled to fit a desktop screen; without one, a phone's
    // shape that the player may resize to any other (the layout follows).
    engine::gl::Window window;
    engine::gl::Window::Options wo;
    wo.title = "Eyelet";
    wo.aspectWidth = wo.aspectHeight = 0;
    if (idle && a.screenGiven) {
        wo.width = a.width;
        wo.height = a.height;
    } else if (a.screenGiven) {
        const float s = std::min(1.0f, 900.0f / static_cast<float>(a.height));
        wo.width = static_cast<int>(static_cast<float>(a.width) * s);
        wo.height = static_cast<int>(static_cast<float>(a.height) * s);
        wo.aspectWidth = a.width;
        wo.aspectHeight = a.height;
    }
    if (!window.Open(wo, &error)) return Fail(error);
    window.SetSwapInterval(1);
    auto renderer =
        app::platform::MakeRenderer(app::platform::FontPath(a.font, argv[0]), a.samples, a.worldScale, &error);
    if (!renderer) return Fail(error);
    // A frame that would show what the last one shows is neither drawn nor presented.
    renderer->SetDrawOnlyChanges(true);
    engine::gl::GlRenderer& drawing = *renderer;

    // The engine and its services: saves and analytics in the player's data folder.
    const uint64_t seed = a.seed ? a.seed
                          : idle ? 5
                                 : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    engine::Engine e(seed);
    if (idle) {
        auto prefs = std::make_unique<engine::MemoryPrefs>();
        // A player back at level 5 who has seen every tip: no line comes and goes over the level.
        prefs->values = {{"CurrentLevel", 5}, {game::Tips::kSeenKey, (1 << game::Tips::kCount) - 1}};
        e.prefs = std::move(prefs);
    } else {
        const std::string dir = engine::backend::DataDir(kProgram);
        e.prefs = std::make_unique<engine::backend::FilePrefs>(dir + "/prefs.txt", kProgram);
        e.analytics = std::make_unique<engine::backend::FileAnalytics>(dir + "/analytics.jsonl", kProgram);
    }
    e.haptics = std::make_unique<NoHaptics>();
    e.clipboard = std::make_unique<engine::gl::WindowClipboard>(window);
    e.audio = app::platform::MakeAudio(kProgram);
    e.renderer = std::move(renderer);

    if (const std::string line = app::PrepareSharedLink(e, a.link); !line.empty())
        std::cerr << kProgram << ": " << line << "\n";

    app::GameOptions go;
    go.assetsDir = a.assets;
    go.seed = seed;
    go.screenWidth = window.FramebufferWidth();
    go.screenHeight = window.FramebufferHeight();
    if (!app::BuildGame(e, go, &error)) return Fail(error);
    app::StartSharedLink();
    // A win is shared through the clipboard: the text and the link to the web build's page.
    e.share = [&window](const std::string& text, const std::string& fragment) {
        const std::string line = fragment.empty() ? text : text + " " + app::kSharePage + fragment;
        window.SetClipboard(line);
        std::cout << kProgram << ": copied to the clipboard: " << line << "\n";
    };

    // The frames: the window's events into the game's frame, then the picture to the screen.
    app::GameLoop loop(e);
    const auto began = std::chrono::steady_clock::now();
    const auto frame = std::chrono::microseconds(16667);
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    const double settle = 3, until = settle + a.benchIdle;
    double cpuAtSettle = -1;
    int64_t framesAtSettle = 0;
    for (int played = 0; !window.ShouldClose() && (a.frames == 0 || played < a.frames); ++played) {
        if (idle && cpuAtSettle < 0 && elapsed() >= settle) {
            cpuAtSettle = app::platform::ProcessCpuSeconds();
            framesAtSettle = e.frameCount;
        }
        if (idle && elapsed() >= until) break;
        const auto start = std::chrono::steady_clock::now();
        window.PollEvents();
        if (window.TakeRefresh()) drawing.Invalidate();
        const int steps = loop.Frame({window.TakePointerEvents(),
                                      window.TakeTypedText(),
                                      window.FramebufferWidth(),
                                      window.FramebufferHeight(),
                                      std::chrono::duration<double>(start - began).count(),
                                      {},
                                      window.TakeKeys()});
        if (steps > 0 && drawing.DrewLastFrame()) window.SwapBuffers();
        // Without a synchronised swap (nothing drawn, or a virtual display) hold the pace at 60
        // frames a second, waking at once for the player's input.
        const auto spent = std::chrono::steady_clock::now() - start;
        if (spent < frame - std::chrono::milliseconds(2))
            window.WaitEvents(std::chrono::duration<double>(frame - spent).count());
    }
    if (idle) {
        const double cpu = app::platform::ProcessCpuSeconds() - cpuAtSettle, wall = elapsed() - settle;
        std::printf("idle at %dx%d (level 5, no input): %.1f%% of one core (%.2f s of CPU in %.2f s), %lld frames\n",
                    window.FramebufferWidth(), window.FramebufferHeight(), 100 * cpu / wall, cpu, wall,
                    static_cast<long long>(e.frameCount - framesAtSettle));
    } else if (a.frames > 0) {
        const double seconds = elapsed();
        std::printf("%d frames in %.2f s (%.1f per second)\n", a.frames, seconds, a.frames / seconds);
    }
    if (!idle) e.prefs->Save();
    e.renderer.reset();
    return 0;
}
