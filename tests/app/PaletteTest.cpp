// The lace colours must stay apart for players with the common colour blindnesses: the first six
// are compared in CIELAB after simulating protanopia, deuteranopia and tritanopia (Machado et al.
// 2009, full severity, applied in linear RGB).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "app/Palette.h"

namespace {

using engine::Color;
using Mat3 = std::array<std::array<float, 3>, 3>;

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

std::array<float, 3> Lab(const std::array<float, 3>& rgb) {
    const float x = (0.4124f * rgb[0] + 0.3576f * rgb[1] + 0.1805f * rgb[2]) / 0.95047f;
    const float y = 0.2126f * rgb[0] + 0.7152f * rgb[1] + 0.0722f * rgb[2];
    const float z = (0.0193f * rgb[0] + 0.1192f * rgb[1] + 0.9505f * rgb[2]) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

std::array<float, 3> Seen(Color c, const Mat3& m) {
    const float l[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    std::array<float, 3> o{};
    for (int i = 0; i < 3; ++i)
        o[static_cast<size_t>(i)] =
            std::clamp(m[static_cast<size_t>(i)][0] * l[0] + m[static_cast<size_t>(i)][1] * l[1] +
                           m[static_cast<size_t>(i)][2] * l[2],
                       0.0f, 1.0f);
    return Lab(o);
}

float DeltaE(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

struct Vision {
    const char* name;
    Mat3 m;
};
const Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}}}},
    {"deuteranopia",
     {{{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}}}},
    {"tritanopia",
     {{{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}}}},
};

// Two colours this far apart in CIELAB are told apart at a glance even on small laces.
constexpr float kApart = 12.0f;

TEST(Palette, FirstSixLaceColoursStayApartForCommonColourBlindnesses) {
    namespace pal = app::palette;
    for (const Vision& v : kVisions)
        for (int a = 0; a < 6; ++a)
            for (int b = a + 1; b < 6; ++b)
                EXPECT_GE(DeltaE(Seen(pal::kLace[static_cast<size_t>(a)], v.m),
                                 Seen(pal::kLace[static_cast<size_t>(b)], v.m)),
                          kApart)
                    << "colours " << a << " and " << b << " under " << v.name;
}

TEST(Palette, EveryLaceColourStandsOutFromTheGreyShoeAndTheTile) {
    namespace pal = app::palette;
    for (const Vision& v : kVisions)
        for (int c = 0; c < pal::kColorCount; ++c) {
            const auto lace = Seen(pal::kLace[static_cast<size_t>(c)], v.m);
            EXPECT_GE(DeltaE(lace, Seen(pal::kShoeGray, v.m)), kApart) << "colour " << c << " under " << v.name;
            EXPECT_GE(DeltaE(lace, Seen(pal::kTile, v.m)), kApart) << "colour " << c << " under " << v.name;
        }
}

}  // namespace
