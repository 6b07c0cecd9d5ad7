// The finger on the page: the first touch drives the pointer until it lifts (other fingers are
// ignored); without a touch, the left mouse button pressed on the canvas, moved and released
// anywhere in the window. Printable keys and backspace are typed text; the arrows, Enter, Space,
// Escape, Tab and the digits 1 to 3 also steer the game (Tab stays in the game: it goes round the
// game's own controls); every other key stays the browser's. Positions are the canvas's drawing pixels, the canvas
// sized at the device's pixel ratio (and again whenever the window changes size).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <emscripten/html5.h>

#include "engine/Engine.h"
#include "engine/Function.h"
#include "engine/backend/web/Page.h"

namespace engine::backend::web {

class PageInput {
public:
    // Sizes the canvas (a CSS selector) at once; Listen starts taking the page's events.
    explicit PageInput(const char* canvas);
    PageInput(const PageInput&) = delete;
    PageInput& operator=(const PageInput&) = delete;

    void Listen();

    // What happened since the last call, in order.
    std::vector<PointerEvent> TakePointerEvents();
    std::string TakeTypedText();
    std::vector<Key> TakeKeys();

    [[nodiscard]] const CanvasSize& Canvas() const { return canvas_; }
    // A point of the canvas's drawing pixels in the page's CSS pixels.
    struct CssPoint {
        double x, y;
    };
    [[nodiscard]] CssPoint ToPage(Vec2 canvasPixels) const;
    // Called at every event of the page it listens to, before the event is taken: a frame loop
    // that sleeps while nothing moves starts again here.
    void OnActivity(engine::Function<void()> wake) { onActivity_ = std::move(wake); }

private:
    [[nodiscard]] Vec2 ToCanvas(double cssX, double cssY) const;
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL OnResize(int type, const EmscriptenUiEvent* e, void* self);
    void Wake() const {
        if (onActivity_) onActivity_();
    }

    const char* selector_;
    CanvasSize canvas_;
    std::vector<PointerEvent> pointer_;
    std::string typed_;
    std::vector<Key> keys_;
    int touchId_ = -1;  // the finger that is the pointer
    bool mouseDown_ = false;
    engine::Function<void()> onActivity_;
};

}  // namespace engine::backend::web
