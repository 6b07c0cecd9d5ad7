// Shoes in the full game: drops played through the pointer, the dock refill, and a shoe that
// leaves the board while its laces fly.
#include <algorithm>

#include "game/CellView.h"
#include "game/flow/Managers.h"
#include "tests/game/play/PlayFixture.h"

namespace game::testing {
namespace {

class ShoesInGame : public PlayFixture {
protected:
    // Free plain cells a shoe may land on, in board order.
    static std::vector<int> FreeCells() {
        std::vector<int> out;
        for (int i = 0; i < CellCount(); ++i)
            if (const CellView c = ViewCell(i); c.TakesShoe() && !c.disabled) out.push_back(i);
        return out;
    }
    bool Settled(const Shoes* shoe, int cell) {
        return driver->RunUntil([&] { return ShoeManager::activeShoes[static_cast<size_t>(cell)] == shoe; }, 2.0f);
    }
};

TEST_F(ShoesInGame, DropOutsideTheGridFliesBackAndTheShoeCanLandLater) {
    StartLevel(4);
    Shoes* shoe = ShoeManager::dockShoes[0];
    const float tiles = LevelManager::availableTileCount;
    const engine::Vec2 dock = driver->DockPoint(0);
    driver->Press(dock);
    ASSERT_EQ(CharacterManager::selectingShoes, shoe);
    for (int k = 1; k <= 10; ++k) driver->Move({dock.x - 50.0f * static_cast<float>(k), dock.y + 20});
    driver->Release(driver->PointerPos());
    driver->StepSeconds(SM().shoeLandingDuration + 0.1f);

    const engine::Vec3 slot = SM().shoesDockSlots[0]->Position();
    EXPECT_LT(engine::Distance(shoe->gameObject->Position(), slot), 1e-4f);
    EXPECT_EQ(shoe->index, -1);
    EXPECT_TRUE(shoe->collider->enabled);
    EXPECT_TRUE(CharacterManager::canTouch);
    EXPECT_EQ(LevelManager::availableTileCount, tiles);  // no tile was taken
    EXPECT_EQ(std::count(ShoeManager::dockShoes.begin(), ShoeManager::dockShoes.end(), shoe), 0);
    EXPECT_EQ(ShoeManager::shoesInDock, 3);

    const int cell = FreeCells().front();
    ASSERT_TRUE(driver->DragDockToCell(0, cell));
    ASSERT_TRUE(Settled(shoe, cell));
    EXPECT_EQ(ShoeManager::shoesInDock, 2);
    EXPECT_EQ(ShoeManager::lastLandingIndex, cell);
}

TEST_F(ShoesInGame, TheThirdLandingRefillsTheDock) {
    StartLevel(4);
    const std::vector<Shoes*> first = ShoeManager::dockShoes;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const int cell = FreeCells().front();
        ASSERT_TRUE(driver->DragDockToCell(k, cell));
        ASSERT_TRUE(Settled(first[static_cast<size_t>(k)], cell));
        if (k < 2) {
            EXPECT_EQ(ShoeManager::shoesInDock, 2 - k);
        }
    }
    EXPECT_EQ(ShoeManager::shoesInDock, 3);
    ASSERT_EQ(ShoeManager::dockShoes.size(), 3u);
    for (Shoes* shoe : ShoeManager::dockShoes) EXPECT_EQ(std::count(first.begin(), first.end(), shoe), 0);
    EXPECT_TRUE(driver->RunUntil([] { return ShoeManager::dockShoes[2]->collider->enabled; }, 2.0f));
}

// The merge pass waits for its laces to land before it finishes shoes and runs its after-pass.
// Hammering the shoe the laces fly to must not leave it waiting for ever.
TEST_F(ShoesInGame, HammeringAShoeWhoseLacesFlyLetsTheMergePassGoOn) {
    StartLevel(4);
    KeepBoxesAway();
    ClearBoard();
    const int w = LevelManager::width;
    const int cell = w + 1;  // an inner cell and its right neighbour
    Shoes* gatherer = Place(cell, {0, 0, 1});
    Place(cell + 1, {2, 0});
    LandAt(cell);
    ASSERT_GT(LaceManager::movingLaceCount, 0);
    ASSERT_FALSE(ShoeManager::connectingShoes.empty());
    driver->Step(2);
    ASSERT_GT(LaceManager::movingLaceCount, 0);

    gatherer->Hammered();
    EXPECT_EQ(LaceManager::movingLaceCount, 0);
    EXPECT_TRUE(driver->RunUntil([] { return ShoeManager::connectingShoes.empty(); }, 0.5f))
        << "the merge pass is still waiting for laces that no longer fly";
    EXPECT_EQ(ShoeManager::activeShoes[static_cast<size_t>(cell)], nullptr);
}

}  // namespace
}  // namespace game::testing
