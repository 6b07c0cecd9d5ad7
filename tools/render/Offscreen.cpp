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
#include "game/board/LevelManager.h"
#include "game/flow/SceneManager.h"
#include "tools/SimScript.h"

namespace tools::render {

namespace {

constexpr const char* kProgram = "eyelet-render";

int Fail(const std::string& error) {
    std::cerr << kProgram << ": " << error << "\n";
    return 1;
}

// The hidden window and the renderer drawing off-screen.
struct Offscreen {
    engine::gl::Window window;
    std::unique_ptr<engine::gl::GlRenderer> renderer;

    // False with the reason printed when either cannot be had.
    bool Open(const Options& o, const char* argv0) {
        std::string error;
        if (app::platform::OpenHiddenWindow(window, &error))
            renderer = app::platform::MakeRenderer(app::platform::FontPath(o.font, argv0), o.samples, &error);
        if (!renderer) {
            Fail(error);
            return false;
        }
        renderer->SetOffscreen(true);
        return true;
    }
};

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

}  // namespace

int Screenshot(const Options& o, const std::string& png, const char* argv0) {
    Offscreen off;
    if (!off.Open(o, argv0)) return 1;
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
        engine::backend::ImageRGBA img;
        if (!r->ReadPixels(img.width, img.height, img.pixels)) return Fail("could not read the picture back");
        for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
        const std::string file = o.frames > 1 ? SequenceName(png, k) : png;
        if (!engine::backend::WritePng(file, img)) return Fail("cannot write " + file);
        std::cout << file << ": " << img.width << "x" << img.height << ", " << r->Stats().drawCalls << " draw calls\n";
    }
    d.Engine().renderer.reset();
    return 0;
}

std::string SequenceName(const std::string& png, int k) {
    const std::string number = (k < 10 ? "-0" : "-") + std::to_string(k);
    const bool hasPng = png.size() >= 4 && png.compare(png.size() - 4, 4, ".png") == 0;
    return hasPng ? png.substr(0, png.size() - 4) + number + ".png" : png + number;
}

int BenchFrames(const Options& o, int frames, const char* argv0) {
    Offscreen off;
    if (!off.Open(o, argv0)) return 1;
    app::Driver::Options d0;
    d0.game.assetsDir = o.assets;
    d0.game.seed = o.seed ? o.seed : 5;
    d0.prefs = {{"CurrentLevel", 5}, {"Coin", 500}};
    app::Driver d(d0);
    if (!d.Ok()) return Fail(d.Error());
    engine::Engine& e = d.Engine();
    d.StepSeconds(2.5f);
    const int cells = game::LevelManager::width * game::LevelManager::height;
    // Fill part of the board first (untimed).
    for (int k = 0, placed = 0; k < cells && placed < cells / 2; k += 2) {
        if (d.DragDockToCell(placed % 3, k)) ++placed;
        d.Step(20);
    }
    engine::gl::GlRenderer* r = off.renderer.get();
    e.renderer = std::move(off.renderer);

    std::vector<double> ms, drawMs;
    std::vector<double> calls;
    engine::PointerState pointer;
    int target = 1, slot = 0, phase = 0;
    engine::Vec2 from, to;
    for (int f = 0; f < frames; ++f) {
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
    std::printf("frames %d at %dx%d\n", frames, e.screenWidth, e.screenHeight);
    std::printf("frame CPU time: median %.2f ms, 99th percentile %.2f ms\n", Percentile(ms, 0.5), Percentile(ms, 0.99));
    std::printf("  of which drawing: median %.2f ms, 99th percentile %.2f ms\n", Percentile(drawMs, 0.5),
                Percentile(drawMs, 0.99));
    std::printf("draw calls: median %.0f, max %.0f\n", Percentile(calls, 0.5), Percentile(calls, 1.0));
    e.renderer.reset();
    return 0;
}

}  // namespace tools::render
