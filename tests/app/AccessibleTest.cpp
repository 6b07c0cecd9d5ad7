// The game in words: after scripted moves each cell says what the board holds, and a move's
// announcement lists what it did in the order it happened.
#include <gtest/gtest.h>

#include "app/Accessible.h"
#include "game/Booster.h"
#include "game/CellView.h"
#include "game/Narration.h"
#include "game/board/LevelManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/play/Tips.h"
#include "game/shoes/Lace.h"
#include "game/shoes/Shoes.h"
#include "tests/game/GameFixture.h"

namespace game::testing {
namespace {

using app::accessible::Announce;
using app::accessible::CellText;
using What = Narration::What;

class Words : public GameFixture {};

// What the cell's text must be, worked out from the board itself.
std::string Expected(int i) {
    const CellView c = ViewCell(i);
    if (c.kind == CellKind::Hole) return "no tile";
    if (c.kind == CellKind::ForSale) return "tile for sale, 50 coins";
    if (c.kind == CellKind::Locked)
        return "locked, " + std::to_string(c.lockCount) + (c.lockCount == 1 ? " box" : " boxes");
    if (!c.shoe) return c.disabled ? "closed tile" : "empty tile";
    if (c.shoe->finished && c.shoe->colorID >= 0)
        return "finished " + app::accessible::ColourName(c.shoe->colorID) + " shoe";
    std::string s;
    for (const Slot* slot : c.shoe->slots) {
        std::string here = "empty";
        for (const Lace* l : c.shoe->laces)
            if (l->target == slot) here = app::accessible::ColourName(l->colorID);
        s += (s.empty() ? "" : ", ") + here;
    }
    return s;
}

TEST_F(Words, EveryCellSaysWhatTheBoardHoldsAfterEachMove) {
    // Levels with holes, tiles for sale and locked tiles; drops by the dock's three slots.
    for (const int level : {4, 5}) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto& d = Start({{"CurrentLevel", level}});
        WaitForDock();
        const struct { int slot, cell; } moves[] = {{0, 6}, {1, 7}, {2, 12}, {0, 11}, {1, 13}, {2, 8}};
        for (const auto& m : moves) {
            d.DragDockToCell(m.slot, m.cell);
            d.StepSeconds(1.5f);
            for (int i = 0; i < CellCount(); ++i) EXPECT_EQ(CellText(i), Expected(i)) << "cell " << i;
        }
        bool sawKinds[4] = {};
        for (int i = 0; i < CellCount(); ++i) sawKinds[static_cast<int>(ViewCell(i).kind)] = true;
        EXPECT_TRUE(sawKinds[static_cast<int>(level == 4 ? CellKind::Hole : CellKind::Locked)]);
    }
    EXPECT_EQ(CellText(-1), "no tile");
}

TEST_F(Words, AMovesAnnouncementKeepsTheOrderOfItsEvents) {
    EXPECT_EQ(Announce({{What::LacesMoved, 2, 1},
                        {What::LacesMoved, 2, 1},
                        {What::LacesMoved, 2, 1},
                        {What::ShoeFinished, 2},
                        {What::BoxPacked, 5, 12}}),
              "3 green laces moved; a shoe finished; box packed, 5 of 12");
    EXPECT_EQ(Announce({{What::LacesMoved, 0, 1}, {What::LevelLost}}),
              "1 orange lace moved; no free tile left: level lost");
    EXPECT_EQ(Announce({}), "");
    EXPECT_EQ(Announce({{What::NotEnoughCoins}}), "not enough coins");

    // In play: every box packed is told after a shoe finished, and the counts go up one by one.
    auto& d = Start({{"CurrentLevel", 2}}, 1080, 1920, 3);
    Narration::Take();
    std::vector<Narration::Event> heard;
    for (int k = 0; k < 40 && LevelManager::totalGoalFinished < 2; ++k) {
        d.StepSeconds(0.5f);
        for (int slot = 0; slot < 3; ++slot) {
            for (int cell = 0; cell < CellCount(); ++cell)
                if (ViewCell(cell).TakesShoe() && !ViewCell(cell).disabled) {
                    d.DragDockToCell(slot, cell);
                    break;
                }
        }
        d.StepSeconds(1.5f);
        for (const auto& e : Narration::Take()) heard.push_back(e);
    }
    int packed = 0;
    int finished = 0;
    bool moved = false;
    for (const auto& e : heard) {
        moved = moved || e.what == What::LacesMoved;
        if (e.what == What::ShoeFinished) ++finished;
        if (e.what == What::BoxPacked) {
            EXPECT_GT(finished, packed) << "a box is packed only after its shoe finished";
            EXPECT_EQ(e.a, ++packed);
            EXPECT_EQ(e.b, LevelManager::totalGoalCount);
        }
    }
    EXPECT_GE(packed, 1) << "the moves should pack at least one box";
    EXPECT_TRUE(moved) << "and move laces";
}

// The first-play lines, a hint's drop and the on-screen notices come through the live region in
// the order they came up, among the moves.
TEST_F(Words, FirstPlayLinesHintsAndNoticesAreToldInTurn) {
    auto& d = Start();
    Narration::Take();
    std::string heard;
    auto listen = [&] {
        const std::string now = Announce(Narration::Take());
        if (!now.empty()) heard += (heard.empty() ? "" : " | ") + now;
    };
    ASSERT_TRUE(d.RunUntil([&] { return !Narration::events.empty(); }, 1.5f));
    listen();
    EXPECT_EQ(heard, Tips::Line(Tips::kDrag)) << "the first line before any move";
    WaitForDock();
    d.Prefs().notices.Add("YOUR PROGRESS WILL NOT BE KEPT");
    const struct { int slot, cell; } moves[] = {{2, 5}, {1, 6}};
    for (const auto& m : moves) {
        ASSERT_TRUE(d.RunUntil([&] { return CharacterManager::canTouch; }, 5));
        ASSERT_TRUE(d.DragDockToCell(m.slot, m.cell));
        for (int k = 0; k < 24; ++k) {
            d.StepSeconds(0.25f);
            listen();
        }
    }
    const size_t notice = heard.find("YOUR PROGRESS WILL NOT BE KEPT");
    // The shoe on cell 5 fills at once and packs: its box's line follows the packing.
    const size_t packed = heard.find("box packed, 1 of");
    const size_t intoBox = heard.find(Tips::Line(Tips::kIntoBox));
    EXPECT_NE(notice, std::string::npos) << heard;
    EXPECT_NE(intoBox, std::string::npos) << heard;
    EXPECT_LT(heard.find(Tips::Line(Tips::kDrag)), notice) << heard;
    EXPECT_LT(packed, intoBox) << heard;

    // The hint: which dock shoe to which cell, in the cursor's words (rows from the top).
    auto& hinted = Start({{"CurrentLevel", 8}, {"BoosterCount3", 1}, {Tips::kSeenKey, (1 << Tips::kCount) - 1}});
    WaitForDock();
    hinted.StepSeconds(1);
    Narration::Take();
    LevelManager::hintCell = -1;
    ASSERT_TRUE(hinted.PressButton(std::to_string(Booster::kHint)));
    ASSERT_TRUE(hinted.RunUntil([] { return LevelManager::hintCell >= 0; }, 3));
    const int w = LevelManager::width, cell = LevelManager::hintCell;
    EXPECT_EQ(Announce(Narration::Take()), "hint: dock " + std::to_string(LevelManager::hintSlot + 1) + " to row " +
                                               std::to_string(LevelManager::height - cell / w) + ", column " +
                                               std::to_string(cell % w + 1));
}

}  // namespace
}  // namespace game::testing
