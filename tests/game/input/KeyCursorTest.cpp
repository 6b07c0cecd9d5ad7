// The keyboard plays through the same finger as touch: a digit or Enter takes a dock shoe, the
// arrows steer it over the board's cells (never onto a hole), Enter drops it where the landing
// marker stands, Escape sends it home; the gate and the one pointer hold for keys too.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Random.h"
#include "game/Booster.h"
#include "game/CellView.h"
#include "game/GameCommon.h"
#include "game/Narration.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Shoes.h"
#include "tests/game/GameFixture.h"

namespace game::testing {
namespace {

using engine::Key;

class KeyCursorGame : public GameFixture {
protected:
    KeyCursor& Cursor() { return Managers::characterManager->keyCursor; }
    // Presses Enter and steps until the carried shoe is let go; returns the marker's cell in the
    // last frame it was carried (-1 away).
    int DropByKey() {
        driver->Keys({Key::Activate});
        int marker = -1;
        for (int f = 0; f < 90 && CharacterManager::selectingShoes; ++f) {
            const engine::Vec3 at = Managers::characterManager->landingArea->Position();
            marker = at == kParkingPosition ? -1 : Managers::levelManager->IndexAt(at);
            driver->Step();
        }
        return marker;
    }
};

TEST_F(KeyCursorGame, ADigitTakesADockShoeAndEnterLandsItOnTheCursorsCell) {
    auto& d = Start({{"CurrentLevel", 2}});
    WaitForDock();
    d.Keys({Key::Digit2});
    d.Step();
    Shoes* carried = CharacterManager::selectingShoes;
    ASSERT_NE(carried, nullptr) << "the digit picks the shoe of dock slot 1";
    EXPECT_EQ(carried->dockIndex, 1);
    ASSERT_EQ(Cursor().Where(), KeyCursor::Place::Board) << "with a shoe taken the cursor goes onto the board";
    d.Keys({Key::Up});
    d.Keys({Key::Right});
    const int cell = Cursor().Cell();
    ASSERT_TRUE(ViewCell(cell).TakesShoe());
    const int marker = DropByKey();
    EXPECT_EQ(marker, cell) << "the landing marker stood on the cursor's cell before the drop";
    ASSERT_TRUE(d.RunUntil([&] { return !carried->landing; }, 2.0f));
    EXPECT_EQ(carried->index, cell);
    EXPECT_EQ(ShoeManager::activeShoes[static_cast<size_t>(cell)], carried);
}

TEST_F(KeyCursorGame, EscapeSendsTheCarriedShoeHomeAndEnterOnAFullCellIsRefused) {
    auto& d = Start({{"CurrentLevel", 2}});
    WaitForDock();
    d.Keys({Key::Digit1});
    d.Step();
    Shoes* first = CharacterManager::selectingShoes;
    ASSERT_NE(first, nullptr);
    d.Keys({Key::Back});
    d.Step(2);
    EXPECT_EQ(CharacterManager::selectingShoes, nullptr);
    ASSERT_TRUE(d.RunUntil([&] { return !first->landing; }, 2.0f));
    EXPECT_EQ(first->index, -1) << "back in the dock";

    // A shoe on the cursor's cell: the drop there goes home, as a finger's would.
    d.Keys({Key::Digit1});
    d.Step();
    ASSERT_NE(CharacterManager::selectingShoes, nullptr);
    const int cell = Cursor().Cell();
    DropByKey();
    ASSERT_TRUE(d.RunUntil([&] { return CharacterManager::canTouch; }, 2.0f));
    ASSERT_EQ(ShoeManager::activeShoes[static_cast<size_t>(cell)], first);
    d.Keys({Key::Digit2});
    d.Step();
    Shoes* second = CharacterManager::selectingShoes;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Cursor().Cell(), cell) << "the cursor stays where it was on the board";
    EXPECT_EQ(DropByKey(), -1) << "no marker over a taken cell";
    ASSERT_TRUE(d.RunUntil([&] { return !second->landing; }, 2.0f));
    EXPECT_EQ(second->index, -1);
}

TEST_F(KeyCursorGame, TheArrowsNeverStandOnAHole) {
    auto& d = Start({{"CurrentLevel", 4}});
    WaitForDock();
    bool holes = false;
    for (int i = 0; i < CellCount(); ++i) holes = holes || ViewCell(i).kind == CellKind::Hole;
    ASSERT_TRUE(holes) << "the test needs a level with map holes";
    engine::Random rng(7);
    const Key arrows[] = {Key::Left, Key::Right, Key::Up, Key::Down};
    std::set<int> visited;
    d.Keys({Key::Up});
    for (int k = 0; k < 300; ++k) {
        d.Keys({arrows[rng.Range(0, 4)]});
        if (Cursor().Where() == KeyCursor::Place::Board) {
            visited.insert(Cursor().Cell());
            ASSERT_NE(ViewCell(Cursor().Cell()).kind, CellKind::Hole) << "after step " << k;
        }
    }
    int reachable = 0;
    for (int i = 0; i < CellCount(); ++i) reachable += ViewCell(i).kind != CellKind::Hole;
    EXPECT_EQ(static_cast<int>(visited.size()), reachable) << "every cell that is not a hole can be reached";
}

TEST_F(KeyCursorGame, KeysWaitForTheGateAndForTheRealPointer) {
    auto& d = Start({{"CurrentLevel", 2}});
    WaitForDock();
    // The real finger holds the one pointer: a digit takes nothing.
    d.Press(d.CellPoint(5));
    d.Keys({Key::Digit1});
    d.Step();
    EXPECT_EQ(CharacterManager::selectingShoes, nullptr);
    d.Release(d.CellPoint(5));
    // The gate shut (the settings menu open): no press is made at all.
    Managers::levelManager->ToggleSettings();
    d.Step(2);
    ASSERT_FALSE(CharacterManager::canTouch);
    d.Keys({Key::Digit1});
    d.Step(2);
    EXPECT_EQ(CharacterManager::selectingShoes, nullptr);
    Managers::levelManager->ToggleSettings();
    ASSERT_TRUE(d.RunUntil([] { return CharacterManager::canTouch; }, 1.0f));
    d.Keys({Key::Digit1});
    d.Step();
    EXPECT_NE(CharacterManager::selectingShoes, nullptr);
}

// A modal popup takes every press a finger makes, wherever it falls: the keys make none under it.
TEST_F(KeyCursorGame, UnderAModalPopupTheKeysPressNothing) {
    auto& d = Start({{"CurrentLevel", 8}});
    WaitForDock();
    // As the settings' restart button does: the menu closes (the gate opens again), the popup shows.
    Managers::levelManager->ToggleSettings();
    d.Step(2);
    Managers::levelManager->ShowRestartPopup();
    d.StepSeconds(1);
    ASSERT_TRUE(CharacterManager::canTouch) << "the popup is the only thing in the way";
    d.Keys({Key::Digit2});
    d.Step(2);
    EXPECT_EQ(CharacterManager::selectingShoes, nullptr) << "a digit took a dock shoe under the popup";
    d.Keys({Key::Up});
    d.Keys({Key::Activate});
    d.Step(30);
    EXPECT_EQ(CharacterManager::selectingShoes, nullptr);
    EXPECT_EQ(ShoeManager::shoesOnBoard, 0) << "a shoe was dropped under the popup";
    EXPECT_FALSE(d.Engine().focusRing.shown) << "the cursor's ring is drawn over the popup";
}

TEST_F(KeyCursorGame, TabGoesRoundTheControlsAndEnterPressesOne) {
    auto& d = Start({{"CurrentLevel", 2}});
    WaitForDock();
    engine::Engine& e = d.Engine();
    std::set<std::string> reached;
    for (int k = 0; k < 12; ++k) {
        d.Keys({Key::Next});
        if (!e.focusedButton) break;
        reached.insert(e.focusedButton->name);
        EXPECT_TRUE(e.focusRing.shown);
    }
    EXPECT_EQ(e.focusedButton, nullptr) << "after the last control the focus is back on the board";
    EXPECT_TRUE(reached.count("btnSettings")) << "the gear is reached";
    // The gear pressed by Enter opens the menu as a tap does.
    while (!e.focusedButton || e.focusedButton->name != "btnSettings") d.Keys({Key::Next});
    d.Keys({Key::Activate});
    EXPECT_TRUE(LevelManager::settingsShown);
}

// Everything a finger does on the board, by keys: the hammer and the swap taken by Tab and Enter,
// aimed with the arrows; Escape leaves a booster's mode; Enter on a tile for sale buys it.
class KeyBoosters : public KeyCursorGame {
protected:
    void Focus(const std::string& name) {
        engine::Engine& e = driver->Engine();
        for (int k = 0; k < 20 && !(e.focusedButton && e.focusedButton->name == name); ++k) driver->Keys({Key::Next});
        ASSERT_TRUE(e.focusedButton && e.focusedButton->name == name) << "Tab did not reach " << name;
    }
    // Arrows until the cursor is on the cell (row 0 is the bottom row).
    void CursorTo(int cell) {
        for (int k = 0; k < 30 && !(Cursor().Where() == KeyCursor::Place::Board && Cursor().Cell() == cell); ++k) {
            const int w = LevelManager::width, at = Cursor().Where() == KeyCursor::Place::Board ? Cursor().Cell() : -1;
            const Key key = at < 0 || cell / w > at / w ? Key::Up
                            : cell / w < at / w         ? Key::Down
                            : cell % w > at % w         ? Key::Right
                                                        : Key::Left;
            driver->Keys({key});
        }
        ASSERT_EQ(Cursor().Cell(), cell);
    }
    void LandByKeys(int slot, int cell) {
        driver->Keys({static_cast<Key>(static_cast<int>(Key::Digit1) + slot)});
        driver->Step();
        ASSERT_NE(CharacterManager::selectingShoes, nullptr);
        CursorTo(cell);
        DropByKey();
        ASSERT_TRUE(driver->RunUntil([] { return CharacterManager::canTouch; }, 2.0f));
        driver->StepSeconds(1.0f);
    }
};

TEST_F(KeyBoosters, HammerSwapEscapeAndATileForSale) {
    auto& d = Start({{"CurrentLevel", 5}, {"Coin", 500}, {"BoosterCount0", 2}, {"BoosterCount1", 2}});
    WaitForDock();
    d.StepSeconds(1.2f);
    // The swap is new on this level and switches itself on: Escape leaves it, spending nothing.
    ASSERT_EQ(LevelManager::activatingBoosterIndex, Booster::kSwap);
    d.Keys({Key::Back});
    EXPECT_EQ(LevelManager::activatingBoosterIndex, Booster::kNone);
    EXPECT_EQ(LevelManager::boosterCounts[1], 2);
    d.StepSeconds(1.0f);
    LandByKeys(0, 11);
    LandByKeys(1, 13);
    Shoes* left = ShoeManager::activeShoes[11];
    Shoes* right = ShoeManager::activeShoes[13];
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);

    // The swap: lift the left shoe, carry it over the right one, drop: they trade cells.
    Focus("1");
    d.Keys({Key::Activate});
    ASSERT_EQ(LevelManager::activatingBoosterIndex, Booster::kSwap);
    CursorTo(11);
    d.Keys({Key::Activate});
    d.Step();
    ASSERT_EQ(CharacterManager::selectingShoes, left);
    CursorTo(13);
    DropByKey();
    ASSERT_TRUE(d.RunUntil(
        [&] { return ShoeManager::activeShoes[11] == right && ShoeManager::activeShoes[13] == left; }, 3.0f));
    EXPECT_EQ(LevelManager::boosterCounts[1], 1);
    d.StepSeconds(1.0f);

    // The hammer on the shoe under the cursor.
    Focus("0");
    d.Keys({Key::Activate});
    ASSERT_EQ(LevelManager::activatingBoosterIndex, Booster::kHammer);
    CursorTo(11);
    d.Keys({Key::Activate});
    d.Step(2);
    EXPECT_EQ(ShoeManager::activeShoes[11], nullptr);
    EXPECT_EQ(LevelManager::boosterCounts[0], 1);
    d.StepSeconds(1.0f);

    // A tile for sale bought by Enter on it.
    ASSERT_EQ(ViewCell(0).kind, CellKind::ForSale);
    CursorTo(0);
    d.Keys({Key::Activate});
    d.Step(2);
    EXPECT_EQ(ViewCell(0).kind, CellKind::Tile);
    EXPECT_EQ(LevelManager::coin, 500 - Managers::levelManager->tileForSalePrice);
    ASSERT_FALSE(Narration::events.empty());
    EXPECT_EQ(Narration::events.back().what, Narration::What::TileOpened) << "the purchase is told";
    EXPECT_EQ(Narration::events.back().a, 0);
}

}  // namespace
}  // namespace game::testing
