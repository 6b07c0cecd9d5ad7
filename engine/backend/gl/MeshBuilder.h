// Shape primitives that meshes are assembled from: swept outlines with bevels (slabs, pedestals,
// discs), rings, tori, ellipsoids and capsules, and lofted cross-sections.
#pragma once

#include <vector>

#include "engine/Function.h"
#include "engine/backend/gl/MeshData.h"

namespace engine::gl {

// A closed outline in the x-z plane, counter-clockwise seen from above, with outward normals.
struct Outline2 {
    std::vector<Vec2> points;
    std::vector<Vec2> normals;
};

Outline2 RoundedRectOutline(float halfX, float halfZ, float radius, int segmentsPerCorner = 8);
Outline2 CircleOutline(float radius, int segments = 48);
// Normals from the neighbouring edges; for outlines built point by point.
void ComputeOutlineNormals(Outline2& o);

// One ring of a sweep: the outline moved inward by `inset`, at height `y`, with the surface
// normal made of the outline's outward normal times `nh` plus up times `nv`.
struct ProfilePoint {
    float inset, y, nh, nv;
};

// A slab's side profile: vertical sides from `bottom` to `top`, quarter-round bevels of the
// given radii at the top and bottom edges.
std::vector<ProfilePoint> SlabProfile(float bottom, float top, float bevelTop, float bevelBottom, int steps = 4);

// Sweeps the outline along the profile; optionally closes the first ring (bottom) and the last
// ring (top) with flat caps. The style function may vary the colour by ring and point.
void Sweep(MeshData& m, const Outline2& o, const std::vector<ProfilePoint>& profile, const VertexStyle& style,
           bool capBottom, bool capTop);

// A flat band between two outlines with the same point count, facing up (or down).
void FlatRing(MeshData& m, const Outline2& outer, float outerInset, const Outline2& inner, float innerInset, float y,
              const VertexStyle& style, bool facingUp = true);

// A torus lying in the x-z plane around the origin. `turn` is how much of its tube's cross-section
// is built, from the outside over the top (0.5: the upper half only, for a ring lying on a surface).
void Torus(MeshData& m, float majorRadius, float minorRadius, const VertexStyle& style, int segments = 24,
           int sides = 10, float turn = 1);
// An ellipsoid at a centre with radii.
void Ellipsoid(MeshData& m, Vec3 center, Vec3 radii, const VertexStyle& style, int rings = 12, int segments = 20);
// A capsule from a to b.
void Capsule(MeshData& m, Vec3 a, Vec3 b, float radius, const VertexStyle& style, int segments = 16, int rings = 6);
// A flat disc facing up at height y.
void Disc(MeshData& m, Vec3 center, float radiusX, float radiusZ, const VertexStyle& style, int segments = 32);

// A grid surface from a parametric function over [0,1]^2 with normals by finite differences;
// closedU joins the last column to the first. style(u, v) colours each vertex.
void ParametricSurface(MeshData& m, int nu, int nv, bool closedU, const Function<Vec3(float, float)>& f,
                       const Function<VertexStyle(float, float)>& style, bool flipNormals = false);

// Turns the normals of the vertices from firstVertex on to the side `outward(p)` points to, then
// orders the triangles from firstIndex on to face their normals again.
void OrientOutward(MeshData& m, size_t firstVertex, size_t firstIndex, const Function<Vec3(Vec3)>& outward);

}  // namespace engine::gl
