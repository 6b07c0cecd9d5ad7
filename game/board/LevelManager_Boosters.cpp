// LevelManager: the hammer, swap and shuffle boosters: the booster bar, the booster mode that
// waits for a target, counts and prices, and the unlock popup.
#include <string>

#include "game/GameCommon.h"
#include "game/board/LevelManager.h"
#include "game/board/LevelManager_Internal.h"
#include "game/board/PlayRecord.h"
#include "game/flow/SoundManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"

namespace game {

using namespace board;

namespace {

template <class T>
T At(const std::vector<T>& v, size_t i, T fallback = T()) {
    return i < v.size() ? v[i] : fallback;
}

engine::GameObject* ObjectOf(const engine::Component* c) {
    return c ? c->gameObject : nullptr;
}

engine::GameObject* ParentOf(const engine::Component* c) {
    return c ? c->gameObject->Parent() : nullptr;
}

void SetActive(engine::GameObject* o, bool active) {
    if (o) o->SetActive(active);
}

// A booster that can be neither used nor paid: the warning says so over the pressed button,
// and the coin counter warns as it does for a tile the coins do not reach.
void WarnNotEnoughCoins(LevelManager& lm, size_t pressed) {
    if (engine::GameObject* warning = ObjectOf(lm.booserWarningAnim))
        if (engine::GameObject* button = ObjectOf(At(lm.boosterAnims, pressed))) warning->SetParent(button, false);
    Trigger(lm.booserWarningAnim, "Warning");
    Trigger(lm.notEnoughCoinWarningAnim, "Warning");
    Play(Managers::soundManager->wrong);
}

// In booster mode only the waiting booster's button shows, and with it only its caption.
void ShowBoosterButtons(LevelManager& lm, int only) {
    for (size_t k = 0; k < lm.boosterAnims.size(); ++k) {
        const bool shown = only < 0 || k == static_cast<size_t>(only);
        SetActive(ObjectOf(lm.boosterAnims[k]), shown);
        SetActive(ObjectOf(At(lm.btnBoosterCaptions, k)), shown);
    }
}

}  // namespace

void LevelManager::UpdateBoosterBadges(int index) {
    const size_t i = static_cast<size_t>(index);
    const bool owned = At(boosterCounts, i) > 0;
    SetActive(ParentOf(At(boosterCountTexts, i)), owned);
    SetActive(ParentOf(At(boosterPriceTexts, i)), !owned);
}

void LevelManager::ShowBoosters() {
    SetText(boosterInfoText, "");
    for (size_t i = 0; i < boosterAnims.size() && i < boosterCounts.size(); ++i) {
        boosterCounts[i] = SavedCount("BoosterCount" + std::to_string(i));
        SetText(At(boosterCountTexts, i), std::to_string(boosterCounts[i]));
    }
    // A bar still waiting from the level before (a quick restart) must not press a booster in
    // this one.
    if (IsRunning(showBoosters_)) StopSequence(showBoosters_);
    showBoosters_ = StartSequence(ShowBoosters_());
}

engine::Seq LevelManager::ShowBoosters_() {
    if (engine::Panel* bar = Managers::sceneManager->boosterCanvasGroup) {
        bar->gameObject->SetActive(true);
        bar->alpha = 0;
        ShowPanel(bar, 0.68f);
    }
    co_await engine::NextFrame();

    for (size_t i = 0; i < boosterIconAnims.size(); ++i) {
        const int unlockLevel = At(levelToUnlockBoosters, i);
        if (currentLevel < unlockLevel) {
            SetText(At(btnBoosterCaptions, i), "LEVEL " + std::to_string(unlockLevel));
            Trigger(At(boosterAnims, i), "Lock");
            SetActive(ParentOf(At(boosterCountTexts, i)), false);
            SetActive(ParentOf(At(boosterPriceTexts, i)), false);
        } else {
            SetText(At(btnBoosterCaptions, i), At(boosterCaptions, i));
            Trigger(At(boosterAnims, i), "Reset");
            Trigger(At(boosterIconAnims, i), "Reset");
            UpdateBoosterBadges(static_cast<int>(i));
        }
    }

    // On the level where the hammer or the swap unlocks, it switches itself on to show how it
    // works. When both unlock together the swap's press cancels the hammer. A level that ended
    // meanwhile (lost, or left by a restart) gets no press.
    for (size_t i = 0; i < 2 && i < boosterCounts.size(); ++i) {
        if (currentLevel == At(levelToUnlockBoosters, i) && boosterCounts[i] >= 1) {
            co_await engine::Seconds(0.68f);
            if (!CharacterManager::isAlive) co_return;
            ActivateBooster(static_cast<int>(i));
        }
    }
}

void LevelManager::ActivateBooster(int index) {
    // Only in a level being played: the bar stays on screen while a restart fades to black.
    if (index < 0 || static_cast<size_t>(index) >= boosterCounts.size() || !CharacterManager::isAlive) return;
    const size_t i = static_cast<size_t>(index);
    SceneManager* scm = Managers::sceneManager;
    if (currentLevel < At(levelToUnlockBoosters, i)) {
        // A locked button only buzzes.
    } else if (activatingBoosterIndex != Booster::kNone) {
        DeactivateBooster(true);
    } else if (boosterCounts[i] < 1 && coin < At(boosterPrices, i)) {
        WarnNotEnoughCoins(*this, i);
    } else {
        ShowBoosterButtons(*this, index);
        ShowPanel(dockShoesCoverCanvasGroup, 0);
        if (Alpha(scm->coinModuleCanvasGroup) > 0.1f) HidePanel(scm->coinModuleCanvasGroup);
        if (Alpha(scm->settingsCanvasGroup) > 0.1f) HidePanel(scm->settingsCanvasGroup);
        activatingBoosterIndex = index;
        Trigger(At(boosterAnims, i), "Activate");
        Trigger(At(boosterIconAnims, i), "Activate");
        SetText(boosterInfoText, At(boosterInfoStrings, i));
        ShowPanel(scm->btnDeactivateBoosterCanvasGroup, 0);
    }
    Haptic(engine::HapticKind::LightImpact);
}

void LevelManager::ActivateBooster() {
    // The pressed button's object is named with its booster number.
    const engine::GameObject* button = engine::Engine::Current().selectedObject;
    int index = -1;
    if (!button || !ParseInt(button->name, index)) return;
    ActivateBooster(index);
}

void LevelManager::DeactivateBooster(bool showSettings) {
    if (activatingBoosterIndex != Booster::kNone) {
        SceneManager* scm = Managers::sceneManager;
        if (showSettings) {
            if (Alpha(scm->coinModuleCanvasGroup) < 0.1f) ShowPanel(scm->coinModuleCanvasGroup, 0);
            if (Alpha(scm->settingsCanvasGroup) < 0.1f) ShowPanel(scm->settingsCanvasGroup, 0);
        }
        ShowBoosterButtons(*this, -1);
        HidePanel(dockShoesCoverCanvasGroup);
        const size_t i = static_cast<size_t>(activatingBoosterIndex);
        Trigger(At(boosterAnims, i), "Deactivate");
        Trigger(At(boosterIconAnims, i), "Reset");
        activatingBoosterIndex = Booster::kNone;
        SetText(boosterInfoText, "");
        HidePanel(scm->btnDeactivateBoosterCanvasGroup);
    }
    Haptic(engine::HapticKind::LightImpact);
    // A dropped shoe still in flight keeps the gate closed until it settles: opened now, a
    // second shoe could be dropped on the cell the first is flying to.
    CharacterManager::ReopenGate();
}

void LevelManager::DecreaseBooster(int index) {
    if (index < 0 || static_cast<size_t>(index) >= boosterCounts.size()) return;
    const size_t i = static_cast<size_t>(index);
    PlayRecord::BoosterUsed();
    if (boosterCounts[i] < 1) {
        AddCoin(-At(boosterPrices, i));  // paid with coins; the count stays 0
    } else {
        boosterCounts[i] -= 1;
        SetPref("BoosterCount" + std::to_string(i), boosterCounts[i]);
        SetText(At(boosterCountTexts, i), std::to_string(boosterCounts[i]));
    }
    UpdateBoosterBadges(index);
}

void LevelManager::Shuffle() {
    // Not in a level being left or not yet started: the dock dealt would be thrown away at once,
    // and the shuffle paid for nothing.
    constexpr size_t kShuffle = Booster::kShuffle;
    if (currentLevel < At(levelToUnlockBoosters, kShuffle) || !CharacterManager::isAlive) return;
    if (activatingBoosterIndex == Booster::kNone) {
        if (boosterCounts[kShuffle] <= 0 && coin < At(boosterPrices, kShuffle)) {
            WarnNotEnoughCoins(*this, kShuffle);
            Haptic(engine::HapticKind::LightImpact);
            DeactivateBooster(true);
            return;
        }
        Managers::shoeManager->SpawnShoes();
        Play(Managers::soundManager->shuffle);
        DecreaseBooster(Booster::kShuffle);
    }
    // With a hammer or swap waiting, the shuffle button only cancels it.
    DeactivateBooster(true);
}

void LevelManager::ShowUnlockBooster(int id) {
    const size_t i = static_cast<size_t>(id);
    if (unlockBoosterIcon) unlockBoosterIcon->sprite = At(boosterIconSprites, i);
    SetText(unlockBoosterInfoText, At(unlockBoosterInfo, i));
    ShowPanel(Managers::sceneManager->unlockBoosterCanvasGroup, 0);
}

void LevelManager::HideUnlockBooster() {
    HidePanel(Managers::sceneManager->unlockBoosterCanvasGroup);
}

}  // namespace game
