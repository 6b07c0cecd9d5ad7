// The headless player.
#include "app/Driver.h"

#include <cmath>

#include "app/ScreenPoints.h"
#include "engine/backend/core/FilePrefs.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Shoes.h"

namespace app {

using engine::Vec2;
using engine::Vec3;

// Plays the game without a window, at a fixed frame time. The preferences are in place before
// BuildGame runs, so the starting game already finds them; if building fails, ok_ stays false and
// error_ says why. Presses, drags, keys and waits all advance through Step, which hands the engine
// the one stored pointer and then runs the frame check. Tap, PressButton and DragTo are put
// together from Press, Move and Release.
Driver::Driver(const Options& o) : engine_(std::make_unique<engine::Engine>(o.game.seed)), dt_(o.dt) {
    if (o.prefsFile.empty()) {
        auto prefs = std::make_unique<engine::MemoryPrefs>();
        prefs->values = o.prefs;
        engine_->prefs = std::move(prefs);
    } else {
        engine_->prefs = std::make_unique<engine::backend::FilePrefs>(o.prefsFile, "eyelet");
        for (const auto& [key, value] : o.prefs) engine_->prefs->SetInt(key, value);
    }
    ok_ = BuildGame(*engine_, o.game, &error_);
}

void Driver::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine_->Step(dt_, pointer_);
        if (frameCheck_) frameCheck_();
    }
}

void Driver::StepSeconds(float seconds) {
    // The small slack absorbs rounding in the summed frame times; without it a sum just short of
    // the end would cost one more frame. Zero seconds steps nothing.
    const double end = engine_->time + static_cast<double>(seconds) - 1e-6;
    while (engine_->time < end) Step();
}

bool Driver::RunUntil(const engine::Function<bool()>& pred, float maxSeconds) {
    const double end = engine_->time + static_cast<double>(maxSeconds);
    // The condition is tested before the clock, so one that already holds costs no frame, and one
    // met by the last frame still counts.
    while (!pred()) {
        if (engine_->time >= end) return false;
        Step();
    }
    return true;
}

void Driver::Press(Vec2 p) {
    // A press while the pointer is down is another finger's: the game is told so, and ignores it.
    pointer_.pressedAgain = pointer_.down;
    // Set only after the line above has read the old value; the other way round, every press would
    // look like a second finger.
    pointer_.down = true;
    pointer_.pos = p;
    Step();
    // The flag lasts for this one frame, or later moves would repeat the second press.
    pointer_.pressedAgain = false;
}

void Driver::Move(Vec2 p) {
    pointer_.pos = p;
    Step();
}

void Driver::Release(Vec2 p) {
    pointer_.down = false;
    pointer_.pos = p;
    Step();
}

void Driver::Keys(std::vector<engine::Key> keys) {
    engine_->keys = std::move(keys);
    Step();
}

void Driver::Tap(Vec2 p) {
    // Press and release fall in separate frames, so the game sees the pointer down before it sees
    // it up.
    Press(p);
    Release(p);
}

Vec2 Driver::CellPoint(int index) const {
    return CellScreenPoint(*engine_, index);
}

Vec2 Driver::DockPoint(int slot) const {
    return DockScreenPoint(*engine_, slot);
}

bool Driver::ControlPoint(const std::string& name, Vec2& out) const {
    return ControlScreenPoint(*engine_, name, out);
}

bool Driver::PressButton(const std::string& name) {
    Vec2 p;
    if (!ControlPoint(name, p)) return false;
    Tap(p);
    return true;
}

bool Driver::DragTo(Vec2 from, int targetCell, int maxFrames) {
    Press(from);
    game::Shoes* carried = game::CharacterManager::selectingShoes;
    if (!carried) {
        // Nothing was picked up, but the pointer is down and has to be let go before returning.
        Release(from);
        return false;
    }
    const Vec2 goal = CellPoint(targetCell);
    Vec2 finger = from;
    int settled = 0;
    // Also ends when the game itself stops the carrying, so carried is followed only while some
    // shoe is being carried.
    for (int f = 0; f < maxFrames && game::CharacterManager::selectingShoes; ++f) {
        // Where the carried shoe is seen on screen (the cell behind it from the camera).
        const Vec3 s = engine_->WorldToScreenPoint(carried->gameObject->Position());
        const Vec2 err{goal.x - s.x, goal.y - s.y};
        const float dist = std::sqrt(err.x * err.x + err.y * err.y);
        if (dist < 3.0f) {
            // Three close frames in a row are needed; a shoe merely passing over the cell resets
            // the count on its way out.
            if (++settled >= 3) break;
        } else {
            settled = 0;
        }
        // A finger covers the way in a few frames, as a hand would, without jumps.
        const float maxStep = 60.0f;
        // Steers by the shoe's distance from the goal, not the finger's, going half the way each
        // frame up to maxStep. An error of 200 pixels gives 100, cut to 60; an error of 40 gives
        // 20.
        Vec2 stepv = err * 0.5f;
        const float len = std::sqrt(stepv.x * stepv.x + stepv.y * stepv.y);
        if (len > maxStep) stepv = stepv * (maxStep / len);
        finger = finger + stepv;
        Move(finger);
    }
    Release(finger);
    // True says that a shoe was carried, not that it reached the cell.
    return true;
}

engine::RecordingAudio& Driver::Audio() const {
    return static_cast<engine::RecordingAudio&>(*engine_->audio);
}
engine::RecordingHaptics& Driver::Haptics() const {
    return static_cast<engine::RecordingHaptics&>(*engine_->haptics);
}
engine::RecordingAnalytics& Driver::Analytics() const {
    return static_cast<engine::RecordingAnalytics&>(*engine_->analytics);
}
engine::MemoryPrefs& Driver::Prefs() const {
    return static_cast<engine::MemoryPrefs&>(*engine_->prefs);
}

}  // namespace app
