// The bot's board model: its copy of the merge rules against the game itself, drop by drop,
// and the few hand-made cases that show what the model is for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Driver.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Lace.h"
#include "game/shoes/LaceManager.h"
#include "game/shoes/Shoes.h"
#include "tools/bot/Board.h"
#include "tools/bot/GameReader.h"
#include "tools/bot/Player.h"
#include "tools/bot/Policy.h"

namespace {

using bot::Board;
using bot::Cell;

// A board of free cells; shoes given as lace lists by cell.
Board Make(int w, int h, int slots, const std::vector<std::pair<int, std::vector<int>>>& shoes) {
    Board b;
    b.width = w;
    b.height = h;
    b.slotCount = slots;
    b.cells.assign(static_cast<size_t>(w * h), Cell::Free);
    b.shoes.assign(static_cast<size_t>(w * h), {});
    b.lockValue.assign(static_cast<size_t>(w * h), 0);
    for (const auto& [cell, laces] : shoes) {
        b.cells[static_cast<size_t>(cell)] = Cell::Shoe;
        for (int c : laces) b.shoes[static_cast<size_t>(cell)].laces.push_back({c, false});
    }
    return b;
}

std::vector<int> Colors(const bot::ShoeModel& s) {
    std::vector<int> out;
    for (const auto& l : s.laces) out.push_back(l.color);
    return out;
}

TEST(BotBoard, EqualWeightsLetTheLandedShoeGatherAndTheEmptiedGiverVanishes) {
    Board b = Make(3, 1, 4, {{1, {0, 0}}});
    const auto r = b.Land(0, {0, 0});
    EXPECT_EQ(r.finished, 1);
    EXPECT_EQ(r.vanished, 1);
    EXPECT_TRUE(b.shoes[0].finished);
    EXPECT_EQ(b.cells[1], Cell::Free);
}

TEST(BotBoard, ALandingWithNothingSharedMovesNoLace) {
    Board b = Make(3, 1, 4, {{1, {0, 0}}});
    const auto r = b.Land(0, {1, 2});
    EXPECT_EQ(r.moved, 0);
    EXPECT_EQ(Colors(b.shoes[1]), (std::vector<int>{0, 0}));
    EXPECT_EQ(Colors(b.shoes[0]), (std::vector<int>{1, 2}));
}

TEST(BotBoard, AFullGathererTradesItsOtherColoursOneForOne) {
    // Cell 0: 1 1 1 2 (heavier for 1); landing on 1: 1 3. The gatherer on 0 is full, gives its 2
    // for the 1 and is complete; the giver keeps 3 and the 2 it was given, in that order.
    Board b = Make(2, 1, 4, {{0, {1, 1, 1, 2}}});
    const auto r = b.Land(1, {1, 3});
    EXPECT_EQ(r.finished, 1);
    EXPECT_TRUE(b.shoes[0].finished);
    EXPECT_EQ(Colors(b.shoes[0]), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(Colors(b.shoes[1]), (std::vector<int>{3, 2}));
}

// The game after a drop has settled: no lace in flight for a few frames and the input open.
void Settle(app::Driver& d) {
    int calm = 0;
    for (int f = 0; f < 600 && calm < 4; ++f) {
        d.Step();
        calm = game::LaceManager::movingLaceCount == 0 && game::CharacterManager::canTouch ? calm + 1 : 0;
    }
}

// Plays drops chosen by the greedy policy and, before each, asks the model what the merge will
// do; after the game has settled, every unfinished shoe must hold exactly the laces, in the order,
// that the model said, and the model's finished shoes must be finished (or already packed).
void CheckForecasts(int level, uint64_t seed, int& checked) {
    app::Driver::Options o;
    o.game.seed = seed;
    o.prefs = {{"CurrentLevel", level}};
    app::Driver d(o);
    ASSERT_TRUE(d.Ok()) << d.Error();
    auto policy = bot::MakePolicy("greedy");
    bot::Player hands(d, *policy, seed);
    engine::Random rng(seed);
    ASSERT_TRUE(d.RunUntil([] { return game::CharacterManager::isAlive && bot::DockShoeReady(); }, 10));
    for (int move = 0; move < 40 && game::CharacterManager::isAlive; ++move) {
        if (!d.RunUntil([] { return !game::CharacterManager::isAlive || bot::DockShoeReady(); }, 10)) break;
        if (!game::CharacterManager::isAlive) break;
        Settle(d);
        const Board before = bot::ReadBoard();
        const auto a = policy->Choose(before, rng);
        if (a.kind != bot::Action::Kind::Place) break;
        Board forecast = before;
        forecast.Land(a.cell, before.dock[static_cast<size_t>(a.dock)].laces);
        if (!hands.DropShoe(a.dock, a.cell)) {
            // Packing the goal's last box ends the input, also under a finger that still drags.
            ASSERT_TRUE(game::LevelManager::totalGoalFinished >= game::LevelManager::totalGoalCount ||
                        !game::CharacterManager::isAlive)
                << "the drag did not land";
            break;
        }
        d.RunUntil([] { return game::CharacterManager::canTouch || !game::CharacterManager::isAlive; }, 2);
        Settle(d);
        if (!game::CharacterManager::isAlive) break;
        const Board after = bot::ReadBoard();
        for (int i = 0; i < after.Size(); ++i) {
            const auto k = static_cast<size_t>(i);
            const bool modelOpen = forecast.HasShoe(i) && !forecast.shoes[k].finished;
            const bool gameOpen = after.HasShoe(i) && !after.shoes[k].finished;
            ASSERT_EQ(modelOpen, gameOpen)
                << "level " << level << " seed " << seed << " move " << move << " cell " << i;
            if (modelOpen) {
                ASSERT_EQ(Colors(forecast.shoes[k]), Colors(after.shoes[k])) << "move " << move << " cell " << i;
            }
            if (forecast.HasShoe(i) && forecast.shoes[k].finished) {
                EXPECT_TRUE(!after.HasShoe(i) || after.shoes[k].finished) << "move " << move << " cell " << i;
            }
        }
        ++checked;
    }
}

TEST(BotBoard, ForeseesWhatTheGamesMergeDoesOnEveryDrop) {
    int checked = 0;
    // Four-slot and six-slot levels, with shoes at start and locked tiles.
    for (int level : {4, 9, 13, 18})
        for (uint64_t seed : {3u, 4u}) CheckForecasts(level, seed, checked);
    EXPECT_GT(checked, 150);
}

}  // namespace
