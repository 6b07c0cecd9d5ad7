// The look-ahead player: plays every possible drop on a copy of the board through the game's
// own merge rules, then looks one drop further with the rest of the dock, and keeps the drop
// whose board is worth most: finished shoes (more when a box waits for them), pure shoes,
// laces of the boxes' colours, and above all room to play on.
#include <algorithm>

#include "tools/bot/Policy.h"

namespace bot {

namespace {

double Room(double free) {
    return 2.0 * free - 12.0 / (free + 0.5);
}

double Value(const Board& b) {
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
            while (k < n && colors[k] != l.color) ++k;
            if (k == n) {
                if (n == 8) continue;
                colors[n] = l.color;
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

double Immediate(const Board::MergeResult& r) {
    return 4.0 * r.finished + 4.0 * r.finishedForBox + 1.0 * r.vanished;
}

class LookaheadPolicy final : public Policy {
public:
    [[nodiscard]] std::string Name() const override { return "lookahead"; }
    [[nodiscard]] bool WantsCalmBoard() const override { return true; }

    Action Choose(const Board& b, engine::Random& rng) override {
        const int free = b.FreeCells();
        if (const int t = tactics::TileToBuy(b, 2); t >= 0) return {Action::Kind::BuyTile, -1, t};
        const auto options = tactics::Placements(b);
        if (options.empty()) {
            if (free == 0 && b.CanUseBooster(game::Booster::kHammer))
                if (const int h = tactics::ShoeToHammer(b); h >= 0) return {Action::Kind::Hammer, -1, h};
            return {};
        }
        struct Scored {
            size_t option;
            double gained;  // what the drop itself brought
            double value;   // gained plus the worth of the board after it
            Board after;
        };
        std::vector<Scored> first;
        first.reserve(options.size());
        for (size_t i = 0; i < options.size(); ++i) {
            Board copy = b;
            const auto& p = options[i];
            const auto r = copy.Land(p.cell, b.dock[static_cast<size_t>(p.dock)].laces);
            copy.dock.erase(copy.dock.begin() + p.dock);
            const double gained = Immediate(r);
            first.push_back({i, gained, gained + Value(copy) + 1e-3 * rng.Value(), std::move(copy)});
        }
        std::sort(first.begin(), first.end(), [](const Scored& a, const Scored& c) { return a.value > c.value; });
        // The best few, looked at one drop further with the shoes left in the dock (a dock
        // emptied by the drop refills with shoes nobody can see yet).
        const size_t keep = std::min<size_t>(first.size(), 6);
        size_t best = 0;
        double bestValue = -1e18;
        for (size_t k = 0; k < keep; ++k) {
            const Board& after = first[k].after;
            double next = first[k].value;
            bool any = false;
            for (int d = 0; d < static_cast<int>(after.dock.size()); ++d)
                for (int i = 0; i < after.Size(); ++i) {
                    if (!after.Accepts(i)) continue;
                    Board copy = after;
                    const auto r = copy.Land(i, after.dock[static_cast<size_t>(d)].laces);
                    const double v = first[k].gained + Immediate(r) + Value(copy);
                    next = any ? std::max(next, v) : v;
                    any = true;
                }
            const double total = 0.5 * first[k].value + 0.5 * next;
            if (total > bestValue) {
                bestValue = total;
                best = k;
            }
        }
        const auto& p = options[first[best].option];
        const double gain = first[best].value - Value(b);
        if (gain < 0 && free <= 2 && b.CanUseBooster(game::Booster::kShuffle) && b.dock.size() >= 2)
            return {Action::Kind::Shuffle, -1, -1};
        if (gain < 0 && free <= 1 && b.CanUseBooster(game::Booster::kHammer))
            if (const int h = tactics::ShoeToHammer(b); h >= 0) return {Action::Kind::Hammer, -1, h};
        return {Action::Kind::Place, p.dock, p.cell};
    }
};

}  // namespace

std::unique_ptr<Policy> MakeLookaheadPolicy() {
    return std::make_unique<LookaheadPolicy>();
}

}  // namespace bot
