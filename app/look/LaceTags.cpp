#include "app/look/LaceTags.h"

#include <algorithm>

namespace app::look {

namespace {

using engine::Vec3;

// How far beyond its eyelet a tag's centre lies, in lengths of the slot (from eyelet to eyelet):
// the inner place and the outer one.
constexpr float kOut[2] = {0.375f, 0.85f};

}  // namespace

std::optional<Vec3> LaceTagPoint(const engine::Bender& bender, int slot) {
    const engine::Spline* spline = bender.spline;
    if (!spline || slot < 0) return std::nullopt;
    // The curve ends in the loop at the lace's slot, at rest (its only loop) and in flight.
    const auto& nodes = spline->Nodes();
    if (nodes.size() < 3) return std::nullopt;
    const Vec3 e0 = nodes[nodes.size() - 3].position, e1 = nodes.back().position;
    const Vec3 span = e1 - e0;
    const float length = span.Length();
    if (length < 1e-4f) return std::nullopt;
    const bool second = slot % 2 == 1;  // odd slots at the far eyelet's side
    const Vec3 home = second ? e1 : e0;
    const Vec3 out = span * ((second ? 1.0f : -1.0f) * kOut[(slot / 2) % 2]);
    const Vec3 end = spline->PointAtDistance(second ? bender.intervalEnd : bender.intervalStart);
    // Out to its place over the last length and a half of the way home.
    const float near = std::clamp(1.0f - (end - home).Length() / (1.5f * length), 0.0f, 1.0f);
    return end + out * (near * near * (3 - 2 * near));
}

}  // namespace app::look
