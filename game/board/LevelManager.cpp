// LevelManager: creation, the per-level Init, the goal and colour setup, progress, coins and
// their display, and the finish of a won level with its coin payout.
#include "game/board/LevelManager.h"
#include "game/Narration.h"
#include "game/board/PlayRecord.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "game/Daily.h"
#include "game/GameCommon.h"
#include "game/Replay.h"
#include "game/Waits.h"
#include "game/board/LevelManager_Internal.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/flow/SoundManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/play/Shoebox.h"
#include "game/rules/Boxes.h"

namespace game {

using namespace board;

namespace {

std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        if (at == std::string_view::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A stored level below 1 is not a level (0 on the first run, anything lower a damaged save).
int StoredLevel() {
    const int level = PrefInt("CurrentLevel");
    if (level >= 1) return level;
    SetPref("CurrentLevel", 1);
    return 1;
}

// The quotient as the device writes it with 7 significant digits, then rounded to `decimals`
// digits with halves away from zero ("0.0" and "0" formats). q must be positive.
std::string FormatQuotient(float q, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(q));  // d.dddddde±XX
    std::string digits;
    digits.push_back(buf[0]);
    digits.append(buf + 2, 6);
    const int exponent = std::atoi(buf + 9);
    // Digits kept: those before the point (exponent + 1) and the decimals.
    const int kept = exponent + 1 + decimals;
    long long n = 0;
    for (int i = 0; i < kept && i < 7; ++i) n = n * 10 + (digits[static_cast<size_t>(i)] - '0');
    for (int i = 7; i < kept; ++i) n *= 10;
    if (kept >= 0 && kept < 7 && digits[static_cast<size_t>(kept)] >= '5') ++n;
    std::string s = std::to_string(n);
    if (decimals == 0) return s;
    if (s.size() <= static_cast<size_t>(decimals)) s.insert(0, static_cast<size_t>(decimals) + 1 - s.size(), '0');
    s.insert(s.size() - static_cast<size_t>(decimals), 1, '.');
    return s;
}

}  // namespace

void LevelManager::ResetStatics() {
    bitmap.clear();
    width = height = 0;
    tileCount = availableTileCount = 0;
    disabledTiles.clear();
    for (auto* pool :
         {&allTiles, &availableTiles, &allTileForSales, &availableTileForSales, &allLockedTiles, &availableLockedTiles})
        pool->clear();
    for (auto* tiles : {&activeTiles, &activeTileForSales, &activeLockedTiles}) tiles->clear();
    tileUnlockParticleIndex = 0;
    currentLevel = 1;
    attempt = 0;
    finished = false;
    totalGoalCount = totalGoalFinished = 0;
    rainbowEveryColor = 0;
    rainbowCountDown = 0;
    lastCollectShoeBoxIndex = 0;
    coin = 0;
    boosterCounts.assign(Booster::kCount, 0);
    activatingBoosterIndex = Booster::kNone;
    swapIndex0 = swapIndex1 = -1;
    hintSlot = hintCell = -1;
    settingsShown = false;
    cheat.clear();
    Daily::ResetStatics();
    Replay::ResetStatics();
}

void LevelManager::Awake() {
    // Every scene starts from a fresh game: nothing of an earlier scene survives in the statics.
    ResetStatics();
    currentLevel = StoredLevel();
    attempt = SavedCount("Attempt");

    coin = SavedCount("Coin");
    DisplayCoinText();

    if (inputField) inputField->text.clear();
    SetText(levelText, "");

    SetText(finishModuleCoinText, std::to_string(coinPerLevel));

    // The coin target slides between two marks with the screen's shape, from a tall phone
    // (1170 x 2532) to a tablet (2048 x 2732).
    const auto& eng = engine::Engine::Current();
    const float aspect = static_cast<float>(eng.screenWidth) / static_cast<float>(std::max(1, eng.screenHeight));
    const float t = engine::Clamp01((aspect - 0.4620853f) / 0.28754866f);
    if (coinAttractor && coinAttractorMin && coinAttractorMax) {
        const engine::Vec3 a = coinAttractorMin->Position(), b = coinAttractorMax->Position();
        coinAttractor->SetPosition(a + (b - a) * t);
    }

    if (tileTemplate) tileTemplate->localScale = {unitWidth, unitHeight, 1};

    for (size_t i = 0; i < boosterPriceTexts.size() && i < boosterPrices.size(); ++i)
        SetText(boosterPriceTexts[i], std::to_string(boosterPrices[i]));
    for (size_t i = 0; i < boosterCounts.size(); ++i) {
        boosterCounts[i] = SavedCount(BoosterKind::CountKey(static_cast<int>(i)));
        if (i < boosterCountTexts.size()) SetText(boosterCountTexts[i], std::to_string(boosterCounts[i]));
    }

    SetText(FirstChildText(tileForSaleTemplate), std::to_string(tileForSalePrice));
    // The game reads and writes numbers with "." as the decimal separator on every device, so
    // the colour-choice table in `priorities` needs no adjusting here.
}

void LevelManager::Init() {
    finished = false;
    // The booster bar of the level before may still be waiting to press a booster by itself.
    if (IsRunning(showBoosters_)) StopSequence(showBoosters_);
    Daily::BeginLevel(static_cast<int>(std::min({maps.size(), goals.size(), maxColorCounts.size()})));
    // The daily is played beside the level cycle: it counts no attempt of the cycle's level.
    if (!Daily::active) {
        attempt = OneMore(attempt);
        SetPref("Attempt", attempt);
    }
    Shoebox::spawnIndex = -1;
    Trigger(finishModuleAnim, "Reset");
    lastCollectShoeBoxIndex = 0;
    ReturnTilesToPools();

    currentLevel = StoredLevel();
    if (inputField) {
        // Level select: the developer's typed level replaces the one that would be played. It is
        // a first start of that level, whatever the attempts of the level it replaces.
        if (const int typed = ParseLevelNumber(inputField->text); typed >= 1) {
            currentLevel = typed;
            SetPref("CurrentLevel", currentLevel);
            attempt = 1;
            SetPref("Attempt", attempt);
        }
    }

    PlayRecord::LevelStarted(currentLevel);

    const int rulesLevel = RulesLevel();
    const bool listed = rulesLevel <= static_cast<int>(maxColorCounts.size());
    Managers::shoeManager->maxColorCount =
        listed ? maxColorCounts[static_cast<size_t>(rulesLevel - 1)] : maxColorCountLimit;
    rainbowCountDown = 0;
    // Every player's daily deals the same shoes and boxes: the game's draws start from its seed.
    if (Daily::active) Daily::SeedDraws();
    Replay::LevelStarted();
    LoadMap();
    StartSequence(SetupGoal_());

    if (inputField) {
        inputField->text.clear();
        if (engine::GameObject* field = inputField->gameObject->Parent()) field->SetActive(false);
    }
    if (cheatCanvasGroup) cheatCanvasGroup->alpha = 0;
    cheat.clear();
    SetText(levelText,
            Daily::active ? "DAILY " + DateLabel(Daily::level.day) : "LEVEL " + std::to_string(currentLevel));
}

engine::Seq LevelManager::SetupGoal_() {
    const int rulesLevel = RulesLevel();
    const std::string goal = goals.empty() ? std::string() : goals[static_cast<size_t>(rulesLevel - 1) % goals.size()];
    const std::vector<std::string_view> fields = Split(goal, '_');
    const std::string_view difficulty = fields.size() > 1 ? fields[1] : std::string_view();
    const bool sixSlots = fields.size() >= 3;

    size_t rainbowIndex = 2;
    if (EqualsIgnoreCase(difficulty, "easy"))
        rainbowIndex = 0;
    else if (EqualsIgnoreCase(difficulty, "mid"))
        rainbowIndex = 1;
    else if (sixSlots)
        rainbowIndex = 3;
    if (rainbowIndex < rainbowEveryColors.size()) rainbowEveryColor = rainbowEveryColors[rainbowIndex];

    ShoeManager* sm = Managers::shoeManager;
    Shoes* chosen = sixSlots ? sm->shoeTemplate6 : sm->shoeTemplate4;
    const bool changed = ShoeManager::shoesTemplate != chosen;
    ShoeManager::shoesTemplate = chosen;
    sm->PrepareShoes(changed);

    int goalCount = 0;
    if (!ParseInt(fields[0], goalCount)) goalCount = 0;
    totalGoalCount = goalCount;
    totalGoalFinished = 0;
    SetText(progressText, "0/" + std::to_string(totalGoalCount));
    if (progressBarTransform) progressBarTransform->localScale = {0, 1, 1};

    sm->currentMaxColorCount = rulesLevel <= 2 ? 3 : std::min(sm->maxColorCount, 4);
    ShoeManager::availableColorIDs_ForShoeboxes.clear();
    for (int id = 0; id < sm->currentMaxColorCount; ++id) ShoeManager::availableColorIDs_ForShoeboxes.push_back(id);
    if (rulesLevel == 1) {
        ShoeManager::scoreToIncreaseColor = kRainbowColorID;  // never reached: level 1 keeps 3 colours
    } else {
        const int m = engine::RoundHalfEven(sm->maxColorAtMilestone * static_cast<float>(totalGoalCount));
        const int extraColors = sm->maxColorCount - 3;
        const int q = extraColors == 0 ? 0 : m / extraColors;
        ShoeManager::scoreToIncreaseColor = q >= 2 ? q : 1;
    }
    Trigger(progressModuleAnim, "Reset");

    co_await engine::NextFrame();
    co_await engine::NextFrame();

    Trigger(progressModuleAnim, "Appear");
    ShowPanel(Managers::sceneManager->coinModuleCanvasGroup, 0.268f);
    StartSequence(ShowSettings_());
    ShowBoosters();
    sm->StartSequence(sm->SpawnFirstShoes_());
}

void LevelManager::UpdateProgress() {
    ++totalGoalFinished;
    PlayRecord::BoxPacked();
    Narration::Say(Narration::What::BoxPacked, totalGoalFinished, totalGoalCount);
    ShoeManager* sm = Managers::shoeManager;
    // The pool only grows: a smaller count removes nothing, and an id may be listed twice.
    sm->currentMaxColorCount =
        rules::WidenPool(ShoeManager::availableColorIDs_ForShoeboxes, sm->currentMaxColorCount, sm->maxColorCount,
                         totalGoalFinished, ShoeManager::scoreToIncreaseColor);
    if (totalGoalFinished == totalGoalCount) {
        Managers::characterManager->Deselect();
        CharacterManager::canTouch = false;
        // The last box of the goal is being packed: the level is done, and says so.
        SoundManager::Play(&SoundManager::complete);
    }
}

void LevelManager::AddCoin(int amount) {
    // The balance saturates at the int limits: a win on a full purse keeps the purse full.
    const int64_t sum = int64_t{coin} + amount;
    coin = static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
    SetPref("Coin", coin);
    DisplayCoinText();
}

void LevelManager::DisplayCoinText() {
    SetText(coinText, FormatCoins(coin));
}

std::string LevelManager::FormatCoins(int c) {
    if (c <= 9999) return std::to_string(c);
    const float value = static_cast<float>(c);
    if (c <= 99999) return FormatQuotient(value / 1000.0f, 1) + "k";
    if (c <= 999999) return std::to_string(static_cast<int>(std::floor(value / 1000.0f))) + "k";
    if (c <= 9999999) return FormatQuotient(value / 1000000.0f, 1) + "m";
    return FormatQuotient(value / 1000000.0f, 0) + "m";
}

void LevelManager::FinishLevel() {
    // A level no longer played (lost, or being left by a restart) is not won afterwards by a box
    // that was still packing.
    if (finished || !CharacterManager::isAlive) return;
    Narration::Say(Narration::What::LevelWon);
    Managers::characterManager->Deselect();
    SetText(btnPlayText, Replay::playing ? "PLAY IT" : Daily::active ? "CONTINUE" : "NEXT LEVEL");
    if (btnPlayImg) btnPlayImg->color = nextLevelColor;
    Replay::wonFrame = Replay::FramesSinceStart();
    const int wonLevel = currentLevel;
    const int wonAttempt = attempt;
    PlayRecord::LevelWon();
    finishLevel_ = StartSequence(FinishLevelDelay_());
    SendLevelEvent("missionComplete", wonLevel, wonAttempt, {{"userScore", "0"}, {"reward", ""}});
}

engine::Seq LevelManager::FinishLevelDelay_() {
    SceneManager* scm = Managers::sceneManager;
    engine::Panel* coinPanel = scm->coinModuleCanvasGroup;
    engine::Panel* settingsPanel = scm->settingsCanvasGroup;
    engine::Panel* boosterPanel = scm->boosterCanvasGroup;

    finished = true;
    // A shared win played back is offered to the player next: it moves no level on.
    const bool daily = Daily::active || Replay::playing;
    CharacterManager::isAlive = false;
    CharacterManager::canTouch = false;
    if (daily) {
        if (Daily::active) Daily::Won();
    } else {
        attempt = 0;
        SetPref("Attempt", 0);
        SetPref("ReloadLevel", 0);
        // The last level an int can name is replayed rather than wrapping round to a negative one.
        if (currentLevel < INT_MAX) ++currentLevel;
        SetPref("CurrentLevel", currentLevel);
    }
    SetText(levelText, "");
    Trigger(progressModuleAnim, "Disappear");
    HidePanel(coinPanel);
    HidePanel(settingsPanel);
    if (engine::ParticleEffect* confetti = Managers::characterManager->finishParticle) confetti->Play();
    Play(Managers::soundManager->finishLevel);
    Haptic(engine::HapticKind::Success);
    CloseMenusAtLevelEnd();
    co_await engine::NextFrame();

    if (Alpha(settingsPanel) > 0.1f) HidePanel(settingsPanel);
    if (coinPanel && coinPanel->alpha == 0) ShowPanel(coinPanel, 0);
    DeactivateBooster(false);
    if (Alpha(boosterPanel) > 0.01f) HidePanel(boosterPanel);
    Trigger(finishModuleAnim, "Appear");
    co_await engine::Seconds(waits::kWinPanelAppears);

    if (Alpha(coinPanel) < 0.1f) ShowPanel(coinPanel, 0);
    StartSequence(StartCoinHaptic_());
    co_await engine::Seconds(waits::kCoinPayout);

    HidePanel(coinPanel);
    for (size_t i = 0; i < levelToUnlockBoosters.size() && i < boosterCounts.size() && !daily; ++i) {
        if (currentLevel != levelToUnlockBoosters[i]) continue;
        ShowUnlockBooster(static_cast<int>(i));
        boosterCounts[i] = 1;
        SetPref(BoosterKind::CountKey(static_cast<int>(i)), 1);
    }
    if (!daily && (currentLevel == 11 || currentLevel == 22 || currentLevel == 33))
        scm->StartSequence(scm->AttemptToShowReview_());
    ShowPanel(scm->btnsCanvanGroup, 0);
    SceneManager::gameState = "GameOver";
}

void LevelManager::StopLevelSequences() {
    StopSequence(finishLevel_);
    StopSequence(toggleSettings_);
    StopSequence(hint_);
}

int LevelManager::CoinPayoutStep(int total, int steps, int step) {
    if (steps < 1) return step == 0 ? total : 0;
    const int share = total / steps;
    return step == steps - 1 ? total - share * (steps - 1) : share;
}

engine::Seq LevelManager::StartCoinHaptic_() {
    co_await engine::Seconds(coinHapticDelay);
    Trigger(coinAnim, "Add");
    for (int step = 0; step < coinHapticCount; ++step) {
        Managers::soundManager->PlayCoinSound();
        Haptic(engine::HapticKind::LightImpact);
        AddCoin(CoinPayoutStep(coinPerLevel, coinHapticCount, step));
        co_await engine::Seconds(MotionRng().Range(coinHapticIntervalMin, coinHapticIntervalMax));
    }
    Trigger(coinAnim, "Reset");
}

namespace board {

void ShowPanel(engine::Panel* p, float delay) {
    if (p) Managers::sceneManager->ShowUI(p, delay);
}

void HidePanel(engine::Panel* p) {
    if (p) Managers::sceneManager->HideUI(p);
}

}  // namespace board

}  // namespace game
