// The keyboard's cursor over the dock and the board. It plays through the same finger as touch:
// each frame it may stand in for the pointer with a finger of its own (pressed on a dock shoe or a
// cell, held while the carried shoe is steered over the cursor's cell, released there), so that
// a drop by keys meets the same gate, the same landing marker and the same rules as one by touch.
#pragma once

#include <vector>

#include "engine/Engine.h"

namespace game {

class KeyCursor {
public:
    enum class Place { Dock, Board };

    // This frame's pointer for the touch handling: the keyboard's finger while it has one, else
    // the real pointer as it came. While the real pointer is in use the keys do not press.
    engine::Input Next(const std::vector<engine::Key>& keys, const engine::Input& real);
    // Drops what the cursor was doing (a new level, the level lost or won).
    void Reset();

    [[nodiscard]] Place Where() const { return place_; }
    [[nodiscard]] int Slot() const { return slot_; }
    [[nodiscard]] int Cell() const { return cell_; }
    // Shown from the first key that moves or presses until the real pointer is used.
    [[nodiscard]] bool Shown() const { return shown_ && (place_ == Place::Dock || cell_ >= 0); }
    // The cursor's outline on screen, for the focus ring.
    [[nodiscard]] engine::Rect ScreenRect() const;
    // A control or a modal panel lies over the cursor's place: a finger there would press the
    // interface, not the world, so the keys press nothing there either.
    [[nodiscard]] bool Covered() const;

private:
    enum class Finger { Up, Pressing, Carrying, Dropping, Releasing };

    void Move(engine::Key key);
    void Activate();
    void Cancel();
    void MoveOnBoard(engine::Vec2 dir);
    [[nodiscard]] engine::Vec2 CursorPoint() const;
    [[nodiscard]] engine::Vec2 SteerCarried();

    Place place_ = Place::Dock;
    int slot_ = 0;
    int cell_ = -1;
    bool shown_ = false;
    Finger finger_ = Finger::Up;
    engine::Vec2 fingerPos_;
    int dropFrames_ = 0;
    int settled_ = 0;
};

}  // namespace game
