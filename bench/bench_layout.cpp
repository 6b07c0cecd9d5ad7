// The layout's fit for one board on one screen, as a level start or a resized window makes it:
// a large board that fits at once, and a small one whose boxes and dock are sized down to let it
// span the phone's width (the fit then searches their size).
#include <benchmark/benchmark.h>

#include "app/ScreenFit.h"

namespace {

app::BoardExtent Board(int cols, int rows) {
    return app::ExtentOf(cols, rows, 1, 1, [](int, int) { return true; });
}

app::CameraLens PlayLens() {
    app::CameraLens lens;
    lens.rotation = engine::Quat::Euler({55, 0, 0});  // the scene's play camera
    lens.fieldOfView = 42;                            // its 9:16 field of view
    return lens;
}

void BM_LayOut(benchmark::State& state, int cols, int rows) {
    const app::BoardExtent board = Board(cols, rows);
    const app::CameraLens lens = PlayLens();
    float scale = 0;
    for (auto _ : state) {
        const app::WorldLayout l = app::LayOut(board, 1080, 1920, lens);
        benchmark::DoNotOptimize(l.camera);
        scale = l.pieceScale;
    }
    state.counters["pieceScale"] = scale;
}

BENCHMARK_CAPTURE(BM_LayOut, LargeBoard6x6_1080x1920, 6, 6);
BENCHMARK_CAPTURE(BM_LayOut, SmallBoard3x3_1080x1920, 3, 3);

}  // namespace
