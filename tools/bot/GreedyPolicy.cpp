// The greedy player: drops the dock shoe where it shares the most laces with its neighbours,
// counting twice the colours the open boxes ask for and a bonus where the shared laces fill a
// shoe; with nothing to share it tucks the shoe where it takes the least open room. When room
// runs out it buys a tile, shuffles the dock or smashes the worst shoe, if the purse allows.
#include <algorithm>

#include "tools/bot/Policy.h"

namespace bot {

double GreedyScore(const Board& b, const std::vector<int>& laces, int cell) {
    int colors[8], own[8], shared[8];
    int n = 0;
    for (int c : laces) {
        int k = 0;
        while (k < n && colors[k] != c) ++k;
        if (k == n) {
            if (n == 8) continue;
            colors[n] = c;
            own[n] = shared[n] = 0;
            ++n;
        }
        ++own[k];
    }
    int ns[4];
    const int count = b.Neighbours(cell, ns);
    double score = 0;
    int freeAround = 0;
    for (int j = 0; j < count; ++j) {
        const int nb = ns[j];
        if (b.Accepts(nb)) ++freeAround;
        if (!b.HasShoe(nb)) continue;
        const ShoeModel& s = b.shoes[static_cast<size_t>(nb)];
        if (s.finished) continue;
        bool any = false;
        for (int k = 0; k < n; ++k) {
            const int have = s.CountColor(colors[k], true);
            shared[k] += have;
            any = any || have > 0;
        }
        if (!any) score -= 0.7;
    }
    for (int k = 0; k < n; ++k) {
        if (shared[k] == 0) continue;
        const int total = own[k] + shared[k];
        const double mul = b.IsBoxColor(colors[k]) ? 2.0 : 1.0;
        score += std::min(total, b.slotCount) * mul;
        if (total >= b.slotCount) score += 5.0 * mul;
    }
    return score - 0.2 * freeAround;
}

namespace {

class GreedyPolicy final : public Policy {
public:
    [[nodiscard]] std::string Name() const override { return "greedy"; }

    Action Choose(const Board& b, engine::Random& rng) override {
        Action early;
        if (tactics::BeforeDrop(b, 1, early)) return early;
        const auto options = tactics::Placements(b);
        double best = -1e9;
        int bestIndex = 0, ties = 0;
        for (size_t i = 0; i < options.size(); ++i) {
            const auto& p = options[i];
            const double s = GreedyScore(b, b.dock[static_cast<size_t>(p.dock)].laces, p.cell);
            if (s > best + 1e-9) {
                best = s;
                bestIndex = static_cast<int>(i);
                ties = 1;
            } else if (s > best - 1e-9 && rng.Range(0, ++ties) == 0) {
                bestIndex = static_cast<int>(i);
            }
        }
        // Nothing shares a colour and the board is nearly full: a fresh dock or a free cell
        // beats a drop that only fills the board.
        const auto& p = options[static_cast<size_t>(bestIndex)];
        return tactics::UnlessUseless(b, best < 0.5, {Action::Kind::Place, p.dock, p.cell});
    }
};

}  // namespace

std::unique_ptr<Policy> MakeGreedyPolicy() {
    return std::make_unique<GreedyPolicy>();
}

}  // namespace bot
