// Screenshots and frame timings of the real renderer.
#include "tools/render/Offscreen.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "app/Driver.h"
#include "app/platform/Desktop.h"
#include "app/platform/Platform.h"
#include "engine/backend/core/Files.h"
#include "engine/backend/core/Png.h"
#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/gl/GlUtil.h"
#include "engine/backend/gl/Window.h"
#include "tools/SimScript.h"
#include "tools/bot/BusyPlay.h"

namespace tools::render {

namespace {

// Draws the headless game through the real renderer into an off-screen target, then either saves
// pictures of it or times its frames. Both modes first open the hidden window and renderer, next
// build a driver, and then move the renderer into the driver's engine, whose steps draw from then
// on. A raw pointer kept from before the move reads pixels and statistics wherever ownership lies.
// The window is declared ahead of the driver, so its GL context outlives the renderer even on an
// early return.
constexpr const char* kProgram = "eyelet-render";

// Returns the exit code, so an int function can print and leave in one statement; the bool helpers
// ignore it.
int Fail(const std::string& error) {
    std::cerr << kProgram << ": " << error << "\n";
    return 1;
}

// The hidden window and the renderer drawing off-screen.
struct Offscreen {
    // Members are destroyed in reverse order: the renderer must stay below the window so that it
    // goes while the GL context exists.
    engine::gl::Window window;
    std::unique_ptr<engine::gl::GlRenderer> renderer;

    // False with the reason printed when either cannot be had.
    // worldScale: as --world-scale (0: as the windows choose it).
    bool Open(const Options& o, const char* argv0, float worldScale) {
        std::string error;
        if (app::platform::OpenHiddenWindow(window, &error))
            renderer =
                app::platform::MakeRenderer(app::platform::FontPath(o.font, argv0), o.samples, worldScale, &error);
        if (!renderer) {
            Fail(error);
            return false;
        }
        renderer->SetOffscreen(true);
        return true;
    }
};

// The last frame drawn off-screen as a PNG file; false with the reason printed.
bool WritePicture(const engine::gl::GlRenderer& r, const std::string& file) {
    engine::backend::ImageRGBA img;
    if (!r.ReadPixels(img.width, img.height, img.pixels)) {
        Fail("could not read the picture back");
        return false;
    }
    // Every fourth byte from index 3 is alpha. Forcing it to 255 keeps the PNG opaque whatever
    // alpha the drawing left behind.
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    if (!engine::backend::WritePng(file, img)) {
        Fail("cannot write " + file);
        return false;
    }
    return true;
}

// The benchmark's game: level 5 on a fixed seed at --screen's size, coins in the purse.
app::Driver::Options BenchGame(const Options& o) {
    app::Driver::Options d;
    d.game.assetsDir = o.assets;
    // A seed of 0 counts as not given and becomes 5.
    d.game.seed = o.seed ? o.seed : 5;
    d.game.screenWidth = o.width;
    d.game.screenHeight = o.height;
    d.prefs = {{"CurrentLevel", 5}, {"Coin", 500}};
    return d;
}

}  // namespace

int Screenshot(const Options& o, const std::string& png, const char* argv0) {
    Offscreen off;
    // A picture is the same from run to run: the whole resolution unless asked otherwise.
    if (!off.Open(o, argv0, o.worldScale > 0 ? o.worldScale : 1)) return 1;
    app::Driver::Options d0;
    d0.game.assetsDir = o.assets;
    d0.game.seed = o.seed ? o.seed : 1;
    d0.game.screenWidth = o.width;
    d0.game.screenHeight = o.height;
    d0.prefs = o.prefs;
    d0.prefsFile = o.prefsFile;
    app::Driver d(d0);
    if (!d.Ok()) return Fail(d.Error());
    if (!o.script.empty()) {
        // A script is some kilobytes; a megabyte is far more than any needs.
        const engine::backend::FileRead read = engine::backend::ReadFile(o.script, size_t{1} << 20);
        if (read.status != engine::backend::FileRead::Status::Ok)
            return Fail(o.script + ": " + engine::backend::Describe(read));
        std::istringstream in(read.bytes);
        std::ostringstream ignored;
        std::string error;
        if (!RunScript(d, in, ignored, &error)) return Fail(o.script + ": " + error);
    }
    engine::gl::GlRenderer* r = off.renderer.get();
    d.Engine().renderer = std::move(off.renderer);
    for (int k = 0; k < o.frames; ++k) {
        // Between pictures the game steps with the renderer drawing each frame, as it would on a
        // screen; the frame drawn last is the one read.
        if (k > 0) d.Step(o.every);
        if (k == 0 || o.every == 0) r->Draw(d.Engine());
        const std::string file = o.frames > 1 ? SequenceName(png, k) : png;
        if (!WritePicture(*r, file)) return 1;
        std::cout << file << ": " << d.Engine().screenWidth << "x" << d.Engine().screenHeight << ", "
                  << r->Stats().drawCalls << " draw calls, " << r->Stats().triangles << " triangles\n";
    }
    d.Engine().renderer.reset();
    return 0;
}

// For "a.png", 3 gives "a-03.png" and 120 gives "a-120.png"; a name without a lower-case ".png"
// just gets the number appended. The size check comes first because size() - 4 would wrap on a
// shorter name.
std::string SequenceName(const std::string& png, int k) {
    const std::string number = (k < 10 ? "-0" : "-") + std::to_string(k);
    const bool hasPng = png.size() >= 4 && png.compare(png.size() - 4, 4, ".png") == 0;
    return hasPng ? png.substr(0, png.size() - 4) + number + ".png" : png + number;
}

int BenchFrames(const Options& o, int frames, const char* argv0) {
    Offscreen off;
    // Frames as the windows draw them: the world's share chosen from the frame times on a
    // software GL (--world-scale 1 draws the whole, as before it was chosen).
    if (!off.Open(o, argv0, o.worldScale)) return 1;
    engine::gl::GlRenderer* r = off.renderer.get();
    const auto lend = [&](engine::Engine& e) { e.renderer = std::move(off.renderer); };
    const auto takeBack = [&](engine::Engine& e) {
        off.renderer.reset(static_cast<engine::gl::GlRenderer*>(e.renderer.release()));
    };

    engine::gl::FrameStats full;
    {
        app::Driver d(BenchGame(o));
        if (!d.Ok()) return Fail(d.Error());
        const bot::BusyPlay started(d, {});
        bot::FillBoard();
        d.StepSeconds(1);
        lend(d.Engine());
        d.Step();
        full = r->Stats();
        takeBack(d.Engine());
        if (!o.benchPicture.empty() && !WritePicture(*r, o.benchPicture)) return 1;
    }

    app::Driver d(BenchGame(o));
    bot::BusyPlay play(d, {});
    engine::Engine& e = d.Engine();
    lend(e);
    r->SetPassTiming(o.benchPasses);
    double passMs[engine::gl::kFramePasses] = {};
    bot::FrameTimes wall, cpu;
    std::vector<int> calls, triangles;
    using Clock = std::chrono::steady_clock;
    for (int f = 0; f < frames; ++f) {
        if (play.NeedsRestart()) {
            // Starting afresh is not play: untimed and undrawn.
            takeBack(e);
            play.Restart();
            lend(e);
        }
        const engine::PointerState pointer = play.Next();
        const double c0 = app::platform::ProcessCpuSeconds();
        const auto t0 = Clock::now();
        e.Step(d.Dt(), pointer);
        glFinish();
        const auto t1 = Clock::now();
        const double c1 = app::platform::ProcessCpuSeconds();
        const bool flying = bot::BusyPlay::LacesFlying();
        wall.Add(std::chrono::duration<double, std::milli>(t1 - t0).count(), flying);
        cpu.Add(1000 * (c1 - c0), flying);
        calls.push_back(r->Stats().drawCalls);
        triangles.push_back(r->Stats().triangles);
        for (int k = 0; k < engine::gl::kFramePasses; ++k) passMs[k] += r->Stats().passCpuMs[k];
    }
    std::sort(calls.begin(), calls.end());
    std::sort(triangles.begin(), triangles.end());
    std::printf("frames %d at %dx%d, %d samples; laces flying in %.0f%% of them; %d drops, %d fresh starts\n", frames,
                e.screenWidth, e.screenHeight, r->Samples(), 100 * wall.FlyingShare(), play.Drops(), play.Restarts());
    std::printf("the world drawn at %.3g of the resolution at the end (%s)\n", r->WorldShare(),
                o.worldScale > 0 ? "as asked" : "chosen from the frame times");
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
    if (o.benchPasses) {
        // Each pass finished on its own: the frame times above are the slower for it.
        std::printf("CPU per pass (every thread), mean ms:");
        for (int k = 0; k < engine::gl::kFramePasses; ++k)
            std::printf(" %s %.2f", engine::gl::kFramePassNames[k], passMs[k] / frames);
        std::printf("\n");
    }
    e.renderer.reset();
    return 0;
}

}  // namespace tools::render
