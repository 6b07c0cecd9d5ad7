// Reads the running game's state into the bot's board model (deciding may look at the game;
// acting goes through the pointer and the controls).
#pragma once

#include "tools/bot/Board.h"

namespace bot {

[[nodiscard]] Board ReadBoard();

}  // namespace bot
