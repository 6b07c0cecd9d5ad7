// Animation curves: keys with tangents, evaluated as cubic Hermite segments.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {}
    // A straight line from (0, 0) to (1, 1).
    static AnimationCurve Linear();
    // Ease in and out from (0, 0) to (1, 1).
    static AnimationCurve EaseInOut();
    // Rises from 0 to 1 at t = 0.5 and back to 0 (a jump's height).
    static AnimationCurve Arc();
    // Ease out with an overshoot of `overshoot` above 1 before settling at 1.
    static AnimationCurve Overshoot(float overshoot);
    // Outside the keys the curve holds the first or last value.
    [[nodiscard]] float Evaluate(float t) const;

private:
    std::vector<CurveKey> keys_;
};

}  // namespace engine
