// What a board cell takes.
#include "game/rules/Cells.h"

#include <algorithm>

namespace game::rules {

bool IsBoardFull(std::span<const Cell> cells) {
    return std::none_of(cells.begin(), cells.end(), IsFreeTile);
}

}  // namespace game::rules
