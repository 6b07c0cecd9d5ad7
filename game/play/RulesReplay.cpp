// The game's shoes handed to the rules and back.
#include "game/play/RulesReplay.h"

#include <algorithm>

#include "game/CellView.h"
#include "game/GameCommon.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Lace.h"
#include "game/shoes/Shoes.h"
#include "game/shoes/Slot.h"

namespace game {

// The template decides whenever there is one, even if the shoe passed in has another count; with
// neither template nor shoe the answer is 0.
int LevelSlotCount(const Shoes* shoe) {
    if (ShoeManager::shoesTemplate) return static_cast<int>(ShoeManager::shoesTemplate->slots.size());
    return shoe ? static_cast<int>(shoe->slots.size()) : 0;
}

rules::Cell RulesCell(int index) {
    const CellView c = ViewCell(index);
    // The null test comes first in the last field, so an empty cell reads as unfinished without
    // touching a shoe.
    return {c.kind, c.disabled, c.shoe != nullptr, c.shoe != nullptr && c.shoe->finished};
}

rules::Shoe RulesShoe(const Shoes& shoe) {
    rules::Shoe s;
    s.present = true;
    s.finished = shoe.finished;
    s.colorID = shoe.colorID;
    s.slots = static_cast<int>(shoe.slots.size());
    // The lace id of -1 marks a lace with no handle: LaceOf indexes by id, so such a copy must not
    // be fed back through the replay.
    for (const Lace* lace : shoe.laces) s.laces.push_back({lace->colorID, -1, ShoeManager::lockedLaces.Holds(lace)});
    return s;
}

// Ids are indexes into shoes_ and laces_, read before the push: the first shoe copied gets 0, the
// next 1. The lists only grow, so earlier ids stay good when more shoes are copied.
rules::Shoe RulesReplay::Copy(Shoes* shoe) {
    rules::Shoe s;
    s.present = true;
    s.finished = shoe->finished;
    s.colorID = shoe->colorID;
    s.slots = static_cast<int>(shoe->slots.size());
    s.id = static_cast<int>(shoes_.size());
    shoes_.push_back(shoe);
    for (Lace* lace : shoe->laces) {
        s.laces.push_back({lace->colorID, static_cast<int16_t>(laces_.size()), ShoeManager::lockedLaces.Holds(lace)});
        laces_.push_back(lace);
    }
    return s;
}

namespace {

rules::Board EmptyBoard() {
    rules::Board b;
    b.width = LevelManager::width;
    b.height = LevelManager::height;
    const ShoeManager* sm = Managers::shoeManager;
    b.weights = {sm->colorWeight, sm->freeSlotWeight, sm->otherColorCountWeight, sm->colorCountWeight};
    b.shoes.resize(ShoeManager::activeShoes.size());
    // Stays 0 without a template; CopyBoard then takes the count from the first shoe it copies.
    b.slotCount = ShoeManager::shoesTemplate ? LevelSlotCount(nullptr) : 0;
    return b;
}

}  // namespace

rules::Board RulesReplay::CopyBoard() {
    rules::Board b = EmptyBoard();
    const auto& active = ShoeManager::activeShoes;
    byCell_ = active;
    for (size_t i = 0; i < active.size(); ++i)
        if (Shoes* shoe = active[i]) {
            b.shoes[i] = Copy(shoe);
            if (b.slotCount == 0) b.slotCount = LevelSlotCount(shoe);
        }
    return b;
}

rules::Board RulesReplay::CopyBoard(std::span<const int> cells) {
    rules::Board b = EmptyBoard();
    const auto& active = ShoeManager::activeShoes;
    byCell_.assign(active.size(), nullptr);
    for (const int cell : cells) {
        // Skips cells off the board and repeats: for cells {4, 4} the shoe on 4 is copied once and
        // keeps a single id.
        if (cell < 0 || cell >= static_cast<int>(active.size()) || byCell_[static_cast<size_t>(cell)]) continue;
        if (Shoes* shoe = active[static_cast<size_t>(cell)]) {
            byCell_[static_cast<size_t>(cell)] = shoe;
            b.shoes[static_cast<size_t>(cell)] = Copy(shoe);
            if (b.slotCount == 0) b.slotCount = LevelSlotCount(shoe);
        }
    }
    return b;
}

// The cell must be within the board last copied, as there is no range check. Null means the cell
// was empty or not among those asked for.
Shoes* RulesReplay::AtCell(int cell) const {
    return byCell_[static_cast<size_t>(cell)];
}

void RulesReplay::LaceLocked(const rules::Lace& lace) {
    ShoeManager::lockedLaces.push_back(LaceOf(lace));
}

// Example of an exchange: self {a, g} and other {t, b} end as self {a, t} and other {b, g}.
// Without `give`, self just gains t and other loses it.
void RulesReplay::LaceMoved(const rules::Shoe& to, const rules::Shoe& from, const rules::Lace& take,
                            const rules::Lace* give, int freeSlot) {
    Shoes* self = ShoeOf(to);
    Shoes* other = ShoeOf(from);
    Lace* t = LaceOf(take);
    if (give) {
        // Exchange: each lace heads for the slot the other one stands in now.
        Lace* g = LaceOf(*give);
        t->target = g->slot;
        g->target = t->slot;
        RemoveFirst(self->laces, g);
        other->laces.push_back(g);
    } else {
        // Only this branch reads freeSlot, an index into the receiving shoe's slots.
        t->target = self->slots[static_cast<size_t>(freeSlot)];
    }
    RemoveFirst(other->laces, t);
    self->laces.push_back(t);
    // Both shoes are told only after both lists have their final content.
    self->LacesTouched();
    other->LacesTouched();
}

void RulesReplay::Vanished(int cell) {
    AtCell(cell)->Vanish();
}

void RulesReplay::Finished(int cell) {
    AtCell(cell)->Finished();
}

void RulesReplay::LeftGroup(int cell) {
    std::erase(ShoeManager::connectingShoes, AtCell(cell));
}

void RulesReplay::Sorted(int cell) {
    AtCell(cell)->SortLaces();
}

void RulesReplay::Holders(std::span<const int> cells) {
    // The list is replaced whole and keeps the order of `cells`.
    ShoeManager::sortingShoes.clear();
    for (const int cell : cells) ShoeManager::sortingShoes.push_back(AtCell(cell));
}

void RulesReplay::CycleEnded() {
    Haptic(engine::HapticKind::LightImpact);
}

void RulesReplay::TakesColor(int cell) {
    AtCell(cell)->SetColor();
}

}  // namespace game
