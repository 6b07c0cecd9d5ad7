// The boosters through the real scene: the booster buttons, the pointer on the board, counts,
// prices, badges, the booster mode's panels and the automatic first activation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Shoes.h"
#include "tests/game/GameFixture.h"

namespace game::testing {
namespace {

// The boards of levels 4 to 7 are 5 x 5; their middle row (cells 10 to 14) is clear of every
// control that a booster mode shows.
class LevelManagerBoosters : public GameFixture {
protected:
    LevelManager& lm() { return *Managers::levelManager; }
    SceneManager& scm() { return *Managers::sceneManager; }

    // Starts a level with these preferences and plays until the dock can be used and the
    // booster bar has finished fading in.
    app::Driver& Play(std::map<std::string, int> prefs) {
        auto& d = Start(std::move(prefs));
        WaitForDock();
        d.StepSeconds(1.2f);
        return d;
    }
    bool CountBadge(int i) {
        return lm().boosterCountTexts[static_cast<size_t>(i)]->gameObject->Parent()->ActiveSelf();
    }
    bool PriceBadge(int i) {
        return lm().boosterPriceTexts[static_cast<size_t>(i)]->gameObject->Parent()->ActiveSelf();
    }
    // A booster button; its caption is shown or hidden with it.
    bool ButtonShown(int i) {
        const size_t k = static_cast<size_t>(i);
        const bool button = lm().boosterAnims[k]->gameObject->ActiveSelf();
        EXPECT_EQ(lm().btnBoosterCaptions[k]->gameObject->ActiveSelf(), button)
            << "booster " << i << "'s caption is not shown with its button";
        return button;
    }
    // The words of the warning stand over the pressed button, and the coin counter warns too.
    void ExpectNotEnoughCoinsOver(int i) {
        EXPECT_EQ(lm().booserWarningAnim->LastTrigger(), "Warning");
        EXPECT_EQ(lm().booserWarningAnim->gameObject->Parent(), lm().boosterAnims[static_cast<size_t>(i)]->gameObject);
        EXPECT_EQ(lm().notEnoughCoinWarningAnim->LastTrigger(), "Warning");
    }
    // Every dock shoe stands on its slot; a new deal first parks them and flies them in again.
    static bool DockSettled() {
        const auto& slots = Managers::shoeManager->shoesDockSlots;
        if (ShoeManager::dockShoes.size() != slots.size()) return false;
        for (size_t k = 0; k < slots.size(); ++k)
            if (engine::Distance(ShoeManager::dockShoes[k]->gameObject->Position(), slots[k]->Position()) > 0.01f)
                return false;
        return true;
    }
};

TEST_F(LevelManagerBoosters, LockedButtonOnlyBuzzes) {
    auto& d = Play({{"CurrentLevel", 2}, {"Coin", 1000}, {"BoosterCount0", 2}});
    EXPECT_EQ(lm().btnBoosterCaptions[0]->text, "LEVEL " + std::to_string(lm().levelToUnlockBoosters[0]));
    EXPECT_EQ(lm().boosterAnims[0]->LastTrigger(), "Lock");
    EXPECT_FALSE(CountBadge(0));
    EXPECT_FALSE(PriceBadge(0));

    const int haptics = d.Haptics().Count(engine::HapticKind::LightImpact);
    ASSERT_TRUE(d.PressButton("0"));
    EXPECT_EQ(LevelManager::activatingBoosterIndex, Booster::kNone);
    EXPECT_EQ(d.Haptics().Count(engine::HapticKind::LightImpact), haptics + 1);
    EXPECT_EQ(LevelManager::coin, 1000);
    EXPECT_EQ(LevelManager::boosterCounts[0], 2);
}

TEST_F(LevelManagerBoosters, HammerWithNoneOwnedIsPaidWithCoins) {
    const int price = 100;
    auto& d = Start({{"CurrentLevel", 4}, {"Coin", price}});
    lm().boosterPrices[0] = price;
    // Level 4 is past the hammer's unlock level, so nothing is switched on by itself.
    WaitForDock();
    d.StepSeconds(1.2f);
    ASSERT_TRUE(d.DragDockToCell(0, 11));
    d.StepSeconds(1.0f);
    Shoes* target = ShoeManager::activeShoes[11];
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(PriceBadge(0));

    ASSERT_TRUE(d.PressButton("0"));
    ASSERT_EQ(LevelManager::activatingBoosterIndex, Booster::kHammer);
    EXPECT_EQ(LevelManager::coin, price);  // nothing is charged before the hammer is used
    EXPECT_EQ(lm().boosterInfoText->text, lm().boosterInfoStrings[0]);
    EXPECT_FALSE(ButtonShown(1));
    EXPECT_FALSE(ButtonShown(2));
    d.StepSeconds(0.5f);
    EXPECT_GT(lm().dockShoesCoverCanvasGroup->alpha, 0.9f);
    EXPECT_GT(scm().btnDeactivateBoosterCanvasGroup->alpha, 0.9f);
    EXPECT_FALSE(scm().coinModuleCanvasGroup->gameObject->ActiveSelf());

    d.Tap(d.CellPoint(11));
    EXPECT_EQ(ShoeManager::activeShoes[11], nullptr);
    EXPECT_EQ(LevelManager::coin, 0);
    EXPECT_EQ(d.Prefs().GetInt("Coin"), 0);
    EXPECT_EQ(LevelManager::boosterCounts[0], 0);
    EXPECT_TRUE(PriceBadge(0));
    EXPECT_FALSE(CountBadge(0));
    EXPECT_EQ(LevelManager::activatingBoosterIndex, Booster::kNone);
    EXPECT_TRUE(ButtonShown(1));
    EXPECT_TRUE(ButtonShown(2));
    d.StepSeconds(0.5f);
    EXPECT_FALSE(lm().dockShoesCoverCanvasGroup->gameObject->ActiveSelf());
    EXPECT_GT(scm().coinModuleCanvasGroup->alpha, 0.9f);
    EXPECT_GT(scm().settingsCanvasGroup->alpha, 0.9f);
}

TEST_F(LevelManagerBoosters, OwnedHammersAreSpentOneByOne) {
    auto& d = Play({{"CurrentLevel", 4}, {"Coin", 500}, {"BoosterCount0", 2}});
    ASSERT_TRUE(CountBadge(0));
    ASSERT_TRUE(d.DragDockToCell(0, 11));
    d.StepSeconds(1.0f);
    ASSERT_TRUE(d.DragDockToCell(1, 13));
    d.StepSeconds(1.0f);
    ASSERT_NE(ShoeManager::activeShoes[11], nullptr);
    ASSERT_NE(ShoeManager::activeShoes[13], nullptr);

    ASSERT_TRUE(d.PressButton("0"));
    d.Tap(d.CellPoint(11));
    EXPECT_EQ(ShoeManager::activeShoes[11], nullptr);
    EXPECT_EQ(LevelManager::boosterCounts[0], 1);
    EXPECT_EQ(d.Prefs().GetInt("BoosterCount0"), 1);
    EXPECT_EQ(lm().boosterCountTexts[0]->text, "1");
    EXPECT_TRUE(CountBadge(0));
    EXPECT_FALSE(PriceBadge(0));

    d.StepSeconds(0.5f);
    ASSERT_TRUE(d.PressButton("0"));
    d.Tap(d.CellPoint(13));
    EXPECT_EQ(ShoeManager::activeShoes[13], nullptr);
    EXPECT_EQ(LevelManager::boosterCounts[0], 0);
    EXPECT_EQ(d.Prefs().GetInt("BoosterCount0"), 0);
    EXPECT_FALSE(CountBadge(0));
    EXPECT_TRUE(PriceBadge(0));
    EXPECT_EQ(LevelManager::coin, 500);
}

TEST_F(LevelManagerBoosters, HammerOnAnEmptyCellWaits) {
    auto& d = Play({{"CurrentLevel", 4}, {"BoosterCount0", 1}});
    ASSERT_TRUE(d.PressButton("0"));
    d.Tap(d.CellPoint(11));
    EXPECT_EQ(LevelManager::activatingBoosterIndex, Booster::kHammer);
    EXPECT_EQ(LevelManager::boosterCounts[0], 1);
}

TEST_F(LevelManagerBoosters, PressingABoosterWhileOneWaitsCancelsIt) {
    auto& d = Play({{"CurrentLevel", 6}, {"BoosterCount0", 1}, {"BoosterCount1", 1}});
    ASSERT_TRUE(d.PressButton("0"));
    ASSERT_EQ(LevelManager::activatingBoosterIndex, Booster::kHammer);
    d.StepSeconds(0.5f);
    // Only the active button is shown, so the second press is on the same button.
    ASSERT_TRUE(d.PressButton("0"));
    EXPECT_EQ(LevelManager::activatingBoosterIndex, Booster::kNone);
    EXPECT_EQ(lm().boosterAnims[0]->LastTrigger(), "Deactivate");
    EXPECT_EQ(lm().boosterInfoText->text, "");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ButtonShown(i));
    d.StepSeconds(0.5f);
    EXPECT_FALSE(lm().dockShoesCoverCanvasGroup->gameObject->ActiveSelf());
    EXPECT_FALSE(scm().btnDeactivateBoosterCanvasGroup->gameObject->ActiveSelf());
    EXPECT_TRUE(CharacterManager::canTouch);
    EXPECT_EQ(LevelManager::boosterCounts[0], 1);

    // The cancel button leaves the mode the same way.
    ASSERT_TRUE(d.PressButton("1"));
    ASSERT_EQ(LevelManager::activatingBoosterIndex, Booster::kSwap);
    d.StepSeconds(0.5f);
    ASSERT_TRUE(d.PressButton("btnCancelBooster"));
    EXPECT_EQ(LevelManager::activatingBoosterIndex, Booster::kNone);
}

TEST_F(LevelManagerBoosters, BoosterThatCanBeNeitherUsedNorPaidWarns) {
    auto& d = Play({{"CurrentLevel", 6}, {"Coin", 10}});
    ASSERT_TRUE(d.PressButton("1"));
    EXPECT_EQ(LevelManager::activatingBoosterIndex, Booster::kNone);
    ExpectNotEnoughCoinsOver(1);
    EXPECT_EQ(d.Audio().Count("wrong"), 1);
}

TEST_F(LevelManagerBoosters, ShuffleWithACountDealsANewDock) {
    auto& d = Play({{"CurrentLevel", 7}, {"Coin", 0}, {"BoosterCount2", 1}});
    ASSERT_TRUE(DockSettled());
    ASSERT_TRUE(d.PressButton("2"));
    EXPECT_FALSE(DockSettled());
    EXPECT_EQ(LevelManager::boosterCounts[2], 0);
    EXPECT_EQ(d.Prefs().GetInt("BoosterCount2"), 0);
    EXPECT_TRUE(PriceBadge(2));
    EXPECT_EQ(LevelManager::activatingBoosterIndex, Booster::kNone);
}

TEST_F(LevelManagerBoosters, ShuffleWithCoins) {
    auto& d = Play({{"CurrentLevel", 7}, {"Coin", 300}});
    const int price = lm().boosterPrices[2];
    ASSERT_TRUE(DockSettled());
    ASSERT_TRUE(d.PressButton("2"));
    EXPECT_FALSE(DockSettled());
    EXPECT_EQ(LevelManager::coin, 300 - price);
    EXPECT_EQ(LevelManager::boosterCounts[2], 0);
}

TEST_F(LevelManagerBoosters, ShuffleRefusedForLackOfCoins) {
    auto& d = Play({{"CurrentLevel", 7}, {"Coin", 5}});
    ASSERT_TRUE(DockSettled());
    const int haptics = d.Haptics().Count(engine::HapticKind::LightImpact);
    ASSERT_TRUE(d.PressButton("2"));
    EXPECT_TRUE(DockSettled());
    EXPECT_EQ(LevelManager::coin, 5);
    ExpectNotEnoughCoinsOver(2);
    EXPECT_EQ(d.Audio().Count("wrong"), 1);
    // The refusal's own haptic and the one of leaving the (idle) booster mode, in the same moment:
    // felt as one.
    EXPECT_EQ(d.Haptics().Count(engine::HapticKind::LightImpact), haptics + 1);
}

TEST_F(LevelManagerBoosters, ShuffleWhileTheSwapWaitsOnlyCancelsIt) {
    auto& d = Play({{"CurrentLevel", 7}, {"Coin", 1000}, {"BoosterCount1", 1}, {"BoosterCount2", 1}});
    ASSERT_TRUE(d.PressButton("1"));
    ASSERT_EQ(LevelManager::activatingBoosterIndex, Booster::kSwap);
    d.StepSeconds(0.5f);
    // The shuffle button is hidden in the booster mode; its handler is what the scene binds.
    ASSERT_TRUE(DockSettled());
    lm().Shuffle();
    d.Step();
    EXPECT_EQ(LevelManager::activatingBoosterIndex, Booster::kNone);
    EXPECT_TRUE(DockSettled());
    EXPECT_EQ(LevelManager::boosterCounts[2], 1);
    EXPECT_EQ(LevelManager::boosterCounts[1], 1);
    EXPECT_EQ(LevelManager::coin, 1000);
}

TEST_F(LevelManagerBoosters, HammerSwitchesItselfOnAtItsUnlockLevel) {
    auto& d = Start({{"CurrentLevel", 3}, {"BoosterCount0", 1}});
    ASSERT_TRUE(d.RunUntil([] { return Managers::sceneManager->boosterCanvasGroup->gameObject->ActiveSelf(); }, 3));
    const double shown = d.Engine().time;
    ASSERT_TRUE(d.RunUntil([] { return LevelManager::activatingBoosterIndex == Booster::kHammer; }, 3));
    // 0.68 s after the frame that followed the bar's appearance.
    EXPECT_NEAR(d.Engine().time - shown, 0.68 + d.Dt(), 2.5 * d.Dt());
    EXPECT_EQ(lm().boosterAnims[0]->LastTrigger(), "Activate");
    d.StepSeconds(2.0f);
    EXPECT_EQ(LevelManager::activatingBoosterIndex, Booster::kHammer);  // nothing presses it again
}

TEST_F(LevelManagerBoosters, SwapSwitchesItselfOnAtItsUnlockLevel) {
    auto& d = Start({{"CurrentLevel", 5}, {"BoosterCount0", 1}, {"BoosterCount1", 1}});
    ASSERT_TRUE(d.RunUntil([] { return LevelManager::activatingBoosterIndex != Booster::kNone; }, 4));
    EXPECT_EQ(LevelManager::activatingBoosterIndex, Booster::kSwap);
}

TEST_F(LevelManagerBoosters, SwapUnlockedOnTheHammersLevelCancelsTheHammer) {
    auto& d = Start({{"CurrentLevel", 3}, {"BoosterCount0", 1}, {"BoosterCount1", 1}});
    lm().levelToUnlockBoosters[1] = 3;
    ASSERT_TRUE(d.RunUntil([] { return LevelManager::activatingBoosterIndex == Booster::kHammer; }, 4));
    const double hammerOn = d.Engine().time;
    ASSERT_TRUE(d.RunUntil([] { return LevelManager::activatingBoosterIndex == Booster::kNone; }, 2));
    EXPECT_NEAR(d.Engine().time - hammerOn, 0.68, 2.5 * d.Dt());
    d.StepSeconds(2.0f);
    EXPECT_EQ(LevelManager::activatingBoosterIndex, Booster::kNone);
    EXPECT_EQ(LevelManager::boosterCounts[0], 1);
    EXPECT_EQ(LevelManager::boosterCounts[1], 1);
}

TEST_F(LevelManagerBoosters, QuickRestartDoesNotCarryTheAutomaticPressIntoTheNextStart) {
    auto& d = Start({{"CurrentLevel", 3}, {"BoosterCount0", 1}});
    ASSERT_TRUE(d.RunUntil([] { return Managers::sceneManager->boosterCanvasGroup->gameObject->ActiveSelf(); }, 3));
    d.StepSeconds(0.2f);
    lm().Restart();
    // The restarted level switches the hammer on once, by its own bar, and leaves it on.
    ASSERT_TRUE(d.RunUntil([] { return LevelManager::activatingBoosterIndex == Booster::kHammer; }, 4));
    d.StepSeconds(2.0f);
    EXPECT_EQ(LevelManager::activatingBoosterIndex, Booster::kHammer);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// A booster switched off while a dropped shoe still flies to its cell leaves the input gate
// closed until the shoe settles: otherwise a second shoe could be dropped on that cell.
TEST_F(LevelManagerBoosters, SwitchingABoosterOffDuringALandingFlightKeepsTheGateClosed) {
    struct Case {
        const char* what;
        std::vector<const char*> taps;
    };
    const Case cases[] = {{"a shuffle", {"2"}}, {"the hammer on and off again", {"0", "0"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Level 7 (the shuffle's first) is a 3 x 2 board; cell 1 is a plain tile.
        auto& d = Play({{"CurrentLevel", 7}, {"BoosterCount0", 3}, {"BoosterCount2", 3}});
        Shoes* dropped = ShoeManager::dockShoes[0];
        ASSERT_TRUE(d.DragDockToCell(0, 1));
        ASSERT_EQ(dropped->index, 1);  // taken by the drop, not yet settled on it
        for (const char* tap : c.taps) ASSERT_TRUE(d.PressButton(tap));
        ASSERT_EQ(ShoeManager::activeShoes[1], nullptr) << "the flight ended before the test could look";
        EXPECT_EQ(LevelManager::activatingBoosterIndex, Booster::kNone);
        EXPECT_FALSE(CharacterManager::canTouch);
        d.Press(d.DockPoint(1));
        EXPECT_EQ(CharacterManager::selectingShoes, nullptr);
        d.Release(d.DockPoint(1));
        ASSERT_TRUE(d.RunUntil([&] { return ShoeManager::activeShoes[1] == dropped; }, 1));
        EXPECT_TRUE(CharacterManager::canTouch);
    }
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// While a restart fades to black the booster bar is still on screen, but the level is being left:
// a booster tapped then is neither spent nor carried into the next level.
TEST_F(LevelManagerBoosters, BoostersTappedWhileTheLevelIsLeftDoNothing) {
    auto& d = Play({{"CurrentLevel", 7}, {"BoosterCount0", 3}, {"BoosterCount2", 3}});
    ASSERT_TRUE(d.PressButton("btnSettings"));
    d.StepSeconds(0.4f);
    ASSERT_TRUE(d.PressButton("btnRestart"));
    d.StepSeconds(0.4f);
    ASSERT_TRUE(d.PressButton("btnConfirmRestart"));
    ASSERT_FALSE(CharacterManager::isAlive);
    d.StepSeconds(0.25f);  // the popup has faded; the screen is still going black
    ASSERT_FALSE(CharacterManager::isAlive);
    EXPECT_TRUE(d.PressButton("2"));
    EXPECT_TRUE(d.PressButton("0"));
    EXPECT_EQ(LevelManager::boosterCounts[2], 3);
    EXPECT_EQ(LevelManager::activatingBoosterIndex, Booster::kNone);
    ASSERT_TRUE(d.RunUntil([] { return CharacterManager::isAlive; }, 3));
    d.StepSeconds(1.5f);
    EXPECT_EQ(LevelManager::activatingBoosterIndex, Booster::kNone);
    EXPECT_EQ(d.Prefs().GetInt("BoosterCount2"), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ButtonShown(i));
}

}  // namespace
}  // namespace game::testing
