// Pick, drag and drop through the real pointer and camera; tile purchase taps; the swap's tile
// count; the player's death.
#include <gtest/gtest.h>

#include <cstdio>

#include <functional>
#include <string>

#include "game/CellView.h"
#include "game/GameCommon.h"
#include "game/board/LevelManager.h"
#include "game/flow/CameraManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/play/Shoebox.h"
#include "game/shoes/Shoes.h"
#include "tests/game/GameFixture.h"

namespace game::testing {
namespace {

class TouchTest : public GameFixture {
protected:
    Shoes* DockShoe(int slot) {
        for (auto* s : ShoeManager::allShoes)
            if (s->gameObject->ActiveSelf() && s->index == -1 && s->dockIndex == slot) return s;
        return nullptr;
    }
    Shoes* ShoeOn(int cell) { return ShoeManager::activeShoes[static_cast<size_t>(cell)]; }
};

TEST_F(TouchTest, DropsOnRefusedCellsFlyBackToTheDock) {
    struct Case {
        const char* what;
        int level;
        int cell;
    };
    // Level 4: for-sale corners below, holes above; level 5: a locked tile at 7 and shoes at the
    // start on 16 and 18; level 1: every cell but 5 disabled.
    const Case cases[] = {{"for sale", 4, 0},  {"hole", 4, 20},    {"locked", 5, 7},
                          {"occupied", 5, 16}, {"disabled", 1, 0}, {"outside the grid", 4, 27}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& d = Start({{"CurrentLevel", c.level}});
        WaitForDock();
        Shoes* shoe = DockShoe(2);
        ASSERT_NE(shoe, nullptr);
        Shoes* before = c.cell < static_cast<int>(ShoeManager::activeShoes.size()) ? ShoeOn(c.cell) : nullptr;
        const float freeBefore = LevelManager::availableTileCount;
        ASSERT_TRUE(d.DragDockToCell(2, c.cell));
        d.StepSeconds(1.0f);
        if (c.cell < static_cast<int>(ShoeManager::activeShoes.size())) {
            EXPECT_EQ(ShoeOn(c.cell), before);
        }
        EXPECT_EQ(shoe->index, -1);
        const engine::Vec3 slot = Managers::shoeManager->shoesDockSlots[2]->Position();
        EXPECT_LT((shoe->gameObject->Position() - slot).Length(), 1e-4f);
        EXPECT_TRUE(shoe->collider->enabled);  // it can be picked again
        // The shoe leaves the dock list; no tile was taken, so the free-tile count is unchanged.
        EXPECT_EQ(std::count(ShoeManager::dockShoes.begin(), ShoeManager::dockShoes.end(), shoe), 0);
        EXPECT_EQ(LevelManager::availableTileCount, freeBefore);
    }
}

TEST_F(TouchTest, AnAcceptedDropLandsOnTheCellSeenBehindTheShoe) {
    auto& d = Start({{"CurrentLevel", 5}});
    WaitForDock();
    Shoes* shoe = DockShoe(1);
    ASSERT_NE(shoe, nullptr);
    const int haptics = static_cast<int>(d.Haptics().played.size());
    // Carry it over cell 12 and look at the landing marker before letting go.
    d.Press(d.DockPoint(1));
    ASSERT_EQ(CharacterManager::selectingShoes, shoe);
    EXPECT_TRUE(shoe->outlines.empty() || shoe->outlines[0]->enabled_);
    const engine::Vec2 goal = d.CellPoint(12);
    engine::Vec2 finger = d.DockPoint(1);
    for (int f = 0; f < 90; ++f) {
        const engine::Vec3 s = d.Engine().WorldToScreenPoint(shoe->gameObject->Position());
        finger = finger + engine::Vec2{goal.x - s.x, goal.y - s.y} * 0.3f;
        d.Move(finger);
    }
    const engine::Vec3 marker = Managers::characterManager->landingArea->Position();
    EXPECT_LT((marker - Managers::levelManager->CellCenter(12)).Length(), 1e-4f);
    d.Release(finger);
    EXPECT_EQ(Managers::characterManager->landingArea->Position(), kParkingPosition);
    d.StepSeconds(0.5f);
    EXPECT_EQ(ShoeOn(12), shoe);
    EXPECT_EQ(shoe->index, 12);
    EXPECT_FALSE(shoe->collider->enabled);
    // Light impacts: the pick-up, the release and the landing.
    EXPECT_GE(static_cast<int>(d.Haptics().played.size()) - haptics, 3);
}

TEST_F(TouchTest, ATapOnADockShoeDropsItBehindItsSlotAndItFliesBack) {
    auto& d = Start({{"CurrentLevel", 2}});
    WaitForDock();
    Shoes* shoe = DockShoe(0);
    d.Haptics().played.clear();
    d.Tap(d.DockPoint(0));
    d.StepSeconds(0.6f);
    EXPECT_EQ(shoe->index, -1);
    EXPECT_TRUE(shoe->collider->enabled);
    // The pick and the release a frame later are felt as one tap.
    EXPECT_EQ(d.Haptics().Count(engine::HapticKind::LightImpact), 1);
}

TEST_F(TouchTest, TapsOnTilesForSaleBuyWithEnoughCoins) {
    for (int coins : {50, 49}) {
        SCOPED_TRACE(coins);
        auto& d = Start({{"CurrentLevel", 4}, {"Coin", coins}});
        WaitForDock();
        auto* lm = Managers::levelManager;
        ASSERT_EQ(ViewCell(0).kind, CellKind::ForSale);
        const float freeBefore = LevelManager::availableTileCount;
        d.Audio().played.clear();
        d.Haptics().played.clear();
        d.Tap(d.CellPoint(0));
        EXPECT_EQ(d.Haptics().Count(engine::HapticKind::LightImpact), 1);
        if (coins >= lm->tileForSalePrice) {
            EXPECT_EQ(ViewCell(0).kind, CellKind::Tile);
            EXPECT_EQ(LevelManager::coin, coins - lm->tileForSalePrice);
            EXPECT_EQ(LevelManager::availableTileCount, freeBefore + 1);
            EXPECT_EQ(d.Audio().Count("tileUnlock"), 1);
        } else {
            EXPECT_EQ(ViewCell(0).kind, CellKind::ForSale);
            EXPECT_EQ(LevelManager::coin, coins);
            EXPECT_EQ(d.Audio().Count("wrong"), 1);
            EXPECT_EQ(lm->notEnoughCoinWarningAnim->LastTrigger(), "Warning");
        }
    }
}

TEST_F(TouchTest, TheSwapLiftsABoardShoeOverTheFingerAsADockShoeIs) {
    // Held still after its press, a carried shoe settles where its lift puts it: as far over the
    // finger on screen for a board shoe the swap takes as for a dock shoe, so the cell behind it
    // is the one the player looks at.
    auto& d = Start({{"CurrentLevel", 6}, {"BoosterCount1", 2}});
    WaitForDock();
    if (!ShoeOn(16)) GTEST_SKIP() << "level 6 no longer starts with a shoe on 16";
    const auto liftSeen = [&](engine::Vec2 finger) {
        d.Press(finger);
        const Shoes* carried = CharacterManager::selectingShoes;
        EXPECT_NE(carried, nullptr);
        if (!carried) return 0.0f;
        for (int f = 0; f < 60; ++f) d.Move(finger);
        const float lift = finger.y - d.Engine().WorldToScreenPoint(carried->gameObject->Position()).y;
        d.Release(finger);
        d.StepSeconds(0.6f);
        return lift;
    };
    const float dock = liftSeen(d.DockPoint(1));
    ASSERT_TRUE(d.PressButton("1"));
    ASSERT_EQ(LevelManager::activatingBoosterIndex, Booster::kSwap);
    d.StepSeconds(0.3f);
    const float board = liftSeen(d.CellPoint(16));
    EXPECT_GT(dock, 40.0f);
    std::printf("[ lift     ] dock %.0f px, board %.0f px over the finger\n", dock, board);
    EXPECT_GT(board, 0.75f * dock) << "the board shoe hides under the finger";
    EXPECT_LT(board, 1.25f * dock);
}

TEST_F(TouchTest, SwapMovesKeepTheFreeTileCountHonest) {
    // A swap to a free cell, a swap with a partner and a drop back home each leave the number of
    // free tiles as it was: no cell changes between taken and free.
    struct Case {
        const char* what;
        int to;
    };
    const Case cases[] = {{"to a free cell", 12}, {"with a partner", 18}, {"back home", 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& d = Start({{"CurrentLevel", 6}, {"BoosterCount1", 2}});
        WaitForDock();
        if (!ShoeOn(16)) GTEST_SKIP() << "level 6 no longer starts with shoes on 16 and 18";
        const float before = LevelManager::availableTileCount;
        ASSERT_TRUE(d.PressButton("1"));
        ASSERT_EQ(LevelManager::activatingBoosterIndex, Booster::kSwap);
        d.StepSeconds(0.3f);
        ASSERT_TRUE(d.DragCellToCell(16, c.to));
        d.StepSeconds(1.0f);
        EXPECT_EQ(LevelManager::availableTileCount, before);
        EXPECT_EQ(LevelManager::swapIndex0, -1);
        EXPECT_EQ(LevelManager::swapIndex1, -1);
    }
}

// One pointer at a time: a second finger's press while a shoe is carried picks nothing and does
// not fling the carried shoe to it; the shoe waits where it is and lands on the cell it is seen
// over at the release. A dock shoe (level 5) and a board shoe lifted by the swap (level 6).
TEST_F(TouchTest, ASecondFingersPressWhileAShoeIsCarriedIsIgnored) {
    struct Case {
        const char* what;
        int level;
        bool swap;
        int over;  // the cell the finger carries the shoe to before the second finger comes
    };
    const Case cases[] = {{"a dock shoe", 5, false, 9}, {"the swap's board shoe", 6, true, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& d =
            c.swap ? Start({{"CurrentLevel", c.level}, {"BoosterCount1", 2}}) : Start({{"CurrentLevel", c.level}});
        WaitForDock();
        if (c.swap) {
            ASSERT_TRUE(d.PressButton("1"));
            d.StepSeconds(0.3f);
            ASSERT_NE(ShoeOn(16), nullptr);
        }
        const engine::Vec2 from = c.swap ? d.CellPoint(16) : d.DockPoint(1);
        d.Press(from);
        Shoes* carried = CharacterManager::selectingShoes;
        ASSERT_NE(carried, nullptr);
        const engine::Vec2 to = d.CellPoint(c.over);
        for (int f = 1; f <= 20; ++f) d.Move(from + (to - from) * (static_cast<float>(f) / 20.0f));
        d.Step(20);
        const engine::Vec3 held = carried->gameObject->Position();
        // Where the landing marker stands: the cell the shoe is seen over.
        const int seen = Managers::levelManager->IndexAt(Managers::characterManager->landingArea->Position());
        ASSERT_NE(seen, -1);

        d.Press(d.DockPoint(2));  // the other finger, on another dock shoe
        EXPECT_EQ(CharacterManager::selectingShoes, carried) << "the other finger took nothing";
        for (int f = 0; f < 10; ++f) d.Move(d.CellPoint(3));
        EXPECT_LT((carried->gameObject->Position() - held).Length(), 1e-4f) << "the carried shoe stayed put";
        d.Release(d.CellPoint(3));
        EXPECT_EQ(CharacterManager::selectingShoes, nullptr);
        ASSERT_TRUE(d.RunUntil([&] { return !carried->landing; }, 2));
        EXPECT_EQ(carried->index, seen) << "landed where it was seen at the release";
        EXPECT_EQ(ShoeOn(seen), carried);
        EXPECT_EQ(LevelManager::swapIndex0, -1);
    }
}

TEST_F(TouchTest, DieRunsItsEffectsOnce) {
    auto& d = Start({{"CurrentLevel", 2}});
    WaitForDock();
    d.Haptics().played.clear();
    Managers::characterManager->Die();
    Managers::characterManager->Die();
    EXPECT_FALSE(CharacterManager::isAlive);  // the game over reopens the gate; no input is read
    EXPECT_EQ(d.Haptics().Count(engine::HapticKind::Failure), 1);
    EXPECT_EQ(SceneManager::gameState, "GameOver");
    int fails = 0;
    for (const auto& e : d.Analytics().events) fails += e.name == "missionFail";
    EXPECT_EQ(fails, 1);
    EXPECT_GT(CameraManager::shakeCount, 0);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(TouchTest, AShuffleAfterARefusedDropLeavesOneShoeInEachDockSlot) {
    auto& d = Start({{"CurrentLevel", 7}, {"BoosterCount2", 1}});
    WaitForDock();
    Shoes* refused = DockShoe(0);
    ASSERT_TRUE(d.DragDockToCell(0, 3));  // cell 3 is for sale: the shoe flies back to its slot
    d.StepSeconds(0.6f);
    ASSERT_EQ(refused->index, -1);
    ASSERT_TRUE(refused->gameObject->ActiveSelf());
    ASSERT_TRUE(d.PressButton("2"));
    ASSERT_TRUE(d.RunUntil([] { return ShoeManager::dockShoes.size() == 3; }, 1.0f));
    d.StepSeconds(1.0f);
    int inDock[3] = {0, 0, 0};
    for (auto* s : ShoeManager::allShoes)
        if (s->gameObject->ActiveSelf() && s->index == -1 && s->dockIndex >= 0 && s->dockIndex < 3)
            ++inDock[s->dockIndex];
    EXPECT_EQ(inDock[0], 1);
    EXPECT_EQ(inDock[1], 1);
    EXPECT_EQ(inDock[2], 1);
    EXPECT_EQ(ShoeManager::shoesInDock, 3);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// Plain tiles with no shoe on them (or landing on them), counted from the board itself.
int FreeTilesOnTheBoard() {
    int free = 0;
    for (int i = 0; i < static_cast<int>(ShoeManager::activeShoes.size()); ++i) {
        if (!ViewCell(i).TakesShoe()) continue;
        bool landing = false;
        for (const Shoes* s : ShoeManager::allShoes) landing = landing || (s->landing && s->index == i);
        free += !landing;
    }
    return free;
}

TEST_F(TouchTest, TheFreeTileCountIsTheNumberOfFreeTilesAfterEveryKindOfMove) {
    struct Case {
        const char* what;
        int level;
        std::function<void(app::Driver&)> move;
        std::function<bool()> done;  // the move did what it says
    };
    // Level 4: tiles for sale in the corners of its bottom row; level 6: shoes at the start on 16
    // and 18.
    const Case cases[] = {
        {"a drop refused by a tile for sale", 4, [](app::Driver& d) { d.DragDockToCell(2, 0); },
         [] { return ViewCell(0).kind == CellKind::ForSale; }},
        {"a drop outside the grid", 4, [](app::Driver& d) { d.DragDockToCell(2, 27); }, [] { return true; }},
        {"a tap on a dock shoe", 2, [](app::Driver& d) { d.Tap(d.DockPoint(1)); }, [] { return true; }},
        {"an accepted drop", 2, [](app::Driver& d) { d.DragDockToCell(0, 6); },
         [] { return ShoeManager::activeShoes[6] != nullptr; }},
        {"a tile bought", 4, [](app::Driver& d) { d.Tap(d.CellPoint(0)); },
         [] { return ViewCell(0).kind != CellKind::ForSale; }},
        {"a hammer", 6,
         [](app::Driver& d) {
             d.PressButton("0");
             d.StepSeconds(0.3f);
             d.Tap(d.CellPoint(16));
         },
         [] { return ShoeManager::activeShoes[16] == nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& d = Start({{"CurrentLevel", c.level}, {"Coin", 500}, {"BoosterCount0", 1}});
        WaitForDock();
        ASSERT_EQ(LevelManager::availableTileCount, FreeTilesOnTheBoard());
        c.move(d);
        // Every frame of what follows, not only once it has settled.
        bool held = true;
        for (int f = 0; f < 120; ++f) {
            d.Step();
            held = held && LevelManager::availableTileCount == FreeTilesOnTheBoard();
        }
        EXPECT_TRUE(c.done());
        EXPECT_TRUE(held);
        EXPECT_EQ(LevelManager::availableTileCount, FreeTilesOnTheBoard());
    }
}

// Level 6 with the swap: the shoe on 16 has finished and waits for a box of its colour.
TEST_F(TouchTest, TheSwapLiftsNoFinishedShoeAndNoBoxTakesTheCarriedShoe) {
    auto& d = Start({{"CurrentLevel", 6}, {"BoosterCount1", 2}});
    WaitForDock();
    d.StepSeconds(2.5f);  // the box re-check runs from here on
    auto* sm = Managers::shoeManager;
    Shoes* waiting = ShoeOn(16);
    ASSERT_NE(waiting, nullptr);
    sm->shoeboxes[0]->SetColor(4);
    sm->shoeboxes[1]->SetColor(5);
    waiting->Finished();
    waiting->colorID = 3;
    ShoeManager::finishedShoes.push_back(waiting);

    ASSERT_TRUE(d.PressButton("1"));
    d.StepSeconds(0.3f);
    EXPECT_FALSE(d.DragCellToCell(16, 12));  // the press lifts nothing
    EXPECT_EQ(ShoeOn(16), waiting);
    EXPECT_EQ(ShoeOn(12), nullptr);
    EXPECT_EQ(LevelManager::activatingBoosterIndex, Booster::kSwap);  // nothing spent, the swap still waits
    EXPECT_EQ(LevelManager::boosterCounts[1], 2);
    // Its box opens: it is packed from its cell, and no cell lists it once it is back in the pool.
    const int packed = LevelManager::totalGoalFinished;
    sm->shoeboxes[0]->SetColor(3);
    ASSERT_TRUE(d.RunUntil([&] { return LevelManager::totalGoalFinished == packed + 1; }, 1));
    d.StepSeconds(1.5f);
    EXPECT_FALSE(waiting->gameObject->ActiveSelf());
    for (const Shoes* s : ShoeManager::activeShoes) EXPECT_NE(s, waiting);

    // A finished shoe under the finger (however it got there) is left to the finger: neither the
    // re-check nor a box that opens takes it; let go, it is packed.
    Shoes* other = ShoeOn(18);
    ASSERT_NE(other, nullptr);
    other->Finished();
    other->colorID = 3;
    ShoeManager::finishedShoes.push_back(other);
    CharacterManager::selectingShoes = other;
    ASSERT_TRUE(d.RunUntil([&] { return sm->shoeboxes[0]->ready; }, 3));
    sm->shoeboxes[0]->SetColor(3);
    d.Step(5);
    sm->shoeboxes[0]->FindShoesToPack();
    EXPECT_EQ(LevelManager::totalGoalFinished, packed + 1);
    EXPECT_TRUE(sm->shoeboxes[0]->ready);
    CharacterManager::selectingShoes = nullptr;
    d.Step(2);
    EXPECT_EQ(LevelManager::totalGoalFinished, packed + 2);
}

// A board shoe lifted by the swap when the level ends (won or lost) goes home, not into the dock.
TEST_F(TouchTest, AShoeCarriedByTheSwapWhenTheLevelEndsGoesBackToItsCell) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        auto& d = Start({{"CurrentLevel", 6}, {"BoosterCount1", 2}});
        WaitForDock();
        Shoes* lifted = ShoeOn(16);
        Shoes* other = ShoeOn(18);
        ASSERT_TRUE(lifted && other);
        const float free = LevelManager::availableTileCount;
        ASSERT_TRUE(d.PressButton("1"));
        d.StepSeconds(0.3f);
        d.Press(d.CellPoint(16));
        ASSERT_EQ(CharacterManager::selectingShoes, lifted);
        // Held over the other shoe, which makes room by gliding towards cell 16.
        engine::Vec2 finger = d.CellPoint(16);
        for (int f = 0; f < 40; ++f) {
            const engine::Vec3 s = d.Engine().WorldToScreenPoint(lifted->gameObject->Position());
            const engine::Vec2 goal = d.CellPoint(18);
            finger = finger + engine::Vec2{goal.x - s.x, goal.y - s.y} * 0.3f;
            d.Move(finger);
        }
        ASSERT_EQ(LevelManager::swapIndex1, 18);
        if (won)
            Managers::levelManager->FinishLevel();
        else
            Managers::characterManager->Die();
        d.StepSeconds(1.0f);
        EXPECT_EQ(ShoeOn(16), lifted);
        EXPECT_EQ(ShoeOn(18), other);
        EXPECT_LT((lifted->gameObject->Position() - Managers::levelManager->CellCenter(16)).Length(), 1e-3f);
        EXPECT_LT((other->gameObject->Position() - Managers::levelManager->CellCenter(18)).Length(), 1e-3f);
        EXPECT_EQ(LevelManager::availableTileCount, free);
        EXPECT_EQ(LevelManager::swapIndex0, -1);
        EXPECT_EQ(LevelManager::boosterCounts[1], 2);
        d.Release(finger);
    }
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// The other shoe of a swap settles on its new cell 0.4 s after the release, after the carried
// shoe has landed: until then that cell is free in the board list, so the gate stays closed.
TEST_F(TouchTest, NoShoeIsDroppedOnTheCellASwapsOtherShoeIsOnItsWayTo) {
    auto& d = Start({{"CurrentLevel", 6}, {"BoosterCount1", 2}});
    WaitForDock();
    Shoes* lifted = ShoeOn(16);
    Shoes* other = ShoeOn(18);
    ASSERT_TRUE(d.PressButton("1"));
    d.StepSeconds(0.3f);
    ASSERT_TRUE(d.DragCellToCell(16, 18));
    ASSERT_TRUE(d.RunUntil([&] { return ShoeOn(18) == lifted; }, 1));
    EXPECT_EQ(ShoeOn(16), nullptr);  // the other shoe is still on its way
    EXPECT_FALSE(CharacterManager::canTouch);
    d.Press(d.DockPoint(0));
    EXPECT_EQ(CharacterManager::selectingShoes, nullptr);
    d.Release(d.DockPoint(0));
    ASSERT_TRUE(d.RunUntil([&] { return ShoeOn(16) == other; }, 1));
    EXPECT_TRUE(CharacterManager::canTouch);
}

// The swap switches itself on (the bar does so on the level it unlocks) while a dock shoe is
// carried: that shoe is still dropped as a dock shoe, and an occupied cell refuses it.
TEST_F(TouchTest, ADockShoeCarriedWhenTheSwapSwitchesOnIsDroppedAsADockShoe) {
    auto& d = Start({{"CurrentLevel", 6}, {"BoosterCount1", 1}});
    WaitForDock();
    Shoes* standing = ShoeOn(16);
    Shoes* carried = DockShoe(0);
    d.Press(d.DockPoint(0));
    ASSERT_EQ(CharacterManager::selectingShoes, carried);
    Managers::levelManager->ActivateBooster(Booster::kSwap);
    ASSERT_EQ(LevelManager::activatingBoosterIndex, Booster::kSwap);
    engine::Vec2 finger = d.DockPoint(0);
    for (int f = 0; f < 60; ++f) {
        const engine::Vec3 s = d.Engine().WorldToScreenPoint(carried->gameObject->Position());
        const engine::Vec2 goal = d.CellPoint(16);
        finger = finger + engine::Vec2{goal.x - s.x, goal.y - s.y} * 0.3f;
        d.Move(finger);
    }
    d.Release(finger);
    d.StepSeconds(0.5f);
    EXPECT_EQ(ShoeOn(16), standing);
    EXPECT_EQ(carried->index, -1);
    EXPECT_EQ(ShoeManager::shoesInDock, 3);
    EXPECT_EQ(LevelManager::boosterCounts[1], 1);
}

}  // namespace
}  // namespace game::testing
