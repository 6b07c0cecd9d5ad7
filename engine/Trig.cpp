// Polynomials in double precision after reducing the argument; accurate to well below a float's
// last bit, so the result is the correctly rounded float in all but the rarest cases.
#include "engine/Trig.h"

#include <cmath>
#include <limits>

namespace engine::trig {

namespace {

constexpr double kPi = 3.141592653589793116;
constexpr double kHalfPi = 1.570796326794896558;
// pi/2 in two parts for the reduction: the high part has few enough bits that k * high is exact.
constexpr double kHalfPiHigh = 1.57079632673412561417;     // 0x3FF921FB54400000
constexpr double kHalfPiLow = 6.07710050650619224932e-11;  // pi/2 - kHalfPiHigh
constexpr double kTwoOverPi = 0.636619772367581382;
constexpr double kSqrt3 = 1.732050807568877193;
constexpr double kSixthPi = 0.523598775598298816;

// sin and cos on [-pi/4, pi/4] by their Taylor series, Horner's rule in r^2.
double SinPoly(double r) {
    const double z = r * r;
    double p = 1.0 / 1307674368000.0;  // 1/15!
    p = p * z - 1.0 / 6227020800.0;    // 1/13!
    p = p * z + 1.0 / 39916800.0;      // 1/11!
    p = p * z - 1.0 / 362880.0;        // 1/9!
    p = p * z + 1.0 / 5040.0;          // 1/7!
    p = p * z - 1.0 / 120.0;           // 1/5!
    p = p * z + 1.0 / 6.0;             // 1/3!
    return r - r * z * p;
}

double CosPoly(double r) {
    const double z = r * r;
    double p = 1.0 / 20922789888000.0;  // 1/16!
    p = p * z - 1.0 / 87178291200.0;    // 1/14!
    p = p * z + 1.0 / 479001600.0;      // 1/12!
    p = p * z - 1.0 / 3628800.0;        // 1/10!
    p = p * z + 1.0 / 40320.0;          // 1/8!
    p = p * z - 1.0 / 720.0;            // 1/6!
    p = p * z + 1.0 / 24.0;             // 1/4!
    p = p * z - 0.5;
    return 1.0 + z * p;
}

// x = k * pi/2 + r with |r| <= pi/4 (a little more for very large x, still the same everywhere).
double Reduce(float x, long long& k) {
    const double d = x;
    const double q = d * kTwoOverPi;
    const double kd = q < 0 ? -std::floor(-q + 0.5) : std::floor(q + 0.5);
    // Only the quadrant is used; taking it before the cast keeps huge or non-finite arguments
    // from an undefined float-to-integer conversion.
    const double quadrant = std::fmod(kd, 4.0);
    k = std::isfinite(quadrant) ? static_cast<long long>(quadrant) : 0;
    return (d - kd * kHalfPiHigh) - kd * kHalfPiLow;
}

// atan on [0, inf) in double.
double AtanPositive(double t) {
    bool inverted = false;
    if (t > 1.0) {
        t = 1.0 / t;
        inverted = true;
    }
    bool shifted = false;
    // Above tan(pi/12): atan(t) = pi/6 + atan((t * sqrt3 - 1) / (t + sqrt3)).
    if (t > 0.2679491924311227) {
        t = (t * kSqrt3 - 1.0) / (t + kSqrt3);
        shifted = true;
    }
    // |t| <= tan(pi/12): the series t - t^3/3 + t^5/5 - ... to t^31.
    const double z = t * t;
    double p = 0;
    for (int n = 31; n >= 3; n -= 2) p = (n % 4 == 1 ? 1.0 : -1.0) / n + z * p;
    double a = t + t * z * p;
    if (shifted) a += kSixthPi;
    if (inverted) a = kHalfPi - a;
    return a;
}

double AtanDouble(double t) {
    return t < 0 ? -AtanPositive(-t) : AtanPositive(t);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

float Sin(float x) {
    if (!std::isfinite(x)) return kNaN;
    if (x == 0) return x;  // keeps the sign of zero
    long long k = 0;
    const double r = Reduce(x, k);
    switch (k & 3) {
        case 0:
            return static_cast<float>(SinPoly(r));
        case 1:
            return static_cast<float>(CosPoly(r));
        case 2:
            return static_cast<float>(-SinPoly(r));
        default:
            return static_cast<float>(-CosPoly(r));
    }
}

float Cos(float x) {
    if (!std::isfinite(x)) return kNaN;
    long long k = 0;
    const double r = Reduce(x, k);
    switch (k & 3) {
        case 0:
            return static_cast<float>(CosPoly(r));
        case 1:
            return static_cast<float>(-SinPoly(r));
        case 2:
            return static_cast<float>(-CosPoly(r));
        default:
            return static_cast<float>(SinPoly(r));
    }
}

float Tan(float x) {
    if (!std::isfinite(x)) return kNaN;
    if (x == 0) return x;
    long long k = 0;
    const double r = Reduce(x, k);
    const double s = SinPoly(r), c = CosPoly(r);
    return static_cast<float>((k & 1) ? -c / s : s / c);
}

float Asin(float x) {
    if (std::isnan(x) || x > 1.0f || x < -1.0f) return kNaN;
    if (x == 0) return x;
    const double d = x;
    // (1 - x)(1 + x) instead of 1 - x^2 keeps its precision near |x| = 1.
    const double c = std::sqrt((1.0 - d) * (1.0 + d));
    if (c == 0) return static_cast<float>(d < 0 ? -kHalfPi : kHalfPi);
    return static_cast<float>(AtanDouble(d / c));
}

float Atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    const double dy = y, dx = x;
    if (dy == 0) {
        // The signs of the zeros pick the half line, as the C library's atan2 does.
        if (std::signbit(dx)) return static_cast<float>(std::signbit(dy) ? -kPi : kPi);
        return y;
    }
    if (dx == 0 || std::isinf(dy)) {
        if (std::isinf(dy) && std::isinf(dx))
            return static_cast<float>((std::signbit(dy) ? -1 : 1) * (std::signbit(dx) ? 3 * kPi / 4 : kPi / 4));
        return static_cast<float>(dy < 0 ? -kHalfPi : kHalfPi);
    }
    if (std::isinf(dx)) {
        if (dx > 0) return std::signbit(dy) ? -0.0f : 0.0f;
        return static_cast<float>(dy < 0 ? -kPi : kPi);
    }
    const double a = AtanPositive(std::fabs(dy) / std::fabs(dx));
    const double angle = dx > 0 ? a : kPi - a;
    return static_cast<float>(dy < 0 ? -angle : angle);
}

}  // namespace engine::trig
