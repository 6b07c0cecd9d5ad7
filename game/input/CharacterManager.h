// The player's finger: pick, drag and drop of dock shoes, tile purchase taps, hammer and swap
// targeting, the input gate, the landing marker, the player's death and the black screen.
#pragma once

#include "engine/Engine.h"

namespace game {

class Shoes;

class CharacterManager : public engine::ComponentT<CharacterManager> {
public:
    static inline bool isAlive = false;
    static inline bool canTouch = false;
    static inline bool canHideBlackScreen = false;
    static inline Shoes* selectingShoes = nullptr;

    engine::ParticleEffect* finishParticle = nullptr;
    engine::Panel* blackScreenCanvasGroup = nullptr;
    float blackScreenShowTime = 0.35f;
    float blackScreenHideTime = 0.3f;
    engine::Collider* dragCollider = nullptr;
    engine::GameObject* shoesSelectingOffset = nullptr;
    engine::GameObject* shoesSelectingTarget = nullptr;
    float shoesDragMult = 1.0f;
    float shoesFollowSpeed = 28;
    engine::GameObject* landingArea = nullptr;

    engine::Ray theRay;
    engine::RaycastHit rayCastHit;
    engine::Vec3 lastPos;

    void Awake() override;
    void Update() override;
    [[nodiscard]] bool WantsUpdate() const override { return true; }

    void Init();
    // Opens the input gate unless something holds it closed: a dropped shoe still in flight (a
    // second shoe could be dropped on its cell), the settings menu open, or the goal reached.
    static void ReopenGate();
    void EnableTouch();
    engine::Seq EnableTouch_();
    void Deselect();
    void Die();
    void CheckTouch();

    void ShowBlackScreen();
    engine::Seq ShowBlackScreen_();
    void HideBlackScreen();
    engine::Seq HideBlackScreen_();

    // The drop cell under the camera-to-shoe ray is refused (landing marker rule).
    [[nodiscard]] bool IsDropRefused(int index) const;
    // The carried shoe is a board shoe lifted by the swap booster.
    [[nodiscard]] static bool SwapCarry();
    // A board shoe the swap may lift or trade places with.
    [[nodiscard]] static bool Swappable(const Shoes* shoe);
};

}  // namespace game
