// The frame step shared by the main loops.
#include "app/RunFrame.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/Replay.h"

namespace app {

using Kind = engine::PointerEvent::Kind;

// Turns platform events and clock readings into one engine step per frame. GameLoop::Frame queues
// the events in order, PointerQueue::Next takes them up to the first change between up and down,
// and FrameClock::Tick gives the frame time. The queue and the last pointer state live on between
// frames, so an event from a quick burst may reach the game some frames after it arrived.
void PointerQueue::Down(engine::Vec2 pos) {
    events_.push_back({Kind::Down, pos});
}

void PointerQueue::Move(engine::Vec2 pos) {
    // Moves between two presses or releases only matter by their last position.
    if (!events_.empty() && events_.back().kind == Kind::Move) {
        events_.back().pos = pos;
        return;
    }
    events_.push_back({Kind::Move, pos});
}

void PointerQueue::Up(engine::Vec2 pos) {
    events_.push_back({Kind::Up, pos});
}

void PointerQueue::Push(const engine::PointerEvent& e) {
    switch (e.kind) {
        case Kind::Down:
            return Down(e.pos);
        case Kind::Move:
            return Move(e.pos);
        case Kind::Up:
            return Up(e.pos);
    }
}

bool PointerQueue::WillBeDown() const {
    // Starts from the state last handed out and replays the queue without taking from it, so the
    // last press or release decides.
    bool down = state_.down;
    for (const engine::PointerEvent& e : events_) {
        if (e.kind == Kind::Down) down = true;
        if (e.kind == Kind::Up) down = false;
    }
    return down;
}

engine::PointerState PointerQueue::Next() {
    state_.pressedAgain = false;
    while (!events_.empty()) {
        const engine::PointerEvent e = events_.front();
        events_.pop_front();
        const bool down = e.kind == Kind::Down ? true : e.kind == Kind::Up ? false : state_.down;
        const bool turned = down != state_.down;
        // A press while the pointer is down (a second finger) is a frame of its own too.
        state_.pressedAgain = e.kind == Kind::Down && state_.down;
        state_.down = down;
        state_.pos = e.pos;
        // One press or release per frame, seen where it happened; what came after it waits.
        if (turned || state_.pressedAgain) break;
    }
    return state_;
}

float FrameClock::Tick(double now, int targetFrameRate) {
    const float target = 1.0f / static_cast<float>(std::max(1, targetFrameRate));
    if (!started_) {
        started_ = true;
        last_ = now;
        return target;
    }
    const double gap = now - last_;
    last_ = now;
    const float limit = std::max(maxDt_, sleptUpTo_);
    sleptUpTo_ = 0;
    if (!(gap > 0)) return 0.0f;
    return std::min(static_cast<float>(gap), limit);
}

void RunFrame(engine::Engine& engine, FrameClock& clock, PointerQueue& pointer, double nowSeconds) {
    const float dt = clock.Tick(nowSeconds, engine.targetFrameRate);
    engine.Step(dt, pointer.Next());
}

int StepsFor(float backlog, float step, int most) {
    if (!(step > 0) || !(backlog > 0)) return 0;
    return std::clamp(static_cast<int>(std::lround(backlog / step)), 0, most);
}

int GameLoop::Frame(const PlatformInput& in) {
    for (const engine::PointerEvent& e : in.pointer) pointer_.Push(e);
    engine_.screenWidth = std::max(1, in.width);
    engine_.screenHeight = std::max(1, in.height);
    if (!canvas_) canvas_ = engine_.scene.Find("canvas");
    if (auto* rt = canvas_ ? canvas_->Get<engine::RectTransform>() : nullptr) rt->safeArea = in.safeArea;
    if (!in.typed.empty()) engine_.TypeText(in.typed);
    // Keys wait for the next step that runs (a frame may run none); that step takes them all.
    engine_.keys.insert(engine_.keys.end(), in.keys.begin(), in.keys.end());
    const float step = 1.0f / static_cast<float>(std::max(1, engine_.targetFrameRate));
    const float dt = clock_.Tick(in.now, engine_.targetFrameRate);
    if (engine_.paused) {
        backlog_ = 0;
        engine_.Step(step, pointer_.Next());
        stillFrames_ = 0;
        return 1;
    }
    // The clock's clamp (a stall, or the end of a sleep) bounds the steps of one frame too.
    backlog_ += dt;
    const int steps = StepsFor(backlog_, step, kMaxStepsPerFrame);
    backlog_ = std::max(-step, backlog_ - static_cast<float>(steps) * step);
    // After a sleep the steps before the next due wait only move the clock: nothing in them could
    // change (the screen was still, no input came, no sound played), so the clock stands where the
    // equal steps would have put it, at no cost. A shared win being played
    // back has its moves by frame, and never sleeps.
    int quiet = 0;
    if (std::exchange(slept_, false)) {
        const double due = engine_.scheduler.NextDueTime();
        while (quiet < steps - 1 && engine_.time + static_cast<double>(step) < due) {
            engine_.QuietStep(step);
            ++quiet;
        }
    }
    // Only the last step of the frame is drawn: a slow device does not fall further behind by
    // drawing pictures that are never shown.
    for (int i = quiet; i < steps; ++i) {
        engine_.drawStep = i == steps - 1;
        engine_.Step(step, pointer_.Next());
    }
    engine_.drawStep = true;
    const bool drew = steps > 0 && (!engine_.renderer || engine_.renderer->DrewLastFrame());
    stillFrames_ = drew ? 0 : stillFrames_ + 1;
    return steps;
}

double GameLoop::SleepSeconds() const {
    const engine::Engine& e = engine_;
    if (e.paused || stillFrames_ < 2 || pointer_.Pending() > 0 || pointer_.WillBeDown()) return -1;
    if (e.scheduler.WantsNextFrame() || e.wantsNextFrame || (e.audio && e.audio->Playing()) || game::Replay::playing)
        return -1;
    // Game time runs at the clock's pace while awake: a wait due in s game seconds is s away.
    return std::clamp(e.scheduler.NextDueTime() - e.time, 0.0, kMaxSleepSeconds);
}

void GameLoop::SetHidden(bool hidden) {
    engine_.paused = hidden;
    if (engine_.audio) engine_.audio->Suspend(hidden);
    if (!hidden) clock_.Reset();
}

}  // namespace app
