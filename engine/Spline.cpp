// Cubic Bézier splines with an arc-length table for length and point-at-distance queries.
#include "engine/Spline.h"

namespace engine {

// Answers length, point and tangent queries on a chain of cubic curves from a table of cumulative
// chord lengths. Edits that change the shape only mark the table dirty and the next query rebuilds
// it, so a run of edits costs one rebuild. A distance query finds its sample interval with Locate,
// which turns it into a curve index and parameter, and then evaluates the curve there.
void Spline::AddNode(SplineNode n) {
    nodes_.push_back(n);
    dirty_ = true;
}

void Spline::RemoveNode(size_t i) {
    if (i < nodes_.size()) nodes_.erase(nodes_.begin() + static_cast<long>(i));
    dirty_ = true;
}

void Spline::SetPosition(size_t i, Vec3 p) {
    if (i < nodes_.size() && !(nodes_[i].position == p)) {
        nodes_[i].position = p;
        dirty_ = true;
    }
}

void Spline::SetDirection(size_t i, Vec3 d) {
    if (i < nodes_.size() && !(nodes_[i].direction == d)) {
        nodes_[i].direction = d;
        dirty_ = true;
    }
}

void Spline::SetUp(size_t i, Vec3 u) {
    // The up vector takes no part in Eval, so the table stays valid.
    if (i < nodes_.size()) nodes_[i].up = u;
}

Vec3 Spline::Eval(size_t c, float t) const {
    const SplineNode& a = nodes_[c];
    const SplineNode& b = nodes_[c + 1];
    // p2 mirrors b's direction point through b: position x 10 and direction x 12 give 8. The next
    // curve then leaves b along the line on which this one arrives.
    const Vec3 p0 = a.position, p1 = a.direction, p2 = b.position * 2.0f - b.direction, p3 = b.position;
    const float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

Vec3 Spline::EvalTangent(size_t c, float t) const {
    const SplineNode& a = nodes_[c];
    const SplineNode& b = nodes_[c + 1];
    const Vec3 p0 = a.position, p1 = a.direction, p2 = b.position * 2.0f - b.direction, p3 = b.position;
    const float u = 1 - t;
    return (p1 - p0) * (3 * u * u) + (p2 - p1) * (6 * u * t) + (p3 - p2) * (3 * t * t);
}

void Spline::Rebuild() const {
    dirty_ = false;
    cumulative_.clear();
    length_ = 0;
    if (nodes_.size() < 2) return;
    cumulative_.push_back(0);
    for (size_t c = 0; c + 1 < nodes_.size(); ++c) {
        Vec3 prev = Eval(c, 0);
        // Starts at 1 because sample 0 is already in the table as the previous curve's end. Node i
        // thus sits at index i * 24, and three nodes give 49 entries.
        for (int s = 1; s <= kSamplesPerCurve; ++s) {
            const Vec3 p = Eval(c, static_cast<float>(s) / kSamplesPerCurve);
            length_ += Distance(p, prev);
            cumulative_.push_back(length_);
            prev = p;
        }
    }
}

float Spline::Length() const {
    if (dirty_) Rebuild();
    return length_;
}

float Spline::DistanceAtNode(size_t i) const {
    if (dirty_) Rebuild();
    const size_t sample = i * kSamplesPerCurve;
    return sample < cumulative_.size() ? cumulative_[sample] : length_;
}

namespace {
// Finds the sample interval holding distance d: curve index and parameter within it.
void Locate(const std::vector<float>& cum, int perCurve, float d, size_t& curve, float& t) {
    const size_t n = cum.size();
    if (d <= 0) {
        curve = 0;
        t = 0;
        return;
    }
    if (d >= cum.back()) {
        curve = (n - 1) / perCurve - 1;
        t = 1;
        return;
    }
    // The search keeps cum[lo] <= d < cum[hi] until the two are neighbours.
    size_t lo = 0, hi = n - 1;
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        if (cum[mid] <= d)
            lo = mid;
        else
            hi = mid;
    }
    const float seg = cum[hi] - cum[lo];
    const float f = seg > 0 ? (d - cum[lo]) / seg : 0;
    curve = lo / perCurve;
    // With lo = 30 and f = 0.5 this is 6.5 on curve 1, so t is 6.5 / 24, about 0.27.
    const float local = static_cast<float>(lo % perCurve) + f;
    t = local / perCurve;
}
}  // namespace

Vec3 Spline::PointAtDistance(float d) const {
    if (nodes_.empty()) return {};
    if (nodes_.size() == 1) return nodes_[0].position;
    if (dirty_) Rebuild();
    size_t c;
    float t;
    Locate(cumulative_, kSamplesPerCurve, d, c, t);
    return Eval(c, t);
}

Vec3 Spline::TangentAtDistance(float d) const {
    if (nodes_.size() < 2) return Vec3::Forward();
    if (dirty_) Rebuild();
    size_t c;
    float t;
    Locate(cumulative_, kSamplesPerCurve, d, c, t);
    const Vec3 tan = EvalTangent(c, t).Normalized();
    // A direction point lying on its node makes the derivative zero at that end; the straight line
    // between the two nodes then gives the direction.
    return tan.SqrLength() > 0 ? tan : (nodes_[c + 1].position - nodes_[c].position).Normalized();
}

Vec3 Spline::WorldPointAtDistance(float d) const {
    // The distance is measured before the object's placement applies, so scaling the object does
    // not change which point d picks.
    return gameObject ? gameObject->LocalToWorld().MultiplyPoint(PointAtDistance(d)) : PointAtDistance(d);
}

}  // namespace engine
