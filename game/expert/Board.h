// The expert's picture of a level: the board's cells and shoes, the dock, the boxes and the
// player's purse, read from the running game. The expert (the bot's and the hint's) sees what a
// landing would do before it drags anything by running the game's own rules (game/rules) on a copy.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Random.h"
#include "game/Booster.h"
#include "game/rules/Boxes.h"
#include "game/rules/Cells.h"
#include "game/rules/Merge.h"

namespace game::expert {

// What lies on a cell under any shoe standing there (a shoe stands only on a plain tile, which
// the tutorial may hold shut).
enum class Cell : uint8_t { Hole, Free, Disabled, ForSale, Locked };

using LaceModel = game::rules::Lace;
using LaceList = game::rules::LaceList;
using ShoeModel = game::rules::Shoe;
using Weights = game::rules::Weights;

struct DockShoe {
    int slot = 0;  // dock slot the shoe stands in
    std::vector<int> laces;
    bool pickable = false;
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

// The shoes by cell, the slot count, the weights and the grid come from the rules' board.
class Board : public game::rules::Board {
public:
    DealRules deal;
    std::vector<Cell> cells;
    std::vector<int> lockValue;  // remaining boxes of a locked cell
    std::vector<DockShoe> dock;
    std::vector<game::rules::Box> boxes;  // the level's boxes, in the game's order
    std::vector<int> pool;                // colours in play
    int maxColorCount = 3;
    int level = 1, goal = 0, packed = 0;
    int coin = 0, tilePrice = 0;
    std::array<int, game::Booster::kCount> boosterCount{};
    std::array<int, game::Booster::kCount> boosterPrice{};
    std::array<int, game::Booster::kCount> boosterUnlock{};
    std::vector<int> waiting;  // cells of the finished shoes queued for a box, in queue order
    int lastLanding = -1;

    // The cell as the rules see it (asked for every cell of every move a policy weighs).
    [[nodiscard]] game::rules::Cell RulesCell(int i) const {
        using game::rules::CellKind;
        if (i < 0 || i >= Size()) return {};
        static constexpr CellKind kKinds[] = {CellKind::Hole, CellKind::Tile, CellKind::Tile, CellKind::ForSale,
                                              CellKind::Locked};
        const Cell c = cells[static_cast<size_t>(i)];
        const ShoeModel& s = At(i);
        return {kKinds[static_cast<size_t>(c)], c == Cell::Disabled, s.present, s.present && s.finished};
    }
    // A shoe dropped from the dock would stand on cell i.
    [[nodiscard]] bool Accepts(int i) const { return game::rules::AcceptsShoe(RulesCell(i), false); }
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

    // The rest of a level, for playing it out on the model: the deal of a new dock, the boxes that
    // pack finished shoes and reopen with a new colour, the colour pool's widening and locked tiles
    // opening. Time is left out: a box packs and reopens at once, as it has by the time a patient
    // player moves again. Drops dock shoe `dock` on free cell `cell`: the landing, a new dock when
    // this was the last dock shoe, then the boxes. Laces are drawn from rng.
    MergeResult Drop(int dock, int cell, engine::Random& rng);
    [[nodiscard]] bool Won() const { return packed >= goal; }
    // Three new dock shoes, in slot order, as the game deals them.
    void Deal(engine::Random& rng);
    // The laces of one new dock shoe.
    [[nodiscard]] std::vector<int> DrawLaces(engine::Random& rng) const;

private:
    void SendToBox(int cell, engine::Random& rng);
    void Pack(int box, int cell, engine::Random& rng);
};

}  // namespace game::expert
