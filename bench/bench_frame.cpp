// One frame of a busy level, headless: a shoe dropped every few frames where it shares colours,
// laces flying, boxes packing, and the level started afresh once its board is full. Only the
// frames of play are timed (manual time), never the fresh starts; the counters give the share
// of timed frames with laces flying and the median and 99th percentile of those frames.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/Driver.h"
#include "tools/bot/BusyPlay.h"

namespace {

void BM_BusyFrame(benchmark::State& state) {
    app::Driver::Options o;
    o.game.seed = 5;
    o.prefs = {{"CurrentLevel", 5}, {"Coin", 500}};
    app::Driver d(o);
    if (!d.Ok()) {
        state.SkipWithError(d.Error().c_str());
        return;
    }
    bot::BusyPlay play(d, {});
    bot::FrameTimes times;
    engine::Engine& e = d.Engine();
    for (auto _ : state) {
        if (play.NeedsRestart()) play.Restart();
        const engine::PointerState pointer = play.Next();
        const auto t0 = std::chrono::steady_clock::now();
        e.Step(d.Dt(), pointer);
        const auto t1 = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        times.Add(seconds * 1e6, bot::BusyPlay::LacesFlying());
    }
    state.counters["flyingShare"] = times.FlyingShare();
    state.counters["flyingP50_us"] = times.Percentile(0.5, true);
    state.counters["flyingP99_us"] = times.Percentile(0.99, true);
    state.counters["p99_us"] = times.Percentile(0.99, false);
    state.counters["drops"] = play.Drops();
    state.counters["restarts"] = play.Restarts();
}
BENCHMARK(BM_BusyFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace
