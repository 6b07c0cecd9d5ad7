// The game's static state as the expert's board model.
#include "game/expert/GameReader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "game/CellView.h"
#include "game/Daily.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/play/ShoeManager.h"
#include "game/play/Shoebox.h"
#include "game/rules/Deal.h"
#include "game/shoes/Lace.h"
#include "game/shoes/Shoes.h"

namespace game::expert {

namespace {

// The slot index is range-checked before it is used, so a shoe with a negative dockIndex, or one
// past the last slot, counts as not arrived. A gap under 0.01 passes, since exact equality of
// floats would be too strict.
bool Arrived(const game::Shoes* s) {
    const auto& slots = game::Managers::shoeManager->shoesDockSlots;
    return s->dockIndex >= 0 && static_cast<size_t>(s->dockIndex) < slots.size() &&
           engine::Distance(s->gameObject->Position(), slots[static_cast<size_t>(s->dockIndex)]->Position()) < 0.01f;
}

// A player takes a shoe once it stands in its slot, not while it flies in.
bool Ready(const game::Shoes* s) {
    // This asks more than Arrived does: the shoe must also have an enabled collider and an active
    // object. BoardSettled uses Arrived alone, because a shoe may rest in its slot without being
    // pickable.
    return s->collider && s->collider->enabled && s->gameObject->ActiveInHierarchy() && Arrived(s);
}

}  // namespace

bool DockShoeReady() {
    for (const auto* s : game::ShoeManager::dockShoes)
        if (Ready(s)) return true;
    return false;
}

// Any single piece of pending movement gives false. An empty dock does not hold it back, as the
// first loop then has nothing to refuse.
bool BoardSettled() {
    // The whole dock in view (the tutorial's shoes that cannot be taken yet count once there).
    for (const auto* s : game::ShoeManager::dockShoes)
        if (!Arrived(s)) return false;
    const auto& boxes = game::Managers::shoeManager->shoeboxes;
    // Only the first two boxes count, and the size test lets a level with fewer boxes pass.
    for (size_t i = 0; i < 2 && i < boxes.size(); ++i)
        if (!boxes[i]->ready) return false;
    const auto& queue = game::ShoeManager::finishedShoes;
    // Empty entries in activeShoes are skipped. A finished shoe is looked up in the queue by
    // pointer, so another shoe of the same colour cannot stand in for it.
    for (const auto* s : game::ShoeManager::activeShoes)
        if (s && s->finished && std::find(queue.begin(), queue.end(), s) == queue.end()) return false;
    return true;
}

// Needs levelManager and shoeManager to be registered, as both are dereferenced without a test.
// The per-cell vectors all get width * height entries and share one index k.
Board ReadBoard() {
    using game::LevelManager;
    using game::ShoeManager;
    Board b;
    const auto* lm = game::Managers::levelManager;
    const auto* sm = game::Managers::shoeManager;
    b.width = LevelManager::width;
    b.height = LevelManager::height;
    b.slotCount = ShoeManager::shoesTemplate ? static_cast<int>(ShoeManager::shoesTemplate->slots.size()) : 4;
    b.weights = {sm->colorWeight, sm->freeSlotWeight, sm->otherColorCountWeight, sm->colorCountWeight};
    const int n = b.width * b.height;
    // Every cell starts Free with no lock value, so the loop below writes only the exceptions.
    b.cells.assign(static_cast<size_t>(n), Cell::Free);
    b.shoes.assign(static_cast<size_t>(n), {});
    b.lockValue.assign(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<size_t>(i);
        const game::CellView c = game::ViewCell(i);
        if (const game::Shoes* s = c.shoe) {
            b.shoes[k].present = true;
            for (const auto* lace : s->laces) b.shoes[k].laces.push_back({lace->colorID, -1, false});
            b.shoes[k].finished = s->finished;
            b.shoes[k].colorID = s->colorID;
        }
        // The kind is tested before the disabled flag, so a locked cell that is also disabled is
        // recorded as Locked and keeps its lock count.
        if (c.kind == game::CellKind::Hole) {
            b.cells[k] = Cell::Hole;
        } else if (c.kind == game::CellKind::ForSale) {
            b.cells[k] = Cell::ForSale;
        } else if (c.kind == game::CellKind::Locked) {
            b.cells[k] = Cell::Locked;
            b.lockValue[k] = c.lockCount;
        } else if (c.disabled) {
            b.cells[k] = Cell::Disabled;
        }
    }
    // Shoes still in flight are copied too, marked as not pickable. The order of dockShoes is
    // kept, so an index into b.dock is also an index into dockShoes; slot holds the shoe's own
    // dockIndex, which may differ.
    for (const auto* s : ShoeManager::dockShoes) {
        DockShoe d;
        d.slot = s->dockIndex;
        for (const auto* lace : s->laces) d.laces.push_back(lace->colorID);
        d.pickable = Ready(s);
        b.dock.push_back(std::move(d));
    }
    b.boxes = sm->Boxes();
    b.pool = ShoeManager::availableColorIDs_ForShoeboxes;
    b.maxColorCount = sm->maxColorCount;
    b.level = game::RulesLevel();
    b.goal = LevelManager::totalGoalCount;
    b.packed = LevelManager::totalGoalFinished;
    b.coin = LevelManager::coin;
    b.tilePrice = lm->tileForSalePrice;
    // The game's lists may be shorter than the model's arrays. A booster without an entry gets
    // count 0, price 0 and unlock level 1073741824 (1 << 30) instead of a read past the end.
    for (size_t i = 0; i < b.boosterCount.size(); ++i) {
        b.boosterCount[i] = i < LevelManager::boosterCounts.size() ? LevelManager::boosterCounts[i] : 0;
        b.boosterPrice[i] = i < lm->boosterPrices.size() ? lm->boosterPrices[i] : 0;
        b.boosterUnlock[i] = i < lm->levelToUnlockBoosters.size() ? lm->levelToUnlockBoosters[i] : 1 << 30;
    }
    // Queue order carries over into waiting, and a shoe whose index lies outside the board is left
    // out, so each stored value is a valid cell index.
    for (const auto* s : ShoeManager::finishedShoes)
        if (s->index >= 0 && s->index < n) b.waiting.push_back(s->index);
    b.lastLanding = ShoeManager::lastLandingIndex;
    auto& d = b.deal;
    d.minLace = sm->minLace;
    d.maxLace = sm->maxLace;
    d.maxSameColorCount = sm->maxSameColorCount;
    // Each priorities entry becomes one band, in the same order.
    for (const auto& entry : lm->priorities) d.bands.push_back(game::rules::ParseBand(entry));
    d.rainbowEvery = LevelManager::rainbowEveryColor;
    d.rainbowCountDown = LevelManager::rainbowCountDown;
    d.scoreToIncreaseColor = ShoeManager::scoreToIncreaseColor;
    d.currentMaxColorCount = sm->currentMaxColorCount;
    d.lastCollectBox = LevelManager::lastCollectShoeBoxIndex;
    return b;
}

}  // namespace game::expert
