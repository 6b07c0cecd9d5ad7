// The shoeboxes' rules on plain values: the colour a box asks for when it opens (the tutorial's
// pair, now and then a rainbow box, otherwise a pool colour no box holds), the box search of a
// finished shoe, the widening of the colour pool as boxes are packed, and a locked tile's count.
#pragma once

#include <span>
#include <vector>

#include "game/rules/Draws.h"

namespace game::rules {

// The colour of a rainbow box, which takes a finished shoe of any colour; never a lace colour.
inline constexpr int kRainbowColorID = 1998;

// A shoebox as the rules see it.
struct Box {
    int colorID = -1;
    bool ready = false;
};

[[nodiscard]] bool HaveShoeboxWithColor(std::span<const Box> boxes, int colID);

// What a box opening reads and the rainbow count it moves on.
struct BoxOpening {
    int level = 1;
    int spawnIndex = 0;  // box openings of the level so far, minus one, this one counted
    float rainbowCountDown = 0, rainbowEveryColor = 0;
};
// The colour of an opening box, -1 when it keeps the one it has (the tutorial before its boxes,
// or an empty pool). `boxes` are all the level's boxes, the opening one with the colour it still
// has, so a reopening box never asks again for the colour it packed. Moves the rainbow count on.
[[nodiscard]] int ChooseBoxColor(BoxOpening& o, std::span<const Box> boxes, const std::vector<int>& pool, Draws& draws);

// The box that takes a finished shoe of this colour: the first ready box of its colour from
// `start` (the box that packed last) onwards, wrapping round, else the first ready rainbow box in
// the same order; -1 when none is ready for it.
[[nodiscard]] int FindBoxFor(std::span<const Box> boxes, int start, int colorID);

// The pool's colour count after `packed` boxes; the pool gains every id from `current` up to
// it (it never shrinks, and an id may come twice). Returns the new count.
int WidenPool(std::vector<int>& pool, int current, int maxColorCount, int packed, int scoreToIncreaseColor);

// One packed box lowers a locked tile's count; true when the tile opens now.
[[nodiscard]] inline bool CountDownOpens(int& lockCount) {
    return --lockCount == 0;
}

}  // namespace game::rules
