// LevelManager: the hammer, swap, shuffle and hint boosters: the booster bar, the booster mode
// that waits for a target, counts and prices, the hint's search, and the unlock popup.
#include <string>

#include "game/Daily.h"
#include "game/GameCommon.h"
#include "game/Narration.h"
#include "game/Replay.h"
#include "game/Waits.h"
#include "game/board/LevelManager.h"
#include "game/board/LevelManager_Internal.h"
#include "game/board/PlayRecord.h"
#include "game/expert/GameReader.h"
#include "game/expert/Search.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/flow/SoundManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/rules/Boosters.h"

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
    Narration::Say(Narration::What::NotEnoughCoins);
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

// Whether two readings of the board show the same position: the cells, their shoes' laces, the
// dock and the boxes (a hint worked out for one is no hint for the other).
bool SamePosition(const expert::Board& a, const expert::Board& b) {
    if (a.cells != b.cells || a.dock.size() != b.dock.size() || a.boxes.size() != b.boxes.size()) return false;
    for (size_t k = 0; k < a.boxes.size(); ++k)
        if (a.boxes[k].colorID != b.boxes[k].colorID) return false;
    for (size_t k = 0; k < a.dock.size(); ++k)
        if (a.dock[k].slot != b.dock[k].slot || a.dock[k].laces != b.dock[k].laces) return false;
    for (size_t i = 0; i < a.cells.size(); ++i) {
        if (a.HasShoe(static_cast<int>(i)) != b.HasShoe(static_cast<int>(i))) return false;
        if (!a.HasShoe(static_cast<int>(i))) continue;
        const auto &x = a.shoes[i].laces, &y = b.shoes[i].laces;
        if (x.size() != y.size()) return false;
        for (size_t k = 0; k < x.size(); ++k)
            if (x[k].colorID != y[k].colorID) return false;
    }
    return true;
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
        // A record played back keeps the stock its player had, put in place as the level began.
        if (!Replay::playing) boosterCounts[i] = SavedCount(BoosterKind::CountKey(static_cast<int>(i)));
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
        if (!rules::BoosterUnlocked(RulesLevel(), unlockLevel)) {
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
        if (RulesLevel() == At(levelToUnlockBoosters, i) && boosterCounts[i] >= 1) {
            co_await engine::Seconds(waits::kBoosterShowsItself);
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
    if (!rules::BoosterUnlocked(RulesLevel(), At(levelToUnlockBoosters, i))) {
        // A locked button only buzzes.
    } else if (activatingBoosterIndex != Booster::kNone) {
        DeactivateBooster(true);
    } else if (!rules::BoosterAffordable(boosterCounts[i], coin, At(boosterPrices, i))) {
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
    if (!button || !ParseInt(button->name, index) || Replay::playing) return;
    Replay::Record(ReplayMove::Kind::Booster, index);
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
    if (!rules::TakeFromStock(boosterCounts[i])) {
        AddCoin(-At(boosterPrices, i));  // paid with coins; the count stays 0
    } else {
        SetPref(BoosterKind::CountKey(index), boosterCounts[i]);
        SetText(At(boosterCountTexts, i), std::to_string(boosterCounts[i]));
    }
    UpdateBoosterBadges(index);
}

void LevelManager::Shuffle() {
    // Not in a level being left or not yet started: the dock dealt would be thrown away at once,
    // and the shuffle paid for nothing.
    constexpr size_t kShuffle = Booster::kShuffle;
    if (!rules::BoosterUnlocked(RulesLevel(), At(levelToUnlockBoosters, kShuffle)) || !CharacterManager::isAlive)
        return;
    if (activatingBoosterIndex == Booster::kNone) {
        if (!rules::BoosterAffordable(boosterCounts[kShuffle], coin, At(boosterPrices, kShuffle))) {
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

uint64_t LevelManager::HintSeed() {
    return 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(currentLevel) << 32) ^
           (static_cast<uint64_t>(totalGoalFinished) << 16) ^ static_cast<uint64_t>(ShoeManager::shoesOnBoard);
}

void LevelManager::Hint() {
    constexpr size_t kHint = Booster::kHint;
    if (!rules::BoosterUnlocked(RulesLevel(), At(levelToUnlockBoosters, kHint, 1 << 30)) || !CharacterManager::isAlive)
        return;
    Haptic(engine::HapticKind::LightImpact);
    // Pressed while a hammer or swap waits, it only cancels that one; pressed while a hint is
    // being worked out or its hand still shows the drop, it asks for nothing more (the hand
    // already shows what a second hint would).
    if (activatingBoosterIndex != Booster::kNone) return DeactivateBooster(true);
    if (IsRunning(hint_) || Managers::shoeManager->TutHandShowing()) return;
    if (!rules::BoosterAffordable(boosterCounts[kHint], coin, At(boosterPrices, kHint)))
        return WarnNotEnoughCoins(*this, kHint);
    hint_ = StartSequence(Hint_());
}

engine::Seq LevelManager::Hint_() {
    expert::ExpertSearch search;
    expert::Board board;
    for (;;) {
        // As the expert does: the whole dock arrived and the boxes packed what they can.
        while (!(expert::BoardSettled() && expert::DockShoeReady())) {
            if (!CharacterManager::isAlive) co_return;
            co_await engine::NextFrame();
        }
        board = expert::ReadBoard();
        engine::Random rng(HintSeed());
        // Reading and ranking take a frame of their own, the futures a slice of each later one.
        search.Start(board, rng);
        do {
            co_await engine::NextFrame();
            if (!CharacterManager::isAlive) co_return;
        } while (!search.Step(kHintSliceSeconds));
        // The player may have dropped a shoe meanwhile: the hint is for the board as it stands.
        if (expert::BoardSettled() && SamePosition(board, expert::ReadBoard())) break;
        co_await engine::NextFrame();
    }
    if (!search.Found()) {
        // No drop at all (a full board on its way out): nothing to show, nothing paid.
        Play(Managers::soundManager->wrong);
        co_return;
    }
    const expert::RankedDrop& best = search.Best();
    hintSlot = board.dock[static_cast<size_t>(best.dock)].slot;
    hintCell = best.cell;
    DecreaseBooster(Booster::kHint);
    Managers::shoeManager->AnimateTutHand(hintSlot, hintCell);
    Narration::Say(Narration::What::HintShown, hintSlot, hintCell);
}

void LevelManager::PressBooster(int index) {
    if (index < 0 || index >= Booster::kCount) return;
    if (kBoosters[static_cast<size_t>(index)].target != BoosterTarget::None) {
        ActivateBooster();
        return;
    }
    // The boosters that act at once, each with its own work.
    if (index == Booster::kShuffle) Shuffle();
    if (index == Booster::kHint) Hint();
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
