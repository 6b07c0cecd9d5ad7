// The lace pool, the shaping of a lace's loop over its slot and of the flight curve between two
// slots. Node coordinates are world coordinates: each spline object is put at the world origin
// with no rotation before it is shaped.
#include "game/shoes/LaceManager.h"

#include <algorithm>
#include <cmath>

#include "game/Daily.h"
#include "game/GameCommon.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Lace.h"
#include "game/shoes/Shoes.h"
#include "game/shoes/Slot.h"

namespace game {

namespace {

Vec3 EyeletPosition(const Slot* slot, size_t k) {
    if (k < slot->eyelets.size() && slot->eyelets[k]) return slot->eyelets[k]->Position();
    return slot->gameObject->Position();
}

// Trims or pads the node list in place to exactly `count` nodes.
void ResizeNodes(engine::Spline* spline, size_t count) {
    while (spline->NodeCount() > count) spline->RemoveNode(0);
    while (spline->NodeCount() < count) spline->AddNode({Vec3{0, 0, 0}, Vec3{0, 0, 1}});
}

void PlaceAtOrigin(engine::Spline* spline) {
    spline->gameObject->SetPosition({});
    spline->gameObject->SetRotation(engine::Quat{});
}

// A node at a world position with its direction point. The spline stands at the world's origin,
// unturned, so its own space is the world's, unless its shoe is shown at another size: then the
// points are taken into its space, and the lace keeps its shape on the shoe as the shoe's size
// changes.
void SetNode(engine::Spline* spline, size_t i, Vec3 position, Vec3 direction) {
    const Vec3 scale = spline->gameObject->LossyScale();
    if (std::fabs(scale.x - 1) > 1e-6f || std::fabs(scale.y - 1) > 1e-6f || std::fabs(scale.z - 1) > 1e-6f) {
        const engine::Mat4 toLocal = spline->gameObject->LocalToWorld().Inverse();
        position = toLocal.MultiplyPoint(position);
        direction = toLocal.MultiplyPoint(direction);
    }
    spline->SetPosition(i, position);
    spline->SetDirection(i, direction);
}

}  // namespace

void LaceManager::Awake() {
    ResetStatics();
}

void LaceManager::ResetStatics() {
    allLaces.clear();
    availableLaces.clear();
    activeLaces.clear();
    currentLace = nullptr;
    movingLaceCount = 0;
}

void LaceManager::Init() {
    availableLaces.clear();
    activeLaces.clear();
    for (Lace* lace : allLaces) lace->Reset();
    // A shoe may still list laces just taken back: the next sending of laces must look at it.
    for (const auto* shoes : {&ShoeManager::allShoes, &ShoeManager::activeShoes})
        for (Shoes* shoe : *shoes)
            if (shoe) shoe->LacesTouched();
    // Each reset has taken back its own flights; nothing is in flight at a level start.
    movingLaceCount = 0;
}

void LaceManager::PutALaceToSlot(Slot* slot, int colID_) {
    if (!availableLaces.empty()) {
        currentLace = availableLaces.front();
        availableLaces.erase(availableLaces.begin());
    } else {
        currentLace = nullptr;
        if (laceTemplate) {
            engine::GameObject* obj = GetScene().Clone(*laceTemplate, laceParent);
            currentLace = obj->Get<Lace>();
        }
        if (!currentLace) return;
        allLaces.push_back(currentLace);
    }
    currentLace->Appear(slot, colID_);
    activeLaces.push_back(currentLace);
}

// Out of eyelet 0, arching over the middle node towards eyelet 1, and down into eyelet 1.
void LaceManager::SetSplineToSlot(Slot* slot, engine::Spline* spline) {
    if (!slot || !spline) return;
    PlaceAtOrigin(spline);
    ResizeNodes(spline, 3);
    const Vec3 e0 = EyeletPosition(slot, 0), e1 = EyeletPosition(slot, 1);
    const Vec3 middle = (e0 + e1) / 2 + Vec3::Up() * laceMiddlePointHeight + Vec3::Back() * laceMiddlePointZOffset;
    SetNode(spline, 0, e0, e0 + Vec3::Up() * laceHandleLength);
    SetNode(spline, 1, middle, middle + (e1 - e0).Normalized() * laceHandleLength);
    SetNode(spline, 2, e1, e1 + Vec3::Down() * laceHandleLength);
}

// The flight's peak node: over the middle between the old exit eyelet and the new entry eyelet,
// at a height, pushed sideways by r, heading along d (the way from the one eyelet to the other,
// from loop height).
void LaceManager::SetFlightPeak(engine::Spline* spline, Vec3 f1, Vec3 t0, float height, float r) const {
    const Vec3 d = t0 - f1 - Vec3::Up() * laceMiddlePointHeight;
    const Vec3 peak = (f1 + t0) / 2 + Vec3::Up() * height + (Vec3::Right() * d.z + Vec3::Back() * d.x) * r;
    SetNode(spline, 4, peak, peak + d * laceHandleLength_Jumping);
}

// The old loop, a dip under the old exit eyelet, an arc over a peak (raised by the distance,
// pushed sideways at random), a dip under the new entry eyelet, and the new loop.
void LaceManager::SetASplineToConnectSlots(engine::Spline* spline, Slot* fromSlot, Slot* toSlot) {
    if (!spline || !fromSlot || !toSlot) return;
    PlaceAtOrigin(spline);
    ResizeNodes(spline, 9);
    const Vec3 f0 = EyeletPosition(fromSlot, 0), f1 = EyeletPosition(fromSlot, 1);
    const Vec3 t0 = EyeletPosition(toSlot, 0), t1 = EyeletPosition(toSlot, 1);
    const float h = laceMiddlePointHeight, z = laceMiddlePointZOffset, k = laceHandleLength;
    const Vec3 up = Vec3::Up(), down = Vec3::Down(), back = Vec3::Back();

    const float height = FlightHeight(fromSlot, toSlot);
    const float r = MotionRng().Range(-laceMovingOffset, laceMovingOffset);

    const Vec3 fromMiddle = (f0 + f1) / 2 + up * h + back * z;
    const Vec3 toMiddle = (t0 + t1) / 2 + up * h + back * z;
    SetNode(spline, 0, f0, f0 + up * k);
    SetNode(spline, 1, fromMiddle, fromMiddle + (f1 - f0).Normalized() * k);
    SetNode(spline, 2, f1, f1 + down * k);
    SetNode(spline, 3, f1, f1 + up * k);
    SetFlightPeak(spline, f1, t0, height, r);
    SetNode(spline, 5, t0, t0 + down * k);
    SetNode(spline, 6, t0, t0 + up * k);
    SetNode(spline, 7, toMiddle, toMiddle + (t1 - t0).Normalized() * k);
    SetNode(spline, 8, t1, t1 + down * k);
}

float LaceManager::FlightHeight(const Slot* fromSlot, const Slot* toSlot) const {
    const Vec3 d = EyeletPosition(toSlot, 0) - EyeletPosition(fromSlot, 1) - Vec3::Up() * laceMiddlePointHeight;
    const float dLength = d.Length();
    return dLength < laceMovingHeight_Min ? laceMovingHeight_Min : std::min(dLength, laceMovingHeight_Max);
}

// The same curve with its peak brought down to a share of its height, never under the loops'
// own, and straight over the middle: a low glide between the same loops.
void LaceManager::LowerFlightCurve(engine::Spline* spline, const Slot* fromSlot, const Slot* toSlot) const {
    if (!spline || !fromSlot || !toSlot || spline->NodeCount() != 9) return;
    const float height = std::max(laceMiddlePointHeight, FlightHeight(fromSlot, toSlot) * kCalmPathShare);
    SetFlightPeak(spline, EyeletPosition(fromSlot, 1), EyeletPosition(toSlot, 0), height, 0);
}

}  // namespace game
