// One merge pass (the group and its cycles, up to the laces setting off) on a crowded board of
// six-slot shoes: every cell of level 3's 5 x 5 board holds a full shoe.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/Driver.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Lace.h"
#include "game/shoes/LaceManager.h"
#include "game/shoes/Shoes.h"

namespace {

using game::Lace;
using game::ShoeManager;
using game::Shoes;

struct Saved {
    Shoes* shoe;
    std::vector<Lace*> laces;
    std::vector<game::Slot*> slots;  // where each lace stood
};

void BM_MergePassCrowdedSixSlot(benchmark::State& state) {
    app::Driver::Options o;
    o.prefs = {{"CurrentLevel", 3}};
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

    // The landed cell 12 and its four neighbours share colours in several ways, so the pass
    // runs many cycles with exchanges; the rest of the board keeps MoveLaces busy.
    // Every shoe starts with its laces grouped by colour, as every pass leaves them.
    const std::vector<std::vector<int>> group{
        {0, 1, 2, 3, 4, 5}, {0, 0, 1, 1, 2, 2}, {1, 1, 3, 3, 0, 5}, {4, 4, 5, 5, 2, 3}, {4, 4, 0, 1, 2, 3}};
    const int groupCells[5] = {12, 7, 11, 13, 17};
    std::vector<Saved> saved;
    for (int cell = 0; cell < static_cast<int>(ShoeManager::activeShoes.size()); ++cell) {
        const int a = cell % 6, b = (cell + 1) % 6, c = (cell + 2) % 6;
        int member = -1;
        for (int g = 0; g < 5; ++g)
            if (groupCells[g] == cell) member = g;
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

    int moved = 0;
    for (auto _ : state) {
        sm->CollectConnectingShoes(12);
        ShoeManager::lastLandingIndex = 12;
        sm->Sort();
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
    state.counters["lacesSent"] = moved;
}
BENCHMARK(BM_MergePassCrowdedSixSlot)->Unit(benchmark::kMicrosecond);

}  // namespace
