// The bot's picture of a level: the board's cells and shoes, the dock, the boxes and the
// player's purse, read from the running game, plus a copy of the game's merge rules that lets a
// policy see what a landing would do before it drags anything.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/board/Booster.h"

namespace bot {

enum class Cell : uint8_t { Hole, Free, Disabled, ForSale, Locked, Shoe };

// One lace in the model: its colour and whether the current merge pass has locked it.
struct LaceModel {
    int color = -1;
    bool locked = false;
};

struct ShoeModel {
    std::vector<LaceModel> laces;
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

class Board {
public:
    int width = 0, height = 0;
    int slotCount = 4;
    Weights weights;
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
    int finishedWaiting = 0;  // finished shoes queued for a box
    int lastLanding = -1;

    [[nodiscard]] int Size() const { return width * height; }
    [[nodiscard]] bool HasShoe(int i) const { return cells[static_cast<size_t>(i)] == Cell::Shoe; }
    [[nodiscard]] bool Accepts(int i) const { return cells[static_cast<size_t>(i)] == Cell::Free; }
    [[nodiscard]] int FreeCells() const;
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

private:
    void CollectGroup(int index, std::vector<int>& group) const;
    void RunCycles(std::vector<int>& group, MergeResult& r);
    void TakeAll(int gatherer, int color, const std::vector<int>& holders, MergeResult& r);
    bool TakeFrom(int self, int other, int color, MergeResult& r);
    [[nodiscard]] bool Complete(int i) const;
    [[nodiscard]] bool LockedShoe(int i) const;
    void SortLaces(int i);
    void Vanish(int i, MergeResult& r);
    void AfterPass(const std::vector<int>& group, MergeResult& r);
    // Finishes every complete shoe; counts (once) and colours those newly finished.
    void FinishSweep(std::vector<bool>& counted, std::array<bool, 2>& boxTaken, MergeResult& r);
};

}  // namespace bot
