// The seeded random source. Its own generator and conversions, so that the same seed gives
// the same draws on every compiler and platform.
#pragma once

#include <cstdint>

#include "engine/Math.h"

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // Uniform integer in 0..99.
    int Draw100() { return static_cast<int>(NextU32() % 100u); }
    // Uniform integer in [lo, hi).
    int Range(int lo, int hiExclusive);
    // Uniform float in [0, 1], both ends included.
    float Value();
    // Uniform float in [lo, hi], both ends included.
    float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }
    // A point inside the unit sphere (length at most 1).
    Vec3 InsideUnitSphere();

    // The whole state, to continue the same draws elsewhere.
    struct State {
        uint64_t state = 0, inc = 1;
        bool operator==(const State&) const = default;
    };
    [[nodiscard]] State GetState() const { return {state_, inc_}; }
    // The increment of a PCG stream is odd; an even one is made odd.
    void SetState(const State& s) {
        state_ = s.state;
        inc_ = s.inc | 1u;
    }

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace engine
