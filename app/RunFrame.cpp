// The frame step shared by the main loops.
#include "app/RunFrame.h"

#include <algorithm>

namespace app {

using Kind = engine::PointerEvent::Kind;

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

void GameLoop::Frame(const PlatformInput& in) {
    for (const engine::PointerEvent& e : in.pointer) pointer_.Push(e);
    engine_.screenWidth = std::max(1, in.width);
    engine_.screenHeight = std::max(1, in.height);
    if (!canvas_) canvas_ = engine_.scene.Find("canvas");
    if (auto* rt = canvas_ ? canvas_->Get<engine::RectTransform>() : nullptr) rt->safeArea = in.safeArea;
    if (!in.typed.empty()) engine_.TypeText(in.typed);
    engine_.keys = in.keys;
    RunFrame(engine_, clock_, pointer_, in.now);
    const bool drew = !engine_.renderer || engine_.renderer->DrewLastFrame();
    stillFrames_ = drew ? 0 : stillFrames_ + 1;
}

double GameLoop::SleepSeconds() const {
    const engine::Engine& e = engine_;
    if (e.paused || stillFrames_ < 2 || pointer_.Pending() > 0 || pointer_.WillBeDown()) return -1;
    if (e.scheduler.WantsNextFrame() || e.wantsNextFrame || (e.audio && e.audio->Playing())) return -1;
    // Game time runs at the clock's pace while awake: a wait due in s game seconds is s away.
    return std::clamp(e.scheduler.NextDueTime() - e.time, 0.0, kMaxSleepSeconds);
}

void GameLoop::SetHidden(bool hidden) {
    engine_.paused = hidden;
    if (engine_.audio) engine_.audio->Suspend(hidden);
    if (!hidden) clock_.Reset();
}

}  // namespace app
