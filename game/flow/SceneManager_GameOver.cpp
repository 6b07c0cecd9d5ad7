// The game over after a lost level, and the store review prompt.
#include "game/GameCommon.h"
#include "game/Narration.h"
#include "game/Waits.h"
#include "game/board/LevelManager.h"
#include "game/flow/CameraManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/flow/SoundManager.h"

namespace game {

// Ends a level in two parts: a synchronous one that switches the state and reports a loss, and a
// sequence that clears the play panels, then dresses the play button for the outcome.
// LevelManager::finished picks the outcome in both. The state check lets one call through per
// "Scene" state, so a repeated call starts no second sequence. The review prompt is a separate
// sequence that polls its service frame by frame.
void SceneManager::LoadGameOver() {
    if (gameState != "Scene") return;
    gameState = "GameOver";
    Narration::Say(Narration::What::LevelLost);
    StartSequence(LoadGameOver_(0));
    // Tested after the sequence has started, so a finished level still gets its button set up but
    // sends no missionFail.
    if (LevelManager::finished) return;
    SendLevelEvent("missionFail", LevelManager::currentLevel, LevelManager::attempt,
                   {{"userScore", std::to_string(LevelManager::totalGoalFinished)}, {"failReason", ""}});
}

engine::Seq SceneManager::LoadGameOver_(float delay) {
    auto* lm = Managers::levelManager;
    if (lm->progressModuleAnim) lm->progressModuleAnim->SetTrigger("Disappear");
    // HideUI fades from the current alpha, so a panel at 0.05 counts as hidden already and starts
    // no fade.
    if (coinModuleCanvasGroup && coinModuleCanvasGroup->alpha > 0.1f) HideUI(coinModuleCanvasGroup);
    if (settingsCanvasGroup && settingsCanvasGroup->alpha > 0.1f) HideUI(settingsCanvasGroup);
    lm->DeactivateBooster(false);
    if (boosterCanvasGroup && boosterCanvasGroup->alpha > 0.01f) HideUI(boosterCanvasGroup);
    lm->CloseMenusAtLevelEnd();
    co_await engine::Seconds(delay);
    if (LevelManager::finished) {
        if (lm->btnPlayText) lm->btnPlayText->text = "NEXT LEVEL";
        if (lm->btnPlayImg) lm->btnPlayImg->color = lm->nextLevelColor;
    } else {
        if (lm->losingBadgeAnim) lm->losingBadgeAnim->SetTrigger("Appear");
        if (auto* s = Managers::soundManager->gameOver) s->Play();
        if (lm->btnPlayText) lm->btnPlayText->text = "TRY AGAIN";
        if (lm->btnPlayImg) lm->btnPlayImg->color = lm->replayColor;
        auto* cam = Managers::cameraManager;
        // Not awaited: the grey fade runs on the camera manager while this sequence goes on to its
        // own wait.
        cam->StartSequence(cam->GrayScale_());
        if (lm->levelText) lm->levelText->text.clear();
        co_await engine::Seconds(waits::kGameOverButtons);
        // The label and colour are set by now, so the buttons fade in already reading TRY AGAIN.
        StartSequence(ShowUI_(btnsCanvanGroup, 0));
    }
    // Setters such as ToggleHaptic only change prefs values; after a loss this save comes once the
    // button wait is over.
    engine::Engine::Current().prefs->Save();
    co_await engine::NextFrame();
}

void SceneManager::AttemptToShowReview() {
    StartSequence(AttemptToShowReview_());
}

// Fire and forget: whatever the service shows, or fails to show, ends the sequence.
engine::Seq SceneManager::AttemptToShowReview_() {
    if (!reviewClient) co_return;
    auto request = reviewClient->RequestReviewFlow();
    while (request && !request->done) co_await engine::NextFrame();
    // The result is read only once the request is done; a null request skips that wait and passes
    // an empty string.
    auto launch = reviewClient->LaunchReviewFlow(request ? request->result : std::string());
    while (launch && !launch->done) co_await engine::NextFrame();
}

}  // namespace game
