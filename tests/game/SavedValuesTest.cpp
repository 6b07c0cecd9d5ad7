// Saved values the game reads stay in range: damaged or edited saves read as the nearest sound
// value, and counters at the int limit stay there instead of wrapping round.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/flow/SoundManager.h"
#include "tests/game/GameFixture.h"

namespace game::testing {
namespace {

class SavedValuesTest : public GameFixture {};

TEST_F(SavedValuesTest, DamagedSavesReadAsTheNearestSoundValue) {
    // One damaged save: prefs are in place before the game starts, and check runs against the
    // started game.
    struct Case {
        const char* what;
        std::map<std::string, int> prefs;
        std::function<void(app::Driver&)> check;
    };
    const Case cases[] = {
        {"a negative balance", {{"Coin", -100}}, [](app::Driver&) { EXPECT_EQ(LevelManager::coin, 0); }},
        {"a negative attempt count",
         {{"Attempt", -5}},
         [](app::Driver& d) {
             // Memory and store must both hold 1 once the level has started, so nothing of the -5
             // is left in either.
             EXPECT_EQ(LevelManager::attempt, 1);
             EXPECT_EQ(d.Prefs().GetInt("Attempt"), 1);
         }},
        {"the attempt count at the int limit",
         {{"Attempt", INT_MAX}},
         [](app::Driver& d) {
             // One more attempt would overflow the int. The event read here is the last one
             // logged, so it has to be the one that carries the attempt count.
             EXPECT_EQ(LevelManager::attempt, INT_MAX);
             EXPECT_EQ(d.Analytics().events.back().Arg("missionAttempt"), "2147483647");
         }},
        {"negative booster counts",
         {{"CurrentLevel", 5}, {"BoosterCount0", -3}, {"BoosterCount1", INT_MIN}},
         [](app::Driver&) {
             // INT_MIN is the far edge: its negation does not fit an int, so flipping the sign
             // could not repair it.
             EXPECT_EQ(LevelManager::boosterCounts[0], 0);
             EXPECT_EQ(LevelManager::boosterCounts[1], 0);
             // The price badge shows, as for no booster owned.
             EXPECT_TRUE(Managers::levelManager->boosterPriceTexts[0]->gameObject->Parent()->ActiveSelf());
         }},
        {"a sound switch of 5 reads as on",
         {{"SoundOff", 5}},
         [](app::Driver& d) {
             // The sound switch is stored as -1 for on and 1 for off, so 0 is neither. Two toggles
             // from the repaired value must give 1 and then -1, with no trace of the 5.
             EXPECT_EQ(SoundManager::soundOff, -1);
             EXPECT_EQ(SoundManager::soundVolume, 1.0f);
             Managers::soundManager->ToggleSound();
             EXPECT_EQ(d.Prefs().GetInt("SoundOff"), 1);
             Managers::soundManager->ToggleSound();
             EXPECT_EQ(d.Prefs().GetInt("SoundOff"), -1);
         }},
        {"a sound switch of -7 reads as on",
         {{"SoundOff", -7}},
         [](app::Driver&) { EXPECT_EQ(SoundManager::soundOff, -1); }},
        {"a haptics switch of 7 reads as off",
         {{"HapticOff", 7}},
         [](app::Driver& d) {
             // Haptics use 0 for on and 1 for off, unlike the sound switch, so here -1 reads as
             // off while for sound it means on.
             EXPECT_EQ(SceneManager::hapticOff, 1);
             EXPECT_TRUE(Managers::sceneManager->noHapticSymbol->ActiveSelf());
             Managers::sceneManager->ToggleHaptic();
             EXPECT_EQ(d.Prefs().GetInt("HapticOff"), 0);
             Managers::sceneManager->ToggleHaptic();
             EXPECT_EQ(d.Prefs().GetInt("HapticOff"), 1);
         }},
        {"a haptics switch of -1 reads as off",
         {{"HapticOff", -1}},
         [](app::Driver&) { EXPECT_EQ(SceneManager::hapticOff, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Start throws away the previous case's game and builds a new one from these prefs alone.
        // The reference it returns is good only until the next Start.
        auto& d = Start(c.prefs);
        // Gives the start-up three seconds of game time, so the checks see the values after the
        // level has begun.
        d.StepSeconds(3);
        c.check(d);
    }
}

TEST_F(SavedValuesTest, AWinOnAFullPurseKeepsThePurseFull) {
    auto& d = Start({{"CurrentLevel", 2}, {"Coin", INT_MAX - 10}});
    d.StepSeconds(3);
    // Without this the test could pass for nothing: a payout of 10 or less fits below the limit,
    // while 11 on top of INT_MAX - 10 would already pass it.
    ASSERT_GT(Managers::levelManager->coinPerLevel, 10);
    Managers::levelManager->FinishLevel();
    // The coins are checked only after the win has had four seconds to pay out.
    d.StepSeconds(4);
    EXPECT_EQ(LevelManager::coin, INT_MAX);
    EXPECT_EQ(d.Prefs().GetInt("Coin"), INT_MAX);
    // 2147483647 holds 2147 whole millions, and the rest is not shown.
    EXPECT_EQ(Managers::levelManager->coinText->text, "2147m");
    // Spending from the full purse works as ever.
    Managers::levelManager->AddCoin(-100);
    // The limit is a plain balance, not a locked state: taking 100 away must lower it by exactly
    // 100.
    EXPECT_EQ(LevelManager::coin, INT_MAX - 100);
}

}  // namespace
}  // namespace game::testing
