// The meshes of the game, each assembled from the primitives of MeshBuilder.
#include "app/look/Meshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/backend/gl/MeshBuilder.h"

namespace app::look {

using namespace engine;
using namespace engine::gl;

namespace {

constexpr float kPi = 3.14159265358979f;

float Smooth(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Tile meshes are modelled y-up and then laid into the tile's x-y plane, top toward -z.
void ToTileSpace(MeshData& m) {
    for (Vertex& v : m.vertices) {
        const float y = v.pos[1], z = v.pos[2];
        v.pos[1] = z, v.pos[2] = -y;
        const float ny = v.normal[1], nz = v.normal[2];
        v.normal[1] = nz, v.normal[2] = -ny;
    }
}

Outline2 Inverted(const Outline2& o) {
    Outline2 r = o;
    for (Vec2& n : r.normals) n = n * -1.0f;
    return r;
}

// A vertical wall along an outline from y0 to y1 (normals along the outline's normals).
void Wall(MeshData& m, const Outline2& o, float y0, float y1, const VertexStyle& st) {
    Sweep(m, o, {{0, y0, 1, 0}, {0, y1, 1, 0}}, st, false, false);
}

}  // namespace

MeshData Tile() {
    MeshData m;
    const Outline2 o = RoundedRectOutline(0.465f, 0.465f, 0.13f, 3);
    Sweep(m, o, SlabProfile(-0.16f, 0.0f, 0.045f, 0.0f, 2), Tinted(1.0f), false, true);
    ToTileSpace(m);
    return m;
}

// The slab laid over a tile for sale or a locked tile: a pillow-like block with a lighter inset.
MeshData CoverSlab(float height) {
    MeshData m;
    const Outline2 o = RoundedRectOutline(0.44f, 0.44f, 0.14f, 3);
    Sweep(m, o, SlabProfile(-0.01f, height, 0.05f, 0.0f, 2), Tinted(1.0f), false, false);
    // A faintly recessed face, so the label reads as pressed into the block.
    const Outline2 in = RoundedRectOutline(0.33f, 0.33f, 0.09f, 3);
    FlatRing(m, o, 0.05f, in, 0.0f, height, Tinted(1.0f));
    Sweep(m, Inverted(in), {{0, height, 0.6f, 0.8f}, {0.02f, height - 0.012f, 0.3f, 1.0f}}, Tinted(0.93f), false,
          false);
    Disc(m, {0, height - 0.012f, 0}, 0.31f, 0.31f, Tinted(0.95f), 4);
    // The disc above is a diamond of four corners: cover the inset with the outline's own cap.
    Sweep(m, RoundedRectOutline(0.31f, 0.31f, 0.07f, 3), {{0, height - 0.012f, 0, 1}}, Tinted(0.95f), false, true);
    ToTileSpace(m);
    return m;
}

MeshData DockStand() {
    MeshData m;
    const Outline2 o = CircleOutline(0.54f, 28);
    Sweep(m, o, SlabProfile(-0.1f, 0.02f, 0.05f, 0.02f, 2), Tinted(0.92f), false, false);
    const Outline2 in = CircleOutline(0.42f, 28);
    FlatRing(m, o, 0.05f, in, 0.0f, 0.02f, Tinted(1.0f));
    Sweep(m, in, {{0, 0.02f, 0.4f, 1}, {0.03f, 0.012f, 0, 1}}, Tinted(0.9f), false, true);
    return m;
}

MeshData Border() {
    MeshData m;
    const Outline2 outer = RoundedRectOutline(0.5f, 0.5f, 0.16f, 3);
    const Outline2 inner = RoundedRectOutline(0.44f, 0.44f, 0.11f, 3);
    Sweep(m, outer, SlabProfile(0.0f, 0.04f, 0.018f, 0.0f, 2), Tinted(1.0f), false, false);
    FlatRing(m, outer, 0.018f, inner, -0.012f, 0.04f, Tinted(1.0f));
    Sweep(m, Inverted(inner), {{-0.012f, 0.04f, 0.7f, 0.7f}, {0, 0.028f, 1, 0}, {0, 0.0f, 1, 0}}, Tinted(0.9f), false,
          false);
    return m;
}

MeshData Eyelet() {
    MeshData m;
    // A few pixels across on a phone, and only its upper half ever above the shoe: the top of a
    // ring of eight with two bands reads as round metal.
    Torus(m, 0.034f, 0.011f, Tinted(1.0f), 8, 2, 0.5f);
    m.Transform(Mat4::TRS({0, 0.008f, 0}, {}, Vec3::One()));
    Disc(m, {0, 0.006f, 0}, 0.025f, 0.025f, Fixed(Color::FromBytes(70, 58, 56)), 8);
    return m;
}

MeshData LandingMarker() {
    MeshData m;
    const Outline2 outer = RoundedRectOutline(0.48f, 0.48f, 0.15f, 3);
    const Outline2 inner = RoundedRectOutline(0.4f, 0.4f, 0.09f, 3);
    const VertexStyle ring = Fixed(Color::FromBytes(96, 206, 134));
    Sweep(m, outer, SlabProfile(0.0f, 0.03f, 0.012f, 0.0f, 2), ring, false, false);
    FlatRing(m, outer, 0.012f, inner, 0.0f, 0.03f, ring);
    Wall(m, Inverted(inner), 0.0f, 0.03f, ring);
    Sweep(m, inner, {{0, 0.012f, 0, 1}}, Tinted(1.0f), false, true);
    return m;
}

MeshData Shoebox() {
    MeshData m;
    // Deep enough for a shoe; the back wall meets the lid's hinge at z = 0.45.
    const float hx = 0.62f, hz = 0.475f, h = 0.55f, wall = 0.045f, r = 0.09f;
    const Outline2 outer = RoundedRectOutline(hx, hz, r, 3);
    const Outline2 inner = RoundedRectOutline(hx - wall, hz - wall, r - wall * 0.7f, 3);
    Sweep(m, outer, SlabProfile(0.0f, h, 0.018f, 0.03f, 2), Tinted(1.0f), false, false);
    FlatRing(m, outer, 0.018f, inner, 0.0f, h, Tinted(0.96f));
    const VertexStyle paper = Fixed(Color::FromBytes(238, 228, 214));
    // Lined with light card inside, as shoeboxes are.
    Wall(m, Inverted(inner), 0.05f, h, Fixed(Color::FromBytes(236, 224, 206)));
    Sweep(m, inner, {{0, 0.05f, 0, 1}}, paper, false, true);
    m.Transform(Mat4::TRS({0, 0, -0.025f}, {}, Vec3::One()));
    return m;
}

MeshData ShoeboxLid() {
    MeshData m;
    const Outline2 o = RoundedRectOutline(0.655f, 0.5f, 0.1f, 3);
    const size_t first = m.vertices.size();
    Sweep(m, o, SlabProfile(-0.07f, 0.12f, 0.04f, 0.0f, 2), Tinted(1.0f), false, true);
    Sweep(m, o, {{0, -0.07f, 0, -1}}, Tinted(0.85f), true, false);
    // Hinged at its back edge: the lid's origin is the hinge line.
    m.Transform(Mat4::TRS({0, 0, -0.475f}, {}, Vec3::One()), first);
    // A liner under the lid in the box's colour, laid out from the hinge and inside the lid's
    // edge: it faces the player while the box stands open and carries the colour's symbol on a
    // paper disc.
    VertexStyle liner = Tinted(1.0f);
    liner.mark = kMarkFromInstance;
    const float y = -0.073f, lx = 0.5f, z0 = -0.84f, z1 = -0.1f;
    const Vec3 down{0, -1, 0};
    const uint32_t a = m.Add({-lx, y, z0}, down, liner, 0, 0);
    const uint32_t b = m.Add({lx, y, z0}, down, liner, 1, 0);
    const uint32_t c = m.Add({lx, y, z1}, down, liner, 1, 1);
    const uint32_t d = m.Add({-lx, y, z1}, down, liner, 0, 1);
    m.Quad(a, b, c, d);
    return m;
}

MeshData Coin() {
    MeshData m;
    Sweep(m, CircleOutline(0.32f, 24), SlabProfile(-0.045f, 0.045f, 0.025f, 0.025f, 2), Tinted(1.0f), true, true);
    for (float side : {1.0f, -1.0f}) {
        const size_t f = m.vertices.size();
        Torus(m, 0.22f, 0.018f, Tinted(0.92f), 20, 4);
        m.Transform(Mat4::TRS({0, 0.045f * side, 0}, {}, Vec3::One()), f);
    }
    // Upright, facing the camera (-z).
    m.Transform(Mat4::TRS({}, Quat::Euler({-90, 0, 0}), Vec3::One()));
    return m;
}

MeshData Padlock() {
    MeshData m;
    // Built face up (+y) with its top toward +z, then turned as the coin is.
    Sweep(m, RoundedRectOutline(0.15f, 0.12f, 0.045f, 3), SlabProfile(-0.035f, 0.035f, 0.018f, 0.018f, 2), Tinted(1.0f),
          true, true);
    const size_t f = m.vertices.size();
    // The shackle: a ring whose lower half is hidden in the body.
    Torus(m, 0.085f, 0.026f, Tinted(0.8f), 20, 6);
    m.Transform(Mat4::TRS({0, 0, 0.12f}, {}, Vec3::One()), f);
    // A dark keyhole on the face.
    const size_t k = m.vertices.size();
    Sweep(m, CircleOutline(0.03f, 12), SlabProfile(0.03f, 0.04f, 0.0f, 0.0f, 1), Tinted(0.35f), false, true);
    m.Transform(Mat4::TRS({0, 0, -0.01f}, {}, Vec3::One()), k);
    m.Transform(Mat4::TRS({}, Quat::Euler({-90, 0, 0}), Vec3::One()));
    return m;
}

MeshData Hand() {
    MeshData m;
    const VertexStyle glove = Tinted(1.0f);
    const VertexStyle cuff = Tinted(0.84f);
    // A cartoon glove pointing down at its fingertip (the object's origin), modelled upright
    // facing -z and then leaned so that, seen from the game's camera, it stands above the point
    // it shows like the usual tutorial hand.
    // Sized for the glove's few hundred pixels: its ink line hides the facets of the silhouette.
    constexpr int kAround = 12, kCapRings = 3, kRings = 8, kSegments = 14;
    Capsule(m, {0, 0.06f, 0}, {0, 0.36f, 0.01f}, 0.07f, glove, kAround, kCapRings);
    Ellipsoid(m, {0.09f, 0.53f, 0.03f}, {0.2f, 0.18f, 0.13f}, glove, kRings, kSegments);
    for (int k = 0; k < 3; ++k) {
        const float x = 0.07f + 0.085f * static_cast<float>(k);
        Capsule(m, {x, 0.43f, -0.08f}, {x + 0.01f, 0.5f, -0.11f}, 0.062f, glove, kAround, kCapRings);
    }
    Capsule(m, {-0.1f, 0.55f, -0.02f}, {-0.19f, 0.41f, -0.06f}, 0.062f, glove, kAround, kCapRings);
    Ellipsoid(m, {0.1f, 0.68f, 0.03f}, {0.17f, 0.1f, 0.13f}, cuff, kRings, kSegments);
    // Lean: up along a line toward the board's far side, front toward the camera.
    const Vec3 up = Vec3{0.32f, 0.55f, 0.77f}.Normalized();
    Vec3 fwd = Vec3{0, -0.85f, 0.53f};
    fwd = (fwd - up * Dot(fwd, up)).Normalized();
    const Vec3 right = Cross(up, fwd);
    Mat4 lean;
    lean.m[0] = right.x, lean.m[1] = right.y, lean.m[2] = right.z;
    lean.m[4] = up.x, lean.m[5] = up.y, lean.m[6] = up.z;
    lean.m[8] = fwd.x, lean.m[9] = fwd.y, lean.m[10] = fwd.z;
    m.Transform(lean * Mat4::TRS({}, {}, {1.25f, 1.25f, 1.25f}));
    return m;
}

namespace {

// --- The shoe -------------------------------------------------------------------------------
// A chunky toy sneaker: a two-tone sole, an upper lofted from superellipse cross-sections, a
// padded collar round a dark opening, a tongue under the laces and a toe cap in the second
// material. The lacing area's top passes through the scene's eyelets (x = +-0.12, y = 0.44).
struct ShoeShape {
    float length = 0.86f;
    float collar = 0.47f;  // height of the collar
    float base = 0.08f;    // where the upper meets the sole

    [[nodiscard]] float HalfWidth(float z) const {
        const float half = length * 0.5f;
        const float zn = Clamp(z / half, -1.0f, 1.0f);
        const float b =
            zn < 0.2f ? 0.24f + (0.29f - 0.24f) * Smooth(-1.0f, 0.2f, zn) : 0.29f - 0.03f * Smooth(0.2f, 1.0f, zn);
        const float e = zn < 0 ? 4.0f : 2.6f;
        return b * std::sqrt(std::max(0.0f, 1 - std::pow(std::fabs(zn), e)));
    }
    [[nodiscard]] float Height(float z) const {
        const float lace = 0.465f;
        if (z >= 0) return lace - (lace - 0.25f) * Smooth(0.17f, 0.43f, z);
        const float heel = lace + (collar - lace) * (1 - Smooth(-0.4f, -0.22f, z));
        return heel - 0.03f * Smooth(-0.38f, -0.43f, z);
    }
    // Near the tips the cross-sections sink to the sole too, so the ends are round caps.
    [[nodiscard]] float EndRound(float z) const {
        const float zn = std::fabs(z) / (length * 0.5f);
        return std::sqrt(std::max(0.0f, 1 - std::pow(zn, z > 0 ? 5.0f : 14.0f)));
    }
    // The upper's surface height over a point of the footprint.
    [[nodiscard]] float Top(float x, float z) const {
        const float w = HalfWidth(z);
        if (w <= 1e-4f) return base;
        const float a = std::min(1.0f, std::fabs(x) / w);
        return base + (Height(z) - base) * EndRound(z) * std::pow(std::max(0.0f, 1 - std::pow(a, 2.6f)), 1 / 2.2f);
    }
};

}  // namespace

MeshData Shoe(bool highTop, bool hullOnly) {
    // A shoe is about a tenth of the screen's width on a phone: these counts keep its outline
    // and shading smooth there and no more.
    constexpr int kFootSide = 12;     // sole outline points per side
    constexpr int kUpperRows = 22;    // heel to toe (and one on each edge of the caps)
    constexpr int kUpperAcross = 10;  // side to side over the top
    constexpr int kCollarAround = 12, kRimSides = 4;
    MeshData m;
    ShoeShape s;
    if (highTop) {
        s.collar = 0.53f;
        s.length = 0.9f;
    }
    const float half = s.length * 0.5f;

    // Sole: a warm grey outsole under a white midsole, both following the footprint.
    Outline2 foot;
    const int n = kFootSide;
    for (int i = 0; i <= n; ++i) {  // right side, heel to toe
        const float z = -half * std::cos(kPi * static_cast<float>(i) / n);
        foot.points.push_back({s.HalfWidth(z) + 0.02f, z});
    }
    for (int i = n - 1; i > 0; --i) {  // left side, toe to heel
        const float z = -half * std::cos(kPi * static_cast<float>(i) / n);
        foot.points.push_back({-(s.HalfWidth(z) + 0.02f), z});
    }
    // Round the tips: the footprint's ends are single points; widen them a little.
    foot.points[0].y -= 0.018f;
    foot.points[n].y += 0.018f;
    ComputeOutlineNormals(foot);
    // Outward normals must point away from the centre: fix the direction if the outline runs
    // the other way round.
    if (foot.normals[n / 2].x < 0)
        for (Vec2& nv : foot.normals) nv = nv * -1.0f;
    Sweep(m, foot, SlabProfile(0.0f, 0.04f, 0.0f, 0.018f, 1), Fixed(Color::FromBytes(214, 200, 188)), true, false);
    Sweep(m, foot, SlabProfile(0.035f, 0.1f, 0.03f, 0.0f, 2), Fixed(Color::FromBytes(252, 250, 246)), false, false);

    // Upper. Its rows from heel to toe are denser toward the round ends, and one lies on each
    // edge of the toe and heel caps, so that a finished shoe's caps keep a crisp edge.
    std::vector<float> rows;
    for (int i = 0; i <= kUpperRows; ++i) rows.push_back(-half * std::cos(kPi * static_cast<float>(i) / kUpperRows));
    for (const float edge : {-0.40f, -0.36f, 0.262f, 0.272f}) rows.push_back(edge);
    std::sort(rows.begin(), rows.end());
    const auto rowZ = [&](float u) {
        const float x = u * static_cast<float>(rows.size() - 1);
        const size_t i = std::min(static_cast<size_t>(x), rows.size() - 2);
        return rows[i] + (rows[i + 1] - rows[i]) * (x - static_cast<float>(i));
    };
    const auto upper = [&](float u, float v) {
        const float z = rowZ(u);
        const float phi = v * kPi;
        const float c = std::cos(phi), sn = std::sin(phi);
        const float x = s.HalfWidth(z) * (c < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(c), 2 / 2.6f);
        const float y = s.base + (s.Height(z) - s.base) * s.EndRound(z) * std::pow(std::fabs(sn), 2 / 2.2f);
        return Vec3{x, y, z};
    };
    const auto upperStyle = [&](float u, float v) {
        const Vec3 p = upper(u, v);
        const float toeCap = Smooth(0.262f, 0.272f, p.z);
        const float heelCap = Smooth(-0.36f, -0.40f, p.z) * (1 - Smooth(0.22f, 0.3f, p.y));
        const float second = std::max(toeCap, heelCap);
        const float ao = 0.8f + 0.2f * Smooth(s.base, s.base + 0.14f, p.y);
        const auto shade = static_cast<uint8_t>(ao * 255.0f);
        // Slot blend: 1 = main material, 0.5 = second.
        const auto slot = static_cast<uint8_t>((1.0f - 0.5f * second) * 255.0f);
        return VertexStyle{shade, shade, shade, slot, -1};
    };
    {
        const size_t v0 = m.vertices.size(), i0 = m.indices.size();
        ParametricSurface(m, static_cast<int>(rows.size() - 1), kUpperAcross, false, upper, upperStyle);
        OrientOutward(m, v0, i0, [&](Vec3 p) { return p - Vec3{0, s.base + 0.1f, p.z * 0.6f}; });
    }
    // The outline goes round the sole and the upper only: the collar and tongue add no edges.
    if (hullOnly) return m;

    // Collar: a dark opening with a padded rim following the body's top.
    const float cz = highTop ? -0.368f : -0.33f, crx = 0.14f, crz = highTop ? 0.054f : 0.07f;
    const auto onTop = [&](float x, float z, float lift) { return Vec3{x, s.Top(x, z) + lift, z}; };
    const size_t collarV = m.vertices.size(), collarI = m.indices.size();
    ParametricSurface(
        m, kCollarAround, 3, true,
        [&](float u, float v) {
            const float a = u * 2 * kPi;
            return onTop(std::cos(a) * crx * v, cz + std::sin(a) * crz * v, 0.01f);
        },
        [](float, float v) {
            return Fixed(Color::FromBytes(static_cast<int>(70 + 30 * v), static_cast<int>(56 + 24 * v),
                                          static_cast<int>(54 + 22 * v)));
        });
    OrientOutward(m, collarV, collarI, [](Vec3) { return Vec3::Up(); });
    ParametricSurface(
        m, kCollarAround, kRimSides, true,
        [&](float u, float v) {
            const float a = u * 2 * kPi, b = v * 2 * kPi;
            const Vec3 centre = onTop(std::cos(a) * crx, cz + std::sin(a) * crz, 0.012f);
            const Vec3 out = Vec3{std::cos(a) / crx, 0, std::sin(a) / crz}.Normalized();
            return centre + out * (0.027f * std::cos(b)) + Vec3{0, 0.022f * std::sin(b), 0};
        },
        [](float, float) { return Tinted(0.97f, kSlotSecond); });
    // The rim is a tube: its normals point away from its core line.
    {
        constexpr size_t kRimVertices = kCollarAround * (kRimSides + 1);
        const size_t first = m.vertices.size() - kRimVertices;
        for (size_t k = 0; k < kRimVertices; ++k) {
            Vertex& v = m.vertices[first + k];
            const float a = static_cast<float>(k % kCollarAround) / kCollarAround * 2 * kPi;
            const Vec3 centre = onTop(std::cos(a) * crx, cz + std::sin(a) * crz, 0.012f);
            const Vec3 nn = (Vec3{v.pos[0], v.pos[1], v.pos[2]} - centre).Normalized();
            v.normal[0] = nn.x, v.normal[1] = nn.y, v.normal[2] = nn.z;
        }
    }
    const size_t tongueV = m.vertices.size(), tongueI = m.indices.size();
    // Tongue: a soft padded strip along the lacing area, rising into the collar at its back.
    ParametricSurface(
        m, 6, 2, false,
        [&](float u, float v) {
            const float z0 = cz + crz * 0.5f;
            const float z = z0 + (0.19f - z0) * u;
            const float x = (v - 0.5f) * 0.17f * (0.85f + 0.15f * std::sin(u * kPi));
            const float rise = 0.025f * (1 - u) * (1 - u);
            return Vec3{x, s.Top(x, z) + 0.004f + 0.016f * std::sin(v * kPi) + rise * std::sin(v * kPi), z};
        },
        [](float, float v) {
            const auto shade = static_cast<uint8_t>(235 + 20 * std::sin(v * kPi));
            return VertexStyle{shade, shade, shade, kSlotSecond, -1};
        });
    OrientOutward(m, tongueV, tongueI, [](Vec3) { return Vec3::Up(); });
    // A hang tag at the heel, leaning back a little toward the camera and within the shoe's
    // length (so the shoe still fits its box): it shows the colour's symbol once the shoe has a
    // colour, and is not drawn before (the look's surface code, kMarkTag).
    {
        const float r = 0.12f;
        const Vec3 up = Vec3{0, 1, 0.2f}.Normalized(), right{1, 0, 0};
        const Vec3 centre{0, 0.34f, -half - 0.018f + up.z * r};
        const Vec3 facing = Cross(up, right).Normalized();
        VertexStyle tag = Tinted(1.0f);
        tag.mark = kMarkTag;
        const uint32_t a = m.Add(centre - right * r - up * r, facing, tag, 0, 0);
        const uint32_t b = m.Add(centre + right * r - up * r, facing, tag, 1, 0);
        const uint32_t c = m.Add(centre + right * r + up * r, facing, tag, 1, 1);
        const uint32_t d = m.Add(centre - right * r + up * r, facing, tag, 0, 1);
        m.Quad(a, b, c, d);
    }
    // A stripe on each side, the sneaker's mark.
    for (float side : {-1.0f, 1.0f}) {
        const size_t stripeV = m.vertices.size(), stripeI = m.indices.size();
        ParametricSurface(
            m, 6, 1, false,
            [&, side](float u, float v) {
                const float z = -0.25f + 0.42f * u;
                const float yc = 0.2f + 0.09f * u;
                const float y = yc + (v - 0.5f) * (0.012f + 0.07f * std::pow(1 - u, 0.8f));
                const float w = s.HalfWidth(z);
                const float a =
                    std::pow(std::max(0.0f, 1 - std::pow((y - s.base) / (s.Height(z) - s.base), 2.2f)), 1 / 2.6f);
                return Vec3{side * (w * a + 0.004f), y, z};
            },
            [](float, float) { return Tinted(0.98f, kSlotSecond); });
        OrientOutward(m, stripeV, stripeI, [side](Vec3) { return Vec3{side, 0, 0}; });
    }
    return m;
}

MeshData Board(float sx, float sz) {
    MeshData m;
    const Outline2 o = RoundedRectOutline(std::max(0.2f, sx * 0.5f), std::max(0.2f, sz * 0.5f), 0.38f, 6);
    Sweep(m, o, SlabProfile(kBoardTop - kPlatformDepth, kBoardTop, 0.12f, 0.06f, 3), Tinted(1.0f), false, true);
    return m;
}

}  // namespace app::look
