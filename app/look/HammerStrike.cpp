// The mallet and its strike.
#include "app/look/HammerStrike.h"

#include <cmath>

#include "engine/backend/gl/MeshBuilder.h"

namespace app::look {

using engine::Color;
using engine::Mat4;
using engine::Quat;
using engine::Vec3;
using namespace engine::gl;

namespace {

constexpr float kHeadRadius = 0.26f, kHeadLength = 0.5f;
constexpr float kHandle = 1.05f;  // from the head's centre to the grip's end
// The mallet lies across the cell with its handle toward the player's right hand.
constexpr float kYaw = 35;
constexpr float kRaised = -72;

}  // namespace

MeshData Hammer() {
    MeshData m;
    // The head: a rounded barrel standing on its face, red with a cream band.
    Sweep(m, CircleOutline(kHeadRadius, 32), SlabProfile(0, kHeadLength, 0.07f, 0.07f, 4),
          Fixed(Color::FromBytes(232, 86, 72)), true, true);
    const size_t band = m.vertices.size();
    Torus(m, kHeadRadius + 0.005f, 0.03f, Fixed(Color::FromBytes(255, 236, 200)), 32, 6);
    m.Transform(Mat4::TRS({0, kHeadLength * 0.5f, 0}, {}, Vec3::One()), band);
    // The handle: a wooden rod from the head's middle, with a darker grip.
    const Vec3 mid{0, kHeadLength * 0.5f, 0};
    Capsule(m, mid, mid + Vec3{kHandle * 0.72f, 0, 0}, 0.065f, Fixed(Color::FromBytes(222, 170, 112)));
    Capsule(m, mid + Vec3{kHandle * 0.7f, 0, 0}, mid + Vec3{kHandle, 0, 0}, 0.08f,
            Fixed(Color::FromBytes(150, 96, 70)));
    return m;
}

float HammerStrike::Swing(float t) {
    if (t < kImpact) {
        const float x = t / kImpact;
        return kRaised * (1 - x * x);  // gathering speed all the way down
    }
    const float b = t - kImpact;
    return b < 0.14f ? -16 * std::sin(b / 0.14f * 3.14159265f) : 0;  // one bounce
}

Mat4 HammerStrike::Placement(Vec3 at, float t) {
    // Swung about the grip's end; gone by shrinking into the cell at the end.
    const Vec3 grip{kHandle, kHeadLength * 0.5f, 0};
    const float fade = t < 0.3f ? 1 : std::max(0.0f, 1 - (t - 0.3f) / (kSeconds - 0.3f));
    const float s = 0.9f * (0.3f + 0.7f * fade);
    return Mat4::TRS(at, Quat::Euler({0, kYaw, 0}), {s, s, s}) * Mat4::TRS(grip, {}, Vec3::One()) *
           Mat4::TRS({}, Quat::Euler({0, 0, Swing(t)}), Vec3::One()) * Mat4::TRS(grip * -1.0f, {}, Vec3::One());
}

void HammerStrike::BeginFrame(const engine::Engine& e) {
    strikes_.clear();
    for (const auto& o : e.scene.Objects()) {
        const auto* p = o->Get<engine::ParticleEffect>();
        if (p && p->enabled && p->playing && p->kind == "smash" && p->time < kSeconds && o->ActiveInHierarchy())
            strikes_.push_back({o->Position(), p->time});
    }
}

void HammerStrike::Draw(WorldPass& pass) {
    engine::MeshRenderer r;
    r.mesh = "hammer";
    r.materials.push_back(&material_);
    for (const Strike& s : strikes_) pass.AddMesh(r, Placement(s.at, s.t));
}

}  // namespace app::look
