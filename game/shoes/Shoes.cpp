// The colour arithmetic of a shoe: counting and scoring colours, choosing the laces to take and
// to give back, moving laces between shoes, and regrouping a shoe's laces by colour. These only
// change lists and targets; nothing flies until the merge pass sends the laces.
#include <algorithm>
#include <array>

#include "game/flow/Managers.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Lace.h"
#include "game/shoes/Shoes.h"
#include "game/shoes/Slot.h"

namespace game {

namespace {

// A lace is locked while it is listed in the merge pass's lock list.
bool IsLaceLocked(const Lace* lace) {
    const auto& locked = ShoeManager::lockedLaces;
    return std::find(locked.begin(), locked.end(), lace) != locked.end();
}

template <class T>
void RemoveFirst(std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

int Shoes::SlotCount() const {
    if (ShoeManager::shoesTemplate) return static_cast<int>(ShoeManager::shoesTemplate->slots.size());
    return static_cast<int>(slots.size());
}

int Shoes::CountColor(int colID, bool ignoreLockingStatus) const {
    int n = 0;
    for (const Lace* lace : laces)
        if (lace->colorID == colID && (ignoreLockingStatus || !IsLaceLocked(lace))) ++n;
    return n;
}

void Shoes::CalculateParamsColor(int colID) {
    // The base is 6 for both templates: the shoes compared in one cycle share a template, so
    // the base shifts every score alike.
    const int count = static_cast<int>(laces.size());
    matchColorNumber = 0;
    freeSlotNumber = 6 - count;
    std::vector<int> distinct;
    for (const Lace* lace : laces) {
        if (std::find(distinct.begin(), distinct.end(), lace->colorID) == distinct.end())
            distinct.push_back(lace->colorID);
        if (lace->colorID == colID) {
            ++matchColorNumber;
            ++freeSlotNumber;
        } else if (!IsLaceLocked(lace)) {
            ++freeSlotNumber;
        }
    }
    otherColorNumber = matchColorNumber - count + 6;
    colorCount = 6 - static_cast<int>(distinct.size());
    const ShoeManager* sm = Managers::shoeManager;
    weight = sm->colorWeight * matchColorNumber + sm->otherColorCountWeight * otherColorNumber +
             sm->freeSlotWeight * freeSlotNumber + sm->colorCountWeight * colorCount;
}

Lace* Shoes::FindLaceWithColor(int colID) const {
    for (auto it = laces.rbegin(); it != laces.rend(); ++it)
        if ((*it)->colorID == colID && !IsLaceLocked(*it)) return *it;
    return nullptr;
}

Lace* Shoes::FindLaceNotColor(int colID) const {
    // A shoe with a free slot gives nothing back.
    if (static_cast<int>(laces.size()) < SlotCount()) return nullptr;
    for (auto it = laces.rbegin(); it != laces.rend(); ++it)
        if ((*it)->colorID != colID && !IsLaceLocked(*it)) return *it;
    return nullptr;
}

void Shoes::TakeLacesFromOther(Shoes* other, int colID) {
    if (!other || other == this) return;
    const int slotCount = SlotCount();
    // Every pass moves one of other's laces of the colour for good, so the loop is bounded.
    for (;;) {
        if (CountColor(colID, true) >= slotCount) return;
        if (other->CountColor(colID, true) <= 0) return;
        if (IsLocked() || other->IsLocked()) return;
        Lace* give = FindLaceNotColor(colID);
        Lace* take = other->FindLaceWithColor(colID);
        if (!take) return;
        const int count = static_cast<int>(laces.size());
        if (!give && count >= slotCount) return;
        if (give) {
            // Exchange: each lace heads for the slot the other one stands in now.
            take->target = give->slot;
            give->target = take->slot;
            RemoveFirst(laces, give);
            other->laces.push_back(give);
        } else {
            if (count >= static_cast<int>(slots.size())) return;
            take->target = slots[static_cast<size_t>(count)];
        }
        if (!IsLaceLocked(take)) ShoeManager::lockedLaces.push_back(take);
        RemoveFirst(other->laces, take);
        laces.push_back(take);
    }
}

void Shoes::TakeAllLaces(int colID, const std::vector<Shoes*>& shoes) {
    for (Lace* lace : laces)
        if (lace->colorID == colID) ShoeManager::lockedLaces.push_back(lace);
    size_t i = 0;
    while (i < shoes.size()) {
        if (IsComplete() || IsLocked()) return;
        Shoes* holder = shoes[i];
        if (holder == this || !holder || holder->CountColor(colID, true) == 0) {
            ++i;
            continue;
        }
        const int before = holder->CountColor(colID, true);
        TakeLacesFromOther(holder, colID);
        // A holder is looked at again as long as it gives; it is passed over once it stops.
        if (holder->CountColor(colID, true) == before) ++i;
    }
}

bool Shoes::IsComplete() const {
    if (laces.empty() || static_cast<int>(laces.size()) < SlotCount()) return false;
    const int first = laces.front()->colorID;
    return std::all_of(laces.begin(), laces.end(), [first](const Lace* l) { return l->colorID == first; });
}

bool Shoes::IsLocked() const {
    if (static_cast<int>(laces.size()) < SlotCount()) return false;
    return std::all_of(laces.begin(), laces.end(), IsLaceLocked);
}

void Shoes::SortLaces() {
    // A shoe holds at most six laces, so the tallies live on the stack (this runs for every
    // board shoe at every merge pass).
    constexpr size_t kMax = 16;
    if (laces.size() > kMax) return;
    std::array<int, kMax> colors{}, counts{};
    size_t n = 0;
    for (const Lace* lace : laces) {
        size_t i = 0;
        while (i < n && colors[i] != lace->colorID) ++i;
        if (i == n) {
            colors[n] = lace->colorID;
            counts[n++] = 1;
        } else {
            ++counts[i];
        }
    }
    // Exchange ordering, as the game has always grouped laces: equal counts never swap, but a
    // colour met first can still end up behind a later colour of the same count.
    for (size_t p = 0; p + 1 < n; ++p)
        for (size_t q = p + 1; q < n; ++q)
            if (counts[p] < counts[q]) {
                std::swap(counts[p], counts[q]);
                std::swap(colors[p], colors[q]);
            }
    std::array<Lace*, kMax> copy{};
    std::copy(laces.begin(), laces.end(), copy.begin());
    const size_t total = laces.size();
    laces.clear();
    for (size_t c = 0; c < n; ++c)
        for (size_t k = 0; k < total; ++k)
            if (copy[k]->colorID == colors[c]) laces.push_back(copy[k]);
    for (size_t k = 0; k < laces.size(); ++k) laces[k]->target = k < slots.size() ? slots[k] : laces[k]->slot;
}

void Shoes::Finished() {
    finished = true;
    if (collider) collider->enabled = false;
    RemoveFirst(ShoeManager::connectingShoes, this);
    if (border) border->SetActive(true);
}

void Shoes::SetColor() {
    if (laces.empty()) return;
    colorID = laces.front()->colorID;
    StartSequence(SetColor_());
}

}  // namespace game
