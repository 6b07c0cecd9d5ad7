// One lace: a mesh bent along its slot's loop, flying along a flight curve when it changes slot.
#pragma once

#include "engine/Engine.h"

namespace game {

class Slot;

class Lace : public engine::ComponentT<Lace> {
public:
    int colorID = -1;
    engine::Bender* bender = nullptr;
    engine::Spline* spline = nullptr;
    engine::Spline* movingSpline = nullptr;
    engine::MeshRenderer* meshRenderer = nullptr;
    Slot* slot = nullptr;
    Slot* target = nullptr;

    // Flights of this lace begun and not yet ended (a lace can be sent twice; each counts).
    int flightsInProgress = 0;

    // The lengths of a flight for a lace of resting length a on a flight curve of length l.
    struct FlightTiming {
        float maxStretch;  // greatest drawn length in flight
        float duration1;   // travel
        float duration2;   // settling
    };
    [[nodiscard]] static FlightTiming Timing(float a, float l, float speed, float maxDuration, float maxStretchFactor);

    void Appear(Slot* _slot, int _colID);
    void Reset();
    void MoveToTargetSlot();
    engine::Seq MoveToTheNewSlot_();

    void RemapRefs(const engine::CloneMap& m) override {
        m.Fix(bender);
        m.Fix(spline);
        m.Fix(movingSpline);
        m.Fix(meshRenderer);
    }

private:
    // One flight has ended: it leaves the count of laces in flight.
    void EndFlight();
};

}  // namespace game
