// The engine's own trigonometry: within one float step of the exact value over the ranges the
// game uses, and right at the special values (zeros, the edges of asin, the axes of atan2).
#include "engine/Trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

namespace {

using engine::trig::Asin;
using engine::trig::Atan2;
using engine::trig::Cos;
using engine::trig::Sin;
using engine::trig::Tan;

// How many floats lie between a and b.
int64_t UlpsApart(float a, float b) {
    // Turns the bits into an integer that grows with the float, so neighbours differ by 1.
    // Negative floats have bits that run the other way, hence the subtraction: -0.0 has the bits
    // INT32_MIN and gives 0, the same as 0.0, and the next float below gives -1.
    auto key = [](float f) {
        int32_t i;
        std::memcpy(&i, &f, sizeof i);
        return i < 0 ? static_cast<int64_t>(INT32_MIN) - i : static_cast<int64_t>(i);
    };
    // The keys are 64 bits wide because the gap between a large negative and a large positive
    // float does not fit in 32.
    return std::llabs(key(a) - key(b));
}

struct Sweep {
    const char* name;
    std::function<float(float)> ours;
    std::function<double(double)> exact;
    float from, to;
};

TEST(Trig, WithinOneFloatStepOfTheExactValue) {
    // The tangent's range stops short of its pole at pi / 2, about 1.5708. The arcsine's covers
    // its whole domain, both edges included.
    const Sweep sweeps[] = {
        {"sin", Sin, [](double x) { return std::sin(x); }, -400.0f, 400.0f},
        {"cos", Cos, [](double x) { return std::cos(x); }, -400.0f, 400.0f},
        {"tan", Tan, [](double x) { return std::tan(x); }, -1.55f, 1.55f},
        {"asin", Asin, [](double x) { return std::asin(x); }, -1.0f, 1.0f},
        {"atan2(x, 1)", [](float x) { return Atan2(x, 1.0f); }, [](double x) { return std::atan2(x, 1.0); }, -50.0f,
         50.0f},
        {"atan2(1, x)", [](float x) { return Atan2(1.0f, x); }, [](double x) { return std::atan2(1.0, x); }, -50.0f,
         50.0f},
        {"atan2(-1, x)", [](float x) { return Atan2(-1.0f, x); }, [](double x) { return std::atan2(-1.0, x); }, -50.0f,
         50.0f},
    };
    for (const Sweep& s : sweeps) {
        int64_t worst = 0;
        float worstAt = 0;
        // Dividing by n - 1 makes the last sample land on the end of the range: for asin, -1 + 2 *
        // 200000 / 200000 = 1. The odd count puts a sample in the middle, where sin gets -400 +
        // 800 * 100000 / 200000 = 0.
        const int n = 200001;
        for (int i = 0; i < n; ++i) {
            const float x = s.from + (s.to - s.from) * static_cast<float>(i) / static_cast<float>(n - 1);
            // The reference is worked out in double and only then rounded to float, so it is the
            // float nearest to the exact value, or next to it in rare ties.
            const auto apart = UlpsApart(s.ours(x), static_cast<float>(s.exact(x)));
            if (apart > worst) {
                worst = apart;
                worstAt = x;
            }
        }
        EXPECT_LE(worst, 1) << s.name << " at " << worstAt;
    }
}

TEST(Trig, SpecialValues) {
    const float pi = 3.14159265358979f, inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Sin(0.0f), 0.0f);
    // Needs signbit, because -0.0f == 0.0f holds and EXPECT_EQ would accept either zero.
    EXPECT_TRUE(std::signbit(Sin(-0.0f)));
    EXPECT_EQ(Cos(0.0f), 1.0f);
    EXPECT_EQ(Tan(0.0f), 0.0f);
    EXPECT_EQ(Asin(1.0f), pi / 2);
    EXPECT_EQ(Asin(-1.0f), -pi / 2);
    EXPECT_TRUE(std::isnan(Asin(1.5f)));
    EXPECT_TRUE(std::isnan(Sin(inf)));
    EXPECT_TRUE(std::isnan(Cos(std::numeric_limits<float>::quiet_NaN())));
    // The axes and the zeros of atan2, as the C library gives them.
    EXPECT_EQ(Atan2(0.0f, 1.0f), 0.0f);
    // With x negative, the sign of a zero y picks the side: 0.0 gives pi and -0.0 gives -pi. A
    // negative zero x counts as negative too, so two zeros can still give pi.
    EXPECT_EQ(Atan2(0.0f, -1.0f), pi);
    EXPECT_EQ(Atan2(-0.0f, -1.0f), -pi);
    EXPECT_EQ(Atan2(1.0f, 0.0f), pi / 2);
    EXPECT_EQ(Atan2(-1.0f, 0.0f), -pi / 2);
    EXPECT_EQ(Atan2(0.0f, 0.0f), 0.0f);
    EXPECT_EQ(Atan2(0.0f, -0.0f), pi);
    EXPECT_EQ(Atan2(1.0f, 1.0f), pi / 4);
    EXPECT_EQ(Atan2(-1.0f, -1.0f), -3 * pi / 4);
    EXPECT_EQ(Atan2(inf, inf), pi / 4);
    EXPECT_EQ(Atan2(2.0f, -inf), pi);
}

}  // namespace
