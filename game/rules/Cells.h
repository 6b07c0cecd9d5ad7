// A board cell as the rules see it, and what it takes: the one answer to "can a shoe stand
// here?" for the drop, the landing, the landing marker, the out-of-space test and the bot.
#pragma once

#include <span>

namespace game::rules {

enum class CellKind { Hole, Tile, ForSale, Locked };

struct Cell {
    CellKind kind = CellKind::Hole;
    // The tutorial holds the cell shut: no shoe may be dropped there (one may still stand on it).
    bool disabled = false;
    bool hasShoe = false;
    bool shoeFinished = false;
};

// A plain tile with no shoe: room on the board. The tutorial's shut cells count as room.
[[nodiscard]] constexpr bool IsFreeTile(const Cell& c) {
    return c.kind == CellKind::Tile && !c.hasShoe;
}

// A board shoe the swap may lift or trade places with: a finished one waits for its box, which may
// take it at any moment.
[[nodiscard]] constexpr bool IsSwappable(const Cell& c) {
    return c.kind == CellKind::Tile && c.hasShoe && !c.shoeFinished;
}

// A shoe dropped here stands here: a free plain tile the tutorial has not shut, or, for the shoe
// the swap carries, also one whose shoe trades places with it. A tile for sale, a locked tile and
// a map hole take nothing.
[[nodiscard]] constexpr bool AcceptsShoe(const Cell& c, bool swapping) {
    return !c.disabled && (IsFreeTile(c) || (swapping && IsSwappable(c)));
}

// No free plain tile is left: the level is lost once this holds at a calm moment.
[[nodiscard]] bool IsBoardFull(std::span<const Cell> cells);

}  // namespace game::rules
