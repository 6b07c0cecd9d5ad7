// The frame step shared by the main loops.
#include "app/RunFrame.h"

#include <algorithm>

namespace app {

void PointerQueue::Down(engine::Vec2 pos) {
    events_.push_back({Event::Kind::Down, pos});
}

void PointerQueue::Move(engine::Vec2 pos) {
    // Moves between two presses or releases only matter by their last position.
    if (!events_.empty() && events_.back().kind == Event::Kind::Move) {
        events_.back().pos = pos;
        return;
    }
    events_.push_back({Event::Kind::Move, pos});
}

void PointerQueue::Up(engine::Vec2 pos) {
    events_.push_back({Event::Kind::Up, pos});
}

bool PointerQueue::WillBeDown() const {
    bool down = state_.down;
    for (const Event& e : events_) {
        if (e.kind == Event::Kind::Down) down = true;
        if (e.kind == Event::Kind::Up) down = false;
    }
    return down;
}

engine::PointerState PointerQueue::Next() {
    while (!events_.empty()) {
        const Event e = events_.front();
        events_.pop_front();
        const bool down = e.kind == Event::Kind::Down ? true : e.kind == Event::Kind::Up ? false : state_.down;
        const bool turned = down != state_.down;
        state_.down = down;
        state_.pos = e.pos;
        // One press or release per frame, seen where it happened; what came after it waits.
        if (turned) break;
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
    if (!(gap > 0)) return 0.0f;
    return std::min(static_cast<float>(gap), maxDt_);
}

void RunFrame(engine::Engine& engine, FrameClock& clock, PointerQueue& pointer, double nowSeconds) {
    const float dt = clock.Tick(nowSeconds, engine.targetFrameRate);
    engine.Step(dt, pointer.Next());
}

}  // namespace app
