// eyelet: the game in a desktop window (the mouse is the finger). The same binary takes
// screenshots of scripted moments and measures frame times:
//   eyelet [--screen WxH] [--seed N] [--assets DIR] [--frames N] [--samples N]
//   eyelet --screenshot FILE.png [--script FILE] [--screen WxH] [--pref Key=Value]... [--prefs-file FILE]
//   eyelet --bench-frames N
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Driver.h"
#include "app/Game.h"
#include "app/RunFrame.h"
#include "app/SoundClips.h"
#include "app/look/GameLook.h"
#include "engine/backend/al/AlAudio.h"
#include "engine/backend/core/FileAnalytics.h"
#include "engine/backend/core/FilePrefs.h"
#include "engine/backend/core/Png.h"
#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/gl/GlUtil.h"
#include "engine/backend/gl/Window.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/play/ShoeManager.h"
#include "tools/SimScript.h"

namespace {

struct Args {
    int width = 1080, height = 1920;
    bool screenGiven = false;
    uint64_t seed = 0;
    std::string assets = EYELET_ASSETS_DIR;
    std::string font;
    std::string screenshot, script;
    std::map<std::string, int> prefs;
    std::string prefsFile;
    int benchFrames = 0;
    int frames = 0;   // play this many frames, then quit (a smoke test of the window)
    int samples = 4;  // multisampling of the world picture (a software GL runs faster with fewer)
};

bool ParseArgs(int argc, char** argv, Args& a, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string s = argv[i];
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (s == "--screen" && next(v)) {
            const auto x = v.find('x');
            a.width = x == std::string::npos ? 0 : std::atoi(v.substr(0, x).c_str());
            a.height = x == std::string::npos ? 0 : std::atoi(v.substr(x + 1).c_str());
            if (a.width < 16 || a.height < 16 || a.width > 8192 || a.height > 8192) {
                *error = "--screen wants WIDTHxHEIGHT between 16 and 8192";
                return false;
            }
            a.screenGiven = true;
        } else if (s == "--seed" && next(v)) {
            a.seed = std::strtoull(v.c_str(), nullptr, 10);
        } else if (s == "--assets" && next(v)) {
            a.assets = v;
        } else if (s == "--font" && next(v)) {
            a.font = v;
        } else if (s == "--screenshot" && next(v)) {
            a.screenshot = v;
        } else if (s == "--prefs-file" && next(v)) {
            a.prefsFile = v;
        } else if (s == "--script" && next(v)) {
            a.script = v;
        } else if (s == "--pref" && next(v)) {
            const auto eq = v.find('=');
            int value = 0;
            if (eq == std::string::npos || !engine::backend::ValidPrefKey(v.substr(0, eq)) ||
                !engine::backend::ParsePrefValue(v.substr(eq + 1), value)) {
                *error = "--pref wants Key=Value with a whole number in int's range";
                return false;
            }
            a.prefs[v.substr(0, eq)] = value;
        } else if (s == "--samples" && next(v)) {
            a.samples = std::clamp(std::atoi(v.c_str()), 0, 8);
        } else if (s == "--frames" && next(v)) {
            a.frames = std::max(0, std::atoi(v.c_str()));
        } else if (s == "--bench-frames" && next(v)) {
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
    return true;
}

// The font is copied next to the build at build time; an option or the environment may point
// elsewhere.
std::string FontPath(const Args& a, const char* argv0) {
    if (!a.font.empty()) return a.font;
    if (const char* env = std::getenv("EYELET_FONT")) return env;
    if (std::ifstream(EYELET_FONT_FILE)) return EYELET_FONT_FILE;
    std::string exe = argv0;
    const auto slash = exe.rfind('/');
    return (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "/fonts/" EYELET_FONT_NAME;
}

// Desktops have no vibration motor.
class NoHaptics : public engine::IHaptics {
public:
    void Play(engine::HapticKind) override {}
};

std::unique_ptr<engine::gl::GlRenderer> MakeRenderer(const std::string& font, int samples, std::string* error) {
    auto r = std::make_unique<engine::gl::GlRenderer>();
    r->SetLook(app::look::MakeGameLook());
    engine::gl::GlRenderer::Options o;
    o.fontPath = font;
    o.samples = samples;
    if (!r->Init(o, error)) return nullptr;
    return r;
}

// --- The game in a window --------------------------------------------------------------------

struct NativeGame {
    engine::gl::Window window;
    std::unique_ptr<engine::Engine> engine;
    app::PointerQueue pointer;
    app::FrameClock clock;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
NativeGame* gGame = nullptr;

// One frame: the window's events (pointer, typed text, size), the game's frame through the shared
// app::RunFrame (the web build runs the same from emscripten_set_main_loop), and the picture to
// the screen.
void RunFrame() {
    NativeGame& g = *gGame;
    g.window.PollEvents();
    for (const auto& ev : g.window.TakePointerEvents()) {
        using Kind = engine::gl::Window::PointerEvent::Kind;
        if (ev.kind == Kind::Down)
            g.pointer.Down(ev.pos);
        else if (ev.kind == Kind::Up)
            g.pointer.Up(ev.pos);
        else
            g.pointer.Move(ev.pos);
    }
    engine::Engine& e = *g.engine;
    e.screenWidth = std::max(1, g.window.FramebufferWidth());
    e.screenHeight = std::max(1, g.window.FramebufferHeight());
    const std::string typed = g.window.TakeTypedText();
    if (!typed.empty()) e.TypeText(typed);
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - g.start).count();
    app::RunFrame(e, g.clock, g.pointer, now);
    g.window.SwapBuffers();
}

int Play(const Args& a, const char* argv0) {
    NativeGame g;
    gGame = &g;
    engine::gl::Window::Options wo;
    wo.title = "Eyelet";
    if (a.screenGiven) {
        // The asked-for shape, scaled to fit a desktop screen.
        const float s = std::min(1.0f, 900.0f / static_cast<float>(a.height));
        wo.width = static_cast<int>(static_cast<float>(a.width) * s);
        wo.height = static_cast<int>(static_cast<float>(a.height) * s);
        wo.aspectWidth = a.width;
        wo.aspectHeight = a.height;
    }
    std::string error;
    if (!g.window.Open(wo, &error)) {
        std::cerr << "eyelet: " << error << "\n";
        return 1;
    }
    g.window.SetSwapInterval(1);
    auto renderer = MakeRenderer(FontPath(a, argv0), a.samples, &error);
    if (!renderer) {
        std::cerr << "eyelet: " << error << "\n";
        return 1;
    }
    const uint64_t seed =
        a.seed ? a.seed : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    g.engine = std::make_unique<engine::Engine>(seed);
    engine::Engine& e = *g.engine;
    const std::string dir = engine::backend::DataDir("eyelet");
    e.prefs = std::make_unique<engine::backend::FilePrefs>(dir + "/prefs.txt", "eyelet");
    e.analytics = std::make_unique<engine::backend::FileAnalytics>(dir + "/analytics.jsonl", "eyelet");
    e.haptics = std::make_unique<NoHaptics>();
    auto audio = std::make_unique<engine::al::AlAudio>([](const std::string& clip, std::vector<float>& s, int& rate) {
        s = app::SynthesizeClip(clip);
        rate = app::kClipSampleRate;
        return !s.empty();
    });
    if (!audio->Open(&error)) std::cerr << "eyelet: " << error << ", playing without sound\n";
    e.audio = std::move(audio);
    e.renderer = std::move(renderer);

    app::GameOptions go;
    go.assetsDir = a.assets;
    go.seed = seed;
    go.screenWidth = g.window.FramebufferWidth();
    go.screenHeight = g.window.FramebufferHeight();
    if (!app::BuildGame(e, go, &error)) {
        std::cerr << "eyelet: " << error << "\n";
        return 1;
    }
    const auto began = std::chrono::steady_clock::now();
    const auto frame = std::chrono::microseconds(16667);
    for (int played = 0; !g.window.ShouldClose() && (a.frames == 0 || played < a.frames); ++played) {
        const auto start = std::chrono::steady_clock::now();
        RunFrame();
        // Without a synchronised swap (a virtual display) hold the pace at 60 frames a second.
        const auto spent = std::chrono::steady_clock::now() - start;
        if (spent < frame - std::chrono::milliseconds(2)) std::this_thread::sleep_for(frame - spent);
    }
    if (a.frames > 0) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        std::printf("%d frames in %.2f s (%.1f per second)\n", a.frames, seconds, a.frames / seconds);
    }
    e.prefs->Save();
    e.renderer.reset();
    gGame = nullptr;
    return 0;
}

// --- Screenshots and frame times -----------------------------------------------------------

// A hidden window only for its GL context; pictures are drawn offscreen at the asked size.
bool OpenHidden(engine::gl::Window& w, std::string* error) {
    engine::gl::Window::Options wo;
    wo.width = 64;
    wo.height = 64;
    wo.visible = false;
    wo.aspectWidth = wo.aspectHeight = 0;
    return w.Open(wo, error);
}

// A hidden window and a renderer for the off-screen modes (screenshot, bench); false with the
// reason printed when either cannot be had.
bool OpenOffscreen(const Args& a, const char* argv0, engine::gl::Window& window,
                   std::unique_ptr<engine::gl::GlRenderer>& renderer) {
    std::string error;
    if (OpenHidden(window, &error)) renderer = MakeRenderer(FontPath(a, argv0), a.samples, &error);
    if (!renderer) std::cerr << "eyelet: " << error << "\n";
    return renderer != nullptr;
}

int Screenshot(const Args& a, const char* argv0) {
    engine::gl::Window window;
    std::unique_ptr<engine::gl::GlRenderer> renderer;
    if (!OpenOffscreen(a, argv0, window, renderer)) return 1;
    app::Driver::Options o;
    o.game.assetsDir = a.assets;
    o.game.seed = a.seed ? a.seed : 1;
    o.game.screenWidth = a.width;
    o.game.screenHeight = a.height;
    o.prefs = a.prefs;
    o.prefsFile = a.prefsFile;
    app::Driver d(o);
    if (!d.Ok()) {
        std::cerr << "eyelet: " << d.Error() << "\n";
        return 1;
    }
    if (!a.script.empty()) {
        std::ifstream in(a.script);
        if (!in) {
            std::cerr << "eyelet: " << a.script << ": missing or unreadable\n";
            return 1;
        }
        std::ostringstream ignored;
        std::string error;
        if (!tools::RunScript(d, in, ignored, &error)) {
            std::cerr << "eyelet: " << a.script << ": " << error << "\n";
            return 1;
        }
    }
    engine::gl::GlRenderer* r = renderer.get();
    r->SetOffscreen(true);
    d.Engine().renderer = std::move(renderer);
    r->Draw(d.Engine());
    engine::backend::ImageRGBA img;
    if (!r->ReadPixels(img.width, img.height, img.pixels)) {
        std::cerr << "eyelet: could not read the picture back\n";
        return 1;
    }
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    if (!engine::backend::WritePng(a.screenshot, img)) {
        std::cerr << "eyelet: cannot write " << a.screenshot << "\n";
        return 1;
    }
    std::cout << a.screenshot << ": " << img.width << "x" << img.height << ", " << r->Stats().drawCalls
              << " draw calls\n";
    d.Engine().renderer.reset();
    return 0;
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// A busy level: level 5 with the board half full, the player dragging a dock shoe every few
// frames while laces fly and boxes pack. Every frame (game and drawing) is timed.
int Bench(const Args& a, const char* argv0) {
    engine::gl::Window window;
    std::unique_ptr<engine::gl::GlRenderer> renderer;
    if (!OpenOffscreen(a, argv0, window, renderer)) return 1;
    app::Driver::Options o;
    o.game.assetsDir = a.assets;
    o.game.seed = a.seed ? a.seed : 5;
    o.prefs = {{"CurrentLevel", 5}, {"Coin", 500}};
    app::Driver d(o);
    if (!d.Ok()) {
        std::cerr << "eyelet: " << d.Error() << "\n";
        return 1;
    }
    engine::Engine& e = d.Engine();
    d.StepSeconds(2.5f);
    const int cells = game::LevelManager::width * game::LevelManager::height;
    // Fill part of the board first (untimed).
    for (int k = 0, placed = 0; k < cells && placed < cells / 2; k += 2) {
        if (d.DragDockToCell(placed % 3, k)) ++placed;
        d.Step(20);
    }
    engine::gl::GlRenderer* r = renderer.get();
    r->SetOffscreen(true);
    e.renderer = std::move(renderer);

    std::vector<double> ms, drawMs;
    std::vector<double> calls;
    engine::PointerState pointer;
    int target = 1, slot = 0, phase = 0;
    engine::Vec2 from, to;
    for (int f = 0; f < a.benchFrames; ++f) {
        // A drag every 24 frames: press on a dock shoe, glide to a cell, let go.
        const int step = phase % 24;
        if (step == 0) {
            from = d.DockPoint(slot);
            to = d.CellPoint(target % std::max(1, cells));
            pointer = {true, from};
        } else if (step <= 12) {
            const float t = static_cast<float>(step) / 12.0f;
            pointer = {true, from + (to - from) * t};
        } else if (step == 13) {
            pointer.down = false;
            slot = (slot + 1) % 3;
            target += 3;
        }
        ++phase;
        const auto t0 = std::chrono::steady_clock::now();
        e.Step(d.Dt(), pointer);
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        calls.push_back(r->Stats().drawCalls);
        drawMs.push_back(r->Stats().drawMs);
        glFinish();  // keep the software rasteriser from queueing frames between the timings
        if (game::LevelManager::finished || game::SceneManager::gameState == "GameOver") {
            d.PressButton("btnPlay");
            d.StepSeconds(2.5f);
        }
    }
    std::printf("frames %d at %dx%d\n", a.benchFrames, e.screenWidth, e.screenHeight);
    std::printf("frame CPU time: median %.2f ms, 99th percentile %.2f ms\n", Percentile(ms, 0.5), Percentile(ms, 0.99));
    std::printf("  of which drawing: median %.2f ms, 99th percentile %.2f ms\n", Percentile(drawMs, 0.5),
                Percentile(drawMs, 0.99));
    std::printf("draw calls: median %.0f, max %.0f\n", Percentile(calls, 0.5), Percentile(calls, 1.0));
    e.renderer.reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    std::string error;
    if (!ParseArgs(argc, argv, a, &error)) {
        std::cerr << "eyelet: " << error << "\n";
        return 2;
    }
    if (!a.screenshot.empty()) return Screenshot(a, argv[0]);
    if (a.benchFrames > 0) return Bench(a, argv[0]);
    return Play(a, argv[0]);
}
