// The review prompt after set levels, through the game's own dialog.
#include <gtest/gtest.h>

#include "app/ReviewDialog.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "tests/game/GameFixture.h"

namespace game::testing {
namespace {

// Follows the review prompt from the scene manager to a review service: first with the real dialog
// and a player's answer, then with a recording service that counts calls after a won level.
class ReviewTest : public GameFixture {};

TEST_F(ReviewTest, TheDialogServiceCompletesBothOperationsWhenThePlayerAnswers) {
    auto& d = Start();
    d.StepSeconds(3);
    auto dialog = app::MakeDialogReview(d.Engine());
    // The scene manager gets a plain pointer while the local dialog keeps ownership, so the dialog
    // has to outlive the prompt.
    Managers::sceneManager->reviewClient = dialog.get();
    Managers::sceneManager->AttemptToShowReview();
    d.Step(2);
    engine::GameObject* popup = d.Engine().scene.Find("reviewPopup");
    ASSERT_TRUE(popup->ActiveSelf());
    // A task owned by the scene manager is still pending here, so the prompt really waits for the
    // button and does not finish by itself.
    EXPECT_GT(d.Engine().scheduler.CountOwnedBy(Managers::sceneManager), 0);  // waiting for the answer
    ASSERT_TRUE(d.PressButton("btnRateLater"));
    d.Step(2);
    EXPECT_FALSE(popup->ActiveSelf());
}

TEST_F(ReviewTest, RequestedAfterWinningLevelTenNotEleven) {
    for (int won : {10, 11}) {
        auto& d = Start({{"CurrentLevel", won}});
        d.StepSeconds(3);
        // The cast is valid only while the fixture installs a RecordingReview. The run for level
        // 11 expects 0 calls after the run for level 10 made one, so it relies on Start supplying
        // a fresh recorder.
        auto& review = static_cast<engine::RecordingReview&>(*d.Engine().review);
        LevelManager::totalGoalFinished = LevelManager::totalGoalCount;
        Managers::levelManager->FinishLevel();
        d.StepSeconds(4);
        EXPECT_EQ(review.requests, won == 10 ? 1 : 0) << "won level " << won;
        EXPECT_EQ(review.launches, won == 10 ? 1 : 0);
        // What the request hands back must be passed on to the launch.
        EXPECT_EQ(review.launchedWith, won == 10 ? "review-info" : "");
    }
}

}  // namespace
}  // namespace game::testing
