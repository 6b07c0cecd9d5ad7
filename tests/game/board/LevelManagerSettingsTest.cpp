// The settings menu and its input gate, the restart's abandon event and the corner code.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/play/ShoeManager.h"
#include "game/shoes/Shoes.h"
#include "tests/game/GameFixture.h"
#include "tests/game/board/BoardScene.h"

namespace {

using namespace board_test;
using engine::HapticKind;
using game::CharacterManager;
using game::LevelManager;

class LevelManagerSettings : public testing::Test {
protected:
    BoardScene s;
    void SetUp() override {
        s.Create();
        CharacterManager::isAlive = true;
        CharacterManager::canTouch = true;
    }
};

TEST_F(LevelManagerSettings, OpeningClosesTheGateAtOnceAndClosingReopensItLater) {
    s.lm->ToggleSettings();
    EXPECT_TRUE(LevelManager::settingsShown);
    EXPECT_EQ(s.lm->settingsAnim->LastTrigger(), "Appear");
    EXPECT_FALSE(CharacterManager::canTouch);
    EXPECT_EQ(s.haptics().Count(HapticKind::LightImpact), 1);

    s.lm->ToggleSettings();
    EXPECT_FALSE(LevelManager::settingsShown);
    EXPECT_EQ(s.lm->settingsAnim->LastTrigger(), "Disappear");
    s.StepSeconds(0.25f);
    EXPECT_FALSE(CharacterManager::canTouch);
    s.StepSeconds(0.05f);
    EXPECT_TRUE(CharacterManager::canTouch);
    // Both presses in the same moment: felt as one tap.
    EXPECT_EQ(s.haptics().Count(HapticKind::LightImpact), 1);
}

TEST_F(LevelManagerSettings, ToggleDoesNothingOnceTheLevelIsOver) {
    CharacterManager::isAlive = false;
    s.lm->ToggleSettings();
    EXPECT_FALSE(LevelManager::settingsShown);
    EXPECT_TRUE(s.lm->settingsAnim->history.empty());
    EXPECT_TRUE(CharacterManager::canTouch);
    EXPECT_TRUE(s.haptics().played.empty());
}

TEST_F(LevelManagerSettings, MenuIsResetWhenTheSettingsButtonComesOn) {
    engine::Panel* button = s.scm->settingsCanvasGroup;
    button->gameObject->SetActive(false);
    s.lm->StartSequence(s.lm->ShowSettings_());
    s.Step(3);
    EXPECT_TRUE(s.lm->settingsAnim->history.empty());
    button->gameObject->SetActive(true);
    s.Step(1);
    EXPECT_EQ(s.lm->settingsAnim->history, (std::vector<std::string>{"Reset"}));
}

TEST_F(LevelManagerSettings, RestartReportsTheAbandonedLevel) {
    LevelManager::currentLevel = 6;
    LevelManager::attempt = 3;
    LevelManager::totalGoalFinished = 4;
    s.lm->Restart();
    EXPECT_FALSE(CharacterManager::isAlive);
    ASSERT_EQ(s.analytics().events.size(), 1u);
    const engine::AnalyticsEvent& e = s.analytics().events[0];
    EXPECT_EQ(e.name, "missionAbandon");
    EXPECT_EQ(e.Arg("missionName"), "Level_6");
    EXPECT_EQ(e.Arg("missionID"), "6");
    EXPECT_EQ(e.Arg("missionAttempt"), "3");
    EXPECT_EQ(e.Arg("userScore"), "4");
    EXPECT_EQ(e.Arg("isTutorial"), "false");
}

TEST_F(LevelManagerSettings, CornerCode) {
    engine::GameObject* field = s.lm->inputField->gameObject->Parent();
    const struct {
        const char* taps;
        bool opens;
    } cases[] = {
        {"0213", true},  {"3310213", true},  // taps before the code do not matter
        {"2013", false},                     // the same corners in another order
        {"021", false},  {"02103", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taps);
        LevelManager::cheat.clear();
        field->SetActive(false);
        s.lm->cheatCanvasGroup->alpha = 0;
        for (const char* t = c.taps; *t; ++t) {
            switch (*t) {
                case '0':
                    s.lm->TL();
                    break;
                case '1':
                    s.lm->TR();
                    break;
                case '2':
                    s.lm->BR();
                    break;
                default:
                    s.lm->BL();
                    break;
            }
        }
        EXPECT_EQ(field->ActiveSelf(), c.opens);
        EXPECT_EQ(s.lm->cheatCanvasGroup->alpha, c.opens ? 1.0f : 0.0f);
        EXPECT_EQ(LevelManager::cheat, c.opens ? "" : c.taps);
    }
}

TEST_F(LevelManagerSettings, CodeStartsAgainAfterItWasRecognised) {
    s.lm->TL();
    s.lm->BR();
    s.lm->TR();
    s.lm->BL();
    ASSERT_EQ(LevelManager::cheat, "");
    // The last taps of the first code do not count towards a second one.
    s.lm->inputField->gameObject->Parent()->SetActive(false);
    s.lm->BR();
    s.lm->TR();
    s.lm->BL();
    EXPECT_FALSE(s.lm->inputField->gameObject->Parent()->ActiveSelf());
    EXPECT_EQ(LevelManager::cheat, "213");
}

}  // namespace

namespace game::testing {
namespace {

class LevelManagerSettingsInGame : public GameFixture {
protected:
    LevelManager& lm() { return *Managers::levelManager; }
    static int Starts(app::Driver& d) {
        int n = 0;
        for (const auto& e : d.Analytics().events) n += e.name == "missionStart";
        return n;
    }
    // Plays until the next level start has gone out and its dock can be used.
    void WaitForNextStart(app::Driver& d, int startsBefore) {
        ASSERT_TRUE(d.RunUntil([&] { return Starts(d) > startsBefore; }, 3));
        WaitForDock();
    }
};

TEST_F(LevelManagerSettingsInGame, RestartFromThePopupPlaysTheSameLevelAgain) {
    auto& d = Start({{"CurrentLevel", 4}});
    WaitForDock();
    d.StepSeconds(1.0f);
    ASSERT_TRUE(d.PressButton("btnSettings"));
    EXPECT_TRUE(LevelManager::settingsShown);
    EXPECT_FALSE(CharacterManager::canTouch);
    d.StepSeconds(0.5f);
    ASSERT_TRUE(d.PressButton("btnRestart"));
    EXPECT_FALSE(LevelManager::settingsShown);  // asking for a restart closes the menu
    d.StepSeconds(0.5f);
    const int starts = Starts(d);
    ASSERT_TRUE(d.PressButton("btnConfirmRestart"));

    ASSERT_EQ(d.Analytics().events.back().name, "missionAbandon");
    EXPECT_EQ(d.Analytics().events.back().Arg("missionName"), "Level_4");
    EXPECT_EQ(d.Analytics().events.back().Arg("missionAttempt"), "1");
    WaitForNextStart(d, starts);
    EXPECT_EQ(LevelManager::currentLevel, 4);
    EXPECT_EQ(LevelManager::attempt, 2);
    EXPECT_EQ(lm().levelText->text, "LEVEL 4");
}

TEST_F(LevelManagerSettingsInGame, CornerCodeThenTypedLevelIsPlayedAtTheRestart) {
    auto& d = Start({{"CurrentLevel", 2}});
    WaitForDock();
    // The scene's code, tapped on the corner areas after one stray tap.
    std::string taps = "1" + lm().cheatCode;
    const char* corners[] = {"cornerTL", "cornerTR", "cornerBR", "cornerBL"};
    for (char t : taps) ASSERT_TRUE(d.PressButton(corners[t - '0']));
    ASSERT_TRUE(lm().inputField->gameObject->Parent()->ActiveSelf());
    ASSERT_TRUE(d.PressButton("inputField"));
    d.Type("25");
    const int starts = Starts(d);
    lm().Restart();
    WaitForNextStart(d, starts);
    EXPECT_EQ(LevelManager::currentLevel, 25);
    EXPECT_EQ(d.Prefs().GetInt("CurrentLevel"), 25);
    EXPECT_FALSE(lm().inputField->gameObject->Parent()->ActiveSelf());
    EXPECT_EQ(lm().inputField->text, "");
}

// The menu keeps the gate closed while it is open, also over a shoe that settles meanwhile:
// otherwise shoes could be dropped under the menu, and its late reopening could fall into the
// next drop's flight.
TEST_F(LevelManagerSettingsInGame, AShoeSettlingWhileTheMenuIsOpenLeavesTheGateClosed) {
    auto& d = Start({{"CurrentLevel", 2}});
    WaitForDock();
    d.StepSeconds(1.0f);
    Shoes* dropped = ShoeManager::dockShoes[0];
    ASSERT_TRUE(d.DragDockToCell(0, 6));
    ASSERT_TRUE(d.PressButton("btnSettings"));
    ASSERT_TRUE(LevelManager::settingsShown);
    ASSERT_EQ(ShoeManager::activeShoes[6], nullptr) << "the shoe settled before the menu opened";
    ASSERT_TRUE(d.RunUntil([&] { return ShoeManager::activeShoes[6] == dropped; }, 1));
    d.Step(2);
    EXPECT_FALSE(CharacterManager::canTouch);
    ASSERT_TRUE(d.PressButton("btnSettings"));
    ASSERT_TRUE(d.RunUntil([] { return CharacterManager::canTouch; }, 1));
}

// As a level starts, the settings button of the level before is still on for a moment: a menu
// opened through it is closed with the rest of the menu, and lets the gate open.
TEST_F(LevelManagerSettingsInGame, AMenuOpenedAsTheLevelStartsIsClosedAndLeavesTheGateFree) {
    auto& d = Start({{"CurrentLevel", 2}});
    WaitForDock();
    const int starts = Starts(d);
    lm().Restart();
    ASSERT_TRUE(d.RunUntil([] { return CharacterManager::isAlive; }, 2));
    const auto& triggers = lm().settingsAnim->history;
    const size_t before = triggers.size();
    ASSERT_TRUE(d.PressButton("btnSettings"));
    ASSERT_NE(std::find(triggers.begin() + static_cast<long>(std::min(before, triggers.size())), triggers.end(),
                        std::string("Appear")),
              triggers.end())
        << "the menu did not open";
    WaitForNextStart(d, starts);
    d.StepSeconds(1.0f);
    EXPECT_NE(lm().settingsAnim->state, "Appear");
    EXPECT_FALSE(LevelManager::settingsShown);
    EXPECT_TRUE(CharacterManager::canTouch);
}

// A level chosen in the level select is a first start of that level: attempt 1, sent with its
// start event, whatever the attempts of the level it replaces.
TEST_F(LevelManagerSettingsInGame, ATypedLevelStartsAtItsFirstAttempt) {
    auto& d = Start({{"CurrentLevel", 2}, {"Attempt", 4}});
    WaitForDock();
    ASSERT_EQ(LevelManager::attempt, 5);
    const char* corners[] = {"cornerTL", "cornerTR", "cornerBR", "cornerBL"};
    for (char t : lm().cheatCode) ASSERT_TRUE(d.PressButton(corners[t - '0']));
    ASSERT_TRUE(d.PressButton("inputField"));
    d.Type("6");
    const int starts = Starts(d);
    lm().Restart();
    WaitForNextStart(d, starts);
    EXPECT_EQ(LevelManager::currentLevel, 6);
    EXPECT_EQ(LevelManager::attempt, 1);
    EXPECT_EQ(d.Prefs().GetInt("Attempt"), 1);
    const engine::AnalyticsEvent& start = d.Analytics().events.back();
    EXPECT_EQ(start.name, "missionStart");
    EXPECT_EQ(start.Arg("missionName"), "Level_6");
    EXPECT_EQ(start.Arg("missionAttempt"), "1");
}

}  // namespace
}  // namespace game::testing
