// Start-up and the level cycle through the real scene.
#include <gtest/gtest.h>

#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/input/CharacterManager.h"
#include "tests/game/GameFixture.h"

namespace game::testing {
namespace {

class LevelCycleTest : public GameFixture {};

int CountEvents(app::Driver& d, const std::string& name) {
    int n = 0;
    for (const auto& e : d.Analytics().events) n += e.name == name;
    return n;
}

TEST_F(LevelCycleTest, BlackScreenThenManagersInOrderThenMissionStart) {
    auto& d = Start();
    auto& events = d.Analytics().events;
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().name, "gameStart");
    EXPECT_TRUE(events.front().args.empty());
    EXPECT_EQ(SceneManager::gameState, "Scene");
    engine::Panel* black = Managers::characterManager->blackScreenCanvasGroup;
    ASSERT_TRUE(d.RunUntil([&] { return CountEvents(d, "missionStart") == 1; }, 3.0f));
    // When the event goes out, every manager has run its Init for this level.
    EXPECT_EQ(LevelManager::attempt, 1);
    EXPECT_GT(LevelManager::width, 0);
    EXPECT_TRUE(CharacterManager::isAlive);
    const auto& start = events.back();
    EXPECT_EQ(start.Arg("missionName"), "Level_1");
    EXPECT_EQ(start.Arg("missionID"), "1");
    EXPECT_EQ(start.Arg("missionAttempt"), "1");
    EXPECT_EQ(start.Arg("isTutorial"), "false");
    EXPECT_EQ(start.Arg("missionType"), "Level");
    EXPECT_EQ(SceneManager::session, 1);
    EXPECT_EQ(d.Prefs().GetInt("Session"), 1);
    d.StepSeconds(1.0f);
    EXPECT_EQ(black->alpha, 0);
    EXPECT_FALSE(black->gameObject->ActiveSelf());

    // A later level start: the fade to black rises frame by frame, the managers are initialised
    // under a black screen, then it clears and goes away.
    CharacterManager::isAlive = false;
    Managers::sceneManager->LoadScene();
    float last = -1;
    bool sawInit = false;
    bool blackWhenInit = false;
    for (int f = 0; f < 240 && CountEvents(d, "missionStart") == 1; ++f) {
        d.Step();
        if (!sawInit && CharacterManager::isAlive) {
            sawInit = true;
            blackWhenInit = black->alpha == 1.0f;
        }
        if (!sawInit) {
            EXPECT_GE(black->alpha, last);
            last = black->alpha;
        }
    }
    ASSERT_EQ(CountEvents(d, "missionStart"), 2);
    EXPECT_TRUE(blackWhenInit);
    EXPECT_EQ(d.Analytics().events.back().Arg("missionAttempt"), "2");
    d.StepSeconds(1.0f);
    EXPECT_EQ(black->alpha, 0);
    EXPECT_FALSE(black->gameObject->ActiveSelf());
}

TEST_F(LevelCycleTest, LoadSceneDuringTheFadeInRestartsItAndInitialisesOnce) {
    auto& d = Start();
    engine::Panel* black = Managers::characterManager->blackScreenCanvasGroup;
    d.Step(6);
    ASSERT_GT(black->alpha, 0.1f);
    ASSERT_LT(black->alpha, 1.0f);
    Managers::sceneManager->LoadScene();
    EXPECT_EQ(black->alpha, 0);  // the new fade starts from opacity 0 at once
    d.StepSeconds(3.0f);
    EXPECT_EQ(CountEvents(d, "missionStart"), 1);
    EXPECT_EQ(SceneManager::session, 1);
    EXPECT_EQ(LevelManager::attempt, 1);
}

TEST_F(LevelCycleTest, OnlyTheFirstLevelStartHidesTheLogo) {
    auto& d = Start();
    engine::Panel* logo = Managers::sceneManager->logoCanvasGroup;
    d.StepSeconds(2.0f);
    EXPECT_EQ(logo->alpha, 0);
    EXPECT_FALSE(logo->gameObject->ActiveSelf());
    // Shown again by hand: the next level start leaves it alone (the level is left first, as a
    // restart leaves it; a level being played is not started again).
    logo->gameObject->SetActive(true);
    logo->alpha = 1;
    CharacterManager::isAlive = false;
    Managers::sceneManager->LoadScene();
    d.StepSeconds(2.0f);
    EXPECT_EQ(SceneManager::session, 2);
    EXPECT_EQ(logo->alpha, 1);
    EXPECT_TRUE(logo->gameObject->ActiveSelf());
}

TEST_F(LevelCycleTest, FrameCounterWindows) {
    auto& d = Start();
    auto* sm = Managers::sceneManager;
    // Off: the text stays empty.
    d.StepSeconds(1.0f);
    EXPECT_EQ(sm->fpsText->text, "");
    struct Case {
        int framesBefore;
        float timerBefore;
        float dt;
        const char* shown;
    };
    // The window closes on the call that brings the timer to 0.368 s or more.
    const Case cases[] = {{29, 0.5f - 0.02f, 0.02f, "60"}, {44, 0.4f - 0.01f, 0.01f, "112"}};
    for (const auto& c : cases) {
        sm->frameCount = c.framesBefore;
        sm->fpsTimer = c.timerBefore;
        d.Engine().deltaTime = c.dt;
        sm->CalculateFPS();
        EXPECT_EQ(sm->fpsText->text, c.shown);
        EXPECT_EQ(sm->frameCount, 0);
        EXPECT_EQ(sm->fpsTimer, 0);
    }
    // Still open: nothing shown yet.
    sm->fpsText->text.clear();
    sm->frameCount = 3;
    sm->fpsTimer = 0.1f;
    sm->CalculateFPS();
    EXPECT_EQ(sm->fpsText->text, "");
    EXPECT_EQ(sm->frameCount, 4);
}

TEST_F(LevelCycleTest, HapticsSwitchIsReadAtCreation) {
    {
        auto& d = Start();
        (void)d;
        EXPECT_EQ(SceneManager::hapticOff, 0);
        EXPECT_EQ(Managers::sceneManager->hapticBtnImg->sprite, Managers::sceneManager->hapticOnSprite);
        EXPECT_FALSE(Managers::sceneManager->noHapticSymbol->ActiveSelf());
    }
    Start({{"HapticOff", 1}});
    EXPECT_EQ(SceneManager::hapticOff, 1);
    EXPECT_EQ(Managers::sceneManager->hapticBtnImg->sprite, Managers::sceneManager->hapticOffSprite);
    EXPECT_TRUE(Managers::sceneManager->noHapticSymbol->ActiveSelf());
}

TEST_F(LevelCycleTest, BlackScreenHideWaitsForAShowToFinish) {
    auto& d = Start();
    d.StepSeconds(3.0f);
    auto* cm = Managers::characterManager;
    engine::Panel* black = cm->blackScreenCanvasGroup;
    ASSERT_FALSE(black->gameObject->ActiveSelf());
    cm->ShowBlackScreen();
    cm->HideBlackScreen();
    EXPECT_FALSE(CharacterManager::canHideBlackScreen);
    float peak = 0;
    bool fellBeforePeak = false;
    float prev = black->alpha;
    for (int f = 0; f < 120; ++f) {
        d.Step();
        if (peak < 1 && black->alpha < prev) fellBeforePeak = true;
        peak = std::max(peak, black->alpha);
        prev = black->alpha;
    }
    EXPECT_EQ(peak, 1.0f);
    EXPECT_FALSE(fellBeforePeak);
    EXPECT_EQ(black->alpha, 0);
    EXPECT_FALSE(black->gameObject->ActiveSelf());
}

}  // namespace
}  // namespace game::testing
