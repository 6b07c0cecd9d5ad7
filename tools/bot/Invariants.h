// What must hold between any two frames of the game, checked by the soak after every frame:
// the count of laces in flight, the lace pool lists, lace counts per shoe, and the board list.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace game {
class Lace;
class Shoes;
}  // namespace game

namespace bot {

class InvariantChecker {
public:
    // Looks at the game as it stands; returns one line per broken rule (none when all hold).
    // Call once per frame: the board rule skips the short moments a swap rearranges cells.
    std::vector<std::string> Check(double gameTime);

private:
    double swapSettledAt_ = -1;
    // Scratch lists kept between frames: the check runs every frame of a soak.
    std::vector<const game::Lace*> pooled_, all_, held_;
    std::vector<const game::Shoes*> board_;
    size_t allSeen_ = 0;  // the pool's list of all laces when all_ was sorted
    const game::Lace* allFront_ = nullptr;
};

}  // namespace bot
