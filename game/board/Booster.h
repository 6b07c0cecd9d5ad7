// The boosters by number: the index of their lists, the name of their button, the digit of their
// saved count ("BoosterCount0"), and which one waits for its target
// (LevelManager::activatingBoosterIndex).
#pragma once

namespace game {

struct Booster {
    static constexpr int kNone = -1;
    static constexpr int kHammer = 0;
    static constexpr int kSwap = 1;
    static constexpr int kShuffle = 2;
    // Shows the expert's best next drop with the tutorial's hand; acts at once, as the shuffle does.
    static constexpr int kHint = 3;
    static constexpr int kCount = 4;
};

}  // namespace game
