// Touch, mouse, keys and the canvas's size from the page's events.
#include "engine/backend/web/PageInput.h"

#include <utility>

namespace engine::backend::web {

using Kind = PointerEvent::Kind;

// The selector is kept as a bare pointer and read again at each resize, so the string must outlive
// this object. The canvas is fitted here, so Canvas() holds real sizes even before Listen.
PageInput::PageInput(const char* canvas) : selector_(canvas), canvas_(FitCanvas(canvas)) {}

// Each callback gets this object's address as its user data, so the object must stay alive and in
// place while they are registered.
void PageInput::Listen() {
    emscripten_set_touchstart_callback(selector_, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(selector_, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(selector_, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(selector_, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(selector_, this, EM_TRUE, OnMouse);
    // Move and release are heard on the whole window: a press dragged off the canvas still gets
    // its Up, without which mouseDown_ would stay set and block later presses and touches.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);
}

std::vector<PointerEvent> PageInput::TakePointerEvents() {
    // The exchange leaves an empty list behind, so each event is handed over once.
    return std::exchange(pointer_, {});
}

std::string PageInput::TakeTypedText() {
    return std::exchange(typed_, {});
}

std::vector<Key> PageInput::TakeKeys() {
    return std::exchange(keys_, {});
}

// The canvas sits at the page's origin.
Vec2 PageInput::ToCanvas(double cssX, double cssY) const {
    // With a buffer 1080 wide shown at 360 CSS pixels, sx is 3 and a touch at x = 100 lands on
    // 300. A zero CSS size falls back to 1 instead of dividing by zero.
    const double sx = canvas_.cssWidth > 0 ? canvas_.width / canvas_.cssWidth : 1.0;
    const double sy = canvas_.cssHeight > 0 ? canvas_.height / canvas_.cssHeight : 1.0;
    return {static_cast<float>(cssX * sx), static_cast<float>(cssY * sy)};
}

PageInput::CssPoint PageInput::ToPage(Vec2 p) const {
    // The inverse of ToCanvas: in the same example 300 * 360 / 1080 gives 100 again.
    const double sx = canvas_.width > 0 ? canvas_.cssWidth / canvas_.width : 1.0;
    const double sy = canvas_.height > 0 ? canvas_.cssHeight / canvas_.height : 1.0;
    return {p.x * sx, p.y * sy};
}

// Handling every touch event (returning true) stops the browser from scrolling, zooming and
// sending mouse events after it.
EM_BOOL PageInput::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    PageInput& in = *static_cast<PageInput*>(self);
    in.Wake();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that this event is not about. Without this check, a second
        // finger lifting would send Up for the first one, still down.
        if (!t.isChanged) continue;
        const Vec2 p = in.ToCanvas(t.clientX, t.clientY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // One source at a time: a Down is queued only when neither a finger nor the mouse
            // holds the pointer. Of two fingers landing in one event, the first in the list wins.
            if (in.touchId_ != -1 || in.mouseDown_) continue;
            in.touchId_ = t.identifier;
            in.pointer_.push_back({Kind::Down, p});
        } else if (t.identifier == in.touchId_) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                in.pointer_.push_back({Kind::Move, p});
            } else {
                // A cancelled touch (the system took it) lifts the finger where it was last seen,
                // so the pointer never stays down.
                in.pointer_.push_back({Kind::Up, p});
                // A finger that is still down does not take over, as its id never matches; the
                // next Down needs a new touch.
                in.touchId_ = -1;
            }
        }
    }
    return EM_TRUE;
}

EM_BOOL PageInput::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    PageInput& in = *static_cast<PageInput*>(self);
    in.Wake();
    if (in.touchId_ != -1) return EM_FALSE;
    const Vec2 p = in.ToCanvas(e->clientX, e->clientY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (e->button != 0 || in.mouseDown_) return EM_FALSE;
        in.mouseDown_ = true;
        in.pointer_.push_back({Kind::Down, p});
        return EM_TRUE;
    }
    // Without a press begun on the canvas, moves and releases are dropped, so there are no hover
    // events.
    if (!in.mouseDown_) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        in.pointer_.push_back({Kind::Move, p});
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0) {
        in.mouseDown_ = false;
        in.pointer_.push_back({Kind::Up, p});
    }
    return EM_FALSE;
}

EM_BOOL PageInput::OnKey(int, const EmscriptenKeyboardEvent* e, void* self) {
    PageInput& in = *static_cast<PageInput*>(self);
    in.Wake();
    if (e->ctrlKey || e->metaKey || e->altKey) return EM_FALSE;
    const std::string key = e->key;
    static const std::pair<const char*, Key> kSteering[] = {
        {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},  {"ArrowDown", Key::Down},
        {"Enter", Key::Activate}, {" ", Key::Activate},       {"Escape", Key::Back}, {"1", Key::Digit1},
        {"2", Key::Digit2},       {"3", Key::Digit3}};
    if (key == "Tab") {
        in.keys_.push_back(e->shiftKey ? Key::Previous : Key::Next);
        return EM_TRUE;
    }
    // A match does not return at once, because some keys are both steering and text: "1" queues
    // Digit1 and is then typed as well. While it is held, repeats add only to the text.
    bool steered = false;
    for (const auto& [name, k] : kSteering)
        if (key == name) {
            // Held arrows repeat; a held Enter or Space is one press.
            if (!e->repeat || k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down)
                in.keys_.push_back(k);
            steered = true;
        }
    if (key == "Backspace") {
        in.typed_ += '\b';
        return EM_TRUE;
    }
    // Named keys such as "Enter" are longer than one byte, and so are non-ASCII letters in UTF-8,
    // so only printable ASCII gets through.
    if (key.size() == 1 && key[0] >= ' ' && key[0] <= '~') {
        in.typed_ += key;
        return EM_TRUE;
    }
    // The arrows would scroll the page, Space and Enter press whatever the browser has focused.
    return steered ? EM_TRUE : EM_FALSE;
}

EM_BOOL PageInput::OnResize(int, const EmscriptenUiEvent*, void* self) {
    PageInput& in = *static_cast<PageInput*>(self);
    in.Wake();
    // Replacing the whole size at once keeps ToCanvas and ToPage working from the same numbers.
    in.canvas_ = FitCanvas(in.selector_);
    return EM_FALSE;
}

}  // namespace engine::backend::web
