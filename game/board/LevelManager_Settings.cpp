// LevelManager: the settings menu and its input gate, the restart popup, and the developer's
// corner code that opens the level-select field.
#include <climits>
#include <string>

#include "game/GameCommon.h"
#include "game/Waits.h"
#include "game/board/LevelManager.h"
#include "game/board/LevelManager_Internal.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/input/CharacterManager.h"

namespace game {

using namespace board;

void LevelManager::ShowSettings() {
    StartSequence(ShowSettings_());
}

engine::Seq LevelManager::ShowSettings_() {
    engine::Panel* panel = Managers::sceneManager->settingsCanvasGroup;
    if (!panel) co_return;
    ShowPanel(panel, 0.468f);
    // The panel's object comes on when its delayed fade-in begins (or is still on from the
    // level before); the menu is put back to its rest state then. Opened meanwhile through the
    // button still on from the level before, it is closed now: a menu that is not shown must not
    // hold the input gate shut.
    while (!panel->gameObject->ActiveSelf()) co_await engine::NextFrame();
    Trigger(settingsAnim, "Reset");
    settingsShown = false;
}

void LevelManager::ToggleSettings() {
    if (!CharacterManager::isAlive) return;
    toggleSettings_ = StartSequence(ToggleSettings_());
    Haptic(engine::HapticKind::LightImpact);
}

void LevelManager::CloseMenusAtLevelEnd() {
    // A won or lost level takes no settings and no restart: the menu and the restart popup go
    // away with it, and the next level starts with the menu closed.
    StopSequence(toggleSettings_);
    if (settingsShown) {
        settingsShown = false;
        Trigger(settingsAnim, "Reset");
    }
    // Hidden whatever it shows now: asked for in the frame before, it is still about to appear.
    HidePanel(Managers::sceneManager->popupRestartCanvasGroup);
}

engine::Seq LevelManager::ToggleSettings_() {
    settingsShown = !settingsShown;
    if (settingsShown) {
        Trigger(settingsAnim, "Appear");
        CharacterManager::canTouch = false;  // no shoe is picked while the menu is open
        co_return;
    }
    Trigger(settingsAnim, "Disappear");
    co_await engine::Seconds(waits::kSettingsGateReopens);
    // Not while a dropped shoe flies (nor with the menu opened again meanwhile).
    CharacterManager::ReopenGate();
}

void LevelManager::ShowRestartPopup() {
    if (!CharacterManager::isAlive) return;
    ToggleSettings();
    ShowPanel(Managers::sceneManager->popupRestartCanvasGroup, 0);
}

void LevelManager::HideRestartPopup() {
    HidePanel(Managers::sceneManager->popupRestartCanvasGroup);
}

void LevelManager::Restart() {
    // Only a level being played can be left: not one won, lost, already being restarted (a
    // second tap on the confirm) or not yet started.
    if (!CharacterManager::isAlive) return;
    SendLevelEvent("missionAbandon", currentLevel, attempt, {{"userScore", std::to_string(totalGoalFinished)}});
    StartSequence(Restart_());
}

engine::Seq LevelManager::Restart_() {
    CharacterManager::isAlive = false;
    HideRestartPopup();
    co_await engine::NextFrame();
    // "CurrentLevel" is unchanged, so the same level starts again with one more attempt.
    Managers::sceneManager->LoadScene();
}

void LevelManager::TL() {
    cheat += "0";
    CheckCheatCode();
}

void LevelManager::TR() {
    cheat += "1";
    CheckCheatCode();
}

void LevelManager::BR() {
    cheat += "2";
    CheckCheatCode();
}

void LevelManager::BL() {
    cheat += "3";
    CheckCheatCode();
}

void LevelManager::CheckCheatCode() {
    // Taps before the code do not matter: the code may end anywhere in what was tapped.
    if (cheat.find(cheatCode) == std::string::npos) return;
    if (inputField) {
        if (engine::GameObject* field = inputField->gameObject->Parent()) field->SetActive(true);
    }
    if (cheatCanvasGroup) cheatCanvasGroup->alpha = 1;
    cheat.clear();
}

int LevelManager::ParseLevelNumber(const std::string& text) {
    // Digits only: no sign, no spaces, no other characters; the value must fit an int.
    if (text.empty()) return 0;
    long long value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return 0;
        value = value * 10 + (ch - '0');
        if (value > INT_MAX) return 0;
    }
    return static_cast<int>(value);
}

}  // namespace game
