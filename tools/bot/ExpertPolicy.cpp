// The expert: a patient player who thinks a drop through. It waits until the boxes have packed
// what they can before each move, shortlists the drops that look best one landing ahead (the
// look-ahead player's judgement), and plays each of them out on copies of the board with the
// game's own rules: the merge, the boxes packing and reopening with new colours, the colour pool
// widening, locked tiles opening and, when the drop empties the dock, a new dock dealt as the
// game deals it. Each candidate is played out over several such futures (the same seeds for every
// candidate, so that the comparison is between the drops, not between lucky and unlucky deals),
// with the best next drop in each, and the drop whose futures are worth most is played.
#include <algorithm>
#include <limits>

#include "tools/bot/Policy.h"

namespace bot {

namespace {

constexpr int kShortlist = 8;  // drops played out
constexpr int kFutures = 3;    // futures per drop
// What a future is worth: the board after the drop and the board after the best next drop, in
// equal parts (the next dock may not be what the future dealt).
constexpr double kNow = 0.5;
constexpr double kPerBox = 6.0;    // a box packed on the way
constexpr double kWin = 1e6;       // a drop that wins the level
constexpr double kStranded = 100;  // a board left with no room and nothing to make room

// The worth of one future of a drop from board b.
double Future(const Board& b, const RankedDrop& p, uint64_t seed) {
    Board after = b;
    engine::Random rng(seed);
    const auto r = after.Drop(p.dock, p.cell, rng);
    if (after.Won()) return kWin;
    const double gained = MergeValue(r) + kPerBox * (after.packed - b.packed);
    const double now = gained + BoardValue(after);
    const double next = BestNextDrop(after, gained);
    if (next == std::numeric_limits<double>::lowest()) {
        const bool rescue = tactics::TileToBuy(after, 0) >= 0 || after.CanUseBooster(game::Booster::kHammer);
        return now - (rescue ? kStranded / 4 : kStranded);
    }
    return kNow * now + (1 - kNow) * next;
}

class ExpertPolicy final : public Policy {
public:
    [[nodiscard]] std::string Name() const override { return "expert"; }
    [[nodiscard]] bool WantsCalmBoard() const override { return true; }
    [[nodiscard]] bool WantsSettledBoard() const override { return true; }

    Action Choose(const Board& b, engine::Random& rng) override {
        Action early;
        if (tactics::BeforeDrop(b, 2, early)) return early;
        const auto first = RankDrops(b, rng);
        uint64_t seeds[kFutures];
        for (auto& s : seeds) s = (static_cast<uint64_t>(rng.NextU32()) << 32) | rng.NextU32();
        size_t best = 0;
        double bestWorth = std::numeric_limits<double>::lowest();
        for (size_t k = 0; k < first.size() && k < static_cast<size_t>(kShortlist); ++k) {
            double worth = 0;
            for (uint64_t s : seeds) worth += Future(b, first[k], s) / kFutures;
            if (worth > bestWorth) {
                bestWorth = worth;
                best = k;
            }
        }
        const auto& p = first[best];
        return tactics::UnlessUseless(b, p.value - BoardValue(b) < 0, {Action::Kind::Place, p.dock, p.cell});
    }
};

}  // namespace

std::unique_ptr<Policy> MakeExpertPolicy() {
    return std::make_unique<ExpertPolicy>();
}

}  // namespace bot
