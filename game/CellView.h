// One cell of the board as the game stands now: its kind, the shoe on it, and whether a shoe
// dropped there would stand on it. The one place that answers it, for the game's own rules (touch,
// the landing, the out-of-space check) and for everything that looks at the board from outside
// (the simulator's dump, the bot, the page's query, benchmarks and tests).
#pragma once

#include "game/rules/Cells.h"

namespace game {

class Shoes;

using rules::CellKind;

struct CellView {
    CellKind kind = CellKind::Hole;
    // A locked tile: the number it shows, the boxes still to pack before it opens.
    int lockCount = 0;
    // The tutorial holds the cell shut: touch lets no shoe go there (one may still stand on it).
    bool disabled = false;
    Shoes* shoe = nullptr;

    // A plain tile with no shoe: room on the board (the tutorial's shut cells count as room).
    [[nodiscard]] bool TakesShoe() const { return rules::IsFreeTile({kind, disabled, shoe != nullptr, false}); }
};

// Any index: one off the board reads as a hole with no shoe.
[[nodiscard]] CellView ViewCell(int index);
// The board's cells, width times height; ViewCell answers 0 to CellCount() - 1.
[[nodiscard]] int CellCount();
// The kind as the tools and the page name it: "hole", "tile", "forSale", "locked".
[[nodiscard]] const char* CellKindName(CellKind kind);

}  // namespace game
