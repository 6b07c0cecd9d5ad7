// Start-up, the level cycle and the frame counter.
#include "game/flow/SceneManager.h"
#include "game/Narration.h"

#include <limits>

#include "engine/Tween.h"

#include "game/GameCommon.h"
#include "game/Waits.h"
#include "game/board/LevelManager.h"
#include "game/flow/CameraManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SoundManager.h"
#include "game/flow/ThemeManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/play/Shoebox.h"
#include "game/shoes/LaceManager.h"

namespace game {

using engine::DeltaTime;

void SceneManager::ResetStatics() {
    Narration::events.clear();
    gameState = "Menu";
    session = 0;
    hapticOff = 0;
    lastHapticTime = -1;
    lastHapticStrength = -1;
}

void SceneManager::Awake() {
    auto& e = engine::Engine::Current();
    if (e.analytics) e.analytics->Send({"gameStart", {}});
    e.targetFrameRate = 60;
    ResetStatics();
    fpsTimer = 0;
    frameCount = 0;
    if (fpsText) fpsText->text.clear();
    // Any stored value but 0 is off (as the switch shows it), read as 1 so the switch flips back.
    hapticOff = e.prefs->GetInt("HapticOff") != 0 ? 1 : 0;
    if (hapticBtnImg) hapticBtnImg->sprite = hapticOff != 0 ? hapticOffSprite : hapticOnSprite;
    if (noHapticSymbol) noHapticSymbol->SetActive(hapticOff != 0);
    reviewClient = e.review.get();
    LoadScene();
}

void SceneManager::Update() {
    if (showFPS) CalculateFPS();
}

void SceneManager::LoadScene() {
    // One level start per tap sequence: a second tap on the play button, or on the restart's
    // confirm, once the level's initialisation has begun (or the level is being played) would
    // start it again. A restart leaves the level first (it is no longer alive then).
    if (IsRunning(init_) || (gameState == "Scene" && CharacterManager::isAlive)) return;
    gameState = "Scene";
    StartNewLevel();
}

void SceneManager::StartNewLevel() {
    LevelManager::finished = false;
    if (IsRunning(showNewLevel_)) StopSequence(showNewLevel_);
    // What is left of the level being left must not run on into the new one: its win sequence,
    // its menu, and its boxes (a packing box would count a goal step, or win). The coin payout
    // and the game over's save are left to end by themselves.
    Managers::levelManager->StopLevelSequences();
    for (auto* box : Managers::shoeManager->shoeboxes)
        if (box) box->StopAllSequences();
    showNewLevel_ = StartSequence(ShowNewLevel_());
}

// Black screen in, the level's initialisation, black screen out.
engine::Seq SceneManager::ShowNewLevel_() {
    auto* cm = Managers::characterManager;
    engine::Panel* black = cm->blackScreenCanvasGroup;
    black->gameObject->SetActive(true);
    for (engine::Tween tw(cm->blackScreenShowTime); tw.Running(); co_await tw.NextFrame()) black->alpha = tw.Fraction();
    black->alpha = 1;
    CharacterManager::canHideBlackScreen = true;
    co_await engine::Seconds(waits::kBlackScreenHold);
    Managers::sceneManager->init_ = Managers::sceneManager->StartSequence(Managers::sceneManager->Init_());
    co_await engine::Seconds(showHideUITime + waits::kAfterInitStarts);
    for (engine::Tween tw(cm->blackScreenHideTime); tw.Running(); co_await tw.NextFrame())
        black->alpha = 1 - tw.Fraction();
    black->alpha = 0;
    black->gameObject->SetActive(false);
}

void SceneManager::Init() {
    StartSequence(Init_());
}
void SceneManager::Restart() {
    StartSequence(Init_());
}

// The per-level initialisation: the managers in their fixed order one frame after the lace
// pool was reset, then the mission-start event.
engine::Seq SceneManager::Init_() {
    if (session < std::numeric_limits<int>::max()) ++session;
    engine::Engine::Current().prefs->SetInt("Session", session);
    if (btnPlayObj) btnPlayObj->SetActive(true);
    auto* lm = Managers::levelManager;
    if (lm->winningBadgeAnim) lm->winningBadgeAnim->SetTrigger("Reset");
    if (lm->losingBadgeAnim) lm->losingBadgeAnim->SetTrigger("Reset");
    if (session == 1) HideUI(logoCanvasGroup);
    HideUI(btnsCanvanGroup);
    Managers::laceManager->Init();
    co_await engine::NextFrame();
    Managers::levelManager->Init();
    Managers::shoeManager->Init();
    Managers::characterManager->Init();
    Managers::cameraManager->Init();
    Managers::soundManager->Init();
    Managers::themeManager->Init();
    SoundManager::Play(&SoundManager::startGame);
    SendLevelEvent("missionStart", LevelManager::currentLevel, LevelManager::attempt);
}

void SceneManager::CalculateFPS() {
    frameCount += 1;
    fpsTimer += DeltaTime();
    if (fpsTimer >= 0.368f) {
        if (fpsText) fpsText->text = std::to_string(engine::RoundHalfEven(static_cast<float>(frameCount) / fpsTimer));
        fpsTimer = 0;
        frameCount = 0;
    }
}

}  // namespace game
