// Where a player's finger goes for a board cell, a dock slot or a control, in screen pixels
// (origin top left) as the main camera shows them now. Used by the headless driver and by the
// web page's query for browser tests.
#pragma once

#include <string>

#include "engine/Engine.h"

namespace app {

[[nodiscard]] engine::Vec2 CellScreenPoint(const engine::Engine& engine, int index);
// The middle of the shoe standing on the slot, not the floor under it; (0, 0) for no such slot.
[[nodiscard]] engine::Vec2 DockScreenPoint(const engine::Engine& engine, int slot);
// The centre of a visible control by object name; false when there is none.
bool ControlScreenPoint(const engine::Engine& engine, const std::string& name, engine::Vec2& out);

}  // namespace app
