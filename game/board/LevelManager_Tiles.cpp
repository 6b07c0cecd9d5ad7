// LevelManager: the three kinds of tile (plain, for sale, locked) and their pools, buying a
// tile for sale, counting locked tiles down, and disabling tiles.
#include <algorithm>
#include <string>

#include "game/GameCommon.h"
#include "game/board/LevelManager.h"
#include "game/board/LevelManager_Internal.h"
#include "game/flow/SoundManager.h"

namespace game {

using namespace board;

namespace {

// Takes the first free tile of a pool, or clones the template when none is free.
engine::GameObject* TakeTile(std::vector<engine::GameObject*>& all, std::vector<engine::GameObject*>& available,
                             std::vector<engine::GameObject*>& active, engine::GameObject* tmpl,
                             engine::GameObject* parent) {
    engine::GameObject* tile = nullptr;
    if (available.empty()) {
        if (!tmpl) return nullptr;
        tile = tmpl->GetScene().Clone(*tmpl, parent);
        all.push_back(tile);
    } else {
        tile = available.front();
        available.erase(available.begin());
    }
    active.push_back(tile);
    return tile;
}

void ReturnPool(std::vector<engine::GameObject*>& all, std::vector<engine::GameObject*>& available,
                std::vector<engine::GameObject*>& active) {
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

engine::GameObject* FindByName(const std::vector<engine::GameObject*>& tiles, const std::string& name) {
    for (engine::GameObject* t : tiles)
        if (t->name == name) return t;
    return nullptr;
}

}  // namespace

void LevelManager::PutATileAt(int index) {
    const engine::Vec3 centre = CellCenter(index);
    engine::GameObject* tile = TakeTile(allTiles, availableTiles, activeTiles, tileTemplate, tileParent);
    if (!tile) return;
    currentTile = tile;
    tile->localPosition = centre;
    tile->name = std::to_string(index);
    SetTileMaterial(tile, tile_Normal);
}

void LevelManager::PutATileForSaleAt(int index) {
    engine::GameObject* tile =
        TakeTile(allTileForSales, availableTileForSales, activeTileForSales, tileForSaleTemplate, tileParent);
    if (!tile) return;
    currentTileForSale = tile;
    tile->SetPosition(CellCenter(index));
    tile->name = std::to_string(index);
}

void LevelManager::PutALockedTileAt(int index, int value) {
    engine::GameObject* tile =
        TakeTile(allLockedTiles, availableLockedTiles, activeLockedTiles, lockedTileTemplate, tileParent);
    if (!tile) return;
    currentLockedTile = tile;
    tile->SetPosition(CellCenter(index));
    SetText(FirstChildText(tile), std::to_string(value));
    tile->name = std::to_string(index) + "_" + std::to_string(value);
}

bool LevelManager::HaveTileForSaleAt(int index) const {
    return FindByName(activeTileForSales, std::to_string(index)) != nullptr;
}

bool LevelManager::HaveLockedTileAt(int index) const {
    const std::string key = std::to_string(index);
    return std::any_of(activeLockedTiles.begin(), activeLockedTiles.end(),
                       [&](const engine::GameObject* t) { return t->name.substr(0, t->name.find('_')) == key; });
}

void LevelManager::PurchaseTileForSale(int index) {
    if (coin < tileForSalePrice) {
        Trigger(notEnoughCoinWarningAnim, "Warning");
        SoundManager::Play(&SoundManager::wrong);
    } else {
        AddCoin(-tileForSalePrice);
        if (engine::GameObject* tile = FindByName(activeTileForSales, std::to_string(index))) {
            availableTileCount += 1;
            tile->SetPosition(kParkingPosition);
            std::erase(activeTileForSales, tile);
            PlayTileUnlockParticle(index);
            SoundManager::Play(&SoundManager::tileUnlock);
        }
    }
    Haptic(engine::HapticKind::LightImpact);
}

void LevelManager::UpdateLockedTiles() {
    // Opened tiles leave the active list after the pass, never while it is walked.
    std::vector<engine::GameObject*> opened;
    for (engine::GameObject* tile : activeLockedTiles) {
        const size_t sep = tile->name.find('_');
        if (sep == std::string::npos) continue;
        const std::string indexText = tile->name.substr(0, sep);
        int index = 0, value = 0;
        if (!ParseInt(indexText, index) || !ParseInt(std::string_view(tile->name).substr(sep + 1), value)) continue;
        value -= 1;
        tile->name = indexText + "_" + std::to_string(value);
        SetText(FirstChildText(tile), std::to_string(value));
        if (value != 0) continue;
        availableTileCount += 1;
        tile->SetPosition(kParkingPosition);
        opened.push_back(tile);
        PlayTileUnlockParticle(index);
        SoundManager::Play(&SoundManager::tileUnlock);
        Haptic(engine::HapticKind::LightImpact);
    }
    for (engine::GameObject* tile : opened) std::erase(activeLockedTiles, tile);
}

void LevelManager::DisableTileAt(int index) {
    if (std::find(disabledTiles.begin(), disabledTiles.end(), index) != disabledTiles.end()) return;
    disabledTiles.push_back(index);
    if (engine::GameObject* tile = FindByName(activeTiles, std::to_string(index))) SetTileMaterial(tile, tile_Disabled);
}

void LevelManager::EnableTileAt(int index) {
    auto it = std::find(disabledTiles.begin(), disabledTiles.end(), index);
    if (it == disabledTiles.end()) return;
    disabledTiles.erase(it);
    if (engine::GameObject* tile = FindByName(activeTiles, std::to_string(index))) SetTileMaterial(tile, tile_Normal);
}

void LevelManager::PlayTileUnlockParticle(int index) {
    if (tileUnlockParticles.empty()) return;
    const int n = static_cast<int>(tileUnlockParticles.size());
    tileUnlockParticleIndex = ((tileUnlockParticleIndex % n) + n) % n;
    if (engine::ParticleEffect* effect = tileUnlockParticles[static_cast<size_t>(tileUnlockParticleIndex)]) {
        effect->gameObject->SetPosition(CellCenter(index));
        effect->Play();
    }
    tileUnlockParticleIndex = (tileUnlockParticleIndex + 1) % n;
}

void LevelManager::ReturnTilesToPools() {
    ReturnPool(allTiles, availableTiles, activeTiles);
    ReturnPool(allTileForSales, availableTileForSales, activeTileForSales);
    ReturnPool(allLockedTiles, availableLockedTiles, activeLockedTiles);
}

}  // namespace game
