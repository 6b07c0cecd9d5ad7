// What each booster does to the board.
#include "game/rules/Boosters.h"

namespace game::rules {

bool Hammer(Board& board, int cell) {
    if (!board.HasShoe(cell)) return false;
    board.At(cell) = {};
    return true;
}

}  // namespace game::rules
