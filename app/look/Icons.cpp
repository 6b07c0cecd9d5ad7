// Each picture is laid out on a unit square (0..1, y down) and scaled to the target square.
#include "app/look/Icons.h"

#include <cmath>

namespace app::look {

using engine::Color;
using engine::Rect;
using engine::Vec2;
using engine::gl::Painter;

namespace {

constexpr float kPi = 3.14159265358979f;

// Alpha is blended along with the colour, and t is not clamped, so callers keep it between 0 (all
// a) and 1 (all b).
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Alpha is kept, so a shaded part stays as see-through as the colour it came from.
Color Darker(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}
// Scales the alpha the colour already has instead of replacing it: 0.5 with a factor of 0.5 ends
// at 0.25.
Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}
// Decides between a picture's own colours and the caller's tint. Alpha is left out of the test, so
// a half-transparent white still counts as white. The margin forgives rounding: 253/255 is about
// 0.992 and passes, 252/255 is about 0.988 and does not.
bool IsWhite(Color c) {
    return c.r > 0.99f && c.g > 0.99f && c.b > 0.99f;
}

// Maps the unit square onto the drawing square.
struct Box {
    // The left edge, top edge and side of the drawing square, in the painter's pixels.
    float x, y, s;
    // Points are scaled and then moved by the corner. With x = 10, y = 20, s = 100, the point
    // (0.5, 0.25) lands on (60, 45).
    [[nodiscard]] Vec2 P(float u, float v) const { return {x + u * s, y + v * s}; }
    // Lengths are only scaled; adding the corner here would make widths and radii depend on where
    // the picture stands.
    [[nodiscard]] float L(float d) const { return d * s; }
    // Takes two opposite corners but returns a corner with a width and height, so u1 and v1 should
    // not be less than u0 and v0.
    [[nodiscard]] Rect R(float u0, float v0, float u1, float v1) const {
        return {x + u0 * s, y + v0 * s, (u1 - u0) * s, (v1 - v0) * s};
    }
};

// Draws in a box's unit square: points and lengths in its units, as the painter's calls take them
// in pixels. Out of line, so that each of the many shapes below is a call with its numbers.
struct Pen {
    // Held by reference, so a pen must not outlive the painter it was made with.
    Painter& p;
    Box b;
    void Line(float u0, float v0, float u1, float v1, float width, const Color& c) const;
    // The default angles, -7 to 7 radians, span more than a whole turn, so leaving them out gives
    // a full circle. With y down, negative angles lie in the upper half, as the shackle in Lock
    // shows.
    void Circle(float u, float v, float radius, const Color& c, float thickness = 0, float a0 = -7, float a1 = 7) const;
    void Triangle(float u0, float v0, float u1, float v1, float u2, float v2, const Color& c, float rounding = 0) const;
    void RoundRect(float u0, float v0, float u1, float v1, float radius, const Color& c) const;
    // Needed for a gradient, a turn or a border. A flat shape passes the same colour twice, and
    // one that wants only a border must still give the angle before it, as Phone does.
    void RoundRect(float u0, float v0, float u1, float v1, float radius, const Color& top, const Color& bottom,
                   float angle = 0, float border = 0) const;
    void Star(float u, float v, float radius, float innerRatio, int points, const Color& c) const;
};

void Pen::Line(float u0, float v0, float u1, float v1, float width, const Color& c) const {
    p.Line(b.P(u0, v0), b.P(u1, v1), b.L(width), c);
}
void Pen::Circle(float u, float v, float radius, const Color& c, float thickness, float a0, float a1) const {
    // The angles go through unscaled: they are radians and do not grow with the picture.
    p.Circle(b.P(u, v), b.L(radius), c, b.L(thickness), a0, a1);
}
void Pen::Triangle(float u0, float v0, float u1, float v1, float u2, float v2, const Color& c, float rounding) const {
    p.Triangle(b.P(u0, v0), b.P(u1, v1), b.P(u2, v2), c, b.L(rounding));
}
void Pen::RoundRect(float u0, float v0, float u1, float v1, float radius, const Color& c) const {
    p.RoundRect(b.R(u0, v0, u1, v1), b.L(radius), c);
}
void Pen::RoundRect(float u0, float v0, float u1, float v1, float radius, const Color& top, const Color& bottom,
                    float angle, float border) const {
    p.RoundRect(b.R(u0, v0, u1, v1), b.L(radius), top, bottom, angle, b.L(border));
}
void Pen::Star(float u, float v, float radius, float innerRatio, int points, const Color& c) const {
    // innerRatio is a proportion and points a count, so neither is scaled to pixels.
    p.Star(b.P(u, v), b.L(radius), innerRatio, points, c);
}

// The tip lands exactly on `to` and the head takes up the last 0.17 of the way. From (0.16, 0.34)
// to (0.86, 0.34) the head's base is at x = 0.69, with its corners at y = 0.47 and 0.21.
void Arrow(const Pen& pen, Vec2 from, Vec2 to, float w, Color c) {
    const Vec2 d = to - from;
    const float l = std::sqrt(d.x * d.x + d.y * d.y);
    // Divides by the distance, so `from` and `to` must be different points.
    const Vec2 u = d * (1.0f / l), n{-u.y, u.x};
    const Vec2 tip = to, back = to - u * 0.17f;
    // The shaft runs 0.02 into the head, so that no gap shows where the two shapes meet.
    pen.Line(from.x, from.y, back.x + u.x * 0.02f, back.y + u.y * 0.02f, w, c);
    const Vec2 l1 = back + n * 0.13f, l2 = back - n * 0.13f;
    pen.Triangle(tip.x, tip.y, l1.x, l1.y, l2.x, l2.y, c, 0.02f);
}

// Eight teeth stand an eighth of a turn apart, and a thick ring is drawn over their inner ends to
// join them, leaving the middle open.
void Gear(const Pen& pen, Color c) {
    Painter& p = pen.p;
    const Box& b = pen.b;
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) / 8 * 2 * kPi;
        const Vec2 at = b.P(0.5f + std::cos(a) * 0.34f, 0.5f + std::sin(a) * 0.34f);
        const float hw = b.L(0.085f), hh = b.L(0.1f);
        // The turn follows the tooth round the wheel. At k = 0 the tooth is centred on (0.84, 0.5)
        // and takes a quarter turn, which lays its longer side, 0.2, along the radius.
        p.RoundRect({at.x - hw, at.y - hh, hw * 2, hh * 2}, b.L(0.03f), c, c, a + kPi * 0.5f);
    }
    pen.Circle(0.5f, 0.5f, 0.235f, c, 0.17f);
}

void Coin(const Pen& pen, Color tint) {
    const bool nat = IsWhite(tint);
    const Color rim = nat ? Color::FromBytes(214, 138, 18) : Darker(tint, 0.75f);
    const Color face = nat ? Color::FromBytes(255, 196, 46) : tint;
    const Color light = nat ? Color::FromBytes(255, 226, 120) : Mix(tint, {1, 1, 1, 1}, 0.4f);
    // The rim is the face's disc set 0.04 lower. The face then covers all but a crescent at the
    // bottom, which reads as the coin's thickness, so the rim has to come first.
    pen.Circle(0.5f, 0.54f, 0.44f, rim);
    pen.Circle(0.5f, 0.5f, 0.44f, face);
    pen.Circle(0.5f, 0.5f, 0.31f, light, 0.05f);
    pen.Star(0.5f, 0.51f, 0.17f, 0.48f, 5, rim);
    // A glint on the upper left: the arc runs from -2.6 radians to just short of straight up.
    pen.Circle(0.5f, 0.5f, 0.39f, WithAlpha({1, 1, 1, 1}, 0.55f), 0.035f, -2.6f, -1.6f);
}

void Hammer(const Pen& pen, Color tint) {
    Painter& p = pen.p;
    const Box& b = pen.b;
    const bool nat = IsWhite(tint);
    const Color wood = nat ? Color::FromBytes(196, 122, 66) : tint;
    const Color steel = nat ? Color::FromBytes(112, 124, 146) : tint;
    const Color shine = nat ? Color::FromBytes(176, 188, 206) : Mix(tint, {1, 1, 1, 1}, 0.35f);
    // The handle goes first because its upper end, at (0.6, 0.42), lies inside the head and is
    // hidden by it.
    pen.Line(0.26f, 0.8f, 0.6f, 0.42f, 0.13f, wood);
    const Vec2 hc = b.P(0.61f, 0.36f);
    const float a = -kPi * 0.25f + kPi;
    p.RoundRect({hc.x - b.L(0.27f), hc.y - b.L(0.12f), b.L(0.54f), b.L(0.24f)}, b.L(0.05f), steel, steel, a);
    p.RoundRect({hc.x - b.L(0.22f), hc.y - b.L(0.1f), b.L(0.44f), b.L(0.07f)}, b.L(0.03f), shine, shine, a);
}

// The hint: a lit bulb with three rays.
void Bulb(const Pen& pen, Color tint) {
    const bool nat = IsWhite(tint);
    const Color glass = nat ? Color::FromBytes(255, 198, 48) : tint;
    const Color shine = nat ? Color::FromBytes(255, 236, 160) : Mix(tint, {1, 1, 1, 1}, 0.35f);
    const Color metal = nat ? Color::FromBytes(112, 124, 146) : tint;
    pen.Circle(0.5f, 0.44f, 0.25f, glass);
    // Narrows the round glass down to the socket. Its point at y = 0.74 is covered by the first
    // metal band, which spans 0.7 to 0.79 and is drawn later.
    pen.Triangle(0.3f, 0.52f, 0.7f, 0.52f, 0.5f, 0.74f, glass, 0.03f);
    pen.Circle(0.42f, 0.37f, 0.08f, shine);
    pen.RoundRect(0.38f, 0.7f, 0.62f, 0.79f, 0.03f, metal);
    pen.RoundRect(0.41f, 0.81f, 0.59f, 0.89f, 0.03f, metal);
    pen.Line(0.5f, 0.04f, 0.5f, 0.11f, 0.06f, glass);
    pen.Line(0.13f, 0.2f, 0.19f, 0.25f, 0.06f, glass);
    pen.Line(0.87f, 0.2f, 0.81f, 0.25f, 0.06f, glass);
}

// Keeps to the left of x = 0.54, since Sound and SoundOff put their waves or cross on the right.
void Speaker(const Pen& pen, Color c) {
    pen.RoundRect(0.14f, 0.37f, 0.33f, 0.63f, 0.04f, c);
    pen.Triangle(0.25f, 0.5f, 0.54f, 0.18f, 0.54f, 0.82f, c, 0.03f);
}

void Phone(const Pen& pen, Color c) {
    pen.RoundRect(0.33f, 0.17f, 0.67f, 0.83f, 0.07f, c, c, 0, 0.075f);
    pen.Line(0.44f, 0.73f, 0.56f, 0.73f, 0.04f, c);
}

void Slash(const Pen& pen, Color c) {
    // A white line under the coloured one, 0.04 wider on each side, sets the slash off from what
    // lies behind it. It takes the alpha of c so that both fade together.
    pen.Line(0.2f, 0.2f, 0.8f, 0.8f, 0.19f, {1, 1, 1, c.a});
    pen.Line(0.2f, 0.2f, 0.8f, 0.8f, 0.11f, c);
}

void Logo(const Pen& pen, Color tint) {
    Painter& p = pen.p;
    const Box& b = pen.b;
    const bool nat = IsWhite(tint);
    const Color top = nat ? Color::FromBytes(255, 150, 104) : tint;
    const Color bottom = nat ? Color::FromBytes(242, 98, 78) : Darker(tint, 0.85f);
    p.Shadow(b.R(0.08f, 0.12f, 0.92f, 0.96f), b.L(0.22f), b.L(0.06f), {0.35f, 0.15f, 0.1f, 0.25f});
    pen.RoundRect(0.06f, 0.06f, 0.94f, 0.94f, 0.22f, top, bottom);
    // Two rows of eyelets with laces criss-crossing between them.
    const Color laces[3] = {Color::FromBytes(92, 186, 240), Color::FromBytes(246, 222, 62),
                            Color::FromBytes(24, 170, 122)};
    // Rows lie at y = 0.27, 0.47 and 0.67, and laces run only from the first two down to the next.
    // Each row's eyelets are drawn after the laces that meet there, so they cover the lace ends.
    for (int k = 0; k < 3; ++k) {
        const float y0 = 0.27f + 0.2f * static_cast<float>(k), y1 = y0 + 0.2f;
        if (k < 2) {
            pen.Line(0.32f, y0, 0.68f, y1, 0.075f, Darker(laces[k], 0.85f));
            // This lace crosses over the darker one and takes the next colour, which the following
            // row then uses, darkened, for its lower lace.
            pen.Line(0.68f, y0, 0.32f, y1, 0.075f, laces[(k + 1) % 3]);
        }
        for (float x : {0.32f, 0.68f}) {
            pen.Circle(x, y0, 0.07f, {1, 1, 1, 1}, 0.045f);
            pen.Circle(x, y0, 0.045f, Darker(bottom, 0.55f));
        }
    }
    pen.Circle(0.5f, 0.5f, 0.36f, WithAlpha({1, 1, 1, 1}, 0.28f), 0.04f, -2.7f, -1.9f);
}

void Hand(const Pen& pen, Color tint) {
    const Color glove = IsWhite(tint) ? Color{1, 1, 1, 1} : tint;
    const Color edge = Color::FromBytes(110, 84, 76);
    // The outline first, then the glove over it.
    for (int pass = 0; pass < 2; ++pass) {
        // In the first pass each shape grows by g on every side, hence g * 2 on the line widths.
        // Finishing the whole outline before the glove keeps dark seams from showing between the
        // fingers and the palm.
        const float g = pass == 0 ? 0.035f : 0;
        const Color c = pass == 0 ? edge : glove;
        pen.Line(0.44f, 0.12f, 0.44f, 0.5f, 0.14f + g * 2, c);
        pen.RoundRect(0.3f - g, 0.42f - g, 0.8f + g, 0.86f + g, 0.13f + g, c);
        pen.Line(0.58f, 0.45f, 0.58f, 0.56f, 0.13f + g * 2, c);
        pen.Line(0.7f, 0.47f, 0.7f, 0.58f, 0.13f + g * 2, c);
        pen.Line(0.32f, 0.62f, 0.2f, 0.5f, 0.13f + g * 2, c);
    }
    pen.Line(0.4f, 0.16f, 0.4f, 0.32f, 0.03f, WithAlpha({1, 1, 1, 1}, 0.9f));
}

void Eye(const Pen& pen, Color c) {
    // The lids are arcs of two large circles centred below and above the eye. The upper one peaks
    // at y = 0.36 and the lower one bottoms out at 0.64, close round the iris.
    pen.Circle(0.5f, 0.86f, 0.5f, c, 0.075f, -2.2f, -0.94f);
    pen.Circle(0.5f, 0.14f, 0.5f, c, 0.075f, 0.94f, 2.2f);
    pen.Circle(0.5f, 0.5f, 0.15f, c);
    // Colour dots round the iris: the setting is about telling colours apart.
    const Color dots[3] = {Color::FromBytes(247, 160, 28), Color::FromBytes(92, 186, 240),
                           Color::FromBytes(24, 170, 122)};
    for (int k = 0; k < 3; ++k)
        pen.Circle(0.5f + 0.3f * (static_cast<float>(k) - 1), 0.9f, 0.055f, IsWhite(c) ? dots[k] : c);
}

void Swap(const Pen& pen, Color c) {
    const bool nat = IsWhite(c);
    const Color a = nat ? Color::FromBytes(60, 150, 236) : c, d = nat ? Color::FromBytes(246, 142, 62) : c;
    Arrow(pen, {0.16f, 0.34f}, {0.86f, 0.34f}, 0.11f, a);
    Arrow(pen, {0.84f, 0.66f}, {0.14f, 0.66f}, 0.11f, d);
}

void Shuffle(const Pen& pen, Color c) {
    const bool nat = IsWhite(c);
    const Color a = nat ? Color::FromBytes(146, 96, 222) : c, d = nat ? Color::FromBytes(236, 96, 150) : c;
    // Each path is three strokes that share their end points, so moving a joint means changing
    // both. The second path is drawn later and passes over the first where they cross, at about y
    // = 0.5.
    pen.Line(0.14f, 0.3f, 0.34f, 0.3f, 0.1f, d);
    pen.Line(0.34f, 0.3f, 0.6f, 0.66f, 0.1f, d);
    Arrow(pen, {0.6f, 0.66f}, {0.88f, 0.66f}, 0.1f, d);
    pen.Line(0.14f, 0.7f, 0.34f, 0.7f, 0.1f, a);
    pen.Line(0.34f, 0.7f, 0.6f, 0.34f, 0.1f, a);
    Arrow(pen, {0.6f, 0.34f}, {0.88f, 0.34f}, 0.1f, a);
}

void Sound(const Pen& pen, Color c) {
    Speaker(pen, c);
    // Both waves share one centre and open to the right, about 49 degrees up and down from level.
    pen.Circle(0.5f, 0.5f, 0.18f, c, 0.07f, -0.85f, 0.85f);
    pen.Circle(0.5f, 0.5f, 0.33f, c, 0.07f, -0.85f, 0.85f);
}

void SoundOff(const Pen& pen, Color c) {
    Speaker(pen, c);
    pen.Line(0.66f, 0.36f, 0.88f, 0.64f, 0.08f, c);
    pen.Line(0.88f, 0.36f, 0.66f, 0.64f, 0.08f, c);
}

void Haptic(const Pen& pen, Color c) {
    Phone(pen, c);
    for (float side : {-1.0f, 1.0f}) {
        // side mirrors the zigzag about the middle: x runs between 0.77 and 0.86 on the right and
        // between 0.23 and 0.14 on the left, clear of the phone's edges at 0.33 and 0.67.
        const float x0 = 0.5f + side * 0.27f, x1 = 0.5f + side * 0.36f;
        pen.Line(x0, 0.3f, x1, 0.4f, 0.05f, c);
        pen.Line(x1, 0.4f, x0, 0.5f, 0.05f, c);
        pen.Line(x0, 0.5f, x1, 0.6f, 0.05f, c);
        pen.Line(x1, 0.6f, x0, 0.7f, 0.05f, c);
    }
}

void HapticOff(const Pen& pen, Color c) {
    Phone(pen, c);
    pen.Line(0.2f, 0.2f, 0.8f, 0.8f, 0.07f, c);
}

void Cross(const Pen& pen, Color c) {
    Slash(pen, IsWhite(c) ? Color::FromBytes(232, 72, 60) : c);
}

void Close(const Pen& pen, Color c) {
    pen.Line(0.26f, 0.26f, 0.74f, 0.74f, 0.12f, c);
    pen.Line(0.74f, 0.26f, 0.26f, 0.74f, 0.12f, c);
}

void Restart(const Pen& pen, Color c) {
    // The arc stops 0.55 radians short of a full turn, leaving a gap near the top for the arrow
    // head.
    pen.Circle(0.5f, 0.52f, 0.27f, c, 0.11f, -kPi * 0.5f + 0.45f, kPi * 1.5f - 0.1f);
    // Arrow head at the arc's start, pointing along it.
    const float a = -kPi * 0.5f + 0.45f;
    // Works out the arc's first point, about (0.62, 0.28), so the centre, radius and start angle
    // here must match the circle above.
    const Vec2 at{0.5f + std::cos(a) * 0.27f, 0.52f + std::sin(a) * 0.27f};
    pen.Triangle(at.x - 0.2f, at.y - 0.02f, at.x + 0.05f, at.y - 0.17f, at.x + 0.07f, at.y + 0.12f, c, 0.02f);
}

void Lock(const Pen& pen, Color c) {
    const bool nat = IsWhite(c);
    const Color body = nat ? Color::FromBytes(250, 186, 60) : c;
    const Color shackle = nat ? Color::FromBytes(150, 158, 176) : c;
    pen.Circle(0.5f, 0.46f, 0.17f, shackle, 0.09f, -kPi, 0.0f);
    // The legs carry the half ring's ends, at 0.5 - 0.17 and 0.5 + 0.17, down behind the body,
    // which is drawn afterwards and hides their lower ends.
    pen.Line(0.33f, 0.46f, 0.33f, 0.52f, 0.09f, shackle);
    pen.Line(0.67f, 0.46f, 0.67f, 0.52f, 0.09f, shackle);
    pen.RoundRect(0.22f, 0.46f, 0.78f, 0.88f, 0.09f, Mix(body, {1, 1, 1, 1}, 0.15f), Darker(body, 0.9f));
    pen.Circle(0.5f, 0.63f, 0.06f, Darker(body, 0.55f));
    pen.Line(0.5f, 0.65f, 0.5f, 0.76f, 0.05f, Darker(body, 0.55f));
}

// A ball on the move: the setting is about things moving on the screen.
void Motion(const Pen& pen, Color c) {
    pen.Circle(0.62f, 0.5f, 0.2f, c);
    pen.Line(0.12f, 0.36f, 0.34f, 0.36f, 0.08f, c);
    pen.Line(0.06f, 0.5f, 0.34f, 0.5f, 0.08f, c);
    pen.Line(0.12f, 0.64f, 0.34f, 0.64f, 0.08f, c);
}

void Badge(const Pen& pen, Color c) {
    pen.Circle(0.5f, 0.53f, 0.47f, WithAlpha({0.3f, 0.15f, 0.1f, 1}, 0.18f));
    // The white disc shows as a rim 0.08 wide round the coloured one and fades with the alpha of
    // c.
    pen.Circle(0.5f, 0.5f, 0.47f, {1, 1, 1, c.a});
    pen.Circle(0.5f, 0.5f, 0.39f, c);
}

void Star(const Pen& pen, Color c) {
    const Color gold = IsWhite(c) ? Color::FromBytes(255, 200, 50) : c;
    // The darker star is slightly larger and 0.02 lower, so it shows as an edge round the gold
    // one.
    pen.Star(0.5f, 0.55f, 0.5f, 0.5f, 5, Darker(gold, 0.75f));
    pen.Star(0.5f, 0.53f, 0.48f, 0.5f, 5, gold);
    pen.Star(0.5f, 0.53f, 0.3f, 0.5f, 5, Mix(gold, {1, 1, 1, 1}, 0.35f));
}

// Every picture: its name, whether it is a glyph, and how it is drawn.
struct Picture {
    // The name is the key DrawIcon looks for, and need not match the function's: "hint" is drawn
    // by Bulb and "colorblind" by Eye.
    IconName name;
    void (*draw)(const Pen&, Color);
};
// The one table behind both IconNames and DrawIcon: a row added here is listed and drawable at
// once. Names should be unique, since the lookup stops at the first match.
constexpr Picture kPictures[] = {{{"gear", true}, Gear},       {{"hammer", true}, Hammer},
                                 {{"swap", true}, Swap},       {{"shuffle", true}, Shuffle},
                                 {{"sound", true}, Sound},     {{"soundOff", true}, SoundOff},
                                 {{"haptic", true}, Haptic},   {{"hapticOff", true}, HapticOff},
                                 {{"restart", true}, Restart}, {{"close", true}, Close},
                                 {{"lock", true}, Lock},       {{"colorblind", true}, Eye},
                                 {{"cross", true}, Cross},     {{"motion", true}, Motion},
                                 {{"coin", false}, Coin},      {{"badge", false}, Badge},
                                 {{"logo", false}, Logo},      {{"star", false}, Star},
                                 {{"hand", false}, Hand},      {{"hint", true}, Bulb}};

}  // namespace

// The list is built on the first call, in the table's order, and kept until the program ends, so
// callers may hold on to the reference.
const std::vector<IconName>& IconNames() {
    static const std::vector<IconName> kNames = [] {
        std::vector<IconName> names;
        for (const Picture& picture : kPictures) names.push_back(picture.name);
        return names;
    }();
    return kNames;
}

// Looks the name up by exact, case-sensitive comparison and draws nothing if no row has it.
void DrawIcon(Painter& p, const std::string& s, const Rect& r, Color c) {
    const float side = std::min(r.w, r.h);
    // Centres the largest square that fits: a 200 by 100 rectangle at the origin gives a side of
    // 100 starting at x = 50, y = 0.
    const Pen pen{p, {r.x + (r.w - side) * 0.5f, r.y + (r.h - side) * 0.5f, side}};
    for (const Picture& picture : kPictures)
        if (s == picture.name.name) {
            picture.draw(pen, c);
            return;
        }
}

}  // namespace app::look
