// The bot plays on the expert's picture of a level (game/expert): the same model and rules the
// game's hint searches.
#pragma once

#include "game/expert/Board.h"
#include "game/expert/GameReader.h"
#include "game/expert/Search.h"

namespace bot {
using namespace game::expert;
}  // namespace bot
