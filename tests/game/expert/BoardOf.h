// Hand-built boards of the expert's model for tests: free cells, with shoes given as lace lists
// by cell.
#pragma once

#include <utility>
#include <vector>

#include "game/expert/Board.h"

namespace game::expert::testing {

inline Board BoardOf(int w, int h, int slots, const std::vector<std::pair<int, std::vector<int>>>& shoes) {
    Board b;
    b.width = w;
    b.height = h;
    b.slotCount = slots;
    b.cells.assign(static_cast<size_t>(w * h), Cell::Free);
    b.shoes.assign(static_cast<size_t>(w * h), {});
    b.lockValue.assign(static_cast<size_t>(w * h), 0);
    for (const auto& [cell, laces] : shoes) {
        b.At(cell).present = true;
        for (int c : laces) b.At(cell).laces.push_back({c, -1, false});
    }
    return b;
}

}  // namespace game::expert::testing
