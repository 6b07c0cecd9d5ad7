// User-interface widgets: rectangles laid out in reference units, panels with an opacity, texts,
// images, buttons and one text input field, plus hit testing of screen points.
//
// Layout: every UI object has a RectTransform. Its rectangle lies in its parent's rectangle
// (the screen for a root): the anchor is a point of the parent rectangle (0..1, origin bottom
// left), `pos` an offset from it and `size` the extent, both in reference units, which are
// screen pixels scaled by min(screenW / 1080, screenH / 1920): a 1080 x 1920 reference screen. A
// screen on its side (kOnItsSide times as wide as it is tall, or wider) has a reference on its
// side too, 2080 x 1170, so that a phone turned shows the interface as large as a small phone
// held upright does (an 844 x 390 phone at three pixels a point as a 360 x 640 one). With
// stretch set, the rectangle fills the parent, inset by `pos` (left, bottom) and `size` (right,
// top).
#pragma once

#include <string>

#include "engine/Function.h"
#include "engine/Scene.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // screen pixels, origin top left
    [[nodiscard]] bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// Screen pixels along each edge that anchored widgets keep off (a notch, rounded corners, a home
// bar), as the platform reports them.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Insets&) const = default;
};

class RectTransform final : public ComponentT<RectTransform> {
public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 pos;
    Vec2 size{100, 100};
    bool stretch = false;
    int order = 0;  // drawing order among siblings' subtrees: higher draws later (on top)
    // On a root: what is anchored to it, or to a rectangle stretched over it, lies within the
    // screen less these; what stretches (a backdrop) still covers all of it.
    Insets safeArea;
};

// A group with an opacity: a panel. The object's active flag shows or hides it.
class Panel final : public ComponentT<Panel> {
public:
    float alpha = 1;
    bool modal = false;  // a backdrop that takes every press while visible
};

enum class TextAlign { Left, Center, Right };

class Text final : public ComponentT<Text> {
public:
    std::string text;
    float fontSize = 60;  // reference units
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    bool bold = true;  // heavier strokes than the font's own
    // A rim of this colour round the glyphs (none while transparent), outlineWidth ems wide:
    // what lies behind light text on a busy or coloured ground.
    Color outline{0, 0, 0, 0};
    float outlineWidth = 0.07f;
};

class Image final : public ComponentT<Image> {
public:
    std::string sprite;  // a picture drawn by the renderer ("" = a plain rounded rectangle)
    Color color{1, 1, 1, 1};
    float cornerRadius = 0.25f;  // fraction of the shorter side
};

class Button final : public ComponentT<Button> {
public:
    Function<void()> onClick;
    bool invisibleHit = false;  // an area that takes presses though it shows nothing
};

class InputField final : public ComponentT<InputField> {
public:
    std::string text;
    bool focused = false;
    size_t maxLength = 12;
};

namespace ui {
inline constexpr float kOnItsSide = 1.2f;
// Wide enough for the reference screen to turn on its side.
bool OnItsSide(float screenW, float screenH);
// Reference units to pixels for the current screen.
float ScaleFactor(float screenW, float screenH);
Rect ScreenRect(const GameObject& obj, float screenW, float screenH);
// Product of the panel opacities of the object and its ancestors.
float EffectiveAlpha(const GameObject& obj);
// The topmost visible button (or modal panel) under a point; nullptr when the point is free.
GameObject* HitTest(const Scene& scene, Vec2 point, float screenW, float screenH);
// The buttons Tab reaches, in reading order (top to bottom, then left to right): active, enabled,
// clearly visible and the control a tap on their middle would reach.
std::vector<GameObject*> Focusables(const Scene& scene, float screenW, float screenH);
// The UI roots in drawing order, and the children of an object in drawing order.
std::vector<GameObject*> DrawOrder(const Scene& scene);
}  // namespace ui

}  // namespace engine
