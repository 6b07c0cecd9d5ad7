// Drives a headless game as a player would: frames with a fixed frame time, and a pointer
// pressed, moved and released at screen points, at board cells and dock slots as the camera
// shows them. Shared by the simulator, the bot and the tests.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/Function.h"

namespace app {

class Driver {
public:
    struct Options {
        GameOptions game;
        float dt = 1.0f / 60.0f;
        std::map<std::string, int> prefs;  // initial preferences, held in memory
        // When set, the preferences are the file's (read and written as the game does), with
        // `prefs` set over them; Prefs() is then not to be called.
        std::string prefsFile;
    };

    explicit Driver(const Options& options);
    // False when the scene data was refused (see Error()).
    [[nodiscard]] bool Ok() const { return ok_; }
    [[nodiscard]] const std::string& Error() const { return error_; }

    engine::Engine& Engine() { return *engine_; }
    [[nodiscard]] float Dt() const { return dt_; }

    void Step(int frames = 1);
    // Called after every frame the driver steps, whatever stepped it (a press, a drag, a wait).
    void SetFrameCheck(engine::Function<void()> check) { frameCheck_ = std::move(check); }
    void StepSeconds(float seconds);
    // Steps until pred() holds or the game time passes maxSeconds; returns whether it held.
    bool RunUntil(const engine::Function<bool()>& pred, float maxSeconds);

    // The pointer; each call takes effect in the next frame (each steps one frame).
    void Press(engine::Vec2 p);
    void Move(engine::Vec2 p);
    void Release(engine::Vec2 p);
    void Tap(engine::Vec2 p);

    [[nodiscard]] engine::Vec2 CellPoint(int index) const;
    [[nodiscard]] engine::Vec2 DockPoint(int slot) const;
    // The centre of a named control; false when there is none.
    bool ControlPoint(const std::string& name, engine::Vec2& out) const;
    bool PressButton(const std::string& name);

    // Presses at `from`, moves as a player would until the carried shoe is seen over the target
    // cell (or for at most maxFrames), and releases there. Returns whether a shoe was carried.
    bool DragTo(engine::Vec2 from, int targetCell, int maxFrames = 150);
    bool DragDockToCell(int slot, int cell) { return DragTo(DockPoint(slot), cell); }
    bool DragCellToCell(int fromCell, int toCell) { return DragTo(CellPoint(fromCell), toCell); }

    void Type(const std::string& text) { engine_->TypeText(text); }
    // Keys pressed before the next frame, which this steps.
    void Keys(std::vector<engine::Key> keys);

    [[nodiscard]] engine::RecordingAudio& Audio() const;
    [[nodiscard]] engine::RecordingHaptics& Haptics() const;
    [[nodiscard]] engine::RecordingAnalytics& Analytics() const;
    [[nodiscard]] engine::MemoryPrefs& Prefs() const;  // held in memory (no prefsFile)

    [[nodiscard]] engine::Vec2 PointerPos() const { return pointer_.pos; }

private:
    std::unique_ptr<engine::Engine> engine_;
    engine::PointerState pointer_;
    float dt_;
    bool ok_ = false;
    std::string error_;
    engine::Function<void()> frameCheck_;
};

}  // namespace app
