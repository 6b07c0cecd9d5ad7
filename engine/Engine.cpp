// The frame loop, pointer reading and camera projections.
#include "engine/Engine.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
// Turns pointer samples into input, advances game time and maps between screen and world. Step
// makes its own engine and scheduler current before anything else runs, so code called during the
// frame reaches this engine through Current. Pointer reading keeps presses on controls away from
// the game before components, sequences and effects run on the clock Step has just set.
Engine* gCurrent = nullptr;
}

Engine::Engine(uint64_t seed) : scene(scheduler), random(seed) {
    previous_ = gCurrent;
    gCurrent = this;
    SetCurrentScheduler(&scheduler);
    audio = std::make_unique<RecordingAudio>();
    haptics = std::make_unique<RecordingHaptics>();
    analytics = std::make_unique<RecordingAnalytics>();
    review = std::make_unique<RecordingReview>();
    prefs = std::make_unique<MemoryPrefs>();
    clipboard = std::make_unique<MemoryClipboard>();
}

Engine::~Engine() {
    // Sequences stop here, while the scene and the services still exist; members are destroyed
    // only after this body.
    scheduler.StopEverything();
    gCurrent = previous_;
    SetCurrentScheduler(previous_ ? &previous_->scheduler : nullptr);
}

Engine& Engine::Current() {
    assert(gCurrent);
    return *gCurrent;
}

void Engine::ReadPointer(const PointerState& p) {
    const bool wasDown = wasDown_;
    wasDown_ = p.down;
    Input in;
    in.position = p.pos;
    in.pressed = p.down && !wasDown;
    in.held = p.down && wasDown;
    in.released = !p.down && wasDown;
    in.pressedAgain = p.pressedAgain && p.down && wasDown;
    in.captured = input.captured;
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    if (in.pressed) {
        selectedObject = ui::HitTest(scene, p.pos, w, h);
        in.captured = selectedObject != nullptr;
        if (selectedObject) {
            if (auto* f = selectedObject->Get<InputField>()) {
                if (focusedField) focusedField->focused = false;
                focusedField = f;
                f->focused = true;
            }
        }
    }
    if (in.captured) {
        // The press belongs to a control: the game sees nothing of it.
        if (in.released) {
            GameObject* sel = selectedObject;
            in.captured = false;
            if (sel && sel->ActiveInHierarchy()) {
                auto* b = sel->Get<Button>();
                if (b && b->enabled && b->onClick && ui::ScreenRect(*sel, w, h).Contains(p.pos)) b->onClick();
            }
        }
        in.pressed = in.held = in.released = in.pressedAgain = false;
    }
    input = in;
}

bool ReduceMotion(const Engine& e) {
    const int saved = e.prefs ? e.prefs->GetInt("ReduceMotion") : 0;
    return saved == 1 || (saved == 0 && e.prefersReducedMotion);
}

void Engine::ReadKeys() {
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    focusRing = {};
    // A frame with no keys and no control focused (every frame of a touch player) costs nothing.
    if (keys.empty() && !focusedButton) return;
    // A control that went away (its panel hid) or stopped taking taps loses the focus.
    std::vector<GameObject*> order;
    auto refresh = [&] { order = ui::Focusables(scene, w, h); };
    refresh();
    if (focusedButton && std::find(order.begin(), order.end(), focusedButton) == order.end()) focusedButton = nullptr;
    std::vector<Key> left;
    for (const Key k : keys) {
        if (k == Key::Next || k == Key::Previous) {
            refresh();
            // Past the last control (or before the first) the focus goes back into the scene.
            auto it = std::find(order.begin(), order.end(), focusedButton);
            if (k == Key::Next) {
                focusedButton = it == order.end() ? (order.empty() ? nullptr : order.front())
                                                  : (it + 1 == order.end() ? nullptr : *(it + 1));
            } else {
                focusedButton = it == order.end() ? (order.empty() ? nullptr : order.back())
                                                  : (it == order.begin() ? nullptr : *(it - 1));
            }
        } else if (focusedButton && k == Key::Activate) {
            // The same as a tap on it: the control is the selected object while its handler runs.
            selectedObject = focusedButton;
            if (auto* b = focusedButton->Get<Button>(); b && b->onClick) b->onClick();
            refresh();
            if (std::find(order.begin(), order.end(), focusedButton) == order.end()) focusedButton = nullptr;
        } else if (focusedButton && k == Key::Back) {
            focusedButton = nullptr;
        } else if (focusedButton && (k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down)) {
            // The arrows take the focus back into the scene, where they move its cursor.
            focusedButton = nullptr;
            left.push_back(k);
        } else {
            left.push_back(k);
        }
    }
    keys = std::move(left);
    focusedId_ = focusedButton ? focusedButton->Id() : 0;
    if (focusedButton) focusRing = {true, ui::ScreenRect(*focusedButton, w, h)};
}

void Engine::AdvanceEffects(float dt) {
    for (auto* a : scene.Cached<Animator>()) a->stateTime += dt;
    for (auto* pe : scene.Cached<ParticleEffect>()) {
        if (!pe->playing) continue;
        pe->time += dt;
        if (pe->time >= pe->duration) pe->playing = false;
    }
    for (auto* t : scene.Cached<Trail>()) {
        for (auto& pt : t->points) pt.age += dt;
        std::erase_if(t->points, [&](const Trail::Point& pt) { return pt.age > t->time; });
        if (t->emitting && t->gameObject->ActiveInHierarchy()) t->points.push_back({t->gameObject->Position(), 0});
    }
}

void Engine::Step(float dt, const PointerState& pointer) {
    gCurrent = this;
    SetCurrentScheduler(&scheduler);
    ReadPointer(pointer);
    ReadKeys();
    wantsNextFrame = false;
    if (paused) dt = 0;
    deltaTime = dt;
    time += static_cast<double>(dt);
    ++frameCount;
    scheduler.frame = frameCount;
    scheduler.time = time;
    scene.UpdateComponents();
    scheduler.ResumeDue(frameCount, time);
    AdvanceEffects(dt);
    if (audio) audio->Update();
    if (renderer && drawStep) renderer->Draw(*this);
    keys.clear();
    scene.Collect();
    // A focused control destroyed this frame is not left behind as a dangling focus.
    if (focusedButton && scene.ById(focusedId_) != focusedButton) focusedButton = nullptr;
}

void Engine::QuietStep(float dt) {
    if (paused) dt = 0;
    deltaTime = dt;
    time += static_cast<double>(dt);
    scheduler.time = time;
    // A pose is a function of its state's time, which keeps pace with the clock: a motion still
    // settling too finely to see (a spring's last tail) is then where the equal steps would have
    // left it, and settles, instead of creeping on a step at each wake and being drawn again.
    for (auto* a : scene.Cached<Animator>()) a->stateTime += dt;
}

void Engine::TypeText(const std::string& text) {
    InputField* f = focusedField;
    if (!f) {
        for (auto* cand : scene.FindAll<InputField>())
            if (cand->gameObject->ActiveInHierarchy()) {
                f = cand;
                break;
            }
    }
    if (!f) return;
    for (char ch : text) {
        if (ch == '\b') {
            if (!f->text.empty()) f->text.pop_back();
        } else if (f->text.size() < f->maxLength) {
            f->text.push_back(ch);
        }
    }
}

Ray Engine::ScreenPointToRay(Vec2 s) const {
    if (!mainCamera) return {};
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    const Mat4 vp = mainCamera->ProjectionMatrix(w, h) * mainCamera->ViewMatrix();
    const Mat4 inv = vp.Inverse();
    // Pixels become -1..1 coordinates, with y flipped because pixel rows grow downwards. On a 1080
    // by 1920 screen, (270, 480) gives (-0.5, 0.5).
    const float nx = 2.0f * s.x / w - 1.0f;
    const float ny = 1.0f - 2.0f * s.y / h;
    const Vec3 nearP = inv.Project({nx, ny, -1});
    const Vec3 farP = inv.Project({nx, ny, 1});
    const Vec3 origin = mainCamera->gameObject->Position();
    // The near and far points give only the direction; the ray itself starts at the camera, not on
    // the near plane.
    return {origin, (farP - nearP).Normalized()};
}

Vec3 Engine::WorldToScreenPoint(Vec3 p) const {
    if (!mainCamera) return {};
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    const Vec3 view = mainCamera->ViewMatrix().MultiplyPoint(p);
    const Vec3 ndc = mainCamera->ProjectionMatrix(w, h).Project(view);
    // z is taken from view space because depth after the perspective divide is not linear in
    // distance.
    return {(ndc.x + 1) * 0.5f * w, (1 - ndc.y) * 0.5f * h, view.z};
}

}  // namespace engine
