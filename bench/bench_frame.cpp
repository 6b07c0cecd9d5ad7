// One frame of a busy level, headless: laces flying, boxes packing, shoes landing.
#include <benchmark/benchmark.h>

#include "app/Driver.h"
#include "game/board/CellView.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/LaceManager.h"
#include "game/shoes/Shoes.h"

namespace {

// Plays level 5 with the dock dealt onto the board, so frames carry real work.
void BM_BusyFrame(benchmark::State& state) {
    app::Driver::Options o;
    o.prefs = {{"CurrentLevel", 5}};
    app::Driver d(o);
    if (!d.Ok()) {
        state.SkipWithError(d.Error().c_str());
        return;
    }
    d.StepSeconds(3);
    int landed = 0;
    int cell = 0;
    const int cells = game::CellCount();
    for (auto _ : state) {
        // Every 12 frames a shoe lands somewhere free, so merges and flights keep going.
        state.PauseTiming();
        if (d.Engine().frameCount % 12 == 0 && game::CharacterManager::isAlive && game::CharacterManager::canTouch &&
            !game::ShoeManager::dockShoes.empty() && game::ShoeManager::dockShoes.back()->collider->enabled) {
            bool found = false;
            for (int tries = 0; tries < cells && !found; ++tries) {
                cell = (cell + 7) % cells;
                found = game::ViewCell(cell).TakesShoe();
            }
            if (found) {
                game::ShoeManager::dockShoes.back()->Land(cell, false);
                ++landed;
            }
        }
        if (!game::CharacterManager::isAlive && game::SceneManager::gameState == "GameOver") {
            // Start again when the level ends, so the benchmark keeps measuring play.
            game::Managers::sceneManager->LoadScene();
            d.StepSeconds(3);
        }
        state.ResumeTiming();
        d.Step();
    }
    state.counters["landings"] = landed;
    state.counters["levels"] = static_cast<double>(game::SceneManager::session);
    state.counters["lacesInPool"] = static_cast<double>(game::LaceManager::allLaces.size());
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
