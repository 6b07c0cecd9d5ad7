// The engine: one scene, its scheduler, frame time, pointer input, screen size, the random
// source and the services. One engine is current at a time (the game reads time, input and
// services through it, as scene code reads the engine's static clocks elsewhere).
//
// Frame order (Step): pointer state -> dt -> Update of every enabled component on an active
// object -> resume timed sequences that are due -> advance animators, particles and trails ->
// draw (scene, full-screen effects, user interface) -> free destroyed objects.
#pragma once

#include <memory>
#include <string>

#include "engine/Components.h"
#include "engine/Function.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Services.h"
#include "engine/Spline.h"
#include "engine/UI.h"

namespace engine {

struct PointerState {
    bool down = false;  // is down this frame
    Vec2 pos;           // screen pixels, origin top left
    // A press came while the pointer was already down (a second finger): `pos` may be that
    // finger's. Only the frame of that press says so.
    bool pressedAgain = false;
};

// What a platform saw of the finger (or the mouse) between two frames, in the order it happened.
struct PointerEvent {
    enum class Kind { Down, Move, Up } kind;
    Vec2 pos;  // screen pixels, origin top left
};

// Keys that steer the game without a pointer, as a platform names them: the arrows, Enter or
// Space (Activate), Escape (Back), Tab and Shift+Tab (Next, Previous) and the digits 1 to 3.
enum class Key { Left, Right, Up, Down, Activate, Back, Next, Previous, Digit1, Digit2, Digit3 };

// Where the keyboard's focus is drawn this frame: round a control Tab reached, or round what the
// scene's own cursor stands on.
struct FocusRing {
    bool shown = false;
    Rect rect;
};

struct Input {
    bool pressed = false;   // went down this frame
    bool held = false;      // is down (and was down last frame)
    bool released = false;  // came up this frame
    // Another press while the pointer is held (a second finger): the game takes one pointer at a
    // time and ignores it.
    bool pressedAgain = false;
    Vec2 position;
    // A press taken by a user-interface control: the game does not see it until release.
    bool captured = false;
};

class IRenderer {
public:
    virtual ~IRenderer() = default;
    virtual void Draw(class Engine& engine) = 0;
    // Whether the last Draw put out a new picture: a renderer may leave out a frame that would
    // show what the last one shows, and the platform then presents nothing either.
    [[nodiscard]] virtual bool DrewLastFrame() const { return true; }
};

class Engine {
public:
    explicit Engine(uint64_t seed = 1);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine& Current();

    Scheduler scheduler;
    Scene scene;
    Random random;

    // Time.
    float deltaTime = 1.0f / 60.0f;
    double time = 0;  // game time: the sum of the frame times so far
    int64_t frameCount = 0;
    int targetFrameRate = 60;
    bool paused = false;

    // Screen.
    int screenWidth = 1080;
    int screenHeight = 1920;

    Input input;
    // This frame's keys, in the order they were pressed. Tab, Shift+Tab, and Enter, Space or
    // Escape while a control has the focus belong to the controls and are taken out before the
    // scene's components run; the rest is the scene's to read.
    std::vector<Key> keys;
    // The control that Tab reached (none while the focus is in the scene itself).
    GameObject* focusedButton = nullptr;
    FocusRing focusRing;
    // A component that must see the next frame though nothing may be drawn in it (an input of its
    // own half done) says so during its Update; a loop that sleeps while nothing moves keeps going.
    bool wantsNextFrame = false;
    // The platform says its user asked for less motion (the system's accessibility setting).
    bool prefersReducedMotion = false;
    Camera* mainCamera = nullptr;

    // Services. The null ones record what they were asked.
    std::unique_ptr<IAudio> audio;
    std::unique_ptr<IHaptics> haptics;
    std::unique_ptr<IAnalytics> analytics;
    std::unique_ptr<IReview> review;
    std::unique_ptr<IPrefs> prefs;
    std::unique_ptr<IClipboard> clipboard;
    std::unique_ptr<IRenderer> renderer;
    // False for a step whose picture nobody will see (one of several run in the same display
    // frame): the step runs, the renderer is not asked to draw.
    bool drawStep = true;

    // The UI object that took the current press (the "selected" button), if any.
    GameObject* selectedObject = nullptr;
    // The text field that receives typed text.
    InputField* focusedField = nullptr;

    // Runs one frame with the given frame time and pointer.
    void Step(float dt, const PointerState& pointer);
    // A step of a still screen in which nothing is due: the clock and the animators' state times
    // move exactly as Step moves them; no component, sequence, effect or sound runs, nothing is
    // drawn, and no frame is counted.
    void QuietStep(float dt);
    // Typed text goes to the focused field.
    void TypeText(const std::string& text);

    // A ray from the main camera through a screen point.
    [[nodiscard]] Ray ScreenPointToRay(Vec2 screen) const;
    // A world point's screen position (pixels, origin top left); z is the distance along the view.
    [[nodiscard]] Vec3 WorldToScreenPoint(Vec3 world) const;

    // Called when a preference is written, so web saves can be flushed at once.
    Function<void()> onPrefsWritten;
    // Hands a text and a page fragment to the platform's share (a share sheet, else the
    // clipboard), which puts the page's own address before the fragment.
    Function<void(const std::string& text, const std::string& fragment)> share;

private:
    void ReadPointer(const PointerState& p);
    void ReadKeys();
    void AdvanceEffects(float dt);
    bool wasDown_ = false;
    uint64_t focusedId_ = 0;
    Engine* previous_ = nullptr;
};

// Shorthands for scene code.
inline float DeltaTime() {
    return Engine::Current().deltaTime;
}
inline Random& Rng() {
    return Engine::Current().random;
}

// Motion kept small: the saved switch "ReduceMotion" (1 on, -1 off), or while it was never set
// (0) what the platform says its user asked for.
[[nodiscard]] bool ReduceMotion(const Engine& engine);
inline bool ReduceMotion() {
    return ReduceMotion(Engine::Current());
}

}  // namespace engine
