// The boosters' rules on plain values: what the hammer takes (the swap's cells are the cells' own
// rule, AcceptsShoe and IsSwappable; the shuffle is a new deal, rules::GetLaces), and the purse
// rule every booster shares: a use is taken from the stock while it lasts, and paid with coins
// after.
#pragma once

#include "game/rules/Cells.h"

namespace game::rules {

// The booster may be used on this level.
[[nodiscard]] constexpr bool BoosterUnlocked(int level, int unlockLevel) {
    return level >= unlockLevel;
}
// One use is owned or can be paid (a balance equal to the price is enough).
[[nodiscard]] constexpr bool BoosterAffordable(int count, int coin, int price) {
    return count >= 1 || coin >= price;
}
// Spends one use: true when it came from the stock, false when it must be paid with coins.
[[nodiscard]] constexpr bool TakeFromStock(int& count) {
    if (count < 1) return false;
    --count;
    return true;
}

// The hammer's target: any board shoe, finished or not.
[[nodiscard]] constexpr bool HammerTakes(const Cell& c) {
    return c.hasShoe;
}

}  // namespace game::rules
