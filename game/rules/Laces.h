// A shoe's laces as plain values and the colour arithmetic on them: counting and scoring a
// colour, the lace to take and the lace to give back, moving one colour between two shoes,
// gathering a colour from a group, the complete and locked tests, and regrouping by colour.
// The game runs these on copies of its shoes and replays what they did on its objects; the bot
// runs them on its board model. Nothing here knows a scene, a clock or a random source.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace game::rules {

// One lace: its colour, whether the current merge pass has locked it, and the caller's handle
// for it (the game's lace object; -1 where nobody needs one).
struct Lace {
    int colorID = -1;
    int16_t id = -1;
    bool locked = false;
};

// A shoe's laces in slot order, kept in the shoe: a shoe holds six laces at most, and the bot's
// rollouts copy boards and regroup laces millions of times, where a heap list per shoe would cost
// more than the rules themselves.
class LaceList {
public:
    static constexpr size_t kCapacity = 8;
    void push_back(Lace l) {
        if (size_ < kCapacity) laces_[size_++] = l;
    }
    void erase(const Lace* at) {
        for (auto k = static_cast<size_t>(at - laces_.data()); k + 1 < size_; ++k) laces_[k] = laces_[k + 1];
        --size_;
    }
    void clear() { size_ = 0; }
    [[nodiscard]] size_t size() const { return size_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    [[nodiscard]] const Lace& front() const { return laces_[0]; }
    Lace& operator[](size_t k) { return laces_[k]; }
    const Lace& operator[](size_t k) const { return laces_[k]; }
    Lace* begin() { return laces_.data(); }
    Lace* end() { return laces_.data() + size_; }
    [[nodiscard]] const Lace* begin() const { return laces_.data(); }
    [[nodiscard]] const Lace* end() const { return laces_.data() + size_; }

private:
    std::array<Lace, kCapacity> laces_{};
    size_t size_ = 0;
};

struct Shoe {
    LaceList laces;
    // A shoe stands here (a board cell holds one only while this is set).
    bool present = false;
    bool finished = false;
    int colorID = -1;
    // The caller's handle for the shoe (-1 where nobody needs one).
    int id = -1;
    // Slots the shoe really has; the level's slot count rules, this only keeps a shoe built with
    // fewer slots than the level's template from being handed a lace it has no slot for.
    int slots = static_cast<int>(LaceList::kCapacity);

    // Laces of the colour; locked ones only when told to count them.
    [[nodiscard]] int CountColor(int colID, bool ignoreLockingStatus) const;
};

// The collector weights (tuning of the shoe manager).
struct Weights {
    int color = 10, freeSlot = 3, otherColorCount = 2, colorCount = 1;
};

// A shoe scored as the collector of one colour: the four values and their weighted sum.
struct Score {
    int matchColorNumber = 0, otherColorNumber = 0, freeSlotNumber = 0, colorCount = 0, weight = 0;
};

// What a run of the rules did, told as it happens so that the game can do the same to its
// objects in the same order (and the bot can count). Every method does nothing unless overridden.
class MergeEvents {
public:
    virtual ~MergeEvents() = default;
    // A lace joins the merge pass's lock list (it may already be on it).
    virtual void LaceLocked(const Lace& /*lace*/) {}
    // `take` moved from `from` to `to`. When `to` was full it gave `give` back to `from` in
    // exchange; otherwise `give` is null and `take` heads for slot `freeSlot` of `to`.
    virtual void LaceMoved(const Shoe& /*to*/, const Shoe& /*from*/, const Lace& /*take*/, const Lace* /*give*/,
                           int /*freeSlot*/) {}
    // Merge pass and finish sweep, by board cell.
    virtual void Vanished(int /*cell*/) {}
    virtual void Finished(int /*cell*/) {}
    virtual void LeftGroup(int /*cell*/) {}
    virtual void Sorted(int /*cell*/) {}
    virtual void CycleEnded() {}
    // A cycle chose its colour: the cells that hold it, the gatherer first.
    virtual void Holders(std::span<const int> /*cells*/) {}
    virtual void TakesColor(int /*cell*/) {}
};

[[nodiscard]] Score CalculateParamsColor(const Shoe& shoe, int colID, const Weights& w);
// Positions in the lace list, -1 for none.
[[nodiscard]] int FindLaceWithColor(const Shoe& shoe, int colID);
[[nodiscard]] int FindLaceNotColor(const Shoe& shoe, int colID, int slotCount);
[[nodiscard]] bool IsComplete(const Shoe& shoe, int slotCount);
[[nodiscard]] bool IsLocked(const Shoe& shoe, int slotCount);
[[nodiscard]] int DistinctColors(const Shoe& shoe);
// self takes colID from other, giving back other colours once full. True when a lace moved.
bool TakeLacesFromOther(Shoe& self, Shoe& other, int colID, int slotCount, MergeEvents& events);
// The gatherer locks its own laces of colID, then empties the holders of the colour in list
// order until it is complete or locked (holders may include the gatherer itself).
void TakeAllLaces(Shoe& gatherer, int colID, std::span<Shoe* const> holders, int slotCount, MergeEvents& events);
// Regroups the laces by colour, the largest groups first (exchange order, not stable).
void SortLaces(Shoe& shoe);
// The first colour the two shoes share, locks ignored; -1 for none.
[[nodiscard]] int HaveCommonColors(const Shoe& a, const Shoe& b);

}  // namespace game::rules
