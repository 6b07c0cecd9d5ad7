// Visual motions for animator states: what the renderer adds to an object while drawing it, from
// the state its Animator is in and how long it has been there. Motions never touch the scene;
// they only change how an object and its children are drawn (a pop, a fade, a shake, a lid).
#pragma once

#include <string>

#include "engine/Components.h"

namespace engine::gl {

// Which set of motions an animator plays.
enum class MotionSet {
    Ui,          // a widget: pops in, fades out, pulses on "Tap"/"Add", shakes on "Warning"...
    UiShowHide,  // a badge, menu or panel seen only from "Appear" until it is dismissed
    Shoe,        // a shoe: a happy hop on "Finished", shrinks away on "Disappear"
    Shoebox,     // a box: the lid opens and closes, the box pops away on "Vanish"
};

struct Motion {
    Vec3 scale = Vec3::One();  // about the object's origin (3D) or its rectangle's centre (UI)
    Vec3 offset;               // world units (3D) or reference units, y up (UI)
    Vec3 euler;                // extra rotation, degrees (3D only)
    float alpha = 1;
    bool hidden = false;
    float lidAngle = 0;  // degrees the box lid stands open (0 = shut)
    float dim = 0;       // 0..1: greyed out (a locked booster)
    float flash = 0;     // 0..1: a red warning flash
    float glow = 0;      // 0..1: a highlight (an active booster)
};

// The motion of an animator's current state. `previous` is the state before it (from the
// animator's history), used where a motion depends on where it came from.
Motion Evaluate(MotionSet set, const std::string& state, float t, const std::string& previous);

// Chooses the set for an animator: shoeboxes and shoes by their meshes, widgets by their
// rectangle, show/hide widgets by the animator's flag.
MotionSet MotionSetFor(const GameObject& obj, const Animator& anim);

// Ease-out with an overshoot of `s` (0 = none) at the end; t in 0..1.
float EaseOutBack(float t, float s = 1.70158f);
// A damped spring settling from 0 to 1; t in seconds.
float Spring(float t, float frequency, float damping);

}  // namespace engine::gl
