// Colour arithmetic for the tests of the game's look: sRGB to linear light, relative luminance
// and the contrast ratio of two colours (as the web's accessibility guidelines define them),
// CIELAB, and colour-vision deficiencies simulated in linear RGB (Machado et al. 2009, full
// severity).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Math.h"

namespace colormath {

using engine::Color;
using Lab = std::array<float, 3>;
using Mat3 = std::array<std::array<float, 3>, 3>;

inline float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

inline float Luminance(Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

// 1 (the same lightness) to 21 (black on white); 4.5 is what text needs to read.
inline float Contrast(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

inline Lab LabOfLinear(const std::array<float, 3>& rgb) {
    const float x = (0.4124f * rgb[0] + 0.3576f * rgb[1] + 0.1805f * rgb[2]) / 0.95047f;
    const float y = 0.2126f * rgb[0] + 0.7152f * rgb[1] + 0.0722f * rgb[2];
    const float z = (0.0193f * rgb[0] + 0.1192f * rgb[1] + 0.9505f * rgb[2]) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

struct Vision {
    const char* name;
    Mat3 m;
};
inline constexpr Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}}}},
    {"deuteranopia",
     {{{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}}}},
    {"tritanopia",
     {{{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}}}},
};

// A colour as someone with the vision sees it, in CIELAB.
inline Lab Seen(Color c, const Vision& v) {
    const float l[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    std::array<float, 3> o{};
    for (size_t i = 0; i < 3; ++i)
        o[i] = std::clamp(v.m[i][0] * l[0] + v.m[i][1] * l[1] + v.m[i][2] * l[2], 0.0f, 1.0f);
    return LabOfLinear(o);
}

inline float DeltaE(const Lab& a, const Lab& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

}  // namespace colormath
