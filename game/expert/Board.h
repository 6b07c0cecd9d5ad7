// The expert's picture of a level: the board's cells and shoes, the dock, the boxes and the
// player's purse, read from the running game, plus a copy of the game's merge rules that lets a
// player (the bot, or the hint) see what a landing would do before anything is dragged.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Random.h"
#include "game/board/Booster.h"

namespace game::expert {

enum class Cell : uint8_t { Hole, Free, Disabled, ForSale, Locked, Shoe };

// One lace in the model: its colour and whether the current merge pass has locked it.
struct LaceModel {
    int color = -1;
    bool locked = false;
};

// A shoe's laces, stored in the shoe: a shoe holds six laces at most, and the expert's rollouts
// copy boards and regroup laces millions of times, where a heap list per shoe would cost more
// than the rules themselves.
class LaceList {
public:
    static constexpr size_t kCapacity = 8;
    void push_back(LaceModel l) {
        if (size_ < kCapacity) laces_[size_++] = l;
    }
    void erase(const LaceModel* at) {
        for (auto k = static_cast<size_t>(at - laces_.data()); k + 1 < size_; ++k) laces_[k] = laces_[k + 1];
        --size_;
    }
    void clear() { size_ = 0; }
    [[nodiscard]] size_t size() const { return size_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    [[nodiscard]] const LaceModel& front() const { return laces_[0]; }
    LaceModel& operator[](size_t k) { return laces_[k]; }
    const LaceModel& operator[](size_t k) const { return laces_[k]; }
    LaceModel* begin() { return laces_.data(); }
    LaceModel* end() { return laces_.data() + size_; }
    [[nodiscard]] const LaceModel* begin() const { return laces_.data(); }
    [[nodiscard]] const LaceModel* end() const { return laces_.data() + size_; }

private:
    std::array<LaceModel, kCapacity> laces_{};
    size_t size_ = 0;
};

struct ShoeModel {
    LaceList laces;
    bool finished = false;
    int colorID = -1;
    [[nodiscard]] int Count(int color) const;
    [[nodiscard]] int CountUnlocked(int color) const;
    [[nodiscard]] int DistinctColors() const;
};

struct DockShoe {
    int slot = 0;  // dock slot the shoe stands in
    std::vector<int> laces;
    bool pickable = false;
};

struct Weights {
    int color = 10, freeSlot = 3, otherColorCount = 2, colorCount = 1;
};

// What the deal and the boxes follow, read from the game: the lace draw's tuning, the colour
// pick's priority bands, the rhythm of rainbow boxes and the widening of the colour pool.
struct DealRules {
    int minLace = 2, maxLace = 4, maxSameColorCount = 3;
    std::vector<std::array<float, 2>> bands;  // board fill threshold, chance of a box colour
    float rainbowEvery = 4, rainbowCountDown = 0;
    int scoreToIncreaseColor = 1, currentMaxColorCount = 3;
    int lastCollectBox = 0;
};

class Board {
public:
    int width = 0, height = 0;
    int slotCount = 4;
    Weights weights;
    DealRules deal;
    std::vector<Cell> cells;
    std::vector<ShoeModel> shoes;  // per cell; meaningful where cells[i] is Shoe
    std::vector<int> lockValue;    // remaining boxes of a locked cell
    std::vector<DockShoe> dock;
    std::array<int, 2> boxColor{-1, -1};
    std::array<bool, 2> boxReady{false, false};
    std::vector<int> pool;  // colours in play
    int maxColorCount = 3;
    int level = 1, goal = 0, packed = 0;
    int coin = 0, tilePrice = 0;
    std::array<int, game::Booster::kCount> boosterCount{};
    std::array<int, game::Booster::kCount> boosterPrice{};
    std::array<int, game::Booster::kCount> boosterUnlock{};
    std::vector<int> waiting;  // cells of the finished shoes queued for a box, in queue order
    int lastLanding = -1;

    [[nodiscard]] int Size() const { return width * height; }
    [[nodiscard]] bool HasShoe(int i) const { return cells[static_cast<size_t>(i)] == Cell::Shoe; }
    [[nodiscard]] bool Accepts(int i) const { return cells[static_cast<size_t>(i)] == Cell::Free; }
    [[nodiscard]] int FreeCells() const;
    [[nodiscard]] int TileCount() const;
    // The touching cells of i (up to four, in board-index order).
    [[nodiscard]] int Neighbours(int i, int out[4]) const;
    [[nodiscard]] bool IsBoxColor(int color) const;
    // A booster the player may use now: unlocked and owned or affordable.
    [[nodiscard]] bool CanUseBooster(int b) const;

    // What a landing did, as the game's merge pass would do it.
    struct MergeResult {
        int finished = 0;        // shoes finished by the pass
        int finishedForBox = 0;  // of those, shoes a waiting box takes at once
        int vanished = 0;        // shoes emptied and gone
        int moved = 0;           // laces that changed shoe
    };
    // Puts a shoe with these laces on free cell i and runs the merge pass, the finish sweep and
    // the after-pass on the model.
    MergeResult Land(int i, const std::vector<int>& laces);

    // The rest of a level's rules, for playing a level out on the model (Board_Rules.cpp): the
    // deal of a new dock, the boxes that pack finished shoes and reopen with a new colour, the
    // colour pool's widening, locked tiles opening, and what the purse buys. Time is left out: a
    // box packs and reopens at once, as it has by the time a patient player moves again.
    // Drops dock shoe `dock` on free cell `cell`: the landing, a new dock when this was the last
    // dock shoe, then the boxes. Laces are drawn from rng.
    MergeResult Drop(int dock, int cell, engine::Random& rng);
    // The hammer on the shoe at cell, paid from the stock or the purse; false when not allowed.
    bool Hammer(int cell);
    // Buys the tile for sale at cell; false when not allowed.
    bool Buy(int cell);
    // A new dock for the shuffle booster; false when not allowed.
    bool Shuffle(engine::Random& rng);
    [[nodiscard]] bool Won() const { return packed >= goal; }
    // Three new dock shoes, in slot order, as the game deals them.
    void Deal(engine::Random& rng);
    // The laces of one new dock shoe.
    [[nodiscard]] std::vector<int> DrawLaces(engine::Random& rng) const;
    // The colour of the next run of laces among the candidates, or -1.
    [[nodiscard]] int PickColor(const std::vector<int>& candidates, engine::Random& rng) const;

private:
    // The members of a merge group or the holders of a colour: five cells at most.
    struct Cells {
        std::array<int, 5> at{};
        int n = 0;
        void Add(int i) { at[static_cast<size_t>(n++)] = i; }
        void Remove(int i);
        [[nodiscard]] const int* begin() const { return at.data(); }
        [[nodiscard]] const int* end() const { return at.data() + n; }
    };
    void CollectGroup(int index, Cells& group) const;
    void RunCycles(Cells& group, MergeResult& r);
    void TakeAll(int gatherer, int color, const Cells& holders, MergeResult& r);
    bool TakeFrom(int self, int other, int color, MergeResult& r);
    [[nodiscard]] bool Complete(int i) const;
    [[nodiscard]] bool LockedShoe(int i) const;
    void SortLaces(int i);
    void Vanish(int i, MergeResult& r);
    void AfterPass(const Cells& group, MergeResult& r);
    // Finishes every complete shoe; counts (once) and colours those newly finished.
    void FinishSweep(std::vector<bool>& counted, std::array<bool, 2>& boxTaken, MergeResult& r);
    void SendToBox(int cell, engine::Random& rng);
    void Pack(int box, int cell, engine::Random& rng);
    [[nodiscard]] int DrawBoxColor(engine::Random& rng) const;
    [[nodiscard]] bool Spend(int booster);
};

}  // namespace game::expert
