// One lace: a mesh bent along its slot's loop, flying along a flight curve when it changes slot.
#pragma once

#include <cstdint>
#include <vector>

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
    // The mark of the merge pass's lock list that holds it (LaceLocks).
    uint64_t lockMark = 0;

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

// The merge pass's locked laces, the list ShoeManager::lockedLaces. Each lace it holds carries the
// list's mark, so whether a lace is locked is read off the lace instead of searched for in the
// list; emptying the list takes a new mark, which no lace carries yet (nothing is read off the
// laces that were in it, so one returned to the pool or gone meanwhile is of no harm).
class LaceLocks {
public:
    using List = std::vector<Lace*>;
    void push_back(Lace* lace) {
        laces_.push_back(lace);
        lace->lockMark = mark_;
    }
    void clear() {
        laces_.clear();
        ++mark_;
    }
    [[nodiscard]] bool Holds(const Lace* lace) const { return lace->lockMark == mark_; }
    [[nodiscard]] List::const_iterator begin() const { return laces_.begin(); }
    [[nodiscard]] List::const_iterator end() const { return laces_.end(); }
    [[nodiscard]] size_t size() const { return laces_.size(); }
    [[nodiscard]] bool empty() const { return laces_.empty(); }
    [[nodiscard]] Lace* operator[](size_t i) const { return laces_[i]; }

private:
    List laces_;
    uint64_t mark_ = 1;  // a lace starts with mark 0: in no list
};

}  // namespace game
