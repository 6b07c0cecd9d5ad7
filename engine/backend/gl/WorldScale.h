// The share of the screen's resolution the world is drawn at. On a GPU it is always the whole;
// on a software GL, where nearly all of a frame's cost is pixels, it follows the measured frame
// time so that a frame fits its budget: lower (by the square root of the overrun, since the cost
// goes with the pixels) while frames run long, higher again, a step at a time, while they are
// well inside. Between changes it waits some frames so that the times it reads are the new size's.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine::gl {

class WorldScale {
public:
    static constexpr float kLowest = 0.5f;  // a quarter of the pixels: below this the world blurs
    static constexpr int kSettleFrames = 12;

    // A fixed share (the tools' pictures, a GPU), or one chosen from the frame times.
    void Fix(float share) {
        adaptive_ = false;
        scale_ = std::clamp(share, kLowest, 1.0f);
    }
    void Adapt() {
        adaptive_ = true;
        scale_ = 1;
        Reset();
    }
    [[nodiscard]] bool Adaptive() const { return adaptive_; }
    [[nodiscard]] float Scale() const { return scale_; }

    // A frame drawn gapMs after the start of the last drawn one (below 0: the last frame was not
    // drawn, so the gap says nothing), against a budget of budgetMs a frame.
    void Frame(double gapMs, double budgetMs) {
        if (!adaptive_) return;
        // A gap of several frames is a pause (a stall, a still screen), not the frame's cost.
        if (gapMs < 0 || gapMs > 8 * budgetMs) return;
        mean_ = count_ == 0 ? gapMs : 0.75 * mean_ + 0.25 * gapMs;
        if (++count_ < kSettleFrames) return;
        float next = scale_;
        if (mean_ > budgetMs * 1.1)
            next = scale_ * static_cast<float>(std::sqrt(budgetMs / mean_));
        else if (mean_ < budgetMs * 0.6)
            next = scale_ * 1.1f;
        // In sixteenths, so that the world's picture keeps its size between small changes.
        next = std::clamp(std::round(next * 16.0f) / 16.0f, kLowest, 1.0f);
        if (next != scale_) {
            scale_ = next;
            Reset();
        }
    }

private:
    void Reset() {
        count_ = 0;
        mean_ = 0;
    }
    bool adaptive_ = false;
    float scale_ = 1;
    double mean_ = 0;
    int count_ = 0;
};

}  // namespace engine::gl
