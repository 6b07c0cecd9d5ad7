// The autoplayer's speed: whole levels played by the greedy player in a fresh headless game each
// (the balance report's unit of work; the set asks for at least 50 a second on one core), and
// one decision of the expert on a board in mid-play.
#include <benchmark/benchmark.h>

#include "app/Driver.h"
#include "game/input/CharacterManager.h"
#include "tools/bot/GameReader.h"
#include "tools/bot/Policy.h"
#include "tools/bot/Runs.h"

namespace {

// Every level of the set in turn, two runs each, with the report's seeds.
void BM_GreedyLevelsOfTheSet(benchmark::State& state) {
    const bot::SceneFacts facts = bot::ReadSceneFacts(EYELET_ASSETS_DIR);
    if (!facts.error.empty()) {
        state.SkipWithError(facts.error.c_str());
        return;
    }
    int i = 0;
    for (auto _ : state) {
        bot::RunPlan plan;
        plan.level = 1 + i % facts.levelCount;
        plan.seed = bot::RunSeed(1, plan.level, i / facts.levelCount);
        const bot::RunResult r = bot::PlayRun(plan, facts);
        benchmark::DoNotOptimize(r.frames);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items per second = levels per second on one core");
}
BENCHMARK(BM_GreedyLevelsOfTheSet)->Iterations(240)->Unit(benchmark::kMillisecond);

// The expert's choice on level 47 (a 30-cell board of six-slot shoes) after ten greedy drops.
void BM_ExpertDecisionMidLevel(benchmark::State& state) {
    app::Driver::Options o;
    o.prefs = {{"CurrentLevel", 47}};
    app::Driver d(o);
    if (!d.Ok()) {
        state.SkipWithError(d.Error().c_str());
        return;
    }
    d.RunUntil([] { return game::CharacterManager::isAlive && bot::DockShoeReady() && bot::BoardSettled(); }, 20);
    bot::Board b = bot::ReadBoard();
    if (b.dock.empty()) {
        state.SkipWithError("no dock");
        return;
    }
    auto greedy = bot::MakePolicy("greedy");
    engine::Random rng(5);
    for (int k = 0; k < 10 && !b.Won(); ++k) {
        const auto a = greedy->Choose(b, rng);
        if (a.kind != bot::Action::Kind::Place) break;
        b.Drop(a.dock, a.cell, rng);
    }
    auto expert = bot::MakePolicy("expert");
    for (auto _ : state) {
        const auto a = expert->Choose(b, rng);
        benchmark::DoNotOptimize(a.cell);
    }
}
BENCHMARK(BM_ExpertDecisionMidLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
