// The bot's board model against the game itself, drop by drop and box by box: both run the same
// rules (game/rules), so what is checked is the moment and the picture each is given; and the
// few hand-made cases that show what the model is for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Driver.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/play/Shoebox.h"
#include "game/rules/Boxes.h"
#include "game/shoes/Lace.h"
#include "game/shoes/LaceManager.h"
#include "game/shoes/Shoes.h"
#include "tests/game/expert/BoardOf.h"
#include "tools/bot/Board.h"
#include "tools/bot/GameReader.h"
#include "tools/bot/Player.h"
#include "tools/bot/Policy.h"

namespace {

using bot::Board;
using bot::Cell;

Board Make(int w, int h, int slots, const std::vector<std::pair<int, std::vector<int>>>& shoes) {
    return game::expert::testing::BoardOf(w, h, slots, shoes);
}

std::vector<int> Colors(const bot::ShoeModel& s) {
    std::vector<int> out;
    for (const auto& l : s.laces) out.push_back(l.colorID);
    return out;
}

TEST(BotBoard, EqualWeightsLetTheLandedShoeGatherAndTheEmptiedGiverVanishes) {
    Board b = Make(3, 1, 4, {{1, {0, 0}}});
    const auto r = b.Land(0, {0, 0});
    EXPECT_EQ(r.finished, 1);
    EXPECT_EQ(r.vanished, 1);
    EXPECT_TRUE(b.shoes[0].finished);
    EXPECT_FALSE(b.HasShoe(1));
    EXPECT_TRUE(b.Accepts(1));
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

// Playing a level out on the model: a shoe no box wants waits; a finished shoe goes into the box
// of its colour at once, the packed box counts and opens a locked tile, and the box reopens asking
// for a colour no box holds, here the waiting shoe's, which it packs next.
TEST(BotBoard, BoxesPackFinishedShoesAndReopenForTheWaitingOnes) {
    Board b = Make(3, 2, 4, {{1, {0, 0, 0}}, {4, {2, 2}}});
    b.cells[5] = Cell::Locked;
    b.lockValue[5] = 1;
    b.boxes = {{0, true}, {1, true}};
    b.pool = {0, 1, 2};
    b.maxColorCount = 3;
    b.deal.currentMaxColorCount = 3;
    b.deal.rainbowEvery = 100;
    b.goal = 5;
    b.dock = {{0, {2, 2}, true}, {1, {0}, true}};
    engine::Random rng(3);
    b.Drop(0, 3, rng);
    ASSERT_EQ(b.waiting.size(), 1u);
    const int waiter = b.waiting[0];
    EXPECT_TRUE(b.shoes[static_cast<size_t>(waiter)].finished);
    EXPECT_EQ(b.packed, 0);

    b.Drop(0, 0, rng);
    EXPECT_EQ(b.packed, 2);
    EXPECT_TRUE(b.waiting.empty());
    EXPECT_TRUE(b.Accepts(waiter));
    EXPECT_EQ(b.cells[5], Cell::Free) << "the first packed box opens the locked tile";
    EXPECT_EQ(b.boxes[0].colorID, 0) << "reopened for 2, then for the only colour left free";
    EXPECT_EQ(b.boxes[1].colorID, 1);
    EXPECT_EQ(b.dock.size(), 3u) << "the emptied dock is dealt anew";
}

// Packed boxes widen the pool as the game does (appending an id again after a narrower step), and
// a rainbow box comes after its count of coloured reopenings.
TEST(BotBoard, PackedBoxesWidenThePoolAndARainbowBoxComesOnItsCount) {
    Board b = Make(2, 1, 4, {});
    b.boxes = {{0, true}, {1, true}};
    b.pool = {0, 1, 2, 3};
    b.maxColorCount = 6;
    b.deal.currentMaxColorCount = 4;
    b.deal.scoreToIncreaseColor = 2;
    b.deal.rainbowEvery = 2;
    b.goal = 10;
    engine::Random rng(9);
    std::vector<int> opened;
    for (int k = 0; k < 5; ++k) {
        // A finished shoe of box 0's colour, handed to the boxes.
        b.shoes[0] = {};
        b.shoes[0].present = true;
        for (int i = 0; i < 4; ++i)
            b.shoes[0].laces.push_back({b.boxes[0].colorID == 1998 ? 3 : b.boxes[0].colorID, -1, false});
        b.shoes[0].finished = true;
        b.shoes[0].colorID = b.shoes[0].laces.front().colorID;
        b.deal.lastCollectBox = 0;
        b.dock = {{0, {3}, true}, {1, {3}, true}};
        b.Drop(0, 1, rng);
        b.shoes[1] = {};
        opened.push_back(b.boxes[0].colorID);
    }
    EXPECT_EQ(b.packed, 5);
    EXPECT_EQ(b.pool, (std::vector<int>{0, 1, 2, 3, 3, 4}));
    // Two coloured reopenings, then a rainbow box, then the count starts again.
    EXPECT_NE(opened[0], 1998);
    EXPECT_NE(opened[1], 1998);
    EXPECT_EQ(opened[2], 1998);
    EXPECT_NE(opened[3], 1998);
}

// The game after a drop has settled: no lace in flight for a few frames and the input open.
void Settle(app::Driver& d) {
    int calm = 0;
    for (int f = 0; f < 600 && calm < 4; ++f) {
        d.Step();
        calm = game::LaceManager::movingLaceCount == 0 && game::CharacterManager::canTouch ? calm + 1 : 0;
    }
}

// A level played by the greedy policy through the game's input, one decision at a time.
struct GreedyGame {
    GreedyGame(int level, uint64_t seed) : driver(Options(level, seed)), hands(driver, *policy, seed), rng(seed) {}
    static app::Driver::Options Options(int level, uint64_t seed) {
        app::Driver::Options o;
        o.game.seed = seed;
        o.prefs = {{"CurrentLevel", level}};
        return o;
    }
    // Waits until a dock shoe can be taken and the board has settled; false when the level ended.
    bool Ready() {
        if (!driver.RunUntil([] { return game::CharacterManager::isAlive && bot::DockShoeReady(); }, 10)) return false;
        Settle(driver);
        return game::CharacterManager::isAlive && !game::ShoeManager::dockShoes.empty();
    }
    std::unique_ptr<bot::Policy> policy = bot::MakePolicy("greedy");
    app::Driver driver;
    bot::Player hands;
    engine::Random rng;
};

// The box a finished shoe went to in the last frame, as the game chose it: the box now packing it
// (ready before the frame), -1 when it joined the queue, -2 when it made no search yet.
int BoxTaken(const game::Shoes* shoe, const std::vector<bool>& readyBefore) {
    const auto& boxes = game::Managers::shoeManager->shoeboxes;
    for (size_t k = 0; k < boxes.size(); ++k)
        if (readyBefore[k] && !boxes[k]->ready && boxes[k]->shoes == shoe) return static_cast<int>(k);
    const auto& queue = game::ShoeManager::finishedShoes;
    return std::find(queue.begin(), queue.end(), shoe) != queue.end() ? -1 : -2;
}

// Frame by frame after greedy drops: whenever one finished shoe makes its box search, the box the
// model names from the picture read just before that frame must be the one the game chose.
void CheckBoxChoices(int level, uint64_t seed, int& checked) {
    GreedyGame g(level, seed);
    ASSERT_TRUE(g.driver.Ok()) << g.driver.Error();
    const auto& boxes = game::Managers::shoeManager->shoeboxes;
    for (int move = 0; move < 30 && g.Ready(); ++move) {
        const auto a = g.policy->Choose(bot::ReadBoard(), g.rng);
        if (a.kind != bot::Action::Kind::Place || !g.hands.DropShoe(a.dock, a.cell)) return;
        for (int f = 0; f < 150 && game::CharacterManager::isAlive; ++f) {
            const Board before = bot::ReadBoard();
            std::vector<bool> readyBefore;
            for (const auto* box : boxes) readyBefore.push_back(box->ready);
            // Finished shoes that have not searched yet: neither queued nor taken by a box.
            std::vector<const game::Shoes*> waiting;
            for (const auto* s : game::ShoeManager::activeShoes)
                if (s && s->finished && s->colorID != -1 && BoxTaken(s, std::vector<bool>(boxes.size(), true)) == -2)
                    waiting.push_back(s);
            g.driver.Step();
            const game::Shoes* searched = nullptr;
            int chosen = -2, searches = 0;
            for (const auto* s : waiting)
                if (const int k = BoxTaken(s, readyBefore); k != -2) {
                    searched = s;
                    chosen = k;
                    ++searches;
                }
            // Two searches in one frame share the boxes: the second sees what the first took.
            if (searches != 1) continue;
            const int model = game::rules::FindBoxFor(before.boxes, before.deal.lastCollectBox, searched->colorID);
            ASSERT_EQ(model, chosen) << "level " << level << " seed " << seed << " move " << move;
            ++checked;
        }
    }
}

// Plays drops chosen by the greedy policy and, before each, asks the model what the merge will
// do; after the game has settled, every unfinished shoe must hold exactly the laces, in the order,
// that the model said, and the model's finished shoes must be finished (or already packed).
void CheckForecasts(int level, uint64_t seed, int& checked) {
    GreedyGame g(level, seed);
    ASSERT_TRUE(g.driver.Ok()) << g.driver.Error();
    auto& d = g.driver;
    for (int move = 0; move < 40 && g.Ready(); ++move) {
        const Board before = bot::ReadBoard();
        const auto a = g.policy->Choose(before, g.rng);
        if (a.kind != bot::Action::Kind::Place) break;
        Board forecast = before;
        forecast.Land(a.cell, before.dock[static_cast<size_t>(a.dock)].laces);
        if (!g.hands.DropShoe(a.dock, a.cell)) {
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

// The deal as the model draws it, from a copy of the game's random state, against the game's own
// draw of a dock shoe at the same moment: the board fill, the open boxes and the colour pool all
// steer it, so the comparison is made after a varying number of greedy drops.
void CheckDeal(int level, uint64_t seed, int drops, int& checked) {
    GreedyGame g(level, seed);
    ASSERT_TRUE(g.driver.Ok()) << g.driver.Error();
    for (int move = 0; move < drops; ++move) {
        if (!g.Ready()) return;
        const auto a = g.policy->Choose(bot::ReadBoard(), g.rng);
        if (a.kind != bot::Action::Kind::Place || !g.hands.DropShoe(a.dock, a.cell)) return;
    }
    if (!g.Ready()) return;
    const Board b = bot::ReadBoard();
    engine::Random copy = engine::Rng();
    const std::vector<int> model = b.DrawLaces(copy);
    game::Shoes* shoe = game::ShoeManager::dockShoes.front();
    shoe->GetLaces();
    std::vector<int> dealt;
    for (const auto* lace : shoe->laces) dealt.push_back(lace->colorID);
    EXPECT_EQ(model, dealt) << "level " << level << " seed " << seed << " after " << drops << " drops";
    ++checked;
}

TEST(BotBoard, DealsWhatTheGameDealsFromTheSameRandomState) {
    int checked = 0;
    // Shoes at the start, six-slot shoes, locked tiles with six-slot shoes.
    for (int level : {4, 16, 23})
        for (int drops : {0, 6, 14, 22}) CheckDeal(level, 40 + static_cast<uint64_t>(drops), drops, checked);
    EXPECT_GE(checked, 10);
}

TEST(BotBoard, NamesTheBoxTheGameChoosesForEachFinishedShoe) {
    int checked = 0;
    for (int level : {4, 12, 23})
        for (uint64_t seed : {3u, 5u}) CheckBoxChoices(level, seed, checked);
    EXPECT_GT(checked, 40);
}

TEST(BotBoard, ForeseesWhatTheGamesMergeDoesOnEveryDrop) {
    int checked = 0;
    // Four-slot and six-slot levels, with shoes at start and locked tiles.
    for (int level : {4, 12, 16, 23})
        for (uint64_t seed : {3u, 4u}) CheckForecasts(level, seed, checked);
    EXPECT_GT(checked, 150);
}

}  // namespace
