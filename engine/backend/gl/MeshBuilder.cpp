// Shape primitives for the meshes built in code.
#include "engine/backend/gl/MeshBuilder.h"

#include <cmath>

namespace engine::gl {

namespace {
// Builds meshes by appending vertices and triangles to a MeshData that may already hold others.
// Swept shapes come from two lists: an outline of points with outward normals, and a profile of
// rings, which Sweep multiplies into a grid of vertices. Round solids are placed by angles or
// sampled from a function. Vertices go in before the triangles that use them, because
// MeshData::Tri reads the corners' positions and normals to choose the winding. An outline needs
// as many normals as points, so one built by hand goes through ComputeOutlineNormals before it is
// swept.
constexpr float kPi = 3.14159265358979f;

// The outline's second coordinate becomes z. A positive inset moves the point against its outward
// normal; a negative one would widen the outline.
Vec3 Rim(const Outline2& o, size_t i, float inset, float y) {
    const Vec2 p = o.points[i] - o.normals[i] * inset;
    return {p.x, y, p.y};
}
}  // namespace

// Takes the chord between a point's two neighbours as the tangent and turns it a quarter outward.
// For the square (1,1), (-1,1), (-1,-1), (1,-1), the first point has the chord (-2,2), so its
// normal is (2,2) scaled to (0.71,0.71), the corner's diagonal.
void ComputeOutlineNormals(Outline2& o) {
    const size_t n = o.points.size();
    o.normals.assign(n, {});
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero at i =
        // 0.
        const Vec2 prev = o.points[(i + n - 1) % n], next = o.points[(i + 1) % n];
        const Vec2 d = next - prev;
        // Counter-clockwise seen from above (x right, z up on paper): outward is (d.y, -d.x).
        Vec2 nrm{d.y, -d.x};
        const float l = std::sqrt(nrm.x * nrm.x + nrm.y * nrm.y);
        // If both neighbours coincide there is no tangent, and a fixed unit normal avoids a
        // division by zero.
        o.normals[i] = l > 0 ? nrm * (1.0f / l) : Vec2{1, 0};
    }
}

// Gives 4 * (seg + 1) points, and seg must be at least 1 because it divides. Each corner includes
// both ends of its quarter turn, so the two points that bound a straight side share one normal and
// the side shades flat.
Outline2 RoundedRectOutline(float hx, float hz, float r, int seg) {
    Outline2 o;
    // A radius above a half side would push the corner centres past each other; at the limit they
    // meet and the side between them shrinks to nothing.
    r = std::min({r, hx, hz});
    const Vec2 centers[4] = {{hx - r, hz - r}, {-(hx - r), hz - r}, {-(hx - r), -(hz - r)}, {hx - r, -(hz - r)}};
    for (int c = 0; c < 4; ++c) {
        for (int s = 0; s <= seg; ++s) {
            // Corner c covers the quarter from c * 90 to (c + 1) * 90 degrees, matching the order
            // of the centres: c = 1 with s = seg / 2 gives 135 degrees.
            const float a = (static_cast<float>(c) + static_cast<float>(s) / static_cast<float>(seg)) * kPi * 0.5f;
            const Vec2 n{std::cos(a), std::sin(a)};
            o.points.push_back(centers[c] + n * r);
            o.normals.push_back(n);
        }
    }
    return o;
}

Outline2 CircleOutline(float radius, int segments) {
    Outline2 o;
    // Stops one step short of the full turn, since the users of an outline join its last point to
    // the first by wrapping the index.
    for (int s = 0; s < segments; ++s) {
        const float a = static_cast<float>(s) / static_cast<float>(segments) * 2 * kPi;
        const Vec2 n{std::cos(a), std::sin(a)};
        o.points.push_back(n * radius);
        o.normals.push_back(n);
    }
    return o;
}

// Lists the points from bottom to top, an order Sweep relies on when it caps the first ring as the
// bottom and the last as the top.
std::vector<ProfilePoint> SlabProfile(float bottom, float top, float bt, float bb, int steps) {
    std::vector<ProfilePoint> p;
    for (int s = 0; s <= steps && bb > 0; ++s) {
        // The angle runs from -90 to 0 degrees. With bottom 0 and bb 0.1 the first point is inset
        // 0.1 at height 0 with its normal straight down, and the last is inset 0 at height 0.1
        // with its normal straight out.
        const float a = -kPi * 0.5f + static_cast<float>(s) / static_cast<float>(steps) * kPi * 0.5f;
        p.push_back({bb * (1 - std::cos(a)), bottom + bb + bb * std::sin(a), std::cos(a), std::sin(a)});
    }
    // Without a bevel one point with a sideways normal is enough: the cap brings its own vertices,
    // so the edge stays sharp.
    if (bb <= 0) p.push_back({0, bottom, 1, 0});
    if (bt <= 0) p.push_back({0, top, 1, 0});
    for (int s = 0; s <= steps && bt > 0; ++s) {
        // The mirror of the lower bevel: from 0 to 90 degrees the inset grows from 0 to bt while
        // the height climbs from top - bt to top.
        const float a = static_cast<float>(s) / static_cast<float>(steps) * kPi * 0.5f;
        p.push_back({bt * (1 - std::cos(a)), top - bt + bt * std::sin(a), std::cos(a), std::sin(a)});
    }
    return p;
}

void Sweep(MeshData& m, const Outline2& o, const std::vector<ProfilePoint>& prof, const VertexStyle& st, bool capBottom,
           bool capTop) {
    const size_t n = o.points.size();
    std::vector<uint32_t> prev;
    for (const ProfilePoint& pp : prof) {
        std::vector<uint32_t> ring(n);
        for (size_t i = 0; i < n; ++i) {
            const Vec3 nrm = Vec3{o.normals[i].x * pp.nh, pp.nv, o.normals[i].y * pp.nh}.Normalized();
            // The texture coordinates are the outline point before its inset, so they stay the
            // same up the whole side.
            ring[i] = m.Add(Rim(o, i, pp.inset, pp.y), nrm, st, o.points[i].x, o.points[i].y);
        }
        if (!prev.empty())
            for (size_t i = 0; i < n; ++i) m.Quad(prev[i], prev[(i + 1) % n], ring[(i + 1) % n], ring[i]);
        prev = std::move(ring);
    }
    // A fan from the average of the ring's points, which suits outlines whose whole rim can be
    // seen from that centre. The ring is added again with a vertical normal, because sharing the
    // side's vertices would smooth the shading over the edge.
    auto cap = [&](const ProfilePoint& pp, float ny) {
        Vec3 c{};
        for (size_t i = 0; i < n; ++i) c += Rim(o, i, pp.inset, pp.y);
        c = c / static_cast<float>(n);
        const Vec3 up{0, ny, 0};
        const uint32_t ci = m.Add(c, up, st, c.x, c.z);
        std::vector<uint32_t> ring(n);
        for (size_t i = 0; i < n; ++i) ring[i] = m.Add(Rim(o, i, pp.inset, pp.y), up, st, o.points[i].x, o.points[i].y);
        // The same corner order serves both caps, as Tri turns the triangles to match the up or
        // down normal.
        for (size_t i = 0; i < n; ++i) m.Tri(ci, ring[i], ring[(i + 1) % n]);
    };
    if (capBottom && !prof.empty()) cap(prof.front(), -1);
    if (capTop && !prof.empty()) cap(prof.back(), 1);
}

void FlatRing(MeshData& m, const Outline2& outer, float oi, const Outline2& inner, float ii, float y,
              const VertexStyle& st, bool up) {
    const size_t n = outer.points.size();
    const Vec3 nrm{0, up ? 1.0f : -1.0f, 0};
    std::vector<uint32_t> a(n), b(n);
    for (size_t i = 0; i < n; ++i) {
        a[i] = m.Add(Rim(outer, i, oi, y), nrm, st);
        // The wrap keeps the index in range if the inner outline has fewer points; with equal
        // counts it changes nothing.
        b[i] = m.Add(Rim(inner, i % inner.points.size(), ii, y), nrm, st);
    }
    for (size_t i = 0; i < n; ++i) m.Quad(a[i], a[(i + 1) % n], b[(i + 1) % n], b[i]);
}

void ParametricSurface(MeshData& m, int nu, int nv, bool closedU, const Function<Vec3(float, float)>& f,
                       const Function<VertexStyle(float, float)>& style, bool flip) {
    // A closed surface has no column at u = 1, since that would repeat u = 0; an open one needs
    // the extra column to reach its far edge.
    const int cols = closedU ? nu : nu + 1;
    const auto base = static_cast<uint32_t>(m.vertices.size());
    const float eps = 1e-3f;
    for (int j = 0; j <= nv; ++j) {
        for (int i = 0; i < cols; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(nu);
            const float v = static_cast<float>(j) / static_cast<float>(nv);
            const Vec3 p = f(u, v);
            // Central differences, pulled inside the square at its edges.
            const float u0 = closedU ? u - eps : std::max(0.0f, u - eps),
                        u1 = closedU ? u + eps : std::min(1.0f, u + eps);
            const float v0 = std::max(0.0f, v - eps), v1 = std::min(1.0f, v + eps);
            // On a closed surface u0 and u1 can leave 0..1 slightly, as with -0.001 at the first
            // column, so f must continue smoothly past both ends.
            Vec3 du = f(u1, v) - f(u0, v);
            Vec3 dv = f(u, v1) - f(u, v0);
            // At a pole one direction vanishes: step a little inward to find it.
            if (du.SqrLength() < 1e-14f)
                du = f(u1, std::clamp(v + (v < 0.5f ? 0.02f : -0.02f), 0.0f, 1.0f)) -
                     f(u0, std::clamp(v + (v < 0.5f ? 0.02f : -0.02f), 0.0f, 1.0f));
            if (dv.SqrLength() < 1e-14f)
                dv = f(std::clamp(u + 0.02f, 0.0f, 1.0f), v1) - f(std::clamp(u + 0.02f, 0.0f, 1.0f), v0);
            // Differences scaled up to unit parameter steps: tiny vectors would normalise to zero.
            Vec3 n = Cross(dv.Normalized(), du.Normalized()).Normalized();
            if (flip) n = -n;
            m.Add(p, n, style(u, v), u, v);
        }
    }
    // Faces follow the normals' side; Tri orders each triangle by them.
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            const auto idx = [&](int ii, int jj) {
                // Rows lie one after another from base. With closedU and nu = 24, column 24 wraps
                // to column 0 of the same row.
                return base + static_cast<uint32_t>(jj * cols + (closedU ? ii % nu : ii));
            };
            m.Quad(idx(i, j), idx(i + 1, j), idx(i + 1, j + 1), idx(i, j + 1));
        }
}

void Torus(MeshData& m, float R, float r, const VertexStyle& st, int segments, int sides, float turn) {
    ParametricSurface(
        m, segments, sides, true,
        [&](float u, float v) {
            const float a = u * 2 * kPi, b = v * 2 * kPi * turn;
            // The distance from the y axis: R + r on the outside at b = 0, R - r on the inside at
            // b = 180 degrees.
            const float rr = R + r * std::cos(b);
            return Vec3{rr * std::cos(a), r * std::sin(b), rr * std::sin(a)};
        },
        [&](float, float) { return st; });
    // Outward normals: make sure they point away from the tube's core.
    const size_t first = m.vertices.size() - static_cast<size_t>(segments * (sides + 1));
    for (size_t i = first; i < m.vertices.size(); ++i) {
        Vertex& v = m.vertices[i];
        const Vec3 p{v.pos[0], v.pos[1], v.pos[2]};
        const float l = std::sqrt(p.x * p.x + p.z * p.z);
        const Vec3 core = l > 0 ? Vec3{p.x / l * R, 0, p.z / l * R} : Vec3{};
        // Replaces the sampled normals by exact ones from the nearest point of the tube's centre
        // circle. The triangles were already ordered by the sampled ones, which also point
        // outward: at u = v = 0, dv is +y and du is +z, giving +x.
        const Vec3 n = (p - core).Normalized();
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
    }
}

void Ellipsoid(MeshData& m, Vec3 c, Vec3 rad, const VertexStyle& st, int rings, int segments) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (int j = 0; j <= rings; ++j) {
        const float phi = static_cast<float>(j) / static_cast<float>(rings) * kPi;
        for (int i = 0; i <= segments; ++i) {
            const float th = static_cast<float>(i) / static_cast<float>(segments) * 2 * kPi;
            const Vec3 s{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
            // Dividing by the radii gives the true surface normal, so none of them may be zero.
            // For radii (2,1,1) the direction (0.71,0.71,0) becomes (0.35,0.71,0) before scaling,
            // leaning towards the flatter side.
            const Vec3 n = Vec3{s.x / rad.x, s.y / rad.y, s.z / rad.z}.Normalized();
            m.Add(c + Scale(s, rad), n, st);
        }
    }
    const int cols = segments + 1;
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = base + static_cast<uint32_t>(j * cols + i), b = a + 1;
            const uint32_t d = a + static_cast<uint32_t>(cols), e = d + 1;
            // In the first row a and b are both the pole, and in the last d and e are, so the
            // triangle that would have no area is left out.
            if (j > 0) m.Tri(a, b, e);
            if (j < rings - 1) m.Tri(a, e, d);
        }
}

void Capsule(MeshData& m, Vec3 a, Vec3 b, float radius, const VertexStyle& st, int segments, int rings) {
    const Vec3 axis = (b - a).Normalized();
    Vec3 side = Cross(axis, Vec3::Up());
    // An axis parallel to up gives a cross product near zero, so another reference direction is
    // used.
    if (side.SqrLength() < 1e-6f) side = Cross(axis, Vec3::Right());
    side = side.Normalized();
    const Vec3 fwd = Cross(side, axis);
    const auto base = static_cast<uint32_t>(m.vertices.size());
    const int total = 2 * rings + 1;  // latitude rows: half sphere at a, half sphere at b
    for (int j = 0; j <= total; ++j) {
        const bool top = j > rings;
        // The equator is built twice, and the strip between the two copies is the straight wall.
        // With 6 rings, rows 6 and 7 both have phi = 0, one around a and the other around b.
        const float t = top ? static_cast<float>(j - 1) / static_cast<float>(rings)
                            : static_cast<float>(j) / static_cast<float>(rings);
        const float phi = -kPi * 0.5f + t * kPi * 0.5f;  // -90..0 at a, 0..90 at b
        const Vec3 centre = top ? b : a;
        for (int i = 0; i <= segments; ++i) {
            const float th = static_cast<float>(i) / static_cast<float>(segments) * 2 * kPi;
            const Vec3 n =
                (side * (std::cos(th) * std::cos(phi)) + fwd * (std::sin(th) * std::cos(phi)) + axis * std::sin(phi));
            m.Add(centre + n * radius, n.Normalized(), st);
        }
    }
    const int cols = segments + 1;
    for (int j = 0; j < total; ++j)
        for (int i = 0; i < segments; ++i) {
            const uint32_t p = base + static_cast<uint32_t>(j * cols + i), q = p + 1;
            const uint32_t r = p + static_cast<uint32_t>(cols), s = r + 1;
            if (j > 0) m.Tri(p, q, s);
            if (j < total - 1) m.Tri(p, s, r);
        }
}

void Disc(MeshData& m, Vec3 c, float rx, float rz, const VertexStyle& st, int segments) {
    const Vec3 up = Vec3::Up();
    const uint32_t ci = m.Add(c, up, st, 0.5f, 0.5f);
    std::vector<uint32_t> ring;
    for (int s = 0; s < segments; ++s) {
        const float a = static_cast<float>(s) / static_cast<float>(segments) * 2 * kPi;
        ring.push_back(m.Add(c + Vec3{std::cos(a) * rx, 0, std::sin(a) * rz}, up, st, 0.5f + 0.5f * std::cos(a),
                             0.5f + 0.5f * std::sin(a)));
    }
    for (size_t i = 0; i < ring.size(); ++i) m.Tri(ci, ring[i], ring[(i + 1) % ring.size()]);
}

// Works on all that was added since the two marks, so take them before building the part. Normals
// are turned first because the second pass orders the triangles by them; firstIndex must be the
// start of a triangle.
void OrientOutward(MeshData& m, size_t firstVertex, size_t firstIndex, const Function<Vec3(Vec3)>& outward) {
    for (size_t i = firstVertex; i < m.vertices.size(); ++i) {
        Vertex& v = m.vertices[i];
        const Vec3 p{v.pos[0], v.pos[1], v.pos[2]};
        if (Dot(Vec3{v.normal[0], v.normal[1], v.normal[2]}, outward(p)) < 0)
            for (float& c : v.normal) c = -c;
    }
    for (size_t t = firstIndex; t + 2 < m.indices.size(); t += 3) {
        const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        const Vec3 face = Cross(m.Pos(b) - m.Pos(a), m.Pos(c) - m.Pos(a));
        if (Dot(face, m.Normal(a) + m.Normal(b) + m.Normal(c)) < 0) std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
}

}  // namespace engine::gl
