// What must hold between any two frames of the game, checked by the soak after every frame:
// the count of laces in flight, the lace pool lists, lace counts per shoe, the board list, where
// each shoe is (one cell at most; one of board, dock, finger, box queue; never pooled while
// listed), the free-tile count, complete shoes finished, the game state against the alive flag
// and the panels shown, and the order of the analytics level events.
#pragma once

#include <cstddef>
#include <map>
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
    void CheckShoePlaces(std::vector<std::string>& bad, bool swapSettled);
    void CheckLevelState(double gameTime, std::vector<std::string>& bad);
    void CheckEvents(std::vector<std::string>& bad);
    // True once `what` has held for longer than `grace` seconds (a state some fade or wait may
    // show for a moment, but never for long).
    bool Lasting(const std::string& what, bool holds, double gameTime, double grace);

    double swapSettledAt_ = -1;
    std::map<std::string, double> since_;  // when each lasting state began
    int calmFrames_ = 0;                   // frames in a row without a lace in flight
    // The level events read so far: how many, and the level they leave open (empty: none).
    size_t eventsSeen_ = 0;
    std::string openLevel_, openAttempt_;
    // Scratch lists kept between frames: the check runs every frame of a soak.
    std::vector<const game::Lace*> pooled_, all_, held_;
    std::vector<const game::Shoes*> board_, pooledShoes_;
    size_t allSeen_ = 0;  // the pool's list of all laces when all_ was sorted
    const game::Lace* allFront_ = nullptr;
};

}  // namespace bot
