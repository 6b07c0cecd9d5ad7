// A full game scene with a board laid out by hand: shoes with given laces on given cells, and a
// landing run through the real merge pass.
#pragma once

#include <algorithm>
#include <vector>

#include "game/CellView.h"
#include "game/GameCommon.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/play/Shoebox.h"
#include "game/shoes/Lace.h"
#include "game/shoes/LaceManager.h"
#include "game/shoes/Shoes.h"
#include "tests/game/GameFixture.h"

namespace game::testing {

class PlayFixture : public GameFixture {
protected:
    ShoeManager& SM() { return *Managers::shoeManager; }
    Shoebox& Box(int i) { return *SM().shoeboxes[static_cast<size_t>(i)]; }

    // Plays `level` until its dock can be picked; both boxes are open by then.
    void StartLevel(int level) {
        Start({{"CurrentLevel", level}});
        WaitForDock();
        ASSERT_EQ(LevelManager::currentLevel, level);
    }

    // Returns every board shoe to the pool and empties every cell.
    void ClearBoard() {
        for (auto*& shoe : ShoeManager::activeShoes) {
            if (shoe) shoe->Reset();
            shoe = nullptr;
        }
    }

    // A shoe from the pool standing on `cell` with laces of the given colours in slots 0, 1, ...
    Shoes* Place(int cell, const std::vector<int>& cols) {
        Shoes* shoe = SM().TakeShoe();
        shoe->PreAppear(cell);
        shoe->StopAllSequences();  // no drawn laces: the test gives them
        for (size_t k = 0; k < cols.size(); ++k) shoe->PutALaceToSlot(static_cast<int>(k), cols[k]);
        return shoe;
    }

    // What a settled landing on `cell` runs: the group and the merge pass.
    void LandAt(int cell) {
        ShoeManager::lastLandingIndex = cell;
        SM().CollectConnectingShoes(cell);
        SM().Sort();
    }

    // Steps until the pass has landed its laces, finished its sweep and run its after-pass.
    void SettlePass() {
        ASSERT_TRUE(driver->RunUntil(
            [] { return ShoeManager::connectingShoes.empty() && LaceManager::movingLaceCount == 0; }, 3.0f));
        driver->Step(2);
        ASSERT_TRUE(driver->RunUntil([] { return LaceManager::movingLaceCount == 0; }, 3.0f));
    }

    // Colours of a cell's laces, sorted; empty when the cell is empty.
    static std::vector<int> Colors(int cell) {
        std::vector<int> out;
        if (const Shoes* s = ShoeManager::activeShoes[static_cast<size_t>(cell)])
            for (const Lace* l : s->laces) out.push_back(l->colorID);
        std::sort(out.begin(), out.end());
        return out;
    }

    // Boxes asking for colours no test board uses, so no finished shoe is packed meanwhile.
    void KeepBoxesAway() {
        Box(0).SetColor(4);
        Box(1).SetColor(5);
    }
};

}  // namespace game::testing
