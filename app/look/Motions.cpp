// The motions behind the animator triggers the game sets. Times follow the look's guide: pops and
// fades well under half a second, settling with a small overshoot.
#include "app/look/Motions.h"

#include <algorithm>
#include <cmath>

namespace app::look {

using engine::Clamp01;

namespace {
constexpr float kPi = 3.14159265358979f;

float Clamp01f(float v) {
    return Clamp01(v);
}
float EaseOut(float t) {
    return 1 - (1 - t) * (1 - t) * (1 - t);
}
float EaseIn(float t) {
    return t * t * t;
}

// A quick pulse: 0 -> 1 -> 0 over `d` seconds with a springy tail.
float Pulse(float t, float d) {
    if (t >= d) return 0;
    const float x = t / d;
    return std::sin(x * kPi) * (1 - x * 0.3f);
}

Motion PopIn(float t, float d) {
    Motion m;
    const float x = Clamp01f(t / d);
    const float s = 0.55f + 0.45f * EaseOutBack(x, 2.2f);
    m.scale = {s, s, s};
    m.alpha = Clamp01f(t / (d * 0.6f));
    return m;
}

Motion FadeAway(float t, float d) {
    Motion m;
    const float x = Clamp01f(t / d);
    const float s = 1 - 0.18f * EaseIn(x);
    m.scale = {s, s, s};
    m.alpha = 1 - x;
    m.hidden = x >= 1;
    return m;
}

Motion UiMotion(const std::string& state, float t, bool restHidden) {
    Motion m;
    if (state == "Appear") return PopIn(t, 0.32f);
    if (state == "Disappear") return FadeAway(t, 0.2f);
    if (state == "Tap" || state == "Finished") {
        // Pressed in, then springs out past its size and settles.
        const float s = t < 0.07f ? 1 - 0.12f * (t / 0.07f) : 1 - 0.12f + 0.12f * Spring(t - 0.07f, 3.2f, 0.35f);
        m.scale = {s, s, s};
        return m;
    }
    if (state == "Add") {
        const float s = 1 + 0.22f * Pulse(t, 0.3f);
        m.scale = {s, s, s};
        return m;
    }
    if (state == "Warning" && restHidden) {
        // A warning with words (over the control that was pressed): it pops in with the shake and
        // the red wash, stays long enough to be read, and fades.
        const float hold = 1.4f;
        Motion w = t < hold ? PopIn(t, 0.22f) : FadeAway(t - hold, 0.25f);
        if (t < 0.5f) {
            const float fall = 1 - t / 0.5f;
            w.offset.x = 12 * std::sin(t * 2 * kPi * 11) * fall;
            w.flash = 0.6f * fall;
        }
        return w;
    }
    if (state == "Warning") {
        const float d = 0.5f;
        if (t < d) {
            const float fall = 1 - t / d;
            m.offset.x = 16 * std::sin(t * 2 * kPi * 11) * fall;
            m.flash = fall;
        }
        return m;
    }
    if (state == "Lock") {
        m.dim = Clamp01f(t / 0.2f);
        m.badge = "lock";
        return m;
    }
    if (state == "Activate") {
        const float in = EaseOutBack(Clamp01f(t / 0.25f), 2.0f);
        const float breathe = 0.03f * std::sin(t * 2 * kPi * 1.4f) * Clamp01f(t / 0.25f);
        const float s = 1 + 0.1f * in + breathe;
        m.scale = {s, s, s};
        m.offset.y = 10 * in;
        m.glow = Clamp01f(t / 0.25f);
        return m;
    }
    if (state == "Deactivate") {
        const float x = Clamp01f(t / 0.18f);
        const float s = 1 + 0.1f * (1 - EaseOut(x));
        m.scale = {s, s, s};
        m.offset.y = 10 * (1 - EaseOut(x));
        return m;
    }
    // "Idle", "Reset" and anything else: the rest pose.
    m.hidden = restHidden;
    return m;
}

Motion ShoeMotion(const std::string& state, float t) {
    Motion m;
    if (state == "Finished") {
        // A hop with squash on take-off and landing.
        const float d = 0.42f;
        if (t < d) {
            const float x = t / d;
            m.offset.y = 0.35f * std::sin(x * kPi) * (1 - x * 0.2f);
            const float squash = 0.14f * std::sin(x * 2 * kPi) * (1 - x);
            m.scale = {1 + squash * 0.6f, 1 - squash, 1 + squash * 0.6f};
            m.euler.y = 14 * std::sin(x * 2 * kPi) * (1 - x);
        }
        return m;
    }
    if (state == "Disappear") {
        const float d = 0.28f;
        const float x = Clamp01f(t / d);
        // Swells a little, then shrinks to nothing.
        const float s = x < 0.3f ? 1 + 0.12f * (x / 0.3f) : 1.12f * (1 - EaseIn((x - 0.3f) / 0.7f));
        m.scale = {s, s, s};
        m.euler.y = 40 * x;
        m.hidden = x >= 1;
        return m;
    }
    if (state == "Shake") {
        // "Not this one": a quick wobble on the spot, dying away.
        const float d = 0.36f;
        if (t < d) {
            const float fall = 1 - t / d;
            m.euler.y = 16 * std::sin(t * 2 * kPi * 7) * fall;
            m.offset.x = 0.05f * std::sin(t * 2 * kPi * 7 + 0.6f) * fall;
        }
        return m;
    }
    if (state == "Leave") {
        // Dealt away: a hop up toward the player, turning and shrinking to nothing as it goes.
        const float d = 0.34f;
        const float x = Clamp01f(t / d);
        m.offset = {0, 0.9f * std::sin(x * kPi * 0.6f), -0.5f * EaseIn(x)};
        m.euler.y = 200 * EaseIn(x);
        const float s = x < 0.25f ? 1 + 0.1f * (x / 0.25f) : 1.1f * (1 - EaseIn((x - 0.25f) / 0.75f));
        m.scale = {s, s, s};
        m.hidden = x >= 1;
        return m;
    }
    if (state == "Appear" || state == "Tap") {
        const float s = 0.4f + 0.6f * EaseOutBack(Clamp01f(t / 0.3f), 2.0f);
        m.scale = {s, s, s};
        return m;
    }
    return m;
}

Motion BoxMotion(const std::string& state, float t, const std::string& previous) {
    Motion m;
    m.drivesHinges = true;  // the lid
    if (state == "Pack") {
        // On its way to a shoe (the trip itself is BoxTrips'): the lid stays open for it.
        m.hingeAngle = kLidOpenDegrees;
        return m;
    }
    if (state == "Open") {
        // A box that had vanished pops back first; then the lid swings open with a bounce.
        float lidStart = 0;
        if (previous == "Vanish" || previous == "Reset" || previous.empty()) {
            const float s = EaseOutBack(Clamp01f(t / 0.28f), 2.4f);
            m.scale = {s, s, s};
            m.hidden = s <= 0.001f;
            lidStart = 0.12f;
        }
        const float lt = std::max(0.0f, t - lidStart);
        m.hingeAngle = kLidOpenDegrees * Clamp01f(Spring(lt, 2.6f, 0.45f));
        return m;
    }
    if (state == "Close") {
        const float d = 0.16f;
        if (t < d) {
            m.hingeAngle = kLidOpenDegrees * (1 - EaseIn(t / d));
        } else {
            const float b = t - d;
            m.hingeAngle = 9 * std::fabs(std::sin(b * 2 * kPi * 3.5f)) * std::exp(-b * 14);
            const float squash = 0.07f * std::sin(Clamp01f(b / 0.22f) * kPi);
            m.scale = {1 + squash * 0.5f, 1 - squash, 1 + squash * 0.5f};
        }
        return m;
    }
    if (state == "Vanish") {
        const float d = 0.26f;
        const float x = Clamp01f(t / d);
        const float s = x < 0.35f ? 1 + 0.1f * (x / 0.35f) : 1.1f * (1 - EaseIn((x - 0.35f) / 0.65f));
        m.scale = {s, s, s};
        m.hidden = x >= 1;
        return m;
    }
    return m;
}

}  // namespace

float EaseOutBack(float t, float s) {
    const float x = t - 1;
    return 1 + x * x * ((s + 1) * x + s);
}

float Spring(float t, float f, float z) {
    if (t <= 0) return 0;
    const float w = 2 * kPi * f;
    return 1 - std::exp(-z * w * t) * std::cos(w * std::sqrt(std::max(0.0f, 1 - z * z)) * t);
}

Motion Evaluate(MotionSet set, const std::string& state, float t, const std::string& previous) {
    switch (set) {
        case MotionSet::Ui:
            return UiMotion(state, t, false);
        case MotionSet::UiShowHide:
            return UiMotion(state, t, true);
        case MotionSet::Shoe:
            return ShoeMotion(state, t);
        case MotionSet::Shoebox:
            return BoxMotion(state, t, previous);
    }
    return {};
}

namespace {
bool HasMesh(const engine::GameObject& o, const std::string& name, int depth) {
    if (const auto* r = o.Get<engine::MeshRenderer>(); r && r->mesh == name) return true;
    if (depth <= 0) return false;
    for (const engine::GameObject* c : o.Children())
        if (HasMesh(*c, name, depth - 1)) return true;
    return false;
}
}  // namespace

Motion Calm(MotionSet set, const std::string& state, Motion m) {
    switch (set) {
        case MotionSet::Ui:
        case MotionSet::UiShowHide:
            // Pops, pulses, breathing and shakes become plain fades: the size and place stay, the
            // opacity, the red wash and the glow still say what happened.
            m.scale = {1, 1, 1};
            m.offset = {};
            return m;
        case MotionSet::Shoe:
            // The hop and the wobble stay still; a shoe leaving still shrinks away, as it must go.
            if (state == "Finished" || state == "Shake" || state == "Appear" || state == "Tap") {
                m.scale = {1, 1, 1};
                m.offset = {};
                m.euler = {};
            }
            return m;
        case MotionSet::Shoebox:
            // No overshoot and no squash: the box grows to its size and the lid settles open.
            m.scale = {std::min(m.scale.x, 1.0f), std::min(m.scale.y, 1.0f), std::min(m.scale.z, 1.0f)};
            if (state == "Close") m.scale = {1, 1, 1};
            m.hingeAngle = std::min(m.hingeAngle, kLidOpenDegrees);
            return m;
    }
    return m;
}

MotionSet MotionSetFor(const engine::GameObject& obj, const engine::Animator& anim) {
    if (obj.Get<engine::RectTransform>()) return anim.hiddenAtRest ? MotionSet::UiShowHide : MotionSet::Ui;
    if (HasMesh(obj, "shoebox", 1)) return MotionSet::Shoebox;
    return MotionSet::Shoe;
}

Motion MotionOf(const engine::GameObject& obj, const engine::Animator& anim) {
    const std::string prev = anim.history.size() >= 2 ? anim.history[anim.history.size() - 2] : std::string();
    return Evaluate(MotionSetFor(obj, anim), anim.state, anim.stateTime, prev);
}

}  // namespace app::look
