// The 2D batch of the user interface: anti-aliased shapes as signed distances (rounded rectangles,
// soft shadows, discs and arcs, capsules, triangles, stars) and font glyphs, all in one vertex
// stream (drawn in runs by the kind of shape). Coordinates are screen pixels, origin top left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/UI.h"

namespace engine::gl {

class Font;

class Painter {
public:
    struct Vertex {
        float pos[2];
        float local[2];
        uint8_t color[4];
        float p0[4];
        float p1[4];
    };

    void Begin(float screenW, float screenH);

    // A rounded rectangle, optionally rotated (radians) about its centre, with a vertical gradient
    // (top colour, bottom colour). border > 0 draws only a frame of that width.
    void RoundRect(const Rect& r, float radius, Color top, Color bottom, float angle = 0, float border = 0);
    void RoundRect(const Rect& r, float radius, Color c) { RoundRect(r, radius, c, c); }
    // A soft shadow of a rounded rectangle, spreading `blur` pixels beyond it. `covered`, when
    // not empty, is a rectangle the next shapes paint over whole and opaque: the shadow leaves it
    // out (a software GL shades every pixel of a quad, seen or not).
    void Shadow(const Rect& r, float radius, float blur, Color c, const Rect& covered = {});
    // A disc, or a ring of a thickness; a part of one between two angles (radians, y down).
    void Circle(Vec2 c, float radius, Color col, float thickness = 0, float a0 = -7, float a1 = 7);
    // A thick line with round ends.
    void Line(Vec2 a, Vec2 b, float width, Color col);
    // A triangle with rounded corners.
    void Triangle(Vec2 a, Vec2 b, Vec2 c, Color col, float rounding = 0);
    // A star of n points, the top point up.
    void Star(Vec2 c, float radius, float innerRatio, int points, Color col);
    // Text on a baseline; left edge at x. `grow` moves the glyphs' edges out by that many ems
    // (heavier strokes; an outline is the same text grown further, drawn first).
    void Text(const Font& font, const std::string& text, float size, float x, float baseline, Color col,
              float grow = 0);
    void TextShadow(const Font& font, const std::string& text, float size, float x, float baseline, Color col,
                    float spread, float grow = 0);

    [[nodiscard]] const std::vector<Vertex>& Vertices() const { return verts_; }
    [[nodiscard]] const std::vector<uint32_t>& Indices() const { return indices_; }
    [[nodiscard]] bool Empty() const { return verts_.empty(); }

    // Multiplies the alpha of everything drawn from now on (a fading panel).
    void SetAlpha(float a) { alpha_ = a; }
    [[nodiscard]] float Alpha() const { return alpha_; }
    // Greys colours out (dim, 0..1) or washes them toward a warning red (flash, 0..1).
    void SetTint(float dim, float flash) {
        dim_ = dim;
        flash_ = flash;
    }

private:
    // A quad about center; the shader's local coordinates are measured from center + origin
    // (a shape whose quad is not centred on it: part of a ring).
    void Quad(Vec2 center, Vec2 halfExtent, float angle, Color top, Color bottom, const float p0[4], const float p1[4],
              float pad, Vec2 origin = {});
    std::vector<Vertex> verts_;
    std::vector<uint32_t> indices_;
    [[nodiscard]] Color Shade(Color c) const;
    float alpha_ = 1;
    float dim_ = 0, flash_ = 0;
    float w_ = 1, h_ = 1;
};

}  // namespace engine::gl
