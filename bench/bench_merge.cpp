// One merge pass (the group and its cycles, up to the laces setting off) on boards of six-slot
// shoes of several sizes: the same five shoes merge in the middle of the board, and every other
// cell holds a full shoe of its own or stands empty. A pass that looks only at what it moves
// takes the same time on every board.
//
// The machine is shared, so times wander; instructions do not. Under callgrind,
//   valgrind --tool=callgrind --collect-atstart=no build/bench/eyelet_bench --benchmark_filter=...
// collects only the passes themselves, kCountedPasses of them: the instructions of one pass are
// the run's total Ir divided by that.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/Driver.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Lace.h"
#include "game/shoes/LaceManager.h"
#include "game/shoes/Shoes.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace {

constexpr int kCountedPasses = 200;

using game::Lace;
using game::LevelManager;
using game::ShoeManager;
using game::Shoes;

struct Saved {
    Shoes* shoe;
    std::vector<Lace*> laces;
    std::vector<game::Slot*> slots;  // where each lace stood
};

// state.range(0): the level whose board is used; state.range(1): 1 when every cell holds a
// shoe, 0 when only the five of the group do.
void BM_MergePass(benchmark::State& state) {
    app::Driver::Options o;
    o.prefs = {{"CurrentLevel", static_cast<int>(state.range(0))}};
    app::Driver d(o);
    if (!d.Ok()) {
        state.SkipWithError(d.Error().c_str());
        return;
    }
    d.StepSeconds(2);
    ShoeManager* sm = game::Managers::shoeManager;
    for (auto*& s : ShoeManager::activeShoes) {
        if (s) s->Reset();
        s = nullptr;
    }
    sm->PrepareShoes(true);
    ShoeManager::shoesTemplate = sm->shoeTemplate6;

    // The landed middle cell and its four neighbours share colours in several ways, so the pass
    // runs many cycles with exchanges. Every shoe starts with its laces grouped by colour, as
    // every pass leaves them.
    const int w = LevelManager::width, h = LevelManager::height;
    const int landed = (h / 2) * w + w / 2;
    const std::vector<std::vector<int>> group{
        {0, 0, 1, 1, 2, 2}, {1, 1, 3, 3, 0, 5}, {0, 1, 2, 3, 4, 5}, {4, 4, 5, 5, 2, 3}, {4, 4, 0, 1, 2, 3}};
    const int groupCells[5] = {landed - w, landed - 1, landed, landed + 1, landed + w};
    const bool fill = state.range(1) != 0;
    std::vector<Saved> saved;
    for (int cell = 0; cell < static_cast<int>(ShoeManager::activeShoes.size()); ++cell) {
        int member = -1;
        for (int g = 0; g < 5; ++g)
            if (groupCells[g] == cell) member = g;
        if (member < 0 && !fill) continue;
        const int a = cell % 6, b = (cell + 1) % 6, c = (cell + 2) % 6;
        const std::vector<int> cols =
            member >= 0 ? group[static_cast<size_t>(member)] : std::vector<int>{a, a, a, b, b, c};
        Shoes* shoe = sm->TakeShoe();
        shoe->PreAppear(cell);
        shoe->StopAllSequences();
        for (size_t k = 0; k < cols.size(); ++k) shoe->PutALaceToSlot(static_cast<int>(k), cols[k]);
        Saved sv{shoe, shoe->laces, {}};
        for (Lace* l : shoe->laces) sv.slots.push_back(l->slot);
        saved.push_back(sv);
    }
    // A first pass, untimed: every shoe has had its laces sent once, as on a board in play.
    sm->MoveLaces();

    int moved = 0;
    for (auto _ : state) {
        CALLGRIND_TOGGLE_COLLECT;
        sm->CollectConnectingShoes(landed);
        ShoeManager::lastLandingIndex = landed;
        sm->Sort();
        CALLGRIND_TOGGLE_COLLECT;
        moved = game::LaceManager::movingLaceCount;

        // Put the board back as it was, outside the timing.
        state.PauseTiming();
        sm->StopAllSequences();
        for (size_t i = 0; i < saved.size(); ++i) {
            Saved& sv = saved[i];
            sv.shoe->StopAllSequences();
            sv.shoe->finished = false;
            sv.shoe->laces = sv.laces;
            ShoeManager::activeShoes[static_cast<size_t>(sv.shoe->index)] = sv.shoe;
            for (size_t k = 0; k < sv.laces.size(); ++k) {
                sv.laces[k]->StopAllSequences();
                sv.laces[k]->slot = sv.laces[k]->target = sv.slots[k];
                sv.laces[k]->flightsInProgress = 0;
            }
        }
        game::LaceManager::movingLaceCount = 0;
        state.ResumeTiming();
    }
    state.counters["cells"] = w * h;
    state.counters["shoes"] = static_cast<double>(saved.size());
    state.counters["lacesSent"] = moved;
}
// The boards of levels 1, 5 and 71 (the largest of the set, 36 cells), full; the largest also
// with the group alone.
const auto* const kMergePass = [] {
    auto* b = benchmark::RegisterBenchmark("BM_MergePass", BM_MergePass)
                  ->Args({1, 1})
                  ->Args({5, 1})
                  ->Args({71, 1})
                  ->Args({71, 0})
                  ->ArgNames({"level", "full"})
                  ->Unit(benchmark::kMicrosecond);
    if (RUNNING_ON_VALGRIND) b->Iterations(kCountedPasses);
    return b;
}();

}  // namespace
