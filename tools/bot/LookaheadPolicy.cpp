// The look-ahead player: plays every possible drop on a copy of the board through the game's
// own merge rules, then looks one drop further with the rest of the dock, and keeps the drop
// whose board is worth most: finished shoes (more when a box waits for them), pure shoes,
// laces of the boxes' colours, and above all room to play on.
#include <algorithm>
#include <limits>

#include "tools/bot/Policy.h"

namespace bot {

namespace {

class LookaheadPolicy final : public Policy {
public:
    [[nodiscard]] std::string Name() const override { return "lookahead"; }
    [[nodiscard]] bool WantsCalmBoard() const override { return true; }

    Action Choose(const Board& b, engine::Random& rng) override {
        Action early;
        if (tactics::BeforeDrop(b, 2, early)) return early;
        const auto first = RankDrops(b, rng);
        // The best few, looked at one drop further with the shoes left in the dock (a dock
        // emptied by the drop refills with shoes nobody can see yet).
        const size_t keep = std::min<size_t>(first.size(), 6);
        size_t best = 0;
        double bestValue = -1e18;
        for (size_t k = 0; k < keep; ++k) {
            const double next = BestNextDrop(first[k].after, first[k].gained);
            const double total =
                0.5 * first[k].value + 0.5 * (next == std::numeric_limits<double>::lowest() ? first[k].value : next);
            if (total > bestValue) {
                bestValue = total;
                best = k;
            }
        }
        const auto& p = first[best];
        return tactics::UnlessUseless(b, p.value - BoardValue(b) < 0, {Action::Kind::Place, p.dock, p.cell});
    }
};

}  // namespace

std::unique_ptr<Policy> MakeLookaheadPolicy() {
    return std::make_unique<LookaheadPolicy>();
}

}  // namespace bot
