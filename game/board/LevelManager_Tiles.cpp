// LevelManager: the three kinds of tile (plain, for sale, locked) and their pools, buying a
// tile for sale, counting locked tiles down, and disabling tiles.
#include <algorithm>
#include <string>

#include "game/GameCommon.h"
#include "game/Narration.h"
#include "game/board/LevelManager.h"
#include "game/board/LevelManager_Internal.h"
#include "game/flow/Managers.h"
#include "game/flow/SoundManager.h"

namespace game {

using namespace board;

namespace {

// Takes the first free tile of a pool, or clones the template when none is free, and lays it
// on the cell.
engine::GameObject* TakeTile(std::vector<engine::GameObject*>& all, std::vector<engine::GameObject*>& available,
                             std::vector<BoardTile>& active, engine::GameObject* tmpl, engine::GameObject* parent,
                             int cell, int lockCount = 0) {
    engine::GameObject* tile = nullptr;
    if (available.empty()) {
        // The template matters only when the pool is empty: free tiles are reused even without
        // one. The callers check for the null returned here and lay nothing.
        if (!tmpl) return nullptr;
        tile = tmpl->GetScene().Clone(*tmpl, parent);
        all.push_back(tile);
    } else {
        tile = available.front();
        available.erase(available.begin());
    }
    active.push_back({tile, cell, lockCount});
    // The object's name is only a label for whoever looks at the scene: the cell is the field.
    tile->name = std::to_string(cell);
    return tile;
}

// Rebuilds the free list from every clone ever made. A bought or opened tile leaves its active
// list during play but becomes free again only here, so clearing the free list first keeps a tile
// from being listed twice.
void ReturnPool(std::vector<engine::GameObject*>& all, std::vector<engine::GameObject*>& available,
                std::vector<BoardTile>& active) {
    available.clear();
    active.clear();
    for (engine::GameObject* tile : all) {
        tile->SetPosition(kParkingPosition);
        available.push_back(tile);
    }
}

void SetTileMaterial(engine::GameObject* tile, engine::Material* m) {
    if (auto* r = tile->GetInChildren<engine::MeshRenderer>()) r->SetMaterial(m);
}

// The pointer leads into the vector itself, so it holds only until that vector next grows or loses
// an element.
BoardTile* TileOn(std::vector<BoardTile>& tiles, int cell) {
    for (BoardTile& t : tiles)
        if (t.cell == cell) return &t;
    return nullptr;
}

void PlayTileUnlockSound() {
    Play(Managers::soundManager->tileUnlock);
}

}  // namespace

// LoadMap lays a plain tile on each cell that is not a hole, also under a tile for sale or a
// locked one. Parking the upper tile later is therefore enough to open the cell.
void LevelManager::PutATileAt(int index) {
    const engine::Vec3 centre = CellCenter(index);
    engine::GameObject* tile = TakeTile(allTiles, availableTiles, activeTiles, tileTemplate, tileParent, index);
    if (!tile) return;
    tile->localPosition = centre;
    // A reused tile may still wear the disabled material from an earlier level.
    SetTileMaterial(tile, tile_Normal);
}

void LevelManager::PutATileForSaleAt(int index) {
    engine::GameObject* tile =
        TakeTile(allTileForSales, availableTileForSales, activeTileForSales, tileForSaleTemplate, tileParent, index);
    if (!tile) return;
    tile->SetPosition(CellCenter(index));
}

// LoadMap passes the pixel's red byte as the value, so a red of 12 gives a lock count of 12 and
// the label "12".
void LevelManager::PutALockedTileAt(int index, int value) {
    engine::GameObject* tile =
        TakeTile(allLockedTiles, availableLockedTiles, activeLockedTiles, lockedTileTemplate, tileParent, index, value);
    if (!tile) return;
    tile->SetPosition(CellCenter(index));
    SetText(FirstChildText(tile), std::to_string(value));
}

void LevelManager::PurchaseTileForSale(int index) {
    if (coin < tileForSalePrice) {
        Narration::Say(Narration::What::NotEnoughCoins);
        Trigger(notEnoughCoinWarningAnim, "Warning");
        Play(Managers::soundManager->wrong);
    } else {
        AddCoin(-tileForSalePrice);
        if (BoardTile* tile = TileOn(activeTileForSales, index)) {
            // LoadMap left this cell out of the available count because it was for sale; it joins
            // now.
            availableTileCount += 1;
            tile->object->SetPosition(kParkingPosition);
            // The pointer's distance from the start of the vector is the element's index. The
            // erase comes after the last use of the pointer, which it makes invalid.
            activeTileForSales.erase(activeTileForSales.begin() + (tile - activeTileForSales.data()));
            Narration::Say(Narration::What::TileOpened, index);
            PlayTileUnlockParticle(index);
            PlayTileUnlockSound();
        }
    }
    Haptic(engine::HapticKind::LightImpact);
}

void LevelManager::UpdateLockedTiles() {
    // Opened tiles leave the active list after the pass, never while it is walked.
    for (BoardTile& tile : activeLockedTiles) {
        const bool opens = rules::CountDownOpens(tile.lockCount);
        // The label is written before the check below, so a tile that opens gets its text updated
        // too.
        SetText(FirstChildText(tile.object), std::to_string(tile.lockCount));
        if (!opens) continue;
        availableTileCount += 1;
        tile.object->SetPosition(kParkingPosition);
        Narration::Say(Narration::What::TileOpened, tile.cell);
        PlayTileUnlockParticle(tile.cell);
        PlayTileUnlockSound();
        Haptic(engine::HapticKind::LightImpact);
    }
    // Removal goes by the count alone: a tile with any other count stays listed for the next pass.
    std::erase_if(activeLockedTiles, [](const BoardTile& t) { return t.lockCount == 0; });
}

// The list holds each disabled cell once, which lets EnableTileAt erase a single entry. The
// material only shows the state.
void LevelManager::DisableTileAt(int index) {
    if (std::find(disabledTiles.begin(), disabledTiles.end(), index) != disabledTiles.end()) return;
    disabledTiles.push_back(index);
    if (const BoardTile* tile = TileOn(activeTiles, index)) SetTileMaterial(tile->object, tile_Disabled);
}

void LevelManager::EnableTileAt(int index) {
    auto it = std::find(disabledTiles.begin(), disabledTiles.end(), index);
    if (it == disabledTiles.end()) return;
    disabledTiles.erase(it);
    if (const BoardTile* tile = TileOn(activeTiles, index)) SetTileMaterial(tile->object, tile_Normal);
}

// Effects are used in turn, so tiles opening in the same pass get different ones until the list
// wraps round.
void LevelManager::PlayTileUnlockParticle(int index) {
    if (tileUnlockParticles.empty()) return;
    const int n = static_cast<int>(tileUnlockParticles.size());
    // Brings any index into 0 to n - 1, negative ones too: with n = 3, 7 becomes 1 and -1 becomes
    // 2.
    tileUnlockParticleIndex = ((tileUnlockParticleIndex % n) + n) % n;
    if (engine::ParticleEffect* effect = tileUnlockParticles[static_cast<size_t>(tileUnlockParticleIndex)]) {
        effect->gameObject->SetPosition(CellCenter(index));
        effect->Play();
    }
    // An empty slot still uses up its turn, so it cannot block the effects after it.
    tileUnlockParticleIndex = (tileUnlockParticleIndex + 1) % n;
}

// Needed before LoadMap lays another level, as that adds to the active lists without emptying
// them. The disabled cells and tile counts are left for LoadMap to reset.
void LevelManager::ReturnTilesToPools() {
    ReturnPool(allTiles, availableTiles, activeTiles);
    ReturnPool(allTileForSales, availableTileForSales, activeTileForSales);
    ReturnPool(allLockedTiles, availableLockedTiles, activeLockedTiles);
}

}  // namespace game
