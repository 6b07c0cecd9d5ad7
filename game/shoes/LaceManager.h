// The lace pool, the shaping of lace loops and flight curves, and the count of laces in flight.
#pragma once

#include <vector>

#include "engine/Curve.h"
#include "engine/Engine.h"

namespace game {

class Lace;
class Slot;

class LaceManager : public engine::ComponentT<LaceManager> {
public:
    static inline std::vector<Lace*> allLaces, availableLaces, activeLaces;
    static inline Lace* currentLace = nullptr;
    static inline int movingLaceCount = 0;

    engine::GameObject* laceParent = nullptr;
    engine::GameObject* laceTemplate = nullptr;  // carries the Lace component
    engine::Vec3 laceBendRotation;
    engine::Vec3 laceBendScale = engine::Vec3::One();
    std::vector<engine::Material*> laceMats;
    std::vector<engine::Material*> laceMats_Finished;
    engine::GameObject* splineParent = nullptr;
    engine::GameObject* splineTemplate = nullptr;
    float laceMiddlePointHeight = 0.1f;
    float laceMiddlePointZOffset = 0.0f;
    float laceHandleLength = 0.05f;
    float laceHandleLength_Jumping = 0.4f;
    float laceMovingHeight_Min = 0.5f;
    float laceMovingHeight_Max = 1.4f;
    float laceMovingOffset = 0.25f;
    std::string laceMesh = "lace";
    float laceMovingSpeed = 9;
    float laceMovingMaxDuration = 0.28f;
    engine::AnimationCurve jumpingCurve = engine::AnimationCurve::EaseInOut();
    float jumpingMaxStretch = 1.6f;
    float movingDuration = 0.08f;

    void Awake() override;
    // Puts every shared value back as a new run of the game has it: the one reset of this
    // manager's statics, run by its creation step and by the test scenes.
    static void ResetStatics();
    void Init();
    void PutALaceToSlot(Slot* slot, int colID_);
    void SetSplineToSlot(Slot* slot, engine::Spline* spline);
    void SetASplineToConnectSlots(engine::Spline* spline, Slot* fromSlot, Slot* toSlot);
    // With motion kept small: a flight curve shaped by SetASplineToConnectSlots, lowered to a
    // glide between the same loops (only its peak changes).
    void LowerFlightCurve(engine::Spline* spline, const Slot* fromSlot, const Slot* toSlot) const;

private:
    // The height of a flight's peak over the middle of the way: the distance within its bounds.
    [[nodiscard]] float FlightHeight(const Slot* fromSlot, const Slot* toSlot) const;
    void SetFlightPeak(engine::Spline* spline, engine::Vec3 f1, engine::Vec3 t0, float height, float r) const;
};

}  // namespace game
