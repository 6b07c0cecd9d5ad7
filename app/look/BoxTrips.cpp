// The drawn trip of a shoebox from its shelf to a shoe's cell and its size while it is there.
#include "app/look/BoxTrips.h"

#include <algorithm>
#include <cmath>

#include "app/look/Motions.h"

namespace app::look {

using engine::GameObject;
using engine::Vec3;
using engine::gl::Motion;

namespace {

constexpr float kPi = 3.14159265358979f;
// How far from its shelf a box counts as away (the shelf is where its parent stands).
constexpr float kAwayDistance = 0.3f;
// Seconds after the lid shuts that the shoe is still inside (the game resets it then).
constexpr float kShoeInsideAfterClose = 0.4f;

bool Parked(Vec3 p) {
    return std::fabs(p.x) > 40 || std::fabs(p.z) > 40;
}

bool IsAway(const GameObject& box) {
    const GameObject* shelf = box.Parent();
    const Vec3 at = box.Position();
    return shelf && !Parked(at) && engine::Distance(at, shelf->Position()) > kAwayDistance;
}

float Smooth(float u) {
    return 0.5f - 0.5f * std::cos(kPi * engine::Clamp01(u));
}

}  // namespace

Vec3 BoxTrips::PointOnTrip(Vec3 shelf, Vec3 cell, float t, float arc) {
    // A cubic curve whose middle points stand high over the shelf and over the cell: the box lifts
    // off its shelf, crosses the board high above the shoes and comes down onto its cell from
    // straight above, never low across the neighbouring cells.
    const float e = Smooth(t / kSeconds);
    const Vec3 up{0, arc, 0};
    const float a = (1 - e) * (1 - e) * (1 - e), b = 3 * e * (1 - e) * (1 - e), c = 3 * e * e * (1 - e), d = e * e * e;
    return shelf * a + (shelf + up) * b + (cell + up) * c + cell * d;
}

float BoxTrips::ScaleOnTrip(float t, float shelfScale) {
    const float onBoard = kBoardScale / std::max(shelfScale, 1e-3f);
    return 1 + (onBoard - 1) * Smooth(t / kSeconds);
}

void BoxTrips::BeginFrame(const engine::Engine& e) {
    away_.clear();
    calm_ = engine::ReduceMotion(e);
    // The scene's list of animators, not every object searched for one: this runs every frame.
    for (const engine::Animator* anim : e.scene.Cached<engine::Animator>()) {
        const GameObject* o = anim->gameObject;
        if (!o->ActiveInHierarchy() || MotionSetFor(*o, *anim) != MotionSet::Shoebox || !IsAway(*o)) continue;
        float shoe = 1;
        if (anim->state == "Pack")
            shoe = 1 + (kShoeScale - 1) * Smooth(anim->stateTime / kSeconds);
        else if (anim->state == "Close" && anim->stateTime < kShoeInsideAfterClose)
            shoe = kShoeScale;
        away_.push_back({o->Position(), shoe});
    }
}

Motion BoxTrips::Box(const GameObject& box, const engine::Animator& anim, Motion m) const {
    if (!IsAway(box)) return m;
    // The shelf may stand smaller than the board's cells (the layout's piece scale): sizes and
    // offsets drawn here are the box's own, so the board's are divided by it.
    const float shelfScale = std::max(box.Parent()->localScale.x, 1e-3f);
    float size = kBoardScale / shelfScale, turn = 1;
    // The lid's angle on the board: its shelf's open angle stretched to the board's.
    m.hingeAngle *= kBoardLidDegrees / kLidOpenDegrees;
    if (anim.state == "Pack") {
        const float t = anim.stateTime;
        size = ScaleOnTrip(t, shelfScale);
        turn = Smooth(t / kSeconds);
        m.hingeAngle = kLidOpenDegrees + (kBoardLidDegrees - kLidOpenDegrees) * turn;
        // The trip is drawn as an offset from where the game has the box (the box and its shelf
        // are not turned, so world and local offsets agree).
        // With motion kept small the trip stays low over the board (a quarter of the height).
        const float arc = calm_ ? kArcHeight * 0.25f : kArcHeight;
        m.offset =
            m.offset + (PointOnTrip(box.Parent()->Position(), box.Position(), t, arc) - box.Position()) / shelfScale;
        // Landing: a short squash, as the lid's weight settles.
        const float after = t - kSeconds;
        if (!calm_ && after > 0 && after < 0.16f) {
            const float squash = 0.1f * std::sin(after / 0.16f * kPi);
            m.scale = {m.scale.x * (1 + squash * 0.5f), m.scale.y * (1 - squash), m.scale.z * (1 + squash * 0.5f)};
        }
    }
    m.scale = m.scale * size;
    m.euler.y += 180 * turn;
    return m;
}

Motion BoxTrips::Shoe(const GameObject& shoe, const engine::Animator& anim, Motion m) const {
    if (anim.state != "Finished") return m;
    const Vec3 p = shoe.Position();
    for (const Away& a : away_) {
        const float dx = p.x - a.cell.x, dz = p.z - a.cell.z;
        if (dx * dx + dz * dz < 0.35f * 0.35f) {
            m.scale = m.scale * a.shoeScale;
            break;
        }
    }
    return m;
}

}  // namespace app::look
