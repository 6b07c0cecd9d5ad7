// One frame of the game as the native and the web main loops run it: the frame time measured
// from a clock, the pointer events a platform delivered since the last frame turned into this
// frame's pointer state, then Engine::Step.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/UI.h"

namespace app {

// Pointer events arrive between frames, sometimes several in one frame (a quick tap is a press
// and a release before the next frame). The game reads one pointer state per frame, so a press
// or a release is held back to the next frame when another one already happened in this frame:
// every tap is seen as a press in one frame and a release in a later one.
class PointerQueue {
public:
    void Down(engine::Vec2 pos);
    void Move(engine::Vec2 pos);
    void Up(engine::Vec2 pos);
    void Push(const engine::PointerEvent& event);
    // The pointer state for the next frame.
    engine::PointerState Next();
    // Whether the pointer is down once every queued event has been taken.
    [[nodiscard]] bool WillBeDown() const;
    [[nodiscard]] size_t Pending() const { return events_.size(); }

private:
    std::deque<engine::PointerEvent> events_;
    engine::PointerState state_;
};

// Frame times from a clock in seconds. The first frame (and the first after Reset) takes the
// target frame time; a longer gap (a stalled tab, a debugger) is clamped to maxDt so the game
// never jumps by one huge step.
class FrameClock {
public:
    explicit FrameClock(float maxDt = 0.1f) : maxDt_(maxDt) {}
    float Tick(double nowSeconds, int targetFrameRate);
    void Reset() {
        started_ = false;
        sleptUpTo_ = 0;
    }
    // The loop slept (nothing moved): the next tick counts the whole gap, up to `upTo` seconds,
    // so game time keeps pace with the clock across the sleep.
    void Slept(float upTo) { sleptUpTo_ = upTo; }

private:
    float maxDt_;
    float sleptUpTo_ = 0;
    double last_ = 0;
    bool started_ = false;
};

// Runs one frame: dt from the clock, the pointer from the queue, then the engine's Step.
void RunFrame(engine::Engine& engine, FrameClock& clock, PointerQueue& pointer, double nowSeconds);

// What a platform (the desktop window, the page) gathered for the next frame.
struct PlatformInput {
    std::vector<engine::PointerEvent> pointer;  // in the order they happened
    std::string typed;                          // typed text; backspace is '\b'
    int width = 1, height = 1;                  // the picture's size in pixels
    double now = 0;                             // the platform's clock, seconds
    engine::Insets safeArea;                    // the picture's edges the interface keeps off, pixels
    std::vector<engine::Key> keys;              // the keys that steer the game, in order
};

// The main loop's side of the game, the same on every platform: each frame takes what the
// platform gathered and runs the game in steps of one target frame time (1/60 s), as many as the
// time since the last frame holds (mostly one; none on a faster screen's in-between frames, two
// or more after a slow one). Game time then moves in equal steps on every device, so that a
// level's record of moves by frame plays back exactly anywhere.
class GameLoop {
public:
    explicit GameLoop(engine::Engine& engine) : engine_(engine) {}
    // Returns the number of steps run (0: nothing ran and nothing was drawn).
    int Frame(const PlatformInput& input);
    // Hidden (a page in the background): time stands still and the sound stops; shown again, the
    // gap is not counted as a frame.
    void SetHidden(bool hidden);

    // The longest a loop sleeps at once: a component that counts its own time in Update (a
    // notice shown for some seconds) is looked at again at least this often.
    static constexpr double kMaxSleepSeconds = 0.5;
    // The most steps of one frame: the whole of a sleep's gap (or the clock's clamp after a stall).
    static constexpr int kMaxStepsPerFrame = 40;
    // Whether the loop may stop running frames after the last one, and for how long (seconds of
    // the clock, at most kMaxSleepSeconds): nothing was drawn in the last two frames, the finger
    // is up with no event waiting, no sequence or component wants the next frame
    // (Engine::wantsNextFrame), no sound is being mixed.
    // Less than 0 when it may not. The next input or the time given wakes it; call Slept first.
    [[nodiscard]] double SleepSeconds() const;
    // The loop stopped running frames after the last one: the next frame counts the time since.
    void Slept() {
        clock_.Slept(static_cast<float>(kMaxSleepSeconds) + 0.1f);
        slept_ = true;
    }

private:
    engine::Engine& engine_;
    engine::GameObject* canvas_ = nullptr;  // the interface's root, which takes the safe area
    PointerQueue pointer_;
    FrameClock clock_;
    float backlog_ = 0;    // measured time not yet stepped, seconds
    int stillFrames_ = 0;  // frames in a row the renderer left the picture as it was
    bool slept_ = false;   // the loop slept after the last frame
};

// The whole steps of `step` seconds a backlog holds, the nearest count (so that a frame a little
// early or late still steps once), at most `most`.
[[nodiscard]] int StepsFor(float backlog, float step, int most);

}  // namespace app
