// The look-ahead player: plays every possible drop on a copy of the board through the game's
// own merge rules, then looks one drop further with the rest of the dock, and keeps the drop
// whose board is worth most: finished shoes (more when a box waits for them), pure shoes,
// laces of the boxes' colours, and above all room to play on.
#include <algorithm>
#include <limits>

#include "tools/bot/Policy.h"

namespace bot {

namespace {

double Room(double free) {
    return 2.0 * free - 12.0 / (free + 0.5);
}

}  // namespace

double BoardValue(const Board& b) {
    double v = 0;
    double free = b.FreeCells();
    for (int i = 0; i < b.Size(); ++i) {
        if (!b.HasShoe(i)) continue;
        const ShoeModel& s = b.shoes[static_cast<size_t>(i)];
        if (s.finished) {
            const bool boxed = b.IsBoxColor(s.colorID);
            v += boxed ? 6.0 : 3.0;
            free += boxed ? 0.8 : 0.3;
            continue;
        }
        int colors[8], counts[8];
        int n = 0;
        for (const auto& l : s.laces) {
            int k = 0;
            while (k < n && colors[k] != l.colorID) ++k;
            if (k == n) {
                if (n == 8) continue;
                colors[n] = l.colorID;
                counts[n++] = 0;
            }
            ++counts[k];
        }
        for (int k = 0; k < n; ++k) {
            v += static_cast<double>(counts[k] * counts[k]) / b.slotCount;
            if (b.IsBoxColor(colors[k])) v += 0.3 * counts[k];
        }
        v -= 0.8 * std::max(0, n - 1);
        // Touching shoes that share a colour next to a free cell can still be joined.
        int ns[4];
        const int c = b.Neighbours(i, ns);
        bool open = false;
        for (int j = 0; j < c; ++j) open = open || b.Accepts(ns[j]);
        if (!open) v -= 0.4 * n;
    }
    return v + Room(free);
}

double MergeValue(const Board::MergeResult& r) {
    return 4.0 * r.finished + 4.0 * r.finishedForBox + 1.0 * r.vanished;
}

std::vector<RankedDrop> RankDrops(const Board& b, engine::Random& rng) {
    std::vector<RankedDrop> out;
    for (const auto& p : tactics::Placements(b)) {
        Board copy = b;
        const auto r = copy.Land(p.cell, b.dock[static_cast<size_t>(p.dock)].laces);
        copy.dock.erase(copy.dock.begin() + p.dock);
        const double gained = MergeValue(r);
        out.push_back({p.dock, p.cell, gained, gained + BoardValue(copy) + 1e-3 * rng.Value(), std::move(copy)});
    }
    std::sort(out.begin(), out.end(), [](const RankedDrop& a, const RankedDrop& c) { return a.value > c.value; });
    return out;
}

double BestNextDrop(const Board& b, double gained) {
    double best = std::numeric_limits<double>::lowest();
    for (int d = 0; d < static_cast<int>(b.dock.size()); ++d)
        for (int i = 0; i < b.Size(); ++i) {
            if (!b.Accepts(i)) continue;
            Board copy = b;
            const auto r = copy.Land(i, b.dock[static_cast<size_t>(d)].laces);
            best = std::max(best, gained + MergeValue(r) + BoardValue(copy));
        }
    return best;
}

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
