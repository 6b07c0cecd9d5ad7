// Reads the running game's state into the expert's board model (deciding may look at the game;
// acting goes through the pointer and the controls).
#pragma once

#include "game/expert/Board.h"

namespace game::expert {

[[nodiscard]] Board ReadBoard();
// Whether a dock shoe can be taken now: pickable and standing in its slot. Cheap enough to ask
// every frame.
[[nodiscard]] bool DockShoeReady();
// Whether the board is done moving for now: every dock shoe stands in its slot, both boxes are
// open and waiting, and every finished shoe on the board has looked for a box (and waits in the
// queue when none took it).
[[nodiscard]] bool BoardSettled();

}  // namespace game::expert
