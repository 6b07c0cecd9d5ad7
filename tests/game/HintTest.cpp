// The hint through the real game: its button shows the expert's best next drop with the hand,
// once the dock has arrived and the boxes have packed, on a cell that takes a shoe; the first
// use is the free one the unlock grants, later uses cost the table's price, and a purse that
// cannot pay gets the warning and no hint.
#include <gtest/gtest.h>

#include "game/CellView.h"
#include "game/board/LevelManager.h"
#include "game/expert/GameReader.h"
#include "game/expert/Search.h"
#include "game/flow/Managers.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "tests/game/GameFixture.h"

namespace game::testing {
namespace {

class HintTest : public GameFixture {
protected:
    static constexpr size_t kHint = Booster::kHint;
    LevelManager& lm() { return *Managers::levelManager; }
    int UnlockLevel() { return lm().levelToUnlockBoosters[kHint]; }
    int Price() { return lm().boosterPrices[kHint]; }
    bool HandShown() { return Managers::shoeManager->tutHandTransform->Parent()->ActiveSelf(); }
    // Presses the hint and waits for its hand; false when none came.
    bool AskForHint() {
        LevelManager::hintCell = LevelManager::hintSlot = -1;
        EXPECT_TRUE(driver->PressButton(std::to_string(Booster::kHint)));
        return driver->RunUntil([] { return LevelManager::hintCell >= 0; }, 3) &&
               driver->RunUntil([this] { return HandShown(); }, 1);
    }
};

TEST_F(HintTest, TheHandShowsTheExpertsBestDropAndThenTheHintCosts) {
    constexpr int kPrice = 60;  // the tests' table: unlocked on level 8
    auto& d = Start({{"CurrentLevel", 8}, {"Coin", kPrice + 10}, {"BoosterCount3", 1}});
    ASSERT_EQ(UnlockLevel(), 8);
    ASSERT_EQ(Price(), kPrice);
    WaitForDock();

    // What the expert would drop on this board, with the hint's seed.
    const expert::Board board = expert::ReadBoard();
    engine::Random rng(LevelManager::HintSeed());
    expert::ExpertSearch search;
    search.Start(board, rng);
    search.Run();
    ASSERT_TRUE(search.Found());

    ASSERT_TRUE(AskForHint());
    EXPECT_EQ(LevelManager::hintSlot, board.dock[static_cast<size_t>(search.Best().dock)].slot);
    EXPECT_EQ(LevelManager::hintCell, search.Best().cell);
    const CellView cell = ViewCell(LevelManager::hintCell);
    EXPECT_TRUE(cell.TakesShoe() && !cell.disabled);
    EXPECT_EQ(LevelManager::boosterCounts[kHint], 0);  // the free one spent
    EXPECT_EQ(LevelManager::coin, kPrice + 10);
    EXPECT_EQ(d.Prefs().GetInt("BoosterCount3"), 0);

    // Picking a shoe up puts the hand away; the drop it showed is a good one to make.
    ASSERT_TRUE(d.DragDockToCell(LevelManager::hintSlot, LevelManager::hintCell));
    EXPECT_FALSE(HandShown());
    d.StepSeconds(1.0f);

    // Paid now: the price.
    ASSERT_TRUE(AskForHint());
    EXPECT_EQ(LevelManager::coin, 10);
    EXPECT_TRUE(ViewCell(LevelManager::hintCell).TakesShoe());

    // Too poor: the warning, no hint, nothing taken.
    ASSERT_TRUE(d.DragDockToCell(LevelManager::hintSlot, LevelManager::hintCell));
    d.StepSeconds(1.0f);
    const size_t warnings = d.Audio().Count("wrong");
    EXPECT_FALSE(AskForHint());
    EXPECT_EQ(d.Audio().Count("wrong"), warnings + 1);
    EXPECT_EQ(LevelManager::coin, 10);
}

TEST_F(HintTest, APressWhileTheHandShowsBuysNoSecondHint) {
    constexpr int kPrice = 60;
    auto& d = Start({{"CurrentLevel", 8}, {"Coin", 3 * kPrice}});
    WaitForDock();
    ASSERT_TRUE(AskForHint());
    ASSERT_EQ(LevelManager::coin, 2 * kPrice);
    const int slot = LevelManager::hintSlot, cell = LevelManager::hintCell;

    // Pressed again, at once and after the hand's sweep has rested and hidden: nothing is
    // worked out again and nothing is paid, and the hand keeps showing the same drop.
    for (float wait : {0.0f, 2.5f}) {
        d.StepSeconds(wait);
        ASSERT_TRUE(d.PressButton(std::to_string(Booster::kHint)));
        d.StepSeconds(1.0f);
        EXPECT_FALSE(lm().HintRunning());
        EXPECT_EQ(LevelManager::coin, 2 * kPrice);
        EXPECT_EQ(LevelManager::hintSlot, slot);
        EXPECT_EQ(LevelManager::hintCell, cell);
        EXPECT_TRUE(Managers::shoeManager->TutHandShowing());
    }

    // Once the shown drop is made the hand is gone, and the next press buys the next hint.
    ASSERT_TRUE(d.DragDockToCell(slot, cell));
    EXPECT_FALSE(Managers::shoeManager->TutHandShowing());
    d.StepSeconds(1.0f);
    ASSERT_TRUE(AskForHint());
    EXPECT_EQ(LevelManager::coin, kPrice);
}

TEST_F(HintTest, TheHintWaitsForTheDockAndTheBoxes) {
    Start({{"CurrentLevel", 8}, {"BoosterCount3", 1}});
    // Asked for while the first dock is still on its way.
    ASSERT_TRUE(driver->RunUntil(
        [] { return CharacterManager::isAlive && !ShoeManager::dockShoes.empty() && !expert::DockShoeReady(); }, 6));
    lm().Hint();
    ASSERT_TRUE(lm().HintRunning());
    EXPECT_EQ(LevelManager::hintCell, -1);
    ASSERT_TRUE(driver->RunUntil([] { return LevelManager::hintCell >= 0; }, 6));
    EXPECT_TRUE(expert::BoardSettled());
    EXPECT_TRUE(expert::DockShoeReady());
}

TEST_F(HintTest, BelowItsLevelTheHintIsLockedAndItsUnlockGivesOne) {
    auto& d = Start({{"CurrentLevel", 7}, {"Coin", 500}});
    WaitForDock();
    ASSERT_LT(7, UnlockLevel());
    EXPECT_EQ(lm().btnBoosterCaptions[kHint]->text, "LEVEL " + std::to_string(UnlockLevel()));
    const size_t haptics = d.Haptics().played.size();
    d.PressButton(std::to_string(Booster::kHint));
    d.StepSeconds(1.0f);
    EXPECT_FALSE(lm().HintRunning());
    EXPECT_EQ(LevelManager::hintCell, -1);
    EXPECT_EQ(d.Haptics().played.size(), haptics);
    EXPECT_EQ(LevelManager::coin, 500);

    // Winning the level before the unlock grants the free first hint and says so.
    lm().FinishLevel();
    d.StepSeconds(3.0f);
    EXPECT_EQ(LevelManager::boosterCounts[kHint], 1);
    EXPECT_EQ(d.Prefs().GetInt("BoosterCount3"), 1);
    EXPECT_EQ(lm().unlockBoosterIcon->sprite, "hint");
}

}  // namespace
}  // namespace game::testing
