// The keyboard's cursor and its finger: arrows move it over the dock and the board's cells (holes
// are skipped), Enter or Space presses, the digits take a dock shoe, Escape lets go.
#include "game/input/KeyCursor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/UI.h"
#include "game/Booster.h"
#include "game/CellView.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Shoes.h"

namespace game {

using engine::Key;
using engine::Vec2;
using engine::Vec3;

namespace {

// A board cell's middle or a dock shoe's on screen.
Vec2 Screen(Vec3 world) {
    const Vec3 s = engine::Engine::Current().WorldToScreenPoint(world);
    return {s.x, s.y};
}

Vec2 CellPoint(int index) {
    return Screen(Managers::levelManager->CellCenter(index));
}

Vec3 DockPlace(int slot) {
    // The middle of the shoe, not the floor under it: where a finger presses a dock shoe.
    const ShoeManager* sm = Managers::shoeManager;
    if (slot < 0 || static_cast<size_t>(slot) >= sm->shoesDockSlots.size()) return {};
    return sm->shoesDockSlots[static_cast<size_t>(slot)]->Position() + Vec3{0, 0.35f, 0};
}

int DockSlotCount() {
    return static_cast<int>(Managers::shoeManager->shoesDockSlots.size());
}

// Screen pixels in units of a 1080-pixel-wide picture: the finger's pace and the settling
// distance read alike on every screen.
float PixelScale() {
    return static_cast<float>(engine::Engine::Current().screenWidth) / 1080.0f;
}

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// The cell to start from on the board: one a shoe can go to, else any that is not a hole.
int FirstCell() {
    int any = -1;
    for (int i = 0; i < CellCount(); ++i) {
        const CellView c = ViewCell(i);
        if (c.TakesShoe() && !c.disabled) return i;
        if (any < 0 && c.kind != CellKind::Hole) any = i;
    }
    return any;
}

}  // namespace

void KeyCursor::Reset() {
    finger_ = Finger::Up;
    place_ = Place::Dock;
    slot_ = 0;
    cell_ = -1;
    dropFrames_ = 0;
    settled_ = 0;
}

engine::Input KeyCursor::Next(const std::vector<Key>& keys, const engine::Input& real) {
    const bool carrying = CharacterManager::selectingShoes != nullptr;
    // What last frame's press or release came to.
    if (finger_ == Finger::Pressing) {
        finger_ = carrying ? Finger::Carrying : Finger::Releasing;
        if (carrying && place_ == Place::Dock) {
            place_ = Place::Board;
            if (cell_ < 0 || ViewCell(cell_).kind == CellKind::Hole) cell_ = FirstCell();
        }
    } else if (finger_ == Finger::Releasing) {
        finger_ = Finger::Up;
    } else if ((finger_ == Finger::Carrying || finger_ == Finger::Dropping) && !carrying) {
        // The shoe was let go by the game (the level ended, or it was cancelled): lift the finger.
        finger_ = Finger::Releasing;
    }
    if (cell_ >= CellCount() || (cell_ >= 0 && ViewCell(cell_).kind == CellKind::Hole)) cell_ = FirstCell();

    const bool realInUse = real.pressed || real.held || real.released;
    if (real.pressed) shown_ = false;
    for (const Key k : keys) {
        switch (k) {
            case Key::Left:
            case Key::Right:
            case Key::Up:
            case Key::Down:
                shown_ = true;
                Move(k);
                break;
            case Key::Activate:
                shown_ = true;
                if (!realInUse || finger_ != Finger::Up) Activate();
                break;
            case Key::Back:
                Cancel();
                break;
            case Key::Digit1:
            case Key::Digit2:
            case Key::Digit3: {
                const int slot = static_cast<int>(k) - static_cast<int>(Key::Digit1);
                if (finger_ != Finger::Up || realInUse || slot >= DockSlotCount()) break;
                shown_ = true;
                place_ = Place::Dock;
                slot_ = slot;
                Activate();
                break;
            }
            default:
                break;
        }
    }

    // A press, a drop or a release under way needs the frames that follow, drawn or not.
    if (finger_ == Finger::Pressing || finger_ == Finger::Dropping || finger_ == Finger::Releasing)
        engine::Engine::Current().wantsNextFrame = true;
    // One finger: while the keyboard's is down the real pointer is not seen.
    engine::Input in;
    in.position = fingerPos_;
    switch (finger_) {
        case Finger::Up:
            return real;
        case Finger::Pressing:
            in.pressed = true;
            return in;
        case Finger::Carrying:
            in.held = true;
            in.position = SteerCarried();
            return in;
        case Finger::Dropping:
            in.position = SteerCarried();
            // Let go once the shoe is seen over the cursor's cell (it trails the finger), or
            // after a second whatever it is over.
            if (settled_ >= 2 || ++dropFrames_ > 60) {
                in.released = true;
                finger_ = Finger::Releasing;
            } else {
                in.held = true;
            }
            return in;
        case Finger::Releasing:
            in.released = true;
            return in;
    }
    return real;
}

void KeyCursor::Move(Key key) {
    const Vec2 dir = key == Key::Left    ? Vec2{-1, 0}
                     : key == Key::Right ? Vec2{1, 0}
                     : key == Key::Up    ? Vec2{0, -1}
                                         : Vec2{0, 1};
    if (place_ == Place::Dock) {
        if (dir.x != 0) {
            slot_ = std::clamp(slot_ + static_cast<int>(dir.x), 0, std::max(0, DockSlotCount() - 1));
        } else if (dir.y < 0) {
            MoveOnBoard(dir);
        }
        return;
    }
    MoveOnBoard(dir);
}

// The nearest cell that is not a hole in the arrow's direction on screen (within 45 degrees of
// it, straight on before aside); below the board's bottom row lies the dock, unless a shoe is
// carried.
void KeyCursor::MoveOnBoard(Vec2 dir) {
    const bool fromDock = place_ == Place::Dock;
    const Vec2 from = fromDock ? Screen(DockPlace(slot_)) : CellPoint(cell_);
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < CellCount(); ++i) {
        if (i == cell_ && !fromDock) continue;
        if (ViewCell(i).kind == CellKind::Hole) continue;
        const Vec2 p = CellPoint(i);
        const Vec2 d{p.x - from.x, p.y - from.y};
        const float along = Dot(d, dir);
        const float aside = std::fabs(d.x * dir.y - d.y * dir.x);
        if (along <= 1 || (!fromDock && aside > along)) continue;
        const float score = fromDock ? along + 3 * aside : along + 2 * aside;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    if (best >= 0) {
        place_ = Place::Board;
        cell_ = best;
        return;
    }
    if (!fromDock && dir.y > 0 && finger_ == Finger::Up && DockSlotCount() > 0) {
        // Off the bottom: the dock slot nearest on screen.
        float bestDx = std::numeric_limits<float>::max();
        for (int k = 0; k < DockSlotCount(); ++k) {
            const float dx = std::fabs(Screen(DockPlace(k)).x - from.x);
            if (dx < bestDx) {
                bestDx = dx;
                slot_ = k;
            }
        }
        place_ = Place::Dock;
    }
}

void KeyCursor::Activate() {
    if (finger_ == Finger::Carrying) {
        finger_ = Finger::Dropping;
        dropFrames_ = 0;
        settled_ = 0;
        return;
    }
    // The gate holds for keys as for fingers: a press while it is shut is not made at all, nor
    // one where the interface would take a finger's.
    if (finger_ != Finger::Up || !CharacterManager::canTouch) return;
    if (place_ == Place::Board && cell_ < 0) return;
    if (Covered()) return;
    fingerPos_ = CursorPoint();
    finger_ = Finger::Pressing;
}

void KeyCursor::Cancel() {
    if (finger_ == Finger::Carrying || finger_ == Finger::Dropping) {
        // The carried shoe goes back where it came from, as when the game takes it away.
        Managers::characterManager->Deselect();
        finger_ = Finger::Releasing;
        return;
    }
    if (finger_ == Finger::Up && LevelManager::activatingBoosterIndex != Booster::kNone)
        Managers::levelManager->DeactivateBooster(true);
}

bool KeyCursor::Covered() const {
    const auto& e = engine::Engine::Current();
    return engine::ui::HitTest(e.scene, CursorPoint(), static_cast<float>(e.screenWidth),
                               static_cast<float>(e.screenHeight)) != nullptr;
}

Vec2 KeyCursor::CursorPoint() const {
    if (place_ == Place::Board) return CellPoint(cell_);
    if (const Shoes* s = ShoeManager::DockSlotShoe(slot_)) return Screen(s->gameObject->Position() + Vec3{0, 0.35f, 0});
    return Screen(DockPlace(slot_));
}

// Moves the finger so that the carried shoe comes to be seen over the cursor's cell, a few
// frames' way at a hand's pace, as a player's finger would.
Vec2 KeyCursor::SteerCarried() {
    const Shoes* carried = CharacterManager::selectingShoes;
    if (!carried || cell_ < 0) return fingerPos_;
    const Vec2 shoe = Screen(carried->gameObject->Position());
    const Vec2 goal = CellPoint(cell_);
    const Vec2 err{goal.x - shoe.x, goal.y - shoe.y};
    const float dist = std::sqrt(Dot(err, err));
    const float scale = PixelScale();
    settled_ = dist < 3 * scale ? settled_ + 1 : 0;
    Vec2 step = err * 0.5f;
    const float len = std::sqrt(Dot(step, step));
    const float maxStep = 60 * scale;
    if (len > maxStep) step = step * (maxStep / len);
    fingerPos_ = fingerPos_ + step;
    return fingerPos_;
}

engine::Rect KeyCursor::ScreenRect() const {
    const LevelManager* lm = Managers::levelManager;
    Vec3 c;
    float hw = 0.5f * lm->unitWidth, hd = 0.5f * lm->unitHeight, up = 0;
    if (place_ == Place::Board) {
        c = lm->CellCenter(cell_);
    } else {
        c = DockPlace(slot_) - Vec3{0, 0.35f, 0};
        up = 0.8f * lm->unitHeight;
        hw *= 0.9f;
        hd *= 0.9f;
    }
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Vec3 corner : {c + Vec3{-hw, 0, -hd}, c + Vec3{hw, 0, -hd}, c + Vec3{-hw, 0, hd}, c + Vec3{hw, 0, hd},
                              c + Vec3{-hw, up, 0}, c + Vec3{hw, up, 0}}) {
        const Vec2 p = Screen(corner);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace game
