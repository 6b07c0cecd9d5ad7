// LevelManager: loading the level image into the level map, and the board grid's conversions
// between board indices and world positions.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "game/Daily.h"
#include "game/board/LevelManager.h"
#include "game/board/LevelManager_Internal.h"
#include "game/play/ShoeManager.h"

namespace game {

namespace {

constexpr engine::Color kMapHole{0, 0, 0, 1};
constexpr engine::Color kForSale{0, 1, 0, 1};
constexpr engine::Color kShoeAtStart{1, 0, 0, 1};

// Locked tiles are told by green 0 and blue 1 alone; red carries their value, alpha is free.
bool IsLockedPixel(engine::Color c) {
    const float dg = c.g, db = c.b - 1.0f;
    return dg * dg + db * db < 9.99999944e-11f;
}

}  // namespace

void LevelManager::LoadMap() {
    ShoeManager::activeShoes.clear();
    tileCount = 0;
    availableTileCount = 0;
    disabledTiles.clear();
    if (maps.empty()) {
        // No level image at all: an empty board rather than a division by zero.
        bitmap.clear();
        width = height = 0;
        return;
    }

    const int count = static_cast<int>(maps.size());
    const int pick = ((RulesLevel() - 1) % count + count) % count;
    const LevelImage& image = maps[static_cast<size_t>(pick)];
    width = std::max(0, image.width);
    height = std::max(0, image.height);
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);

    // The board's row 0 is the image's bottom row; the image stores its rows from the top.
    bitmap.assign(cells, engine::Color{0, 0, 0, 0});
    std::vector<std::array<uint8_t, 4>> bytes(cells, std::array<uint8_t, 4>{0, 0, 0, 0});
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const size_t src =
                (static_cast<size_t>(height - 1 - r) * static_cast<size_t>(width) + static_cast<size_t>(c)) * 4;
            const size_t dst = static_cast<size_t>(r) * static_cast<size_t>(width) + static_cast<size_t>(c);
            if (src + 3 >= image.rgba.size()) continue;  // a short pixel buffer reads as transparent black
            for (size_t k = 0; k < 4; ++k) bytes[dst][k] = image.rgba[src + k];
            bitmap[dst] = engine::Color::FromBytes(bytes[dst][0], bytes[dst][1], bytes[dst][2], bytes[dst][3]);
        }
    }

    for (size_t i = 0; i < cells; ++i) {
        ShoeManager::activeShoes.push_back(nullptr);
        const engine::Color px = bitmap[i];
        if (engine::ColorsEqual(px, kMapHole)) continue;
        const int index = static_cast<int>(i);
        tileCount += 1;
        PutATileAt(index);
        if (engine::ColorsEqual(px, kForSale)) {
            PutATileForSaleAt(index);
        } else if (IsLockedPixel(px)) {
            PutALockedTileAt(index, bytes[i][0]);
        } else if (!engine::ColorsEqual(px, kShoeAtStart)) {
            availableTileCount += 1;
        }
    }

    if (RulesLevel() == 1) {
        // The tutorial leads the first shoe onto cell 5; every other cell refuses shoes.
        for (const BoardTile& tile : activeTiles)
            if (tile.cell != 5) DisableTileAt(tile.cell);
    }
}

bool LevelManager::IsMapHole(int index) {
    if (index < 0 || static_cast<size_t>(index) >= bitmap.size()) return true;
    return engine::ColorsEqual(bitmap[static_cast<size_t>(index)], kMapHole);
}

engine::Vec3 LevelManager::GetWorldPositionFromPixelIndex(int index, int w, int h, float unitX, float unitY) {
    if (w <= 0) return {};  // no grid
    const int c = index % w;
    const int r = index / w;
    const float x = (static_cast<float>(c) + static_cast<float>(w - 1) * -0.5f) * unitX;
    const float z = (static_cast<float>(r) + static_cast<float>(h - 1) * -0.5f) * unitY;
    return {x, 0, z};
}

int LevelManager::GetIndexFromWorldPosition(engine::Vec3 pos, int w, int h, float unitX, float unitY) {
    const float cx = pos.x / unitX + static_cast<float>(w - 1) * 0.5f;
    const float cz = pos.z / unitY + static_cast<float>(h - 1) * 0.5f;
    // Far outside the grid (or not a number at all) is answered before rounding to an int.
    const auto within = [](float v, int n) { return v >= -1.0f && v <= static_cast<float>(n); };
    if (!within(cx, w) || !within(cz, h)) return -1;
    const int c = engine::RoundHalfEven(cx);
    const int r = engine::RoundHalfEven(cz);
    if (c < 0 || c > w - 1 || r < 0 || r > h - 1) return -1;
    return r * w + c;
}

}  // namespace game
