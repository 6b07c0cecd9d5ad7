// Filling the 2D batch: every shape is one quad whose fragment shader measures the distance to
// the shape, so edges stay smooth at any size without textures.
#include "engine/backend/gl/Painter.h"

#include <cmath>

#include "engine/backend/gl/Font.h"

namespace engine::gl {

namespace {
// Collects 2D shapes as quads in one vertex list and one index list. Each shape function drops
// what cannot be seen, then passes Quad a box and up to eight numbers, p0 and p1, that are the
// same at all four corners. The last, p1[3], tells the shader the kind: 0 rounded rectangle, 1
// shadow, 2 whole circle, 3 line, 4 triangle, 5 star, 6 text, 7 text shadow, 8 arc. Text writes
// its vertices itself, as they carry texture coordinates. Begin comes first, since it empties the
// lists and resets the fade, dim and flash that later shapes share.
uint8_t Byte(float v) {
    // Adding a half before the cut rounds to the nearest value: 0.5 becomes 128. The clamp keeps
    // the cast in range.
    return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}
}  // namespace

// Alpha passes through unchanged; the callers multiply it by alpha_ themselves.
Color Painter::Shade(Color c) const {
    if (dim_ > 0) {
        const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        // The grey stays between 0.55 and 0.9, so dimming lifts dark colours and mutes light ones.
        // At full dim the mix is 85 percent: black becomes about 0.47 and white about 0.92.
        const float g = 0.55f + 0.35f * l;
        c = {c.r + (g - c.r) * dim_ * 0.85f, c.g + (g - c.g) * dim_ * 0.85f, c.b + (g - c.b) * dim_ * 0.85f, c.a};
    }
    if (flash_ > 0) {
        const Color red{0.95f, 0.3f, 0.25f, c.a};
        // Mixed in after the dimming so the red shows on a greyed shape too, and limited to 60
        // percent so some of the shape's own colour remains.
        const float f = flash_ * 0.6f;
        c = {c.r + (red.r - c.r) * f, c.g + (red.g - c.g) * f, c.b + (red.b - c.b) * f, c.a};
    }
    return c;
}

void Painter::Begin(float w, float h) {
    verts_.clear();
    indices_.clear();
    alpha_ = 1;
    dim_ = flash_ = 0;
    w_ = w;
    h_ = h;
}

// The box is turned by angle about c, while local keeps the position before turning, measured from
// origin. The shader can thus measure every shape as if it were upright. The pad widens the box
// beyond the shape to leave room for the soft edge.
void Painter::Quad(Vec2 c, Vec2 he, float angle, Color top, Color bottom, const float p0[4], const float p1[4],
                   float pad, Vec2 origin) {
    const float cs = std::cos(angle), sn = std::sin(angle);
    const Vec2 e{he.x + pad, he.y + pad};
    const Vec2 corners[4] = {{-e.x, -e.y}, {e.x, -e.y}, {e.x, e.y}, {-e.x, e.y}};
    const auto base = static_cast<uint32_t>(verts_.size());
    for (int k = 0; k < 4; ++k) {
        const Vec2 l = corners[k];
        Vertex v{};
        v.pos[0] = c.x + l.x * cs - l.y * sn;
        v.pos[1] = c.y + l.x * sn + l.y * cs;
        v.local[0] = l.x - origin.x;
        v.local[1] = l.y - origin.y;
        // Corners 0 and 1 have the smaller y and take the top colour; the blend down to the bottom
        // colour comes from interpolation.
        const Color col = Shade(k < 2 ? top : bottom);
        v.color[0] = Byte(col.r);
        v.color[1] = Byte(col.g);
        v.color[2] = Byte(col.b);
        v.color[3] = Byte(col.a * alpha_);
        for (int i = 0; i < 4; ++i) v.p0[i] = p0[i], v.p1[i] = p1[i];
        verts_.push_back(v);
    }
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Painter::RoundRect(const Rect& r, float radius, Color top, Color bottom, float angle, float border) {
    // Both colours must be transparent to skip the shape, as a gradient may fade out at one end.
    if (r.w <= 0 || r.h <= 0 || (top.a <= 0 && bottom.a <= 0) || alpha_ <= 0) return;
    const Vec2 he{r.w * 0.5f, r.h * 0.5f};
    // A radius beyond the shorter half side is cut to it: a 100 by 40 rectangle with radius 30
    // gets 20 and ends in half circles.
    radius = std::min(radius, std::min(he.x, he.y));
    const float p0[4] = {he.x, he.y, radius, 1.0f};
    const float p1[4] = {border, 0, 0, 0};
    Quad({r.x + he.x, r.y + he.y}, he, angle, top, bottom, p0, p1, 1.5f);
}

// Leaves out the part of the shadow under covered, which saves shading pixels there. For a 100 by
// 100 rectangle at the origin with blur 9, the quad spans -10 to 110; if covered is that same
// rectangle, four bands 10 wide remain.
void Painter::Shadow(const Rect& r, float radius, float blur, Color c, const Rect& covered) {
    if (r.w <= 0 || r.h <= 0 || c.a <= 0 || alpha_ <= 0) return;
    const Vec2 he{r.w * 0.5f, r.h * 0.5f};
    radius = std::min(radius, std::min(he.x, he.y));
    const float p0[4] = {he.x, he.y, radius, std::max(blur, 1.0f)};
    const float p1[4] = {0, 0, 0, 1};
    const Vec2 centre{r.x + he.x, r.y + he.y};
    const float pad = blur + 1;
    // The quad's edges, and the hole's within them.
    const float x0 = centre.x - he.x - pad, x1 = centre.x + he.x + pad;
    const float y0 = centre.y - he.y - pad, y1 = centre.y + he.y + pad;
    const float hx0 = std::max(x0, covered.x), hx1 = std::min(x1, covered.x + covered.w);
    const float hy0 = std::max(y0, covered.y), hy1 = std::min(y1, covered.y + covered.h);
    // An empty covered rectangle, or one that misses the shadow, leaves no hole, so one quad does.
    if (hx1 <= hx0 || hy1 <= hy0) {
        Quad(centre, he, 0, c, c, p0, p1, pad);
        return;
    }
    // Four bands round the hole, each measuring from the shadow's centre.
    const auto band = [&](float bx0, float by0, float bx1, float by1) {
        if (bx1 <= bx0 || by1 <= by0) return;
        const Vec2 mid{(bx0 + bx1) * 0.5f, (by0 + by1) * 0.5f};
        // The origin centre - mid makes local the distance from the shadow's centre, so the bands
        // join without a seam. Their pad is 0 because the edges already include it.
        Quad(mid, {(bx1 - bx0) * 0.5f, (by1 - by0) * 0.5f}, 0, c, c, p0, p1, 0, centre - mid);
    };
    // The upper and lower bands take the full width and the side bands just the hole's height, so
    // none overlap and the translucent colour is not laid down twice.
    band(x0, y0, x1, hy0);
    band(x0, hy1, x1, y1);
    band(x0, hy0, hx0, hy1);
    band(hx1, hy0, x1, hy1);
}

void Painter::Circle(Vec2 c, float radius, Color col, float thickness, float a0, float a1) {
    if (radius <= 0 || col.a <= 0 || alpha_ <= 0) return;
    const float p0[4] = {radius, thickness, a0, a1};
    // A whole disc or ring is a kind of its own: the arc's angles cost a shader dearly.
    const bool part = a1 - a0 < 6.28f;
    const float p1[4] = {0, 0, 0, part ? 8.0f : 2.0f};
    const float e = radius + thickness * 0.5f;
    if (!part) {
        Quad(c, {e, e}, 0, col, col, p0, p1, 1.5f);
        return;
    }
    // Part of one covers only the rectangle round its ends and the outermost points between them (a
    // software GL shades every pixel of the quad).
    const float inner = thickness > 0 ? radius - thickness * 0.5f : 0;
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    const auto take = [&](float angle, float r) {
        const Vec2 q{std::cos(angle) * r, std::sin(angle) * r};
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    };
    for (const float end : {a0, a1}) {
        take(end, e);
        take(end, inner);
    }
    constexpr float kQuarter = 1.5707963f;
    // Between the ends, the arc is farthest out where it crosses an axis. From 1 to 4 radians, k
    // runs over 2 values: 1 (1.57) and 2 (3.14); 3 would be 4.71, past the end. This needs a0 to
    // be no greater than a1.
    for (float k = std::ceil(a0 / kQuarter); k * kQuarter <= a1; ++k) take(k * kQuarter, e);
    const Vec2 mid{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    // The quad is centred on the slice, so the origin is moved back by mid to keep local measured
    // from the circle's centre.
    Quad(c + mid, {(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f}, 0, col, col, p0, p1, 1.5f, mid * -1.0f);
}

void Painter::Line(Vec2 a, Vec2 b, float width, Color col) {
    if (col.a <= 0 || alpha_ <= 0) return;
    const Vec2 c = (a + b) * 0.5f;
    const float r = width * 0.5f;
    // Half the width is added on all sides, whatever the slope. From (10,10) to (30,20) with width
    // 4 the centre is (20,15), the half size (12,7) and the ends lie at (-10,-5) and (10,5) from
    // it.
    const Vec2 he{std::fabs(b.x - a.x) * 0.5f + r, std::fabs(b.y - a.y) * 0.5f + r};
    const float p0[4] = {a.x - c.x, a.y - c.y, b.x - c.x, b.y - c.y};
    const float p1[4] = {r, 0, 0, 3};
    Quad(c, he, 0, col, col, p0, p1, 1.5f);
}

void Painter::Triangle(Vec2 a, Vec2 b, Vec2 c, Color col, float rounding) {
    if (col.a <= 0 || alpha_ <= 0) return;
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    const Vec2 m{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f};
    // The corners are given relative to the box's centre, the same point local is measured from.
    const float p0[4] = {a.x - m.x, a.y - m.y, b.x - m.x, b.y - m.y};
    const float p1[4] = {c.x - m.x, c.y - m.y, rounding, 4};
    Quad(m, {(maxX - minX) * 0.5f + rounding, (maxY - minY) * 0.5f + rounding}, 0, col, col, p0, p1, 1.5f);
}

void Painter::Star(Vec2 c, float radius, float inner, int points, Color col) {
    if (col.a <= 0 || alpha_ <= 0) return;
    const float p0[4] = {radius, inner, static_cast<float>(points), 0};
    const float p1[4] = {0, 0, 0, 5};
    Quad(c, {radius, radius}, 0, col, col, p0, p1, 1.5f);
}

void Painter::Text(const Font& font, const std::string& text, float size, float x, float baseline, Color col,
                   float grow) {
    if (col.a <= 0 || alpha_ <= 0 || !font.Loaded()) return;
    std::vector<GlyphQuad> quads;
    font.Layout(text, size, x, baseline, quads);
    const float edge = font.EdgeWidth(size), dilation = font.Dilation(grow);
    // Shaded once for the whole text, because these vertices do not pass through Quad.
    col = Shade(col);
    for (const GlyphQuad& q : quads) {
        const auto base = static_cast<uint32_t>(verts_.size());
        const float xs[4] = {q.x0, q.x1, q.x1, q.x0}, ys[4] = {q.y0, q.y0, q.y1, q.y1};
        const float us[4] = {q.u0, q.u1, q.u1, q.u0}, vs[4] = {q.v0, q.v0, q.v1, q.v1};
        for (int k = 0; k < 4; ++k) {
            Vertex v{};
            v.pos[0] = xs[k], v.pos[1] = ys[k];
            // Here local holds the glyph's texture coordinates instead of a distance from a
            // centre.
            v.local[0] = us[k], v.local[1] = vs[k];
            v.color[0] = Byte(col.r), v.color[1] = Byte(col.g), v.color[2] = Byte(col.b),
            v.color[3] = Byte(col.a * alpha_);
            v.p0[0] = edge;
            v.p0[2] = dilation;
            v.p1[3] = 6;
            verts_.push_back(v);
        }
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

void Painter::TextShadow(const Font& font, const std::string& text, float size, float x, float baseline, Color col,
                         float spread, float grow) {
    // Remembers where the new vertices start, so the loop below changes just this text. If Text
    // adds nothing, the loop does not run.
    const size_t first = verts_.size();
    Text(font, text, size, x, baseline, col, grow);
    // The softness stays within the field's reach, beyond which the edges of the glyphs' quads would show.
    const float room = font.Reach() * 0.95f - font.Dilation(grow) - font.EdgeWidth(size);
    for (size_t i = first; i < verts_.size(); ++i) {
        // The inner maximum keeps the upper bound from falling below 0, which std::clamp requires.
        // With a reach of 8, a dilation of 1 and an edge of 0.6, room is 6, so a spread of 9 is
        // cut to 6.
        verts_[i].p0[1] = std::clamp(spread, 0.0f, std::max(0.0f, room));
        verts_[i].p1[3] = 7;
    }
}

}  // namespace engine::gl
