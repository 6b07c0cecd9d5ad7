// The finish of a won level through the real scene: the state it leaves, the coin payout, the
// timing of the buttons panel, booster unlocks, the review request and the completion event.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <string>

#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/input/CharacterManager.h"
#include "tests/game/GameFixture.h"

namespace game::testing {
namespace {

// Plays a won level in the running scene: a test starts a saved level through PlayLevel, calls
// FinishLevel directly and steps simulated time, because the payout, the buttons panel and the
// unlock popup arrive on later frames. What the call changes at once is checked before the first
// step, the rest after it. Settings such as coinPerLevel are set between the start and the finish,
// so the payout uses them. The CoinPayout test checks the splitting arithmetic alone and needs no
// scene.
class LevelManagerFinish : public GameFixture {
protected:
    // Looks the manager up on each call, so tests that start the game again in a loop do not hold
    // a pointer from the earlier start.
    LevelManager& lm() { return *Managers::levelManager; }
    SceneManager& scm() { return *Managers::sceneManager; }
    // The level argument overwrites any CurrentLevel in prefs. The start itself counts an attempt,
    // so a stored Attempt of 2 is 3 by the time this returns.
    app::Driver& PlayLevel(int level, std::map<std::string, int> prefs = {}) {
        prefs["CurrentLevel"] = level;
        auto& d = Start(std::move(prefs));
        WaitForDock();
        return d;
    }
    int Events(app::Driver& d, const std::string& name) {
        int n = 0;
        for (const auto& e : d.Analytics().events) n += e.name == name;
        return n;
    }
    // Plays until the next level start has gone out and its dock can be used.
    void WaitForNextStart(app::Driver& d) {
        // The baseline is taken on entry, so a start event sent before this call does not end the
        // wait. A failed ASSERT here leaves only this helper, and the calling test runs on.
        const int starts = Events(d, "missionStart");
        ASSERT_TRUE(d.RunUntil([&] { return Events(d, "missionStart") > starts; }, 3));
        WaitForDock();
    }
};

TEST_F(LevelManagerFinish, WinAdvancesTheLevelAndPaysOut) {
    auto& d = PlayLevel(6, {{"Coin", 10}, {"Attempt", 2}});
    // 50 does not divide by 7 (7 * 7 = 49), so the payout has a remainder to place.
    lm().coinPerLevel = 50;
    lm().coinHapticCount = 7;
    ASSERT_EQ(LevelManager::attempt, 3);
    lm().FinishLevel();

    // No frame has run since the call: the next level and the cleared attempts are already stored
    // before any animation starts.
    EXPECT_TRUE(LevelManager::finished);
    EXPECT_FALSE(CharacterManager::isAlive);
    EXPECT_FALSE(CharacterManager::canTouch);
    EXPECT_EQ(LevelManager::currentLevel, 7);
    EXPECT_EQ(d.Prefs().GetInt("CurrentLevel"), 7);
    EXPECT_EQ(d.Prefs().GetInt("Attempt"), 0);
    EXPECT_EQ(d.Prefs().GetInt("ReloadLevel"), 0);
    // A value of 0 alone does not show that anything was written; the key must exist too.
    EXPECT_TRUE(d.Prefs().HasKey("ReloadLevel"));
    EXPECT_EQ(lm().levelText->text, "");
    EXPECT_EQ(lm().btnPlayText->text, "NEXT LEVEL");
    EXPECT_EQ(d.Haptics().Count(engine::HapticKind::Success), 1);
    EXPECT_EQ(d.Audio().Count("finishLevel"), 1);

    // Stops the test when the event is missing, since back() needs a non-empty list. The reference
    // is read before time is stepped, because later events may move the stored ones.
    ASSERT_EQ(Events(d, "missionComplete"), 1);
    const engine::AnalyticsEvent& e = d.Analytics().events.back();
    EXPECT_EQ(e.Arg("missionName"), "Level_6");  // the level that was won, not the next one
    EXPECT_EQ(e.Arg("missionID"), "6");
    EXPECT_EQ(e.Arg("missionAttempt"), "3");
    // The win is forced without any play, so the score sent is 0.
    EXPECT_EQ(e.Arg("userScore"), "0");

    d.StepSeconds(3.0f);
    // 50 coins in 7 steps: six of 7 and a last one of 8.
    EXPECT_EQ(LevelManager::coin, 10 + 50);
    EXPECT_EQ(d.Prefs().GetInt("Coin"), 60);
    EXPECT_EQ(lm().coinText->text, "60");
    // The win panel shows the 50 coins won, while the wallet text shows the total of 60.
    EXPECT_EQ(lm().finishModuleCoinText->text, "50");
    EXPECT_EQ(lm().coinAnim->LastTrigger(), "Reset");
    EXPECT_EQ(SceneManager::gameState, "GameOver");
    EXPECT_TRUE(scm().btnsCanvanGroup->gameObject->ActiveSelf());
    EXPECT_FALSE(scm().boosterCanvasGroup->gameObject->ActiveSelf());
    EXPECT_FALSE(scm().settingsCanvasGroup->gameObject->ActiveSelf());
}

TEST_F(LevelManagerFinish, ButtonsPanelComesAfterTheWaits) {
    auto& d = PlayLevel(6);
    lm().FinishLevel();
    // One frame, then 0.198 s, then 1.98 s.
    d.StepSeconds(2.1f);
    // 0.198 + 1.98 = 2.178 s plus one frame: 2.1 s is just before the panel, and the 0.2 s added
    // below is just after it.
    EXPECT_FALSE(scm().btnsCanvanGroup->gameObject->ActiveSelf());
    EXPECT_NE(SceneManager::gameState, "GameOver");
    d.StepSeconds(0.2f);
    EXPECT_EQ(SceneManager::gameState, "GameOver");
}

TEST_F(LevelManagerFinish, SecondFinishCallDoesNothing) {
    auto& d = PlayLevel(6, {{"Coin", 0}});
    lm().FinishLevel();
    // One frame apart, so the second call lands while the first finish is still playing out.
    d.Step();
    lm().FinishLevel();
    d.StepSeconds(3.0f);
    EXPECT_EQ(Events(d, "missionComplete"), 1);
    EXPECT_EQ(LevelManager::currentLevel, 7);
    // The wallet starts at 0, so a second payout would show up as twice coinPerLevel.
    EXPECT_EQ(LevelManager::coin, lm().coinPerLevel);
}

TEST(CoinPayout, StepsAddUpToTheWholeForEveryAmountAndStepCount) {
    // Every step count the scene accepts, against small amounts (fewer coins than steps
    // included) and large ones: the steps never go negative and add up to the whole.
    std::vector<int> amounts;
    for (int a = 0; a <= 250; ++a) amounts.push_back(a);
    for (int a : {999, 1000, 4999, 65537, 999999, 1000000}) amounts.push_back(a);
    for (int steps = 1; steps <= 100; ++steps) {
        for (int total : amounts) {
            int sum = 0;
            int smallest = total;
            for (int step = 0; step < steps; ++step) {
                // Steps may pay nothing: 3 coins in 7 steps leave at least four steps at 0. That
                // is why the lower bound below is 0 and not 1.
                const int paid = LevelManager::CoinPayoutStep(total, steps, step);
                sum += paid;
                smallest = std::min(smallest, paid);
            }
            // ASSERT ends the test at the first bad pair; 257 amounts times 100 step counts could
            // otherwise report up to 25700 failures.
            ASSERT_EQ(sum, total) << total << " coins in " << steps << " steps";
            ASSERT_GE(smallest, 0) << total << " coins in " << steps << " steps";
        }
    }
}

TEST_F(LevelManagerFinish, WalletGainsWhatTheWinPanelShows) {
    // An uneven split, fewer coins than steps, everything in one step, and one step more than
    // there are coins.
    const struct { int coins, steps; } cases[] = {{50, 7}, {3, 7}, {100, 1}, {99, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " in " + std::to_string(c.steps));
        auto& d = PlayLevel(6, {{"Coin", 5}});
        lm().coinPerLevel = c.coins;
        lm().coinHapticCount = c.steps;
        // Equal bounds take the randomness out of the interval. At 0.01 s even 100 steps ask for
        // only about 1 s of waiting, which fits into the 3 s stepped below.
        lm().coinHapticIntervalMin = lm().coinHapticIntervalMax = 0.01f;
        lm().FinishLevel();
        d.StepSeconds(3.0f);
        EXPECT_EQ(d.Prefs().GetInt("Coin") - 5, c.coins);
    }
}

TEST_F(LevelManagerFinish, ReviewIsRequestedAfterLevelsTenTwentyOneAndThirtyTwo) {
    // The levels that ask are 11 apart, starting from 10: 10, 21, 32. The cases 11 and 33 show
    // that multiples of 11 do not count.
    const struct {
        int won;
        int requests;
    } cases[] = {{10, 1}, {11, 0}, {21, 1}, {32, 1}, {33, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.won);
        auto& d = PlayLevel(c.won);
        lm().FinishLevel();
        d.StepSeconds(3.0f);
        // The cast is unchecked and relies on the test engine being built with a RecordingReview.
        // The count is 1 at 10, 21 and 32 instead of climbing, so each start has a fresh recorder.
        EXPECT_EQ(static_cast<engine::RecordingReview&>(*d.Engine().review).requests, c.requests);
    }
}

TEST_F(LevelManagerFinish, BoosterIsGrantedOnceWhenTheNextLevelUnlocksIt) {
    // The swap unlocks on level 5: winning level 4 sets its count to 1, whatever it was.
    auto& d = PlayLevel(4, {{"BoosterCount1", 3}, {"BoosterCount0", 2}});
    // Pins the scene data this test depends on: if the unlock level moves, the test stops here
    // instead of failing on the counts.
    ASSERT_EQ(lm().levelToUnlockBoosters[1], 5);
    lm().FinishLevel();
    d.StepSeconds(3.0f);
    EXPECT_EQ(LevelManager::boosterCounts[1], 1);
    EXPECT_EQ(d.Prefs().GetInt("BoosterCount1"), 1);
    // Only the newly unlocked booster is touched; the other keeps its 2.
    EXPECT_EQ(LevelManager::boosterCounts[0], 2);
    EXPECT_EQ(lm().unlockBoosterIcon->sprite, lm().boosterIconSprites[1]);
    EXPECT_EQ(lm().unlockBoosterInfoText->text, lm().unlockBoosterInfo[1]);
    EXPECT_TRUE(scm().unlockBoosterCanvasGroup->gameObject->ActiveSelf());

    ASSERT_TRUE(d.PressButton("btnCloseUnlock"));
    d.StepSeconds(1.0f);
    EXPECT_FALSE(scm().unlockBoosterCanvasGroup->gameObject->ActiveSelf());
}

TEST_F(LevelManagerFinish, WinInsideABoosterModeLeavesIt) {
    auto& d = PlayLevel(6, {{"BoosterCount0", 1}});
    d.StepSeconds(1.2f);
    // The button is named after the booster's index, and 0 enters the hammer mode.
    ASSERT_TRUE(d.PressButton("0"));
    ASSERT_EQ(LevelManager::activatingBoosterIndex, Booster::kHammer);
    lm().FinishLevel();
    d.StepSeconds(1.0f);
    EXPECT_EQ(LevelManager::activatingBoosterIndex, Booster::kNone);
    EXPECT_FALSE(lm().dockShoesCoverCanvasGroup->gameObject->ActiveSelf());
    // Being thrown out of the mode by the win does not use up the hammer.
    EXPECT_EQ(LevelManager::boosterCounts[0], 1);
}

TEST_F(LevelManagerFinish, NextLevelButtonStartsTheNextLevel) {
    auto& d = PlayLevel(5);
    lm().FinishLevel();
    d.StepSeconds(3.0f);
    ASSERT_TRUE(d.PressButton("btnPlay"));
    WaitForNextStart(d);
    EXPECT_EQ(LevelManager::currentLevel, 6);
    // The win stored 0 attempts and the new start adds one.
    EXPECT_EQ(LevelManager::attempt, 1);
    EXPECT_EQ(lm().levelText->text, "LEVEL 6");
    EXPECT_FALSE(LevelManager::finished);
}

TEST_F(LevelManagerFinish, UnlockPopupTakesTapsUntilItIsClosed) {
    auto& d = PlayLevel(2);  // level 3 unlocks the hammer
    lm().FinishLevel();
    d.StepSeconds(3.0f);
    const int starts = Events(d, "missionStart");
    ASSERT_TRUE(d.PressButton("btnPlay"));
    d.StepSeconds(1.0f);
    // The press on btnPlay reports success even under the popup, so only the unchanged number of
    // starts shows that the tap did not get through.
    EXPECT_EQ(Events(d, "missionStart"), starts);
    ASSERT_TRUE(d.PressButton("btnCloseUnlock"));
    d.StepSeconds(0.5f);
    ASSERT_TRUE(d.PressButton("btnPlay"));
    WaitForNextStart(d);
    EXPECT_EQ(LevelManager::currentLevel, 3);
}

TEST_F(LevelManagerFinish, LastLevelAnIntCanNameIsReplayedNotWrapped) {
    // The largest 32-bit int: adding 1 to it would overflow, so the win has to keep the number as
    // it is.
    auto& d = PlayLevel(2147483647);
    lm().FinishLevel();
    d.StepSeconds(3.0f);
    EXPECT_EQ(LevelManager::currentLevel, 2147483647);
    EXPECT_EQ(d.Prefs().GetInt("CurrentLevel"), 2147483647);
    ASSERT_TRUE(d.PressButton("btnPlay"));
    WaitForNextStart(d);
    EXPECT_EQ(LevelManager::currentLevel, 2147483647);
    // The level number is the same, yet this counts as a first attempt, because the win cleared
    // the count.
    EXPECT_EQ(LevelManager::attempt, 1);
    // A map was still found for this level number, so the board is not empty.
    EXPECT_GT(LevelManager::width, 0);
}

}  // namespace
}  // namespace game::testing
