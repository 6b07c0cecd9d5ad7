// The native window: GLFW with an OpenGL ES 3.0 context through EGL (which also works under Xvfb
// with Mesa's software renderer), the mouse as the finger and typed text.
#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"

struct GLFWwindow;

namespace engine::gl {

class Window {
public:
    struct Options {
        int width = 450;
        int height = 800;
        std::string title;
        bool visible = true;
        // Keeps the window at this shape while it is resized (0 = any shape).
        int aspectWidth = 9, aspectHeight = 16;
    };

    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    bool Open(const Options& options, std::string* error);
    [[nodiscard]] bool ShouldClose() const;
    void PollEvents();
    // Waits for the next event, or at most `seconds` (a loop with nothing to draw sleeps here).
    void WaitEvents(double seconds);
    // Whether the window lost its picture since the last call (uncovered, resized): the next
    // frame must be drawn even if it shows nothing new.
    bool TakeRefresh();
    void SwapBuffers();
    // Puts a text on the desktop's clipboard.
    void SetClipboard(const std::string& text);
    void SetSwapInterval(int interval);

    [[nodiscard]] int FramebufferWidth() const;
    [[nodiscard]] int FramebufferHeight() const;
    // The left mouse button as the finger: presses, moves and releases since the last call, in
    // framebuffer pixels from the top left, in the order they happened.
    std::vector<PointerEvent> TakePointerEvents();
    // Text typed since the last call; backspace arrives as '\b'.
    std::string TakeTypedText();
    // The keys that steer the game (arrows, Enter, Space, Escape, Tab, 1 to 3) since the last call.
    std::vector<Key> TakeKeys();

    [[nodiscard]] GLFWwindow* Handle() const { return window_; }

private:
    static void OnChar(GLFWwindow* w, unsigned int codepoint);
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnRefresh(GLFWwindow* w);
    [[nodiscard]] Vec2 ToFramebuffer(double x, double y) const;
    GLFWwindow* window_ = nullptr;
    std::string typed_;
    std::vector<Key> keys_;
    std::vector<PointerEvent> pointer_;
    bool refresh_ = false;
    bool initialised_ = false;
};

// The system clipboard through GLFW: the text is there at once when asked for.
class WindowClipboard : public IClipboard {
public:
    explicit WindowClipboard(const Window& window) : window_(window) {}
    bool Put(const std::string& text) override;
    void Ask() override { asked_ = true; }
    bool TakeText(std::string& out) override;

private:
    const Window& window_;
    bool asked_ = false;
};

}  // namespace engine::gl
