// The web page's small query of the game (window.eyelet in web/boot.js: the browser tests read
// it, and anyone curious in the console): the game's state, the board and the dock, and where
// to touch. Plain C++: the page's exports in main_web.cpp hand these on as JSON text, and the
// tests build them natively.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/Function.h"
#include "engine/Json.h"

namespace app::page {

// A point of the page, CSS pixels.
struct PagePoint {
    double x = 0, y = 0;
};
// Turns a point of the screen's pixels into the page's.
using ToPage = engine::Function<PagePoint(engine::Vec2)>;

// { level, progress: { finished, total }, coins, gameState, isAlive, canTouch, carrying,
//   shoesOnBoard, dock: [{ slot, pickable }], frame, time, paused, screen, notice }
engine::Json State(const engine::Engine& engine);
// { width, height, cells: [{ kind, laces }], dock: [{ slot, laces, pickable, point }] }; null
// before the scene is built.
engine::Json Board(const engine::Engine& engine, const ToPage& toPage);
// Where the carried shoe is seen; null when no shoe is carried.
engine::Json CarriedPoint(const engine::Engine& engine, const ToPage& toPage);
engine::Json CellPoint(const engine::Engine& engine, int index, const ToPage& toPage);
engine::Json DockPoint(const engine::Engine& engine, int slot, const ToPage& toPage);
// Null when no such control is shown.
engine::Json ControlPoint(const engine::Engine& engine, const std::string& name, const ToPage& toPage);

}  // namespace app::page
