// The board's cells read from the level's map, its tile lists and the shoes on the board.
#include "game/CellView.h"

#include <algorithm>

#include "game/board/LevelManager.h"
#include "game/play/ShoeManager.h"

namespace game {

namespace {

// The first tile with that cell wins, and null means the list has none. The pointer aims into the
// caller's vector, so it holds only until that vector changes.
const BoardTile* TileOn(const std::vector<BoardTile>& tiles, int cell) {
    for (const BoardTile& t : tiles)
        if (t.cell == cell) return &t;
    return nullptr;
}

}  // namespace

CellView ViewCell(int index) {
    CellView c;
    const auto& shoes = ShoeManager::activeShoes;
    if (index >= 0 && static_cast<size_t>(index) < shoes.size()) c.shoe = shoes[static_cast<size_t>(index)];
    const auto& disabled = LevelManager::disabledTiles;
    c.disabled = std::find(disabled.begin(), disabled.end(), index) != disabled.end();
    // The order settles a cell that is in more than one list: a hole first, then for sale, then
    // locked. A cell both for sale and locked reads as ForSale with lockCount 0.
    if (LevelManager::IsMapHole(index)) {
        c.kind = CellKind::Hole;
    } else if (TileOn(LevelManager::activeTileForSales, index)) {
        c.kind = CellKind::ForSale;
    } else if (const BoardTile* locked = TileOn(LevelManager::activeLockedTiles, index)) {
        c.kind = CellKind::Locked;
        c.lockCount = locked->lockCount;
    } else {
        c.kind = CellKind::Tile;
    }
    return c;
}

int CellCount() {
    return LevelManager::width * LevelManager::height;
}

const char* CellKindName(CellKind kind) {
    switch (kind) {
        case CellKind::Hole:
            return "hole";
        case CellKind::Tile:
            return "tile";
        case CellKind::ForSale:
            return "forSale";
        case CellKind::Locked:
            return "locked";
    }
    // Reached only by a value outside the four kinds.
    return "hole";
}

}  // namespace game
