// The level: its map and grid, tiles and their pools, goal and progress, coins, the finish,
// boosters, the settings menu, restart and the level-select code.
// Split by concern: LevelManager.cpp (creation, Init, goal, progress, coins, finish),
// LevelManager_Map.cpp (map and grid), LevelManager_Tiles.cpp, LevelManager_Boosters.cpp,
// LevelManager_Settings.cpp.
#pragma once

#include <string>
#include <vector>

#include "engine/Curve.h"
#include "engine/Engine.h"
#include "game/Booster.h"
#include "game/board/LevelImage.h"

namespace game {

// A tile object standing on a board cell.
struct BoardTile {
    engine::GameObject* object = nullptr;
    int cell = -1;
    // A locked tile: the boxes still to pack before it opens (the number it shows).
    int lockCount = 0;
};

class LevelManager : public engine::ComponentT<LevelManager> {
public:
    // --- The level map -------------------------------------------------------------------
    static inline std::vector<engine::Color> bitmap;
    static inline int width = 0;
    static inline int height = 0;
    static inline float tileCount = 0;
    static inline float availableTileCount = 0;
    static inline std::vector<int> disabledTiles;

    // --- Tile pools ------------------------------------------------------------------------
    // The pools hold every tile object made so far; the active lists say which stand on which
    // cell, in the order they were laid.
    static inline std::vector<engine::GameObject*> allTiles, availableTiles;
    static inline std::vector<BoardTile> activeTiles;
    static inline std::vector<engine::GameObject*> allTileForSales, availableTileForSales;
    static inline std::vector<BoardTile> activeTileForSales;
    static inline std::vector<engine::GameObject*> allLockedTiles, availableLockedTiles;
    static inline std::vector<BoardTile> activeLockedTiles;
    static inline int tileUnlockParticleIndex = 0;

    // --- Progress and coins ----------------------------------------------------------------
    static inline int currentLevel = 1;
    static inline int attempt = 0;
    static inline bool finished = false;
    static inline int totalGoalCount = 0;
    static inline int totalGoalFinished = 0;
    static inline float rainbowEveryColor = 0;
    static inline float rainbowCountDown = 0;
    static inline int lastCollectShoeBoxIndex = 0;
    static inline int coin = 0;

    // --- Boosters and settings -------------------------------------------------------------
    static inline std::vector<int> boosterCounts = std::vector<int>(Booster::kCount, 0);
    static inline int activatingBoosterIndex = Booster::kNone;
    static inline int swapIndex0 = -1;
    static inline int swapIndex1 = -1;
    // The drop the last hint showed (dock slot and board cell); -1 before any.
    static inline int hintSlot = -1;
    static inline int hintCell = -1;
    static inline bool settingsShown = false;
    static inline std::string cheat;

    // --- Tuning: map and tiles -------------------------------------------------------------
    std::vector<LevelImage> maps;
    float unitWidth = 1, unitHeight = 1;
    engine::GameObject* tileParent = nullptr;
    engine::GameObject* tileTemplate = nullptr;
    engine::GameObject* tileForSaleTemplate = nullptr;
    engine::GameObject* lockedTileTemplate = nullptr;
    engine::Material* tile_Normal = nullptr;
    engine::Material* tile_Disabled = nullptr;
    int tileForSalePrice = 50;
    std::vector<engine::ParticleEffect*> tileUnlockParticles;
    engine::Animator* notEnoughCoinWarningAnim = nullptr;

    // --- Tuning: goals, colours, coins -----------------------------------------------------
    std::vector<std::string> goals;
    std::vector<float> rainbowEveryColors;
    std::vector<int> maxColorCounts;
    int maxColorCountLimit = 6;
    std::vector<std::string> priorities;
    int coinPerLevel = 50;
    int coinHapticCount = 7;
    float coinHapticDelay = 0.3f;
    float coinHapticIntervalMin = 0.06f, coinHapticIntervalMax = 0.12f;
    engine::GameObject* coinAttractor = nullptr;
    engine::GameObject* coinAttractorMin = nullptr;
    engine::GameObject* coinAttractorMax = nullptr;
    engine::Text* coinText = nullptr;
    engine::Text* finishModuleCoinText = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* progressText = nullptr;
    engine::GameObject* progressBarTransform = nullptr;
    engine::Animator* progressModuleAnim = nullptr;
    engine::Animator* finishModuleAnim = nullptr;
    engine::Animator* coinAnim = nullptr;
    engine::Animator* goalAnim = nullptr;
    engine::Animator* winningBadgeAnim = nullptr;
    engine::Animator* losingBadgeAnim = nullptr;
    engine::Animator* settingsAnim = nullptr;
    engine::Text* btnPlayText = nullptr;
    engine::Image* btnPlayImg = nullptr;
    engine::Color nextLevelColor{0.30f, 0.75f, 0.45f, 1};
    engine::Color replayColor{0.95f, 0.55f, 0.25f, 1};
    engine::InputField* inputField = nullptr;
    engine::Panel* cheatCanvasGroup = nullptr;
    std::string cheatCode = "0213";

    // --- Tuning: boosters ------------------------------------------------------------------
    std::vector<int> levelToUnlockBoosters{3, 5, 7};
    std::vector<int> boosterPrices{100, 120, 80};
    std::vector<engine::Animator*> boosterAnims;
    std::vector<engine::Animator*> boosterIconAnims;
    std::vector<engine::Text*> btnBoosterCaptions;
    std::vector<std::string> boosterCaptions;
    std::vector<std::string> boosterInfoStrings;
    std::vector<engine::Text*> boosterCountTexts;
    std::vector<engine::Text*> boosterPriceTexts;
    engine::Text* boosterInfoText = nullptr;
    engine::Animator* booserWarningAnim = nullptr;
    engine::Panel* dockShoesCoverCanvasGroup = nullptr;
    engine::Image* unlockBoosterIcon = nullptr;
    std::vector<std::string> boosterIconSprites;
    std::vector<std::string> unlockBoosterInfo;
    engine::Text* unlockBoosterInfoText = nullptr;

    void Awake() override;
    // Puts every shared value back as a new run of the game has it: the one reset of this
    // manager's statics, run by its creation step and by the test scenes.
    static void ResetStatics();

    // Per level.
    void Init();
    engine::Seq SetupGoal_();
    void UpdateProgress();
    void AddCoin(int amount);
    void DisplayCoinText();
    // The coin display table: 9999, 12.3k, 123k, 1.2m, 12m.
    [[nodiscard]] static std::string FormatCoins(int c);
    void FinishLevel();
    engine::Seq FinishLevelDelay_();
    engine::Seq StartCoinHaptic_();
    // The coins paid at payout step `step` of `steps`: an even share each, the last step adding
    // what the division leaves, so the steps add up to the `total` the win panel shows.
    [[nodiscard]] static int CoinPayoutStep(int total, int steps, int step);
    // A new level starts: what is left of the last one's win or menu sequences stops here.
    void StopLevelSequences();

    // Map and grid.
    void LoadMap();
    [[nodiscard]] static engine::Vec3 GetWorldPositionFromPixelIndex(int index, int w, int h, float unitX, float unitY);
    [[nodiscard]] static int GetIndexFromWorldPosition(engine::Vec3 pos, int w, int h, float unitX, float unitY);
    [[nodiscard]] engine::Vec3 CellCenter(int index) const {
        return GetWorldPositionFromPixelIndex(index, width, height, unitWidth, unitHeight);
    }
    [[nodiscard]] int IndexAt(engine::Vec3 pos) const {
        return GetIndexFromWorldPosition(pos, width, height, unitWidth, unitHeight);
    }
    // The level map has no tile there (opaque black, or off the map); read it through ViewCell.
    [[nodiscard]] static bool IsMapHole(int index);

    // Tiles.
    void PutATileAt(int index);
    void PutATileForSaleAt(int index);
    void PutALockedTileAt(int index, int value);
    void PurchaseTileForSale(int index);
    void UpdateLockedTiles();
    void DisableTileAt(int index);
    void EnableTileAt(int index);
    void PlayTileUnlockParticle(int index);
    void ReturnTilesToPools();

    // Boosters.
    void ShowBoosters();
    engine::Seq ShowBoosters_();
    void ActivateBooster(int index);
    void ActivateBooster();
    void DeactivateBooster(bool showSettings);
    void DecreaseBooster(int index);
    void Shuffle();
    // The press of booster button `index`: one that waits for a target is switched on
    // (ActivateBooster), one that waits for none does its work at once (the shuffle, the hint).
    void PressBooster(int index);
    // The hint button: the expert's best next drop, worked out over as many frames as it takes
    // (each no longer than kHintSliceSeconds) once the dock and the boxes have settled, then
    // shown by the tutorial's hand and paid for.
    void Hint();
    engine::Seq Hint_();
    static constexpr double kHintSliceSeconds = 0.004;
    // The seed of the hint's own draws, from the position: a hint asked twice names the same
    // drop, and the game's deals are left as they would have been.
    [[nodiscard]] static uint64_t HintSeed();
    [[nodiscard]] bool HintRunning() const { return IsRunning(hint_); }
    void ShowUnlockBooster(int id);
    void HideUnlockBooster();
    void UpdateBoosterBadges(int index);

    // Settings, restart, level select.
    void ShowSettings();
    engine::Seq ShowSettings_();
    void ToggleSettings();
    engine::Seq ToggleSettings_();
    void ShowRestartPopup();
    void HideRestartPopup();
    void Restart();
    engine::Seq Restart_();
    // The settings menu and the restart popup close when a level is won or lost.
    void CloseMenusAtLevelEnd();
    void TL();
    void TR();
    void BR();
    void BL();
    void CheckCheatCode();
    // A whole number from 1 up to the largest int; anything else gives 0.
    [[nodiscard]] static int ParseLevelNumber(const std::string& text);

private:
    engine::SeqHandle showBoosters_, finishLevel_, toggleSettings_, hint_;
};

}  // namespace game
