// Loading the level image: pixel kinds, counts, the bottom-up board index, the image cycle, the
// level-1 disabled cells and the reuse of pooled tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/CellView.h"
#include "game/GameCommon.h"
#include "game/play/ShoeManager.h"
#include "tests/game/board/BoardScene.h"

namespace {

using namespace board_test;
using game::LevelManager;

using game::CellKind;

// Loads small hand-made images with LoadMap and reads the board back from LevelManager's static
// lists, from ViewCell and from the tile objects. Cells reduces a tile list to its board indices,
// so content and order are compared in one step. The level number picks the image and switches on
// the level-1 rules, so it is set before loading. A test that loads a second time first calls
// ReturnTilesToPools, which frees the tiles in use for the next board.
std::vector<int> Cells(const std::vector<game::BoardTile>& tiles) {
    std::vector<int> out;
    for (const auto& t : tiles) out.push_back(t.cell);
    return out;
}

class LevelManagerMap : public testing::Test {
protected:
    BoardScene s;
    void SetUp() override {
        s.Create();
        // Level 1 would disable nearly all cells. With a single image the number does not matter
        // otherwise: (2 - 1) % 1 = 0 picks the first.
        LevelManager::currentLevel = 2;
    }
};

TEST_F(LevelManagerMap, PixelKindsInBoardIndexOrder) {
    // Stored top row first: the board's row 0 is the image's bottom row.
    s.lm->maps = {ImageTopFirst(3, {{kRed, Locked(7), kWhite},  //
                                    {kWhite, kGreen, kBlack}})};
    // The bottom row white, green, black becomes cells 0, 1, 2, and the top row red, locked, white
    // becomes cells 3, 4, 5.
    s.lm->LoadMap();

    EXPECT_EQ(LevelManager::width, 3);
    EXPECT_EQ(LevelManager::height, 2);
    // All cells but the black one count as tiles. Only the white cells 0 and 5 are available: the
    // for-sale, locked and red start cells are left out.
    EXPECT_EQ(LevelManager::tileCount, 5.0f);
    EXPECT_EQ(LevelManager::availableTileCount, 2.0f);
    EXPECT_EQ(Cells(LevelManager::activeTiles), (std::vector<int>{0, 1, 3, 4, 5}));
    EXPECT_EQ(Cells(LevelManager::activeTileForSales), (std::vector<int>{1}));
    EXPECT_EQ(Cells(LevelManager::activeLockedTiles), (std::vector<int>{4}));
    EXPECT_EQ(LevelManager::activeLockedTiles[0].object->Child(0)->Get<engine::Text>()->text, "7");
    const CellKind kinds[] = {CellKind::Tile, CellKind::ForSale, CellKind::Hole,
                              CellKind::Tile, CellKind::Locked,  CellKind::Tile};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(game::ViewCell(i).kind, kinds[i]) << "cell " << i;
    EXPECT_EQ(game::ViewCell(4).lockCount, 7);
    // Only plain tiles take a shoe (the red start cell is one too); off the board is a hole.
    for (int i = -1; i <= 6; ++i) EXPECT_EQ(game::ViewCell(i).TakesShoe(), i == 0 || i == 3 || i == 5) << "cell " << i;
    EXPECT_EQ(game::ViewCell(-1).kind, CellKind::Hole);
    EXPECT_EQ(game::ViewCell(6).kind, CellKind::Hole);
    EXPECT_TRUE(engine::ColorsEqual(LevelManager::bitmap[3], {1, 0, 0, 1}));
    // One entry per cell, holes included, so the list can be indexed by cell number.
    EXPECT_EQ(game::ShoeManager::activeShoes.size(), 6u);
    EXPECT_TRUE(LevelManager::disabledTiles.empty());

    // Plain tiles sit on their cells relative to the tile parent; the others by world position.
    const engine::Vec3 c4 = s.lm->CellCenter(4);
    // Position in the list is not the cell number: the hole at cell 2 has no entry, so entry 3 is
    // cell 4. A locked cell therefore has a plain tile in this list as well as its lock.
    EXPECT_EQ(LevelManager::activeTiles[3].object->localPosition, c4);
    EXPECT_EQ(LevelManager::activeLockedTiles[0].object->Position(), c4);
    EXPECT_EQ(LevelManager::activeTileForSales[0].object->Position(), s.lm->CellCenter(1));
    EXPECT_EQ(LevelManager::activeTiles[0].object->Get<engine::MeshRenderer>()->material(), s.normal);
}

TEST_F(LevelManagerMap, AllBlackGivesNoTilesButOneShoeEntryPerCell) {
    s.lm->maps = {Filled(4, 3, kBlack)};
    s.lm->LoadMap();
    EXPECT_EQ(LevelManager::tileCount, 0.0f);
    EXPECT_EQ(LevelManager::availableTileCount, 0.0f);
    EXPECT_TRUE(LevelManager::activeTiles.empty());
    // The size must be checked first, because all_of is also true for an empty list.
    ASSERT_EQ(game::ShoeManager::activeShoes.size(), 12u);
    EXPECT_TRUE(std::all_of(game::ShoeManager::activeShoes.begin(), game::ShoeManager::activeShoes.end(),
                            [](const game::Shoes* x) { return x == nullptr; }));
}

TEST_F(LevelManagerMap, AlphaIsFreeForLockedTilesAndTransparentBlackIsATile) {
    s.lm->maps = {ImageTopFirst(2, {{Locked(200, 0), Rgba{0, 0, 0, 0}}})};
    s.lm->LoadMap();
    EXPECT_EQ(Cells(LevelManager::activeLockedTiles), (std::vector<int>{0}));
    EXPECT_EQ(game::ViewCell(0).lockCount, 200);
    // Black makes a hole only when it is opaque; with alpha 0 it loads as a plain tile and is the
    // one available tile here.
    EXPECT_EQ(game::ViewCell(1).kind, CellKind::Tile);
    EXPECT_EQ(LevelManager::tileCount, 2.0f);
    EXPECT_EQ(LevelManager::availableTileCount, 1.0f);
}

TEST_F(LevelManagerMap, ImagesCycleWithTheLevelNumber) {
    // Each image has its own width, so the width tells which one was loaded: level 4 gives (4 - 1)
    // % 3 = 0, width 1, and level 6 gives 5 % 3 = 2, width 3.
    s.lm->maps = {Filled(1, 1, kWhite), Filled(2, 1, kWhite), Filled(3, 1, kWhite)};
    const struct { int level, width; } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 1}, {6, 3}, {7, 1}};
    for (const auto& c : cases) {
        LevelManager::currentLevel = c.level;
        // On the first pass no tile is out yet, so this also has to work on an empty board.
        s.lm->ReturnTilesToPools();
        s.lm->LoadMap();
        EXPECT_EQ(LevelManager::width, c.width) << "level " << c.level;
    }
}

TEST_F(LevelManagerMap, LevelOneDisablesEveryCellButFive) {
    s.lm->maps = {Filled(3, 3, kWhite)};
    LevelManager::currentLevel = 1;
    s.lm->LoadMap();
    // Cell 5 is row 1, column 2 (1 * 3 + 2), at the right edge and not the centre, which is cell
    // 4.
    EXPECT_EQ(LevelManager::disabledTiles, (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 8}));
    EXPECT_EQ(LevelManager::activeTiles[5].object->Get<engine::MeshRenderer>()->material(), s.normal);
    EXPECT_EQ(LevelManager::activeTiles[0].object->Get<engine::MeshRenderer>()->material(), s.disabled);
    EXPECT_TRUE(game::ViewCell(0).disabled);
    EXPECT_FALSE(game::ViewCell(5).disabled);

    // The next level reuses the same tiles, all enabled again.
    LevelManager::currentLevel = 2;
    // The tiles come back wearing the disabled material from level 1, so the next load has to set
    // the normal one again.
    s.lm->ReturnTilesToPools();
    s.lm->LoadMap();
    EXPECT_TRUE(LevelManager::disabledTiles.empty());
    for (const auto& t : LevelManager::activeTiles)
        EXPECT_EQ(t.object->Get<engine::MeshRenderer>()->material(), s.normal);
}

TEST_F(LevelManagerMap, SmallerLevelReusesPooledTilesAndParksTheRest) {
    s.lm->maps = {Filled(4, 3, kWhite)};
    s.lm->LoadMap();
    ASSERT_EQ(LevelManager::allTiles.size(), 12u);
    // A copy, because the static list itself is what the second load could change.
    const std::vector<engine::GameObject*> firstTiles = LevelManager::allTiles;

    s.lm->maps = {Filled(5, 2, kWhite)};
    s.lm->ReturnTilesToPools();
    s.lm->LoadMap();
    EXPECT_EQ(LevelManager::allTiles, firstTiles);  // no tile was created
    EXPECT_EQ(LevelManager::activeTiles.size(), 10u);
    // 12 tiles exist and the 5x2 board needs 10, so 2 stay in the free list.
    ASSERT_EQ(LevelManager::availableTiles.size(), 2u);
    for (auto* t : LevelManager::availableTiles) EXPECT_EQ(t->Position(), game::kParkingPosition);
    // Pooled tiles are taken from the front of the free list, so the first ten come back in order.
    EXPECT_TRUE(std::equal(LevelManager::activeTiles.begin(), LevelManager::activeTiles.end(), firstTiles.begin(),
                           [](const game::BoardTile& t, const engine::GameObject* o) { return t.object == o; }));
}

TEST_F(LevelManagerMap, NoImagesGiveAnEmptyBoard) {
    s.lm->maps.clear();
    // With no images there is no count to cycle the level number by, so the load has to end with a
    // 0x0 board instead of dividing by zero.
    s.lm->LoadMap();
    EXPECT_EQ(LevelManager::width, 0);
    EXPECT_EQ(LevelManager::tileCount, 0.0f);
    EXPECT_TRUE(game::ShoeManager::activeShoes.empty());
    EXPECT_EQ(game::CellCount(), 0);
    // On an empty board even cell 0 is off the board, and that reads as a hole.
    EXPECT_EQ(game::ViewCell(0).kind, CellKind::Hole);
}

}  // namespace
