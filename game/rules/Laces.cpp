// The colour arithmetic of a shoe on plain values.
#include "game/rules/Laces.h"

#include <algorithm>
#include <utility>

namespace game::rules {

int Shoe::CountColor(int colID, bool ignoreLockingStatus) const {
    int n = 0;
    for (const Lace& l : laces) n += l.colorID == colID && (ignoreLockingStatus || !l.locked);
    return n;
}

int DistinctColors(const Shoe& shoe) {
    std::array<int, LaceList::kCapacity> seen{};
    size_t n = 0;
    for (const Lace& l : shoe.laces)
        if (std::find(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(n), l.colorID) ==
            seen.begin() + static_cast<std::ptrdiff_t>(n))
            seen[n++] = l.colorID;
    return static_cast<int>(n);
}

Score CalculateParamsColor(const Shoe& shoe, int colID, const Weights& w) {
    // The base is 6 for both templates: the shoes compared in one cycle share a template, so the
    // base shifts every score alike.
    const int count = static_cast<int>(shoe.laces.size());
    Score s;
    s.freeSlotNumber = 6 - count;
    for (const Lace& l : shoe.laces) {
        if (l.colorID == colID) {
            ++s.matchColorNumber;
            ++s.freeSlotNumber;
        } else if (!l.locked) {
            ++s.freeSlotNumber;
        }
    }
    s.otherColorNumber = s.matchColorNumber - count + 6;
    s.colorCount = 6 - DistinctColors(shoe);
    s.weight = w.color * s.matchColorNumber + w.otherColorCount * s.otherColorNumber + w.freeSlot * s.freeSlotNumber +
               w.colorCount * s.colorCount;
    return s;
}

int FindLaceWithColor(const Shoe& shoe, int colID) {
    for (int k = static_cast<int>(shoe.laces.size()) - 1; k >= 0; --k) {
        const Lace& l = shoe.laces[static_cast<size_t>(k)];
        if (l.colorID == colID && !l.locked) return k;
    }
    return -1;
}

int FindLaceNotColor(const Shoe& shoe, int colID, int slotCount) {
    // A shoe with a free slot gives nothing back.
    if (static_cast<int>(shoe.laces.size()) < slotCount) return -1;
    for (int k = static_cast<int>(shoe.laces.size()) - 1; k >= 0; --k) {
        const Lace& l = shoe.laces[static_cast<size_t>(k)];
        if (l.colorID != colID && !l.locked) return k;
    }
    return -1;
}

bool IsComplete(const Shoe& shoe, int slotCount) {
    if (shoe.laces.empty() || static_cast<int>(shoe.laces.size()) < slotCount) return false;
    const int first = shoe.laces.front().colorID;
    return std::all_of(shoe.laces.begin(), shoe.laces.end(), [first](const Lace& l) { return l.colorID == first; });
}

bool IsLocked(const Shoe& shoe, int slotCount) {
    if (static_cast<int>(shoe.laces.size()) < slotCount) return false;
    return std::all_of(shoe.laces.begin(), shoe.laces.end(), [](const Lace& l) { return l.locked; });
}

bool TakeLacesFromOther(Shoe& self, Shoe& other, int colID, int slotCount, MergeEvents& events) {
    if (&self == &other) return false;
    bool moved = false;
    // Every pass moves one of other's laces of the colour for good, so the loop is bounded.
    for (;;) {
        if (self.CountColor(colID, true) >= slotCount) break;
        if (other.CountColor(colID, true) <= 0) break;
        if (IsLocked(self, slotCount) || IsLocked(other, slotCount)) break;
        const int give = FindLaceNotColor(self, colID, slotCount);
        const int take = FindLaceWithColor(other, colID);
        if (take < 0) break;
        const int count = static_cast<int>(self.laces.size());
        if (give < 0 && count >= slotCount) break;
        if (give < 0 && count >= self.slots) break;
        Lace t = other.laces[static_cast<size_t>(take)];
        Lace g{};
        if (give >= 0) {
            // Exchange: the lace given back is not locked.
            g = self.laces[static_cast<size_t>(give)];
            self.laces.erase(self.laces.begin() + give);
            other.laces.push_back(g);
        }
        if (!t.locked) events.LaceLocked(t);
        t.locked = true;
        other.laces.erase(other.laces.begin() + take);
        self.laces.push_back(t);
        events.LaceMoved(self, other, t, give >= 0 ? &g : nullptr, count);
        moved = true;
    }
    return moved;
}

void TakeAllLaces(Shoe& gatherer, int colID, std::span<Shoe* const> holders, int slotCount, MergeEvents& events) {
    for (Lace& l : gatherer.laces)
        if (l.colorID == colID) {
            events.LaceLocked(l);
            l.locked = true;
        }
    size_t i = 0;
    while (i < holders.size()) {
        if (IsComplete(gatherer, slotCount) || IsLocked(gatherer, slotCount)) return;
        Shoe* holder = holders[i];
        if (holder == &gatherer || holder->CountColor(colID, true) == 0) {
            ++i;
            continue;
        }
        // A holder is looked at again as long as it gives; it is passed over once it stops.
        const int before = holder->CountColor(colID, true);
        TakeLacesFromOther(gatherer, *holder, colID, slotCount, events);
        if (holder->CountColor(colID, true) == before) ++i;
    }
}

void SortLaces(Shoe& shoe) {
    auto& laces = shoe.laces;
    std::array<int, LaceList::kCapacity> colors{}, counts{};
    size_t n = 0;
    for (const Lace& l : laces) {
        size_t k = 0;
        while (k < n && colors[k] != l.colorID) ++k;
        if (k == n) {
            colors[n] = l.colorID;
            counts[n++] = 0;
        }
        ++counts[k];
    }
    // Exchange ordering, as the game has always grouped laces: equal counts never swap, but a
    // colour met first can still end up behind a later colour of the same count.
    for (size_t p = 0; p + 1 < n; ++p)
        for (size_t q = p + 1; q < n; ++q)
            if (counts[p] < counts[q]) {
                std::swap(counts[p], counts[q]);
                std::swap(colors[p], colors[q]);
            }
    const LaceList copy = laces;
    laces.clear();
    for (size_t k = 0; k < n; ++k)
        for (const Lace& l : copy)
            if (l.colorID == colors[k]) laces.push_back(l);
}

int HaveCommonColors(const Shoe& a, const Shoe& b) {
    for (const Lace& x : a.laces)
        for (const Lace& y : b.laces)
            if (x.colorID == y.colorID) return x.colorID;
    return -1;
}

}  // namespace game::rules
