// A won, lost or restarted level ends once, and what ends it does not cross into the next:
// taps on the play button and on the restart's confirm around the end of a level, the settings
// menu left open, the analytics events that come of it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Game.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/input/CharacterManager.h"
#include "tests/game/GameFixture.h"

namespace game::testing {
namespace {

class LevelEnds : public GameFixture {
protected:
    LevelManager& lm() { return *Managers::levelManager; }
    SceneManager& scm() { return *Managers::sceneManager; }
    int Count(const std::string& name) {
        int n = 0;
        for (const auto& e : driver->Analytics().events) n += e.name == name;
        return n;
    }
    // The first break of the level events' order, or nothing: each start follows the end of the
    // level before, and each end (complete, fail, abandon) closes the level last started, once.
    std::string FirstIllegalEvent() {
        std::string openLevel, openAttempt;
        for (const auto& e : driver->Analytics().events) {
            const std::string what = e.name + " " + e.Arg("missionName") + " attempt " + e.Arg("missionAttempt");
            if (e.name == "gameStart") continue;
            if (e.name == "missionStart") {
                if (!openLevel.empty()) return what + " while " + openLevel + " was still open";
                openLevel = e.Arg("missionName");
                openAttempt = e.Arg("missionAttempt");
                continue;
            }
            if (openLevel.empty()) return what + " for a level not started";
            if (e.Arg("missionName") != openLevel || e.Arg("missionAttempt") != openAttempt)
                return what + " ends " + openLevel + " attempt " + openAttempt;
            openLevel.clear();
        }
        return "";
    }
    bool Shown(const char* control) {
        engine::GameObject* c = app::FindControl(driver->Engine().scene, control);
        engine::Vec2 at;
        auto& e = driver->Engine();
        return c && driver->ControlPoint(control, at) &&
               engine::ui::HitTest(e.scene, at, static_cast<float>(e.screenWidth),
                                   static_cast<float>(e.screenHeight)) == c;
    }
    void WaitFor(const char* control) {
        ASSERT_TRUE(driver->RunUntil([&] { return Shown(control); }, 4)) << control << " never showed";
    }
    void OpenRestartPopup() {
        ASSERT_TRUE(driver->PressButton("btnSettings"));
        WaitFor("btnRestart");
        ASSERT_TRUE(driver->PressButton("btnRestart"));
        WaitFor("btnConfirmRestart");
    }
    // A level is being played: no end-of-level panel over it, and the state says so.
    void ExpectPlayed() {
        EXPECT_TRUE(CharacterManager::isAlive);
        EXPECT_EQ(SceneManager::gameState, "Scene");
        EXPECT_FALSE(scm().btnsCanvanGroup->gameObject->ActiveSelf()) << "the buttons panel is over a live board";
        EXPECT_FALSE(LevelManager::settingsShown);
    }
};

TEST_F(LevelEnds, EachEndOfALevelHappensOnceAndDoesNotCrossIntoTheNext) {
    struct Case {
        const char* what;
        std::function<void()> play;  // from a level being played until the next one starts
        int starts;                  // level starts, counting the first
        int abandons;
        const char* next;  // the level started last, and its attempt
        const char* attempt;
        int losses;  // before the level started last
    };
    const Case cases[] = {
        {"restart confirmed as the level is won",
         [this] {
             OpenRestartPopup();
             lm().FinishLevel();
             driver->Step(2);
             driver->PressButton("btnConfirmRestart");
             WaitFor("btnPlay");
             EXPECT_EQ(lm().btnPlayText->text, "NEXT LEVEL");
             EXPECT_TRUE(driver->PressButton("btnPlay"));
         },
         2, 0, "Level_4", "1", 0},
        {"restart confirmed twice",
         [this] {
             OpenRestartPopup();
             EXPECT_TRUE(driver->PressButton("btnConfirmRestart"));
             driver->PressButton("btnConfirmRestart");
         },
         2, 1, "Level_3", "2", 0},
        {"NEXT LEVEL tapped twice",
         [this] {
             lm().FinishLevel();
             WaitFor("btnPlay");
             const int starts = Count("missionStart");
             EXPECT_TRUE(driver->PressButton("btnPlay"));
             ASSERT_TRUE(driver->RunUntil([&] { return Count("missionStart") > starts; }, 3));
             driver->PressButton("btnPlay");  // the panel is still fading out
         },
         2, 0, "Level_4", "1", 0},
        {"TRY AGAIN tapped twice, the settings menu open at the loss",
         [this] {
             ASSERT_TRUE(driver->PressButton("btnSettings"));
             WaitFor("btnRestart");
             Managers::characterManager->Die();
             driver->StepSeconds(0.5f);
             EXPECT_FALSE(LevelManager::settingsShown);
             EXPECT_FALSE(Shown("btnRestart")) << "the menu stays live over the game over";
             driver->PressButton("btnRestart");
             EXPECT_FALSE(Shown("btnConfirmRestart"));
             WaitFor("btnPlay");
             EXPECT_EQ(lm().btnPlayText->text, "TRY AGAIN");
             const int starts = Count("missionStart");
             EXPECT_TRUE(driver->PressButton("btnPlay"));
             ASSERT_TRUE(driver->RunUntil([&] { return Count("missionStart") > starts; }, 3));
             driver->PressButton("btnPlay");
         },
         2, 0, "Level_3", "2", 1},
        {"restart asked for in the frame the level is lost",
         [this] {
             ASSERT_TRUE(driver->PressButton("btnSettings"));
             WaitFor("btnRestart");
             // The restart button's press and the loss in one frame, the popup not shown yet.
             lm().ShowRestartPopup();
             ASSERT_FALSE(scm().popupRestartCanvasGroup->gameObject->ActiveSelf());
             Managers::characterManager->Die();
             WaitFor("btnPlay");
             EXPECT_FALSE(Shown("btnConfirmRestart"));
             EXPECT_TRUE(driver->PressButton("btnPlay"));
         },
         2, 0, "Level_3", "2", 1},
        {"a box packs the last goal step after the loss",
         [this] {
             Managers::characterManager->Die();
             driver->Step();
             lm().FinishLevel();  // what the box does 0.218 s after its last step
             WaitFor("btnPlay");
             EXPECT_FALSE(LevelManager::finished);
             EXPECT_EQ(lm().btnPlayText->text, "TRY AGAIN");
             EXPECT_TRUE(driver->PressButton("btnPlay"));
         },
         2, 0, "Level_3", "2", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start({{"CurrentLevel", 3}});  // winning it unlocks nothing: no popup
        WaitForDock();
        driver->StepSeconds(1.0f);
        c.play();
        driver->StepSeconds(3.0f);
        EXPECT_EQ(Count("missionStart"), c.starts);
        EXPECT_EQ(Count("missionAbandon"), c.abandons);
        EXPECT_EQ(FirstIllegalEvent(), "");
        const engine::AnalyticsEvent& last = driver->Analytics().events.back();
        EXPECT_EQ(last.name, "missionStart");
        EXPECT_EQ(last.Arg("missionName"), c.next);
        EXPECT_EQ(last.Arg("missionAttempt"), c.attempt);
        EXPECT_EQ(LevelManager::attempt, std::stoi(c.attempt));
        ExpectPlayed();
        // The level that started is played as any other: its loss is a loss.
        Managers::characterManager->Die();
        driver->Step();
        EXPECT_EQ(Count("missionFail"), c.losses + 1);
        EXPECT_EQ(FirstIllegalEvent(), "");
    }
}

}  // namespace
}  // namespace game::testing
