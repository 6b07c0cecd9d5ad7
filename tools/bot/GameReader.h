// The game's state read into the expert's model: see game/expert/GameReader.h.
#pragma once

#include "tools/bot/Board.h"
