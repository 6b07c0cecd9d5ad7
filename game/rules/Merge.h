// The merge pass on plain values: the group around a landing, the cycles that gather the most
// plentiful shared colour into the best-suited shoe with the laces it moved locked, the finish
// sweep, and the after-pass in which each shoe of the group pulls a shared colour from its
// direct neighbours. The game calls these at the moments its sequences reach them, on a copy of
// the board, and replays the events on its objects; the bot calls them on its model.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "game/rules/Laces.h"

namespace game::rules {

// The shoes of a board by cell (index r * width + c), with what the merge rules read.
struct Board {
    int width = 0, height = 0;
    int slotCount = 4;
    Weights weights;
    std::vector<Shoe> shoes;  // one per cell (width times height); a cell holds a shoe where `present` is set

    [[nodiscard]] int Size() const { return static_cast<int>(shoes.size()); }
    [[nodiscard]] bool HasShoe(int i) const { return i >= 0 && i < Size() && shoes[static_cast<size_t>(i)].present; }
    Shoe& At(int i) { return shoes[static_cast<size_t>(i)]; }
    [[nodiscard]] const Shoe& At(int i) const { return shoes[static_cast<size_t>(i)]; }
};

// The cells of a merge group or of the holders of a colour: five at most.
struct Group {
    std::array<int, 5> at{};
    int n = 0;
    void Add(int i) { at[static_cast<size_t>(n++)] = i; }
    void Remove(int i);
    [[nodiscard]] bool Holds(int i) const;
    [[nodiscard]] const int* begin() const { return at.data(); }
    [[nodiscard]] const int* end() const { return at.data() + n; }
};

// Cells at distance 0 or 1 on the grid, without wrapping between rows.
[[nodiscard]] bool Touches(int a, int b, int width);
// The unfinished shoes at distance 0 or 1 from index, in board-index order, less those that share
// no colour with another of them.
[[nodiscard]] Group CollectConnectingShoes(const Board& board, int index);
// The cycles of a pass; the group loses the shoes that finish, vanish or lock. lastLanding wins
// ties of weight. A shoe that vanishes leaves its cell empty.
void RunCycles(Board& board, Group& group, int lastLanding, MergeEvents& events);
// Every complete shoe finishes; every finished shoe without a colour takes its first lace's.
void FinishSweep(Board& board, MergeEvents& events);
// Each shoe of the group pulls the first colour it shares with each unfinished neighbour (below,
// above, left, right); a neighbour left without laces vanishes.
void AfterMathSort(Board& board, const Group& group, MergeEvents& events);
// Every shoe's laces regrouped by colour, as they stand once they have flown.
void MoveLaces(Board& board);

}  // namespace game::rules
