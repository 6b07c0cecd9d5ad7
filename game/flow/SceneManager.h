// The spine of the game: start-up, the level cycle, panel fades and button pulses, the game
// over, the review prompt, the haptics switch and the frame counter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace game {

class SceneManager : public engine::ComponentT<SceneManager> {
public:
    // Shared state.
    static inline std::string gameState = "Menu";
    static inline int session = 0;
    static inline int hapticOff = 0;
    // When the last haptic was played and how strong it was: taps closer together than a hand
    // tells apart are felt as one (see Haptic).
    static inline double lastHapticTime = -1;
    static inline int lastHapticStrength = -1;

    // Tuning.
    float showHideUITime = 0.2f;
    float buttonAnimateScaleMult = 1.12f;
    float buttonAnimateTime = 0.24f;
    bool showFPS = false;

    // Panels.
    engine::Panel* btnsCanvanGroup = nullptr;
    engine::Panel* logoCanvasGroup = nullptr;
    engine::Panel* coinModuleCanvasGroup = nullptr;
    engine::Panel* settingsCanvasGroup = nullptr;
    engine::Panel* boosterCanvasGroup = nullptr;
    engine::Panel* btnDeactivateBoosterCanvasGroup = nullptr;
    engine::Panel* popupRestartCanvasGroup = nullptr;
    engine::Panel* unlockBoosterCanvasGroup = nullptr;
    engine::GameObject* btnPlayObj = nullptr;

    // The haptics switch's look.
    engine::Image* hapticBtnImg = nullptr;
    std::string hapticOnSprite = "haptic";
    std::string hapticOffSprite = "hapticOff";
    engine::GameObject* noHapticSymbol = nullptr;
    engine::Animator* btnHapticAnim = nullptr;

    engine::IReview* reviewClient = nullptr;

    // Frame counter.
    engine::Text* fpsText = nullptr;
    float fpsTimer = 0;
    int frameCount = 0;

    void Awake() override;
    // Puts every shared value back as a new run of the game has it: the one reset of this
    // manager's statics, run by its creation step and by the test scenes.
    static void ResetStatics();
    void Update() override;
    [[nodiscard]] bool WantsUpdate() const override { return true; }

    // Level cycle.
    void LoadScene();
    void StartNewLevel();
    engine::Seq ShowNewLevel_();
    void Init();
    void Restart();
    engine::Seq Init_();
    void CalculateFPS();

    // Panels and buttons.
    void ShowUI(engine::Panel* canvas, float delay);
    void HideUI(engine::Panel* canvas);
    engine::Seq ShowUI_(engine::Panel* canvas, float delay);
    engine::Seq HideUI_(engine::Panel* canvas);
    void ShowUIImmediate(engine::Panel* canvas);
    void AnimateButton();
    engine::Seq AnimateButton_(engine::GameObject* button);

    // Haptics switch.
    void ToggleHaptic();

    // Game over and review.
    void LoadGameOver();
    engine::Seq LoadGameOver_(float delay);
    void AttemptToShowReview();
    engine::Seq AttemptToShowReview_();

private:
    // A press pulse under way on a button: the scale it returns to, whatever the taps meanwhile.
    struct Pulse {
        uint64_t button;
        engine::SeqHandle seq;
        engine::Vec3 rest;
    };
    // The pulse of the button with this id, nullptr when it has none.
    Pulse* PulseOf(uint64_t button);
    engine::SeqHandle showNewLevel_, init_;
    std::vector<Pulse> pulses_;  // one per button pulsing now: a handful at most
};

}  // namespace game
