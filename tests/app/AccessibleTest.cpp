// The game in words: after scripted moves each cell says what the board holds, and a move's
// announcement lists what it did in the order it happened.
#include <gtest/gtest.h>

#include "app/Accessible.h"
#include "game/board/CellView.h"
#include "game/board/LevelManager.h"
#include "game/flow/Narration.h"
#include "game/play/ShoeManager.h"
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

}  // namespace
}  // namespace game::testing
