// The fade pattern of timed sequences, in one place: t starts at 0 and grows by the frame time
// after each frame; while t <= duration the value is start + (end - start) * clamp(t / duration)
// (or a curve of t / duration); afterwards the caller sets the end value once. A loop reads
//
//     for (engine::Tween tw(duration); tw.Running(); co_await tw.NextFrame()) x = a + (b - a) * tw.Fraction();
//     x = b;
//
// The first value is set in the frame the loop begins; the last while t <= duration, so a step
// that lands exactly on the duration still sets the full value before the end one.
#pragma once

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Sequence.h"

namespace engine {

class Tween {
public:
    explicit Tween(float duration) : duration_(duration) {}
    [[nodiscard]] bool Running() const { return t_ <= duration_; }
    // The stricter end, for a motion that stops short of its last step (t < duration).
    [[nodiscard]] bool Before() const { return t_ < duration_; }
    [[nodiscard]] float Elapsed() const { return t_; }
    // t / duration, not clamped (a curve of it may overshoot); a zero duration counts as done.
    [[nodiscard]] float Ratio() const { return duration_ > 0 ? t_ / duration_ : 1.0f; }
    // The same, clamped to [0, 1].
    [[nodiscard]] float Fraction() const { return Clamp01(Ratio()); }

    // Resumes in the next frame, t grown by that frame's time.
    struct Step {
        Tween& tween;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Seq::Handle h) const noexcept { engine::NextFrame{}.await_suspend(h); }
        void await_resume() const noexcept { tween.t_ += DeltaTime(); }
    };
    Step NextFrame() { return {*this}; }

private:
    float duration_;
    float t_ = 0;
};

}  // namespace engine
