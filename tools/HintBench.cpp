// The hint's cost, where it runs: natively, or in the web build's own wasm under node (the same
// engine as the phone browser's). At each position of a real level in play (the expert's own
// drops, played through the pointer, on levels spread over the set by the seed) it times the
// hint's work as the game does it: reading the board and the whole search, and, spread over
// frames as the game spreads it, the longest any one frame was held.
#include "tools/HintBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "game/board/LevelManager.h"
#include "game/expert/GameReader.h"
#include "game/expert/Search.h"
#include "game/input/CharacterManager.h"

namespace tools {

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int HintBench(const app::Driver::Options& options, int positions) {
    std::vector<double> whole, slices;
    std::vector<int> frames;
    const uint64_t seed = options.game.seed;
    int levels = 0;
    while (static_cast<int>(whole.size()) < positions) {
        app::Driver::Options o = options;
        o.prefs["CurrentLevel"] = 1 + static_cast<int>((seed * 7919 + static_cast<uint64_t>(levels) * 37) % 120);
        o.game.seed = seed + static_cast<uint64_t>(levels);
        ++levels;
        app::Driver d(o);
        if (!d.Ok()) {
            std::fprintf(stderr, "eyelet-sim: %s\n", d.Error().c_str());
            return 1;
        }
        if (!d.RunUntil([] { return game::CharacterManager::isAlive; }, 10)) {
            std::fprintf(stderr, "eyelet-sim: level %d never started\n", o.prefs["CurrentLevel"]);
            return 1;
        }
        // At most a dozen positions a level, so that the figures come from many boards.
        for (int drops = 0; drops < 12 && static_cast<int>(whole.size()) < positions; ++drops) {
            const bool ready = d.RunUntil(
                [] {
                    return !game::CharacterManager::isAlive ||
                           (game::CharacterManager::canTouch && game::expert::DockShoeReady() &&
                            game::expert::BoardSettled());
                },
                30);
            if (!ready || !game::CharacterManager::isAlive) break;

            const Clock::time_point start = Clock::now();
            const game::expert::Board board = game::expert::ReadBoard();
            engine::Random rng(game::LevelManager::HintSeed());
            game::expert::ExpertSearch search;
            search.Start(board, rng);
            search.Run();
            whole.push_back(Ms(Clock::now() - start));
            if (!search.Found()) break;

            // The same search as the game spreads it: reading and ranking in a frame of their own,
            // then futures until the slice is spent, a frame each.
            Clock::time_point t = Clock::now();
            engine::Random rng2(game::LevelManager::HintSeed());
            game::expert::ExpertSearch spread;
            spread.Start(game::expert::ReadBoard(), rng2);
            slices.push_back(Ms(Clock::now() - t));
            int taken = 1;
            for (bool done = false; !done; ++taken) {
                t = Clock::now();
                done = spread.Step(game::LevelManager::kHintSliceSeconds);
                slices.push_back(Ms(Clock::now() - t));
            }
            frames.push_back(taken);
            const game::expert::RankedDrop& best = search.Best();
            if (!d.DragDockToCell(board.dock[static_cast<size_t>(best.dock)].slot, best.cell)) break;
        }
    }
    std::vector<double> sorted = whole;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double v : whole) sum += v;
    const auto at = [&](double q) { return sorted[static_cast<size_t>(q * static_cast<double>(sorted.size() - 1))]; };
    std::printf(
        "hint: %zu positions on %d levels (seed %llu): mean %.2f ms, median %.2f ms, 95th %.2f ms, max %.2f ms\n",
        whole.size(), levels, static_cast<unsigned long long>(seed), sum / static_cast<double>(whole.size()), at(0.5),
        at(0.95), sorted.back());
    double frameSum = 0;
    for (int f : frames) frameSum += f;
    std::printf(
        "hint spread over frames (slice %.1f ms): longest frame held %.2f ms of %zu; frames a hint: mean %.1f, max "
        "%d\n",
        game::LevelManager::kHintSliceSeconds * 1000, *std::max_element(slices.begin(), slices.end()), slices.size(),
        frameSum / static_cast<double>(frames.size()), *std::max_element(frames.begin(), frames.end()));
    return 0;
}

}  // namespace tools
