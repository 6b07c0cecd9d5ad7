// Cubic Hermite evaluation of animation curves.
#include "engine/Curve.h"

namespace engine {

// Builds preset curves from key lists and evaluates them by finding the segment around a time and
// blending its end values and tangents. The search relies on keys in ascending time order, since
// nothing here sorts them.
AnimationCurve AnimationCurve::Linear() {
    return AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
}
AnimationCurve AnimationCurve::EaseInOut() {
    return AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}});
}
AnimationCurve AnimationCurve::Arc() {
    return AnimationCurve({{0, 0, 4, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, -4}});
}
AnimationCurve AnimationCurve::Overshoot(float o) {
    return AnimationCurve({{0, 0, 3, 3}, {0.7f, 1 + o, 0, 0}, {1, 1, 0, 0}});
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    std::size_t i = 0;
    while (i + 1 < keys_.size() && keys_[i + 1].time < t) ++i;
    const CurveKey& a = keys_[i];
    const CurveKey& b = keys_[i + 1];
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    // s runs from 0 to 1 within the segment, while tangents are slopes per unit of time, hence the
    // dt factors below. Arc at t = 0.25 has s = 0.5 and gives 0.125 * 0.5 * 4 + 0.5 * 1 = 0.75.
    const float s = (t - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
