// The game in words, for a screen reader: each board cell, the dock, the boxes, the goal, the
// coins and where the keyboard's cursor stands, and what each move did, as sentences. The page
// keeps its accessible layer in step with this (web/boot.js).
#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "game/Narration.h"

namespace app::accessible {

// A lace colour's name ("green"); "rainbow" for the rainbow box, "no colour" for none.
[[nodiscard]] std::string ColourName(int colorID);
// What stands on a board cell: "green, green, empty, empty", "empty tile", "tile for sale, 50
// coins", "locked, 2 boxes", "no tile".
[[nodiscard]] std::string CellText(int index);
// { level, goal, coins, width, height, cells: [text per index], dock: [text per slot], boxes,
//   cursor: { place: "dock" | "board" | "none", index }, carrying,
//   focus: the control Tab reached, { name, said }, or null }
[[nodiscard]] engine::Json Describe(const engine::Engine& engine);
// A move's events as one announcement, "3 green laces moved; a shoe finished; box packed, 5 of
// 12", in the order they happened ("" for none), with the first-play lines, the hints ("hint:
// dock 2 to row 3, column 1") and the notices that came up among them.
[[nodiscard]] std::string Announce(const std::vector<game::Narration::Event>& events);

}  // namespace app::accessible
