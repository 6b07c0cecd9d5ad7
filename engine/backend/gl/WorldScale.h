// The share of the screen's resolution the world is drawn at. On a GPU it is always the whole;
// on a software GL, where nearly all of a frame's cost is pixels, it follows the measured frame
// time so that a frame fits its budget: lower (by the square root of the overrun, since the cost
// goes with the pixels) while frames run long, higher again, a step at a time, while they are
// well inside (to where the frame would still fit were all its cost pixels). Between changes it
// waits some frames so that the times it reads are the new size's.
//
// Where the process's CPU time is known (natively) the frame's cost is also that time shared
// among kCpuCores: a software GL spreads its pixels over every core it finds, so a frame that
// fits in time on many cores may still keep them all busy (the battery, the fans, whatever else
// runs). The budget in CPU is then kCpuCores frames' worth.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine::gl {

class WorldScale {
public:
    static constexpr float kLowest = 0.5f;  // a quarter of the pixels: below this the world blurs
    static constexpr int kSettleFrames = 12;
    static constexpr double kCpuCores = 1.5;  // the game's thread and half a core of the rasteriser's

    // A fixed share (the tools' pictures, a GPU), or one chosen from the frame times.
    void Fix(float share) {
        adaptive_ = false;
        scale_ = std::clamp(share, kLowest, 1.0f);
    }
    // Chosen from the frame times, starting from the lowest share: the first frames are then
    // quick wherever the game runs, and the share rises within a second or two where there is room.
    void Adapt() {
        adaptive_ = true;
        scale_ = kLowest;
        Reset();
    }
    [[nodiscard]] bool Adaptive() const { return adaptive_; }
    [[nodiscard]] float Scale() const { return scale_; }

    // A frame drawn gapMs after the start of the last drawn one (below 0: the last frame was not
    // drawn, so the gap says nothing), against a budget of budgetMs a frame; cpuMs: the CPU time
    // of the process (every thread) in that gap, below 0 when it is not known.
    void Frame(double gapMs, double budgetMs, double cpuMs = -1) {
        if (!adaptive_) return;
        // A gap of several frames is a pause (a stall, a still screen), not the frame's cost.
        if (gapMs < 0 || gapMs > 8 * budgetMs) return;
        const double cost = std::max(gapMs, cpuMs / kCpuCores);
        mean_ = count_ == 0 ? cost : 0.75 * mean_ + 0.25 * cost;
        if (++count_ < kSettleFrames) return;
        // In sixteenths, so that the world's picture keeps its size between small changes.
        float next = scale_;
        if (mean_ > budgetMs * 1.1) {
            next = std::round(scale_ * static_cast<float>(std::sqrt(budgetMs / mean_)) * 16.0f) / 16.0f;
        } else if (mean_ < budgetMs * 0.8) {
            // Up to where the frame would take 0.9 of its budget if all of its cost grew with the
            // pixels (it does not quite: the step stays inside), a quarter more at most.
            const double room = std::min(1.25, std::sqrt(0.9 * budgetMs / mean_));
            next = std::floor(scale_ * static_cast<float>(room) * 16.0f) / 16.0f;
        }
        next = std::clamp(next, kLowest, 1.0f);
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
