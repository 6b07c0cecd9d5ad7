// eyelet: the game in a desktop window (the mouse is the finger). The same binary takes
// screenshots of scripted moments and measures frame times:
//   eyelet [--screen WxH] [--seed N] [--assets DIR] [--frames N] [--samples N]
//   eyelet --screenshot FILE.png [--script FILE] [--screen WxH] [--pref Key=Value]... [--prefs-file FILE]
//   eyelet --bench-frames N [--screen WxH] [--samples N] [--bench-picture FILE.png] [--bench-passes]
//   eyelet --bench-idle SECONDS [--screen WxH]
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

#include <sys/resource.h>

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
#include "tools/bot/BusyPlay.h"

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
    std::string benchPicture;  // where --bench-frames writes the fullest board's picture
    bool benchPasses = false;  // --bench-frames times each pass of the frame
    double benchIdle = 0;      // seconds
    int frames = 0;            // play this many frames, then quit (a smoke test of the window)
    int samples = -1;          // multisampling of the world picture; -1: the renderer chooses for the GPU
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
        } else if (s == "--bench-passes") {
            a.benchPasses = true;
        } else if (s == "--bench-picture" && next(v)) {
            a.benchPicture = v;
        } else if (s == "--bench-idle" && next(v)) {
            a.benchIdle = std::atof(v.c_str());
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

// The font is baked next to the build at build time (eyelet-font-bake); an option or the
// environment may point to another baked font.
std::string FontPath(const Args& a, const char* argv0) {
    if (!a.font.empty()) return a.font;
    if (const char* env = std::getenv("EYELET_FONT")) return env;
    if (std::ifstream(EYELET_FONT_FILE)) return EYELET_FONT_FILE;
    std::string exe = argv0;
    const auto slash = exe.rfind('/');
    return (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "/fonts/DejaVuSans-Bold.font";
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

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
    };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// The game in a window until it is closed (or --frames are played). With --bench-idle the same
// loop measures a still screen instead: level 5 with preferences in memory (no saves touched), a
// window of exactly --screen's size (450x800 without), no input; after three seconds for the
// level to settle, the process's CPU time (every thread, the software rasteriser's too) over the
// asked wall time.
int Play(const Args& a, const char* argv0) {
    NativeGame g;
    gGame = &g;
    const bool idle = a.benchIdle > 0;
    engine::gl::Window::Options wo;
    wo.title = "Eyelet";
    if (idle && a.screenGiven) {
        wo.width = a.width;
        wo.height = a.height;
        wo.aspectWidth = wo.aspectHeight = 0;
    } else if (a.screenGiven) {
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
    const uint64_t seed = a.seed ? a.seed
                          : idle ? 5
                                 : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    g.engine = std::make_unique<engine::Engine>(seed);
    engine::Engine& e = *g.engine;
    if (idle) {
        auto prefs = std::make_unique<engine::MemoryPrefs>();
        prefs->values = {{"CurrentLevel", 5}};
        e.prefs = std::move(prefs);
    } else {
        const std::string dir = engine::backend::DataDir("eyelet");
        e.prefs = std::make_unique<engine::backend::FilePrefs>(dir + "/prefs.txt", "eyelet");
        e.analytics = std::make_unique<engine::backend::FileAnalytics>(dir + "/analytics.jsonl", "eyelet");
    }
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
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    const auto frame = std::chrono::microseconds(16667);
    const double settle = 3, until = settle + a.benchIdle;
    double cpuAtSettle = 0;
    int64_t framesAtSettle = 0;
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - began).count(); };
    for (int played = 0; !g.window.ShouldClose() && (a.frames == 0 || played < a.frames); ++played) {
        if (idle && framesAtSettle == 0 && elapsed() >= settle) {
            cpuAtSettle = ProcessCpuSeconds();
            framesAtSettle = e.frameCount;
        }
        if (idle && elapsed() >= until) break;
        const auto start = Clock::now();
        RunFrame();
        // Without a synchronised swap (a virtual display) hold the pace at 60 frames a second.
        const auto spent = Clock::now() - start;
        if (spent < frame - std::chrono::milliseconds(2)) std::this_thread::sleep_for(frame - spent);
    }
    if (idle) {
        const double cpu = ProcessCpuSeconds() - cpuAtSettle, wall = elapsed() - settle;
        std::printf("idle at %dx%d (level 5, no input): %.1f%% of one core (%.2f s of CPU in %.2f s), %lld frames\n",
                    g.window.FramebufferWidth(), g.window.FramebufferHeight(), 100 * cpu / wall, cpu, wall,
                    static_cast<long long>(e.frameCount - framesAtSettle));
    } else if (a.frames > 0) {
        const double seconds = elapsed();
        std::printf("%d frames in %.2f s (%.1f per second)\n", a.frames, seconds, a.frames / seconds);
    }
    if (!idle) e.prefs->Save();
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

// The last frame drawn off-screen as a PNG file; false with the reason printed.
bool WritePicture(const engine::gl::GlRenderer& r, const std::string& file) {
    engine::backend::ImageRGBA img;
    if (!r.ReadPixels(img.width, img.height, img.pixels)) {
        std::cerr << "eyelet: could not read the picture back\n";
        return false;
    }
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    if (!engine::backend::WritePng(file, img)) {
        std::cerr << "eyelet: cannot write " << file << "\n";
        return false;
    }
    return true;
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
    if (!WritePicture(*r, a.screenshot)) return 1;
    std::cout << a.screenshot << ": " << d.Engine().screenWidth << "x" << d.Engine().screenHeight << ", "
              << r->Stats().drawCalls << " draw calls, " << r->Stats().triangles << " triangles\n";
    d.Engine().renderer.reset();
    return 0;
}

// The off-screen benchmark's game: level 5 on a fixed seed at --screen's size, coins in the purse.
app::Driver::Options BenchGame(const Args& a) {
    app::Driver::Options o;
    o.game.assetsDir = a.assets;
    o.game.seed = a.seed ? a.seed : 5;
    o.game.screenWidth = a.width;
    o.game.screenHeight = a.height;
    o.prefs = {{"CurrentLevel", 5}, {"Coin", 500}};
    return o;
}

// Frames of a busy level drawn off-screen at --screen's size (bot::BusyPlay: a shoe dropped as
// soon as one can be picked, the level afresh once it is over). Each frame is timed from the
// game's update to the end of its drawing: glFinish is inside the timing, because a software GL
// rasterises after the draw calls return. First, the triangles of the fullest board.
int Bench(const Args& a, const char* argv0) {
    engine::gl::Window window;
    std::unique_ptr<engine::gl::GlRenderer> renderer;
    if (!OpenOffscreen(a, argv0, window, renderer)) return 1;
    engine::gl::GlRenderer* r = renderer.get();
    r->SetOffscreen(true);
    const auto lend = [&](engine::Engine& e) { e.renderer = std::move(renderer); };
    const auto takeBack = [&](engine::Engine& e) {
        renderer.reset(static_cast<engine::gl::GlRenderer*>(e.renderer.release()));
    };

    engine::gl::FrameStats full;
    {
        app::Driver d(BenchGame(a));
        if (!d.Ok()) {
            std::cerr << "eyelet: " << d.Error() << "\n";
            return 1;
        }
        const bot::BusyPlay started(d, {});
        bot::FillBoard();
        d.StepSeconds(1);
        lend(d.Engine());
        d.Step();
        full = r->Stats();
        if (!a.benchPicture.empty() && !WritePicture(*r, a.benchPicture)) return 1;
        takeBack(d.Engine());
    }

    app::Driver d(BenchGame(a));
    bot::BusyPlay play(d, {});
    engine::Engine& e = d.Engine();
    lend(e);
    r->SetPassTiming(a.benchPasses);
    double passMs[engine::gl::kFramePasses] = {};
    bot::FrameTimes wall, cpu;
    std::vector<int> calls, triangles;
    using Clock = std::chrono::steady_clock;
    for (int f = 0; f < a.benchFrames; ++f) {
        if (play.NeedsRestart()) {
            // Starting afresh is not play: untimed and undrawn.
            takeBack(e);
            play.Restart();
            lend(e);
        }
        const engine::PointerState pointer = play.Next();
        const double c0 = ProcessCpuSeconds();
        const auto t0 = Clock::now();
        e.Step(d.Dt(), pointer);
        glFinish();
        const auto t1 = Clock::now();
        const double c1 = ProcessCpuSeconds();
        const bool flying = bot::BusyPlay::LacesFlying();
        wall.Add(std::chrono::duration<double, std::milli>(t1 - t0).count(), flying);
        cpu.Add(1000 * (c1 - c0), flying);
        calls.push_back(r->Stats().drawCalls);
        triangles.push_back(r->Stats().triangles);
        for (int k = 0; k < engine::gl::kFramePasses; ++k) passMs[k] += r->Stats().passCpuMs[k];
    }
    std::sort(calls.begin(), calls.end());
    std::sort(triangles.begin(), triangles.end());
    std::printf("frames %d at %dx%d, %d samples; laces flying in %.0f%% of them; %d drops, %d fresh starts\n",
                a.benchFrames, e.screenWidth, e.screenHeight, r->Samples(), 100 * wall.FlyingShare(), play.Drops(),
                play.Restarts());
    std::printf("frame time to the finish: median %.2f ms, 99th percentile %.2f ms\n", wall.Percentile(0.5, false),
                wall.Percentile(0.99, false));
    std::printf("  with laces flying:      median %.2f ms, 99th percentile %.2f ms\n", wall.Percentile(0.5, true),
                wall.Percentile(0.99, true));
    std::printf("CPU per frame, every thread: median %.2f ms, 99th percentile %.2f ms\n", cpu.Percentile(0.5, false),
                cpu.Percentile(0.99, false));
    std::printf("draw calls: median %d, max %d; triangles: median %d, max %d\n", calls[calls.size() / 2], calls.back(),
                triangles[triangles.size() / 2], triangles.back());
    std::printf("fullest board (a shoe on every free cell): %d triangles, %d draw calls\n", full.triangles,
                full.drawCalls);
    if (a.benchPasses) {
        // Each pass finished on its own: the frame times above are the slower for it.
        std::printf("CPU per pass (every thread), mean ms:");
        for (int k = 0; k < engine::gl::kFramePasses; ++k)
            std::printf(" %s %.2f", engine::gl::kFramePassNames[k], passMs[k] / a.benchFrames);
        std::printf("\n");
    }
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
    // --bench-idle is the play loop measuring itself.
    return Play(a, argv[0]);
}
