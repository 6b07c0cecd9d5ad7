// Screen points of cells, dock slots and controls.
#include "app/ScreenPoints.h"

#include "app/Game.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/play/ShoeManager.h"

namespace app {

using engine::Vec2;
using engine::Vec3;

Vec2 CellScreenPoint(const engine::Engine& e, int index) {
    const auto* lm = game::Managers::levelManager;
    // With no level manager the world origin is projected instead, so the caller gets an ordinary
    // point and no sign of failure.
    const Vec3 c = lm ? lm->CellCenter(index) : Vec3{};
    const Vec3 s = e.WorldToScreenPoint(c);
    return {s.x, s.y};
}

Vec2 DockScreenPoint(const engine::Engine& e, int slot) {
    const auto* sm = game::Managers::shoeManager;
    // The sign test has to precede the cast to size_t below, which would turn -1 into a huge
    // index.
    if (!sm || slot < 0 || slot >= static_cast<int>(sm->shoesDockSlots.size())) return {};
    const Vec3 s = e.WorldToScreenPoint(sm->shoesDockSlots[static_cast<size_t>(slot)]->Position() + Vec3{0, 0.35f, 0});
    return {s.x, s.y};
}

bool ControlScreenPoint(const engine::Engine& e, const std::string& name, Vec2& out) {
    engine::GameObject* c = FindControl(e.scene, name);
    // A control switched off through a parent counts as absent too; `out` keeps the caller's
    // value.
    if (!c || !c->ActiveInHierarchy()) return false;
    const auto r = engine::ui::ScreenRect(*c, static_cast<float>(e.screenWidth), static_cast<float>(e.screenHeight));
    // Corner plus half the size: x 100 and w 40 give 120.
    out = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    return true;
}

}  // namespace app
