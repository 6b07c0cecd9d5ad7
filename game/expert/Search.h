// The expert's judgement and its search for the best drop, shared by the bot's expert player and
// the game's hint: every drop ranked one landing ahead, the best few played out on copies of the
// board with the game's own rules over several futures (the same seeds for every candidate, so
// that the comparison is between the drops, not between lucky and unlucky deals), each with the
// best next drop; the drop whose futures are worth most wins. The search can be spread over
// frames: it stops after any future once its time is spent and goes on where it stopped.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Random.h"
#include "game/expert/Board.h"

namespace game::expert {

// The look-ahead judgement of a board (finished and pure shoes, the boxes' colours, room to play
// on) and of what a landing did (shoes finished, for a waiting box, emptied).
[[nodiscard]] double BoardValue(const Board& b);
[[nodiscard]] double MergeValue(const Board::MergeResult& r);

// Every (dock shoe, free cell) pair a player could drop now.
struct Placement {
    int dock, cell;
};
[[nodiscard]] std::vector<Placement> Placements(const Board& b);
// A tile to buy when room runs short and the purse allows it, or -1.
[[nodiscard]] int TileToBuy(const Board& b, int roomWanted);

// Every drop a player could make now, judged by that landing (what it did plus the worth of the
// board after it, with a trace of noise to break ties), best first.
struct RankedDrop {
    int dock, cell;
    double gained;  // what the drop itself brought
    double value;   // gained plus the worth of the board after it
    Board after;    // the board after the landing, the dropped shoe gone from the dock
};
[[nodiscard]] std::vector<RankedDrop> RankDrops(const Board& b, engine::Random& rng);
// The best of the next drops with the shoes in b's dock, counting `gained` already won; lowest()
// when there is none.
[[nodiscard]] double BestNextDrop(const Board& b, double gained);

class ExpertSearch {
public:
    static constexpr int kShortlist = 8;  // drops played out
    static constexpr int kFutures = 3;    // futures per drop

    // Ranks b's drops, then draws the futures' seeds from rng.
    void Start(const Board& b, engine::Random& rng);
    // Plays futures until `seconds` have been spent (at least one future) or all are played;
    // true once the search is over.
    bool Step(double seconds);
    void Run() { Step(1e300); }
    [[nodiscard]] bool Done() const { return candidate_ >= Candidates(); }
    // Whether there is a drop at all; Best() is meaningful only then, once Done().
    [[nodiscard]] bool Found() const { return !ranked_.empty(); }
    [[nodiscard]] const RankedDrop& Best() const { return ranked_[best_]; }
    // Futures played so far (a measure of the work).
    [[nodiscard]] int Futures() const { return futures_; }

private:
    [[nodiscard]] size_t Candidates() const;
    Board board_;
    std::vector<RankedDrop> ranked_;
    std::array<uint64_t, kFutures> seeds_{};
    size_t candidate_ = 0, future_ = 0, best_ = 0;
    double worth_ = 0, bestWorth_ = 0;
    int futures_ = 0;
};

}  // namespace game::expert
