// Cubic Bézier splines and a bender that stretches a mesh over an interval of one.
//
// A node has a position, a direction point and an up direction. Between nodes i and i+1 the
// curve is the cubic Bézier with control points position(i), direction(i),
// 2 * position(i+1) - direction(i+1), position(i+1). Nodes are in the spline object's space.
#pragma once

#include <vector>

#include "engine/Scene.h"

namespace engine {

struct SplineNode {
    Vec3 position;
    Vec3 direction;
    Vec3 up{0, 1, 0};
};

class Spline final : public ComponentT<Spline> {
public:
    [[nodiscard]] const std::vector<SplineNode>& Nodes() const { return nodes_; }
    [[nodiscard]] size_t NodeCount() const { return nodes_.size(); }
    void AddNode(SplineNode n);
    void RemoveNode(size_t i);
    void SetPosition(size_t i, Vec3 p);
    void SetDirection(size_t i, Vec3 d);
    void SetUp(size_t i, Vec3 u);
    // Total length along the curve, in the spline's space.
    [[nodiscard]] float Length() const;
    // The length along the curve from the start to node i (the total past the last node).
    [[nodiscard]] float DistanceAtNode(size_t i) const;
    // The point at a distance from the start along the curve (clamped to the ends), in the
    // spline's space, and the unit tangent there.
    [[nodiscard]] Vec3 PointAtDistance(float d) const;
    [[nodiscard]] Vec3 TangentAtDistance(float d) const;
    // Same, in world space (the spline object's placement applied).
    [[nodiscard]] Vec3 WorldPointAtDistance(float d) const;

    static constexpr int kSamplesPerCurve = 24;

private:
    void Rebuild() const;
    [[nodiscard]] Vec3 Eval(size_t curve, float t) const;
    [[nodiscard]] Vec3 EvalTangent(size_t curve, float t) const;
    std::vector<SplineNode> nodes_;
    mutable bool dirty_ = true;
    mutable std::vector<float> cumulative_;  // arc length at each sample
    mutable float length_ = 0;
};

// Stretches a source mesh along a spline between two distances (the interval).
class Bender final : public ComponentT<Bender> {
public:
    Spline* spline = nullptr;
    float intervalStart = 0;
    float intervalEnd = 0;
    Vec3 sourceRotation;  // Euler degrees applied to the source mesh before bending
    Vec3 sourceScale = Vec3::One();
    bool stretch = true;
    void SetInterval(Spline* s, float start, float end) {
        spline = s;
        intervalStart = start;
        intervalEnd = end;
    }
    void RemapRefs(const CloneMap& m) override { m.Fix(spline); }
};

}  // namespace engine
