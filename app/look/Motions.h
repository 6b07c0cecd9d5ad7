// The game's motions for the animator states it sets: a widget pops in, fades out, pulses, shakes
// or wears a padlock; a shoe hops when finished and shrinks away; a shoebox's lid swings open
// and drops shut. The renderer applies them while drawing;
// they never touch the scene.
#pragma once

#include <string>

#include "engine/backend/gl/Look.h"

namespace app::look {

using engine::gl::Motion;

// How far a shoebox's lid swings open on its shelf: past upright, leaning back.
inline constexpr float kLidOpenDegrees = 112;

// Which set of motions an animator plays.
enum class MotionSet {
    Ui,          // a widget: pops in, fades out, pulses on "Tap"/"Add", shakes on "Warning"...
    UiShowHide,  // a badge, menu or panel seen only from "Appear" until it is dismissed
    Shoe,        // a shoe: a happy hop on "Finished", shrinks away on "Disappear", wobbles on "Shake",
                 // hops off on "Leave"
    Shoebox,     // a box: the lid opens and closes, stays open on "Pack", the box pops away on "Vanish"
};

// The motion of an animator's current state. `previous` is the state before it (from the
// animator's history), used where a motion depends on where it came from.
Motion Evaluate(MotionSet set, const std::string& state, float t, const std::string& previous);

// Chooses the set for an animator: shoeboxes and shoes by their meshes, widgets by their
// rectangle, show/hide widgets by the animator's flag.
// The motion with little movement, for players who asked for less of it.
Motion Calm(MotionSet set, const std::string& state, Motion m);

MotionSet MotionSetFor(const engine::GameObject& obj, const engine::Animator& anim);

// The motion an object's animator stands for now.
Motion MotionOf(const engine::GameObject& obj, const engine::Animator& anim);

// Ease-out with an overshoot of `s` (0 = none) at the end; t in 0..1.
float EaseOutBack(float t, float s = 1.70158f);
// A damped spring settling from 0 to 1; t in seconds.
float Spring(float t, float frequency, float damping);

}  // namespace app::look
