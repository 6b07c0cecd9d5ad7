// GLFW window, GLES context and input.
#include "engine/backend/gl/Window.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace engine::gl {

// Copes with an Open that failed halfway, as each step is undone only if it happened. The window
// goes before GLFW itself is shut down.
Window::~Window() {
    if (window_) glfwDestroyWindow(window_);
    if (initialised_) glfwTerminate();
}

// On failure the reason goes to `error`, which may be null, and cleaning up is left to the
// destructor. GLFW keeps a pointer to this object afterwards, so it must stay at its address while
// the window lives.
bool Window::Open(const Options& o, std::string* error) {
    if (!glfwInit()) {
        const char* d = nullptr;
        glfwGetError(&d);
        if (error) *error = std::string("cannot start GLFW: ") + (d ? d : "no display?");
        return false;
    }
    // Set before the window is created, so GLFW is terminated even when that creation fails.
    initialised_ = true;
    // Hints act only on windows created after them, so they all come before glfwCreateWindow.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_VISIBLE, o.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    window_ = glfwCreateWindow(o.width, o.height, o.title.c_str(), nullptr, nullptr);
    if (!window_) {
        const char* d = nullptr;
        glfwGetError(&d);
        if (error) *error = std::string("cannot open a GL ES 3.0 window: ") + (d ? d : "unknown reason");
        return false;
    }
    glfwMakeContextCurrent(window_);
    if (o.aspectWidth > 0 && o.aspectHeight > 0) glfwSetWindowAspectRatio(window_, o.aspectWidth, o.aspectHeight);
    // The static callbacks find their Window through this pointer, so it is set before they are
    // registered.
    glfwSetWindowUserPointer(window_, this);
    glfwSetCharCallback(window_, &Window::OnChar);
    glfwSetKeyCallback(window_, &Window::OnKey);
    glfwSetMouseButtonCallback(window_, &Window::OnMouseButton);
    glfwSetCursorPosCallback(window_, &Window::OnCursor);
    glfwSetWindowRefreshCallback(window_, &Window::OnRefresh);
    return true;
}

// Only leaves a note; the drawing is up to the loop that asks TakeRefresh.
void Window::OnRefresh(GLFWwindow* w) {
    static_cast<Window*>(glfwGetWindowUserPointer(w))->refresh_ = true;
}

// Reading clears the flag, so several refreshes between two calls count as one.
bool Window::TakeRefresh() {
    const bool r = refresh_;
    refresh_ = false;
    return r;
}

// The wait also runs the callbacks of events that arrive. Zero or less returns at once without
// handling events.
void Window::WaitEvents(double seconds) {
    if (seconds > 0) glfwWaitEventsTimeout(seconds);
}

// Without a window, as before Open, the answer is true, so a loop on it ends.
bool Window::ShouldClose() const {
    return !window_ || glfwWindowShouldClose(window_);
}
void Window::PollEvents() {
    glfwPollEvents();
}
void Window::SwapBuffers() {
    glfwSwapBuffers(window_);
}
void Window::SetClipboard(const std::string& text) {
    if (window_) glfwSetClipboardString(window_, text.c_str());
}
// Acts on the current context, so it belongs after a successful Open.
void Window::SetSwapInterval(int interval) {
    glfwSwapInterval(interval);
}

int Window::FramebufferWidth() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    return w;
}

int Window::FramebufferHeight() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    return h;
}

// A 450 by 800 window with a 900 by 1600 framebuffer doubles both axes: (100, 50) becomes (200,
// 100). A window size of zero falls back to a scale of 1.
Vec2 Window::ToFramebuffer(double x, double y) const {
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(window_, &ww, &wh);
    glfwGetFramebufferSize(window_, &fw, &fh);
    // Cursor positions are in window units; the game works in framebuffer pixels.
    const double sx = ww > 0 ? static_cast<double>(fw) / ww : 1.0, sy = wh > 0 ? static_cast<double>(fh) / wh : 1.0;
    return {static_cast<float>(x * sx), static_cast<float>(y * sy)};
}

// The swap hands over the queue and leaves it empty, so no event is delivered twice.
std::vector<PointerEvent> Window::TakePointerEvents() {
    std::vector<PointerEvent> events;
    events.swap(pointer_);
    return events;
}

// GLFW gives no position with a button event, so it is asked for here.
void Window::OnMouseButton(GLFWwindow* w, int button, int action, int) {
    auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
    if (!self || button != GLFW_MOUSE_BUTTON_LEFT || (action != GLFW_PRESS && action != GLFW_RELEASE)) return;
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    self->pointer_.push_back(
        {action == GLFW_PRESS ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, self->ToFramebuffer(x, y)});
}

// Moves are queued whether or not the button is down; telling a drag from a hover is up to the
// reader.
void Window::OnCursor(GLFWwindow* w, double x, double y) {
    auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
    if (self) self->pointer_.push_back({PointerEvent::Kind::Move, self->ToFramebuffer(x, y)});
}

std::string Window::TakeTypedText() {
    std::string t;
    t.swap(typed_);
    return t;
}

void Window::OnChar(GLFWwindow* w, unsigned int cp) {
    auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
    // The font has the printable ASCII range; other characters are not typed.
    if (self && cp >= 32 && cp < 127) self->typed_.push_back(static_cast<char>(cp));
}

std::vector<Key> Window::TakeKeys() {
    std::vector<Key> k;
    k.swap(keys_);
    return k;
}

// Backspace joins the typed text, since GLFW reports no character for it; it keeps its place among
// the letters and repeats while held. Space counts twice: as Activate here and as a character in
// OnChar.
void Window::OnKey(GLFWwindow* w, int key, int, int action, int mods) {
    auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
    if (!self || (action != GLFW_PRESS && action != GLFW_REPEAT)) return;
    if (key == GLFW_KEY_BACKSPACE) self->typed_.push_back('\b');
    const bool repeat = action == GLFW_REPEAT;
    switch (key) {
        // Held arrows repeat; a held Enter or Space is one press.
        case GLFW_KEY_LEFT:
            return self->keys_.push_back(Key::Left);
        case GLFW_KEY_RIGHT:
            return self->keys_.push_back(Key::Right);
        case GLFW_KEY_UP:
            return self->keys_.push_back(Key::Up);
        case GLFW_KEY_DOWN:
            return self->keys_.push_back(Key::Down);
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER:
        case GLFW_KEY_SPACE:
            if (!repeat) self->keys_.push_back(Key::Activate);
            return;
        case GLFW_KEY_ESCAPE:
            if (!repeat) self->keys_.push_back(Key::Back);
            return;
        case GLFW_KEY_TAB:
            // Tab repeats while held, like the arrows.
            return self->keys_.push_back((mods & GLFW_MOD_SHIFT) ? Key::Previous : Key::Next);
        case GLFW_KEY_1:
        case GLFW_KEY_2:
        case GLFW_KEY_3:
            // Relies on the three digit values of Key being consecutive: GLFW_KEY_3 adds 2 to
            // Digit1.
            if (!repeat) self->keys_.push_back(static_cast<Key>(static_cast<int>(Key::Digit1) + (key - GLFW_KEY_1)));
            return;
        default:
            return;
    }
}

bool WindowClipboard::Put(const std::string& text) {
    if (!window_.Handle()) return false;
    glfwSetClipboardString(window_.Handle(), text.c_str());
    return true;
}

// False means nobody asked; true with an empty `out` means there was no text. Each answer uses up
// the request, and repeated Asks before it count as one.
bool WindowClipboard::TakeText(std::string& out) {
    if (!asked_) return false;
    asked_ = false;
    // Null when the clipboard holds no text (or something else, a picture).
    const char* text = window_.Handle() ? glfwGetClipboardString(window_.Handle()) : nullptr;
    // Copied at once, because GLFW owns the string and may replace it at the next clipboard call.
    out = text ? text : "";
    return true;
}

}  // namespace engine::gl
