// The player's finger: pick, drag and drop of dock shoes, tile purchase taps, hammer and swap
// targeting, the input gate, the landing marker, the player's death and the black screen.
#pragma once

#include "engine/Engine.h"
#include "game/input/KeyCursor.h"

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

    // The keyboard's cursor; its finger stands in for the pointer while it is down.
    KeyCursor keyCursor;

    engine::Ray theRay;
    engine::RaycastHit rayCastHit;
    engine::Vec3 lastPos;

    void Awake() override;
    // Puts every shared value back as a new run of the game has it: the one reset of this
    // manager's statics, run by its creation step and by the test scenes.
    static void ResetStatics();
    void Update() override;
    [[nodiscard]] bool WantsUpdate() const override { return true; }

    void Init();
    // The hammer smashes the shoe on a cell (a touch, or a record played back).
    void SmashAt(int index);
    // A swap of the shoe at `from` onto `to` (its partner's cell, or an empty one), as a record has it.
    void SwapAt(int from, int to);
    // Opens the input gate unless something holds it closed: a dropped shoe still in flight (a
    // second shoe could be dropped on its cell), the settings menu open, or the goal reached.
    static void ReopenGate();
    void EnableTouch();
    engine::Seq EnableTouch_();
    void Deselect();
    void Die();
    // One frame of the finger: a press picks, a hold drags, a release drops.
    void CheckTouch();

    void ShowBlackScreen();
    engine::Seq ShowBlackScreen_();
    void HideBlackScreen();
    engine::Seq HideBlackScreen_();

    // The carried shoe may not be let go on the cell: the landing marker stays away and a drop
    // there flies back.
    [[nodiscard]] static bool IsDropRefused(int index);
    // The shoe on the cell glides over to trade places with the swap's carried shoe.
    [[nodiscard]] static bool IsSwapPartner(int index);
    // The carried shoe is a board shoe lifted by the swap booster.
    [[nodiscard]] static bool SwapCarry();

private:
    // The press: a dock shoe is taken (or a tile for sale bought), or the waiting booster acts.
    void Pick();
    void PickDockShoe();
    // A press that took no shoe: a shoe under it that cannot be taken now (a dock shoe that is not
    // free yet or is still flying in, else `boardShoe`, the one on the pressed cell) shakes.
    static void ShakeShoeThatCannotBeTaken(const engine::Ray& ray, Shoes* boardShoe);

    void SmashWithHammer();
    void LiftForSwap();
    // The hold: the carried shoe follows the finger over the landing marker.
    void Drag();
    void HoverSwapPartner(int drop);
    // The release: the carried shoe lands, or flies back when the cell refuses it.
    void Drop();
    void FinishSwap(Shoes* carried, int index);

    // The point of the drag surface on a ray, and its board index (-1 off the board).
    bool DragPoint(const engine::Ray& ray, engine::Vec3& point);
    int DragIndex(const engine::Ray& ray);
    // theRay from the camera through the carried shoe.
    void AimAtCarriedShoe();

    // This frame's pointer: the real one, or the keyboard's finger.
    engine::Input pointer_;
    // A second finger went down while the pointer was held; cleared when the pointer is up.
    bool otherFingerDown_ = false;
};

}  // namespace game
