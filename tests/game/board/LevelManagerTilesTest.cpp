// Tiles for sale, locked tiles, disabled tiles and the opening effects.
#include <gtest/gtest.h>

#include <string>

#include "game/CellView.h"
#include "game/GameCommon.h"
#include "tests/game/board/BoardScene.h"

namespace {

using namespace board_test;
using engine::HapticKind;
using game::LevelManager;

// Each test gets a new scene with a sale price of 50, lays out a small board with Load and drives
// s.lm directly. It then checks that the static lists of LevelManager agree with the scene's
// objects, sounds, haptics and effects.
class LevelManagerTiles : public testing::Test {
protected:
    BoardScene s;
    void SetUp() override {
        s.Create();
        LevelManager::currentLevel = 2;
        s.lm->tileForSalePrice = 50;
    }
    // The tiles of an earlier board go back to their pools before LoadMap lays out the new image,
    // so that the lists checked below describe this image alone.
    void Load(const game::LevelImage& img) {
        s.lm->maps = {img};
        s.lm->ReturnTilesToPools();
        s.lm->LoadMap();
    }
    // i is a place in activeLockedTiles, not a cell. The list closes up when a tile opens, so
    // after UpdateLockedTiles the same i can mean another cell.
    std::string LockedText(size_t i) const {
        return LevelManager::activeLockedTiles[i].object->Child(0)->Get<engine::Text>()->text;
    }
};

// Cell 0 is for sale and cell 1 is a plain tile, so the count of available tiles goes from 1 to 2.
TEST_F(LevelManagerTiles, BuyingWithExactlyThePriceOpensTheCell) {
    Load(ImageTopFirst(2, {{kGreen, kWhite}}));
    // A balance equal to the price is enough: 50 - 50 leaves 0.
    s.lm->AddCoin(50);
    s.lm->PurchaseTileForSale(0);

    EXPECT_EQ(LevelManager::coin, 0);
    EXPECT_EQ(s.prefs().GetInt("Coin"), 0);
    EXPECT_EQ(s.lm->coinText->text, "0");
    EXPECT_EQ(game::ViewCell(0).kind, game::CellKind::Tile);
    // The bought object stays in allTileForSales and is only moved to the parking position.
    EXPECT_EQ(LevelManager::allTileForSales.size(), 1u);
    EXPECT_EQ(LevelManager::allTileForSales[0]->Position(), game::kParkingPosition);
    EXPECT_EQ(LevelManager::availableTileCount, 2.0f);
    EXPECT_EQ(s.audio().Count("tileUnlock"), 1);
    EXPECT_EQ(s.lm->tileUnlockParticles[0]->playCount, 1);
    EXPECT_EQ(s.lm->tileUnlockParticles[0]->gameObject->Position(), s.lm->CellCenter(0));
    EXPECT_EQ(s.haptics().Count(HapticKind::LightImpact), 1);
}

TEST_F(LevelManagerTiles, OneCoinShortOnlyWarns) {
    Load(ImageTopFirst(2, {{kGreen, kWhite}}));
    s.lm->AddCoin(49);
    s.lm->PurchaseTileForSale(0);

    EXPECT_EQ(LevelManager::coin, 49);
    EXPECT_EQ(game::ViewCell(0).kind, game::CellKind::ForSale);
    EXPECT_EQ(LevelManager::availableTileCount, 1.0f);
    EXPECT_EQ(s.lm->notEnoughCoinWarningAnim->LastTrigger(), "Warning");
    EXPECT_EQ(s.audio().Count("wrong"), 1);
    EXPECT_EQ(s.audio().Count("tileUnlock"), 0);
    // A refused purchase is felt too, so the haptic alone does not tell a sale from a warning.
    EXPECT_EQ(s.haptics().Count(HapticKind::LightImpact), 1);
}

// The two tests above get one LightImpact from a sale and from a refusal alike, so an empty list
// here is the work of the switch, whatever the balance.
TEST_F(LevelManagerTiles, HapticsOffSilencesTheTap) {
    Load(ImageTopFirst(1, {{kGreen}}));
    game::SceneManager::hapticOff = 1;
    s.lm->PurchaseTileForSale(0);
    EXPECT_TRUE(s.haptics().played.empty());
}

// Each update takes one off every value, and a tile opens on reaching exactly 0. Cell 0 goes 3, 2,
// 1, 0 and opens at the third update; cell 2 starts at 0 and goes -1, -2, -3 without opening.
TEST_F(LevelManagerTiles, LockedTilesCountDownAndOpenAtZero) {
    // Cells 0..3: values 3, 1, 0 and 1.
    Load(ImageTopFirst(4, {{Locked(3), Locked(1), Locked(0), Locked(1)}}));
    EXPECT_EQ(LevelManager::availableTileCount, 0.0f);

    s.lm->UpdateLockedTiles();
    // The two tiles of value 1 open in the same pass; both effects play and both leave the list.
    ASSERT_EQ(LevelManager::activeLockedTiles.size(), 2u);
    EXPECT_EQ(LevelManager::activeLockedTiles[0].cell, 0);
    EXPECT_EQ(game::ViewCell(0).lockCount, 2);
    EXPECT_EQ(LockedText(0), "2");
    // With cells 1 and 3 gone, cell 2 moves up from place 2 to place 1.
    EXPECT_EQ(LevelManager::activeLockedTiles[1].cell, 2);
    EXPECT_EQ(game::ViewCell(2).lockCount, -1);
    EXPECT_EQ(LevelManager::availableTileCount, 2.0f);
    EXPECT_EQ(game::ViewCell(1).kind, game::CellKind::Tile);
    EXPECT_EQ(game::ViewCell(3).kind, game::CellKind::Tile);
    EXPECT_EQ(s.audio().Count("tileUnlock"), 2);
    // Two tiles opening at once are felt as one tap.
    EXPECT_EQ(s.haptics().Count(HapticKind::LightImpact), 1);
    EXPECT_EQ(s.lm->tileUnlockParticles[0]->gameObject->Position(), s.lm->CellCenter(1));
    EXPECT_EQ(s.lm->tileUnlockParticles[1]->gameObject->Position(), s.lm->CellCenter(3));
    // allLockedTiles keeps opened tiles, and as all four cells began locked, its index is the cell
    // number here.
    EXPECT_EQ(LevelManager::allLockedTiles[1]->Child(0)->Get<engine::Text>()->text, "0");
    EXPECT_EQ(LevelManager::allLockedTiles[1]->Position(), game::kParkingPosition);
    EXPECT_EQ(LevelManager::allLockedTiles[3]->Position(), game::kParkingPosition);

    s.lm->UpdateLockedTiles();
    EXPECT_EQ(LockedText(0), "1");
    s.lm->UpdateLockedTiles();
    // Value 3 opens at the third box; value 0 never does and keeps counting below zero.
    ASSERT_EQ(LevelManager::activeLockedTiles.size(), 1u);
    EXPECT_EQ(LevelManager::activeLockedTiles[0].cell, 2);
    EXPECT_EQ(game::ViewCell(2).lockCount, -3);
    // Cell 0 has left the list, so place 0 now shows the text of cell 2.
    EXPECT_EQ(LockedText(0), "-3");
    EXPECT_EQ(game::ViewCell(2).kind, game::CellKind::Locked);
    EXPECT_EQ(LevelManager::availableTileCount, 3.0f);
}

// There are three effects for four openings, handed out as 0, 1, 2, 0. The index is then left at
// 1, the effect due next.
TEST_F(LevelManagerTiles, OpeningEffectsAreUsedInTurn) {
    Load(ImageTopFirst(4, {{Locked(1), Locked(1), Locked(1), Locked(1)}}));
    s.lm->UpdateLockedTiles();
    EXPECT_EQ(s.lm->tileUnlockParticles[0]->playCount, 2);  // the fourth opening reuses the first
    EXPECT_EQ(s.lm->tileUnlockParticles[1]->playCount, 1);
    EXPECT_EQ(s.lm->tileUnlockParticles[2]->playCount, 1);
    EXPECT_EQ(s.lm->tileUnlockParticles[0]->gameObject->Position(), s.lm->CellCenter(3));
    EXPECT_EQ(LevelManager::tileUnlockParticleIndex, 1);
}

// The list keeps the order of the calls, not of the cells, and the second call for cell 2 adds
// nothing.
TEST_F(LevelManagerTiles, DisableAndEnableKeepTheListWithoutRepeats) {
    Load(Filled(3, 1, kWhite));
    s.lm->DisableTileAt(2);
    s.lm->DisableTileAt(0);
    s.lm->DisableTileAt(2);
    EXPECT_EQ(LevelManager::disabledTiles, (std::vector<int>{2, 0}));
    EXPECT_EQ(LevelManager::activeTiles[2].object->Get<engine::MeshRenderer>()->material(), s.disabled);

    s.lm->EnableTileAt(1);  // not disabled: nothing changes
    EXPECT_EQ(LevelManager::disabledTiles, (std::vector<int>{2, 0}));
    s.lm->EnableTileAt(2);
    EXPECT_EQ(LevelManager::disabledTiles, (std::vector<int>{0}));
    EXPECT_EQ(LevelManager::activeTiles[2].object->Get<engine::MeshRenderer>()->material(), s.normal);

    s.lm->DisableTileAt(40);  // no tile there: only the list changes
    EXPECT_EQ(LevelManager::disabledTiles, (std::vector<int>{0, 40}));
}

}  // namespace
