// A lace's tag, with the colour-blind marks on: a disc of the lace's colour carrying its symbol
// large, hung beside the eyelet the lace ends in. Slots take turns at the two sides of the shoe
// and, along a side, at an inner and an outer place, so that the tags of a six-slot shoe's
// laces stand apart.
#pragma once

#include <optional>

#include "engine/Spline.h"

namespace app::look {

// The tag's radius and how far it is brought toward the camera, at a shoe's scale of 1.
inline constexpr float kLaceTagRadius = 0.1f;
inline constexpr float kLaceTagLift = 0.3f;
// The mark of a tag's vertices: this plus the lace's colour id.
inline constexpr float kMarkLaceTag = 300;

// Where the tag of a lace laid by `bender` and standing in slot `slot` hangs, in its spline's
// own space: beside its slot's eyelet while it rests there; in flight it rides the lace's end
// and moves out to its place as that end comes home.
std::optional<engine::Vec3> LaceTagPoint(const engine::Bender& bender, int slot);

}  // namespace app::look
