// Meshes on the CPU side: the vertex layout every 3D shader reads, and an indexed triangle list
// with small helpers for the builders.
//
// Vertex colour: rgb tints the surface; alpha picks where the albedo comes from: 1 = the first
// material of the renderer, 0.5 = its second material, 0 = the vertex colour itself (values in
// between blend, so a seam between two regions can be soft).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine::gl {

// Vertex colour alpha values for the three albedo sources.
inline constexpr uint8_t kSlotMain = 255;
inline constexpr uint8_t kSlotSecond = 128;
inline constexpr uint8_t kSlotFixed = 0;

struct Vertex {
    float pos[3];
    float normal[3];
    uint8_t color[4];
    float uv[2];
    float mark;  // read by the look's surface code (Look.h); -1: none
};
static_assert(sizeof(Vertex) == 40, "vertex layout is read by the shaders");

// A vertex whose mark is at least this lies on a surface that only the look's surface code draws
// (Look::surfaceShader): for an instance drawn without it, the surface's triangles are dropped.
inline constexpr float kMarkLookOnly = 1000;

struct VertexStyle {
    uint8_t r = 255, g = 255, b = 255;
    uint8_t slot = kSlotMain;
    float mark = -1;
};

inline VertexStyle Fixed(Color c) {
    auto b = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), kSlotFixed, -1};
}
inline VertexStyle Tinted(float shade, uint8_t slot = kSlotMain) {
    const auto v = static_cast<uint8_t>(Clamp01(shade) * 255.0f + 0.5f);
    return {v, v, v, slot, -1};
}

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    uint32_t Add(Vec3 p, Vec3 n, const VertexStyle& s, float u = 0, float v = 0) {
        Vertex vx{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {s.r, s.g, s.b, s.slot}, {u, v}, s.mark};
        vertices.push_back(vx);
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    [[nodiscard]] Vec3 Pos(uint32_t i) const { return {vertices[i].pos[0], vertices[i].pos[1], vertices[i].pos[2]}; }
    [[nodiscard]] Vec3 Normal(uint32_t i) const {
        return {vertices[i].normal[0], vertices[i].normal[1], vertices[i].normal[2]};
    }
    // Adds a triangle facing the way its vertex normals point: outward faces have their
    // corners clockwise as seen from outside (the winding the renderer culls by).
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        const Vec3 n = Normal(a) + Normal(b) + Normal(c);
        const Vec3 face = Cross(Pos(b) - Pos(a), Pos(c) - Pos(a));
        if (Dot(face, n) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // Applies a placement to the vertices from `first` on (normals by the rotation part; the
    // transform must not scale unevenly).
    void Transform(const Mat4& m, size_t first = 0) {
        for (size_t i = first; i < vertices.size(); ++i) {
            Vertex& v = vertices[i];
            const Vec3 p = m.MultiplyPoint({v.pos[0], v.pos[1], v.pos[2]});
            const Vec3 n = m.MultiplyVector({v.normal[0], v.normal[1], v.normal[2]}).Normalized();
            v.pos[0] = p.x, v.pos[1] = p.y, v.pos[2] = p.z;
            v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
        }
    }
};

}  // namespace engine::gl
