// A PCG32 generator with platform-independent conversions.
#include "engine/Random.h"

namespace engine {

// Steps a 64-bit state and scrambles it into 32-bit draws, which the other methods convert to
// ranges, floats and points. Results depend on the order and number of draws, so one extra draw
// shifts those after it.
void Random::Seed(uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    NextU32();
}

uint32_t Random::NextU32() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32 into 0 when rot is 0; shifting by the full width is undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    const auto span = static_cast<uint32_t>(hiExclusive - lo);
    return lo + static_cast<int>(NextU32() % span);
}

// 24 random bits over 2^24 - 1: both 0 and 1 can come out.
float Random::Value() {
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        // Braces fix the draw order as x, y, z. Points outside the sphere are drawn again, three
        // draws a try.
        const Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrLength() <= 1.0f) return p;
    }
}

}  // namespace engine
