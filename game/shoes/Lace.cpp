// One lace: placing it in a slot, returning it to the pool, and its flight to a new slot.
#include "game/shoes/Lace.h"
#include "game/Narration.h"

#include <algorithm>

#include "engine/Tween.h"

#include "game/Daily.h"
#include "game/GameCommon.h"
#include "game/flow/Managers.h"
#include "game/flow/SoundManager.h"
#include "game/shoes/LaceManager.h"
#include "game/shoes/Slot.h"

namespace game {

namespace {

engine::GameObject* SlotHolder(const Slot* slot) {
    if (!slot->eyelets.empty() && slot->eyelets[0]) return slot->eyelets[0]->Parent();
    return slot->gameObject;
}

// Where a distance along the flight curve is drawn. With motion kept small the lace is drawn on
// the curve lowered to a glide: the old and the new loop (up to node 3, from node 5) are alike
// on both, and the way between them is scaled to the glide's shorter one, so the lace leaves
// and lands where and when it would on the arc.
class DrawnFlight {
public:
    // Distances along a flight curve: the end of the old loop's part, the start of the new
    // loop's part, the whole.
    struct Way {
        float outLoop = 0, inLoop = 0, end = 0;
    };
    static Way WayOf(const engine::Spline& s) { return {s.DistanceAtNode(3), s.DistanceAtNode(5), s.Length()}; }

    DrawnFlight() = default;  // drawn where it flies
    DrawnFlight(Way arc, Way glide) : lowered_(true), arc_(arc), glide_(glide) {}

    [[nodiscard]] float operator()(float d) const {
        if (!lowered_) return d;
        if (d <= arc_.outLoop) return d - arc_.outLoop + glide_.outLoop;
        if (d >= arc_.inLoop) return d - arc_.end + glide_.end;
        const float way = arc_.inLoop - arc_.outLoop;
        const float share = way > 0 ? (d - arc_.outLoop) / way : 0;
        return glide_.outLoop + share * (glide_.inLoop - glide_.outLoop);
    }

private:
    bool lowered_ = false;
    Way arc_, glide_;
};

}  // namespace

Lace::FlightTiming Lace::Timing(float a, float l, float speed, float maxDuration, float maxStretchFactor) {
    const float maxStretch = a * maxStretchFactor;
    return {maxStretch, std::min((l - a) / speed, maxDuration),
            0.68f * std::min(std::min(maxStretch, a) / speed, maxDuration)};
}

void Lace::Appear(Slot* _slot, int _colID) {
    if (!_slot) return;
    LaceManager* lm = Managers::laceManager;
    // Hung on the slot holder so that the lace moves with its shoe, at the holder's own size (a
    // shoe shown smaller wears its laces smaller too).
    gameObject->SetParent(SlotHolder(_slot));
    gameObject->SetPosition({});
    gameObject->SetRotation(engine::Quat{});
    gameObject->localScale = engine::Vec3::One();
    slot = target = _slot;
    colorID = _colID;
    if (meshRenderer) {
        meshRenderer->mesh = lm->laceMesh;
        if (_colID >= 0 && static_cast<size_t>(_colID) < lm->laceMats.size())
            meshRenderer->SetMaterial(lm->laceMats[static_cast<size_t>(_colID)]);
    }
    lm->SetSplineToSlot(slot, spline);
    if (bender && spline) {
        const float length = spline->Length();
        bender->sourceRotation = lm->laceBendRotation;
        bender->sourceScale = lm->laceBendScale + Vec3{length, 0, 0};
        bender->stretch = true;
        bender->SetInterval(spline, 0, length);
    }
}

void Lace::Reset() {
    StopAllSequences();
    // Flights cut short here will never end on their own: take them off the count now, or
    // everything waiting for the laces to land would wait for ever.
    LaceManager::movingLaceCount -= flightsInProgress;
    flightsInProgress = 0;
    colorID = -1;
    target = nullptr;
    gameObject->SetParent(Managers::laceManager->laceParent);
    gameObject->SetPosition(kParkingPosition);
    slot = nullptr;
    auto& pool = LaceManager::availableLaces;
    if (std::find(pool.begin(), pool.end(), this) == pool.end()) pool.push_back(this);
    auto& active = LaceManager::activeLaces;
    if (auto it = std::find(active.begin(), active.end(), this); it != active.end()) active.erase(it);
}

void Lace::MoveToTargetSlot() {
    if (slot == target || !target || !slot) return;
    LaceManager::movingLaceCount += 1;
    flightsInProgress += 1;
    Narration::Say(Narration::What::LacesMoved, colorID, 1);
    gameObject->SetPosition({});
    gameObject->SetParent(SlotHolder(target), true);
    gameObject->localScale = engine::Vec3::One();
    StartSequence(MoveToTheNewSlot_());
}

// A staggered start, then two phases on the flight curve: the front end runs from the end of
// the old loop to the end of the curve with the back end at most maxStretch behind, then the
// back end catches up to where the new loop begins. The lace then returns to its own curve,
// reshaped to the new slot. The lace keeps its old slot during the delay, so a second merge
// pass in that time can send it on a second flight; each flight counts once.
engine::Seq Lace::MoveToTheNewSlot_() {
    const LaceManager* lm = Managers::laceManager;
    if (!bender || !spline || !movingSpline) {
        // Nothing to draw it with: it lands at once, and the flight still ends.
        slot = target;
        EndFlight();
        co_return;
    }
    co_await engine::Seconds(MotionRng().Range(0.0f, lm->movingDuration));

    gameObject->SetPosition({});
    Managers::laceManager->SetASplineToConnectSlots(movingSpline, slot, target);
    const Slot* from = slot;
    slot = target;
    const float a = spline->Length();
    const float l = movingSpline->Length();
    const float dist = l - a;
    const auto [maxStretch, duration1, duration2] =
        Timing(a, l, lm->laceMovingSpeed, lm->laceMovingMaxDuration, lm->jumpingMaxStretch);
    const float last = std::max(l - 0.0001f, 0.0f);
    // The timing above is the arc's whatever is drawn; with motion kept small the lace is drawn
    // on a low glide instead, over the same frames.
    DrawnFlight drawn;
    if (engine::ReduceMotion()) {
        const DrawnFlight::Way arc = DrawnFlight::WayOf(*movingSpline);
        Managers::laceManager->LowerFlightCurve(movingSpline, from, target);
        drawn = DrawnFlight(arc, DrawnFlight::WayOf(*movingSpline));
    }
    co_await engine::NextFrame();

    for (engine::Tween tw(duration1); tw.Running(); co_await tw.NextFrame()) {
        const float e = engine::Clamp01(lm->jumpingCurve.Evaluate(tw.Ratio()));
        const float head = a + (l - a) * e;
        const float tail = std::max(head - maxStretch, 0.0f);
        bender->SetInterval(movingSpline, drawn(engine::Clamp(tail, 0.0f, last)),
                            drawn(engine::Clamp(head, 0.0f, last)));
    }

    const float start = std::max(l - maxStretch, 0.0f);
    for (engine::Tween tw(duration2); tw.Running(); co_await tw.NextFrame()) {
        const float e = engine::Clamp01(lm->jumpingCurve.Evaluate(tw.Ratio()));
        const float tail = start + (dist - start) * e;
        bender->SetInterval(movingSpline, drawn(engine::Clamp(tail, 0.0f, last)), drawn(l));
    }

    Managers::laceManager->SetSplineToSlot(slot, spline);
    bender->SetInterval(spline, 0, spline->Length());
    SoundManager::Play(&SoundManager::laceArrive);
    EndFlight();
}

void Lace::EndFlight() {
    LaceManager::movingLaceCount -= 1;
    flightsInProgress -= 1;
}

}  // namespace game
