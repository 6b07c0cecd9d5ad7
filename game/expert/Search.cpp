// The look-ahead judgement, the ranking of drops and the expert's search over futures.
#include "game/expert/Search.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace game::expert {

namespace {

double Room(double free) {
    return 2.0 * free - 12.0 / (free + 0.5);
}

// What a future is worth: the board after the drop and the board after the best next drop, in
// equal parts (the next dock may not be what the future dealt).
constexpr double kNow = 0.5;
constexpr double kPerBox = 6.0;    // a box packed on the way
constexpr double kWin = 1e6;       // a drop that wins the level
constexpr double kStranded = 100;  // a board left with no room and nothing to make room

// The worth of one future of a drop from board b.
double Future(const Board& b, const RankedDrop& p, uint64_t seed) {
    Board after = b;
    // A fresh generator for each call makes the outcome depend only on the board, the drop and the
    // seed, which is what lets candidates be compared on equal deals.
    engine::Random rng(seed);
    const auto r = after.Drop(p.dock, p.cell, rng);
    // A win skips the rest of the judgement. Averaged over three futures, even one win adds about
    // 333333, far above ordinary board values.
    if (after.Won()) return kWin;
    const double gained = MergeValue(r) + kPerBox * (after.packed - b.packed);
    const double now = gained + BoardValue(after);
    // What the first drop gained is passed on, so now and next both include it and can be
    // averaged.
    const double next = BestNextDrop(after, gained);
    // No landing is possible here, and mixing lowest() into the average would drown everything
    // else. A fixed penalty is taken instead: 25 if a tile or the hammer can help, otherwise 100.
    // With 0 as the room wanted, TileToBuy offers a tile only when no cell is free.
    if (next == std::numeric_limits<double>::lowest()) {
        const bool rescue = TileToBuy(after, 0) >= 0 || after.CanUseBooster(game::Booster::kHammer);
        return now - (rescue ? kStranded / 4 : kStranded);
    }
    return kNow * now + (1 - kNow) * next;
}

}  // namespace

double BoardValue(const Board& b) {
    double v = 0;
    // Kept as a fraction because finished shoes add part of a cell, as room soon to come. With 2
    // free cells and one finished shoe in a box colour, free becomes 2.8, Room gives about 1.96,
    // and the shoe's own 6 brings the total to about 7.96.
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
                // The arrays hold eight colours. Laces of a ninth are left out of the count, while
                // those of the first eight are still added.
                if (n == 8) continue;
                colors[n] = l.colorID;
                counts[n++] = 0;
            }
            ++counts[k];
        }
        for (int k = 0; k < n; ++k) {
            // Squaring rewards laces gathered in one colour: with 4 slots, four alike give 4,
            // three and one give 2.5, two pairs give 2.
            v += static_cast<double>(counts[k] * counts[k]) / b.slotCount;
            if (b.IsBoxColor(colors[k])) v += 0.3 * counts[k];
        }
        // The max keeps a shoe without laces from earning 0.8 for having -1 extra colours.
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

// The tallies add up independently: finished 1, finishedForBox 1 and vanished 2 score 4 + 4 + 2 =
// 10.
double MergeValue(const Board::MergeResult& r) {
    return 4.0 * r.finished + 4.0 * r.finishedForBox + 1.0 * r.vanished;
}

std::vector<Placement> Placements(const Board& b) {
    std::vector<Placement> out;
    for (int d = 0; d < static_cast<int>(b.dock.size()); ++d) {
        if (!b.dock[static_cast<size_t>(d)].pickable) continue;
        for (int i = 0; i < b.Size(); ++i)
            if (b.Accepts(i)) out.push_back({d, i});
    }
    return out;
}

int TileToBuy(const Board& b, int roomWanted) {
    if (b.tilePrice <= 0 || b.coin < b.tilePrice || b.FreeCells() > roomWanted) return -1;
    int best = -1, bestShoes = -1;
    for (int i = 0; i < b.Size(); ++i) {
        if (b.cells[static_cast<size_t>(i)] != Cell::ForSale) continue;
        int ns[4];
        const int n = b.Neighbours(i, ns);
        int shoes = 0;
        for (int k = 0; k < n; ++k) shoes += b.HasShoe(ns[k]) && !b.shoes[static_cast<size_t>(ns[k])].finished;
        // Starting from -1, a tile with no unfinished shoe beside it can still be chosen. Ties
        // keep the lowest cell index.
        if (shoes > bestShoes) {
            best = i;
            bestShoes = shoes;
        }
    }
    return best;
}

std::vector<RankedDrop> RankDrops(const Board& b, engine::Random& rng) {
    std::vector<RankedDrop> out;
    for (const auto& p : Placements(b)) {
        Board copy = b;
        const auto r = copy.Land(p.cell, b.dock[static_cast<size_t>(p.dock)].laces);
        copy.dock.erase(copy.dock.begin() + p.dock);
        const double gained = MergeValue(r);
        // The initialisers run left to right, so BoardValue reads copy before it is moved into the
        // entry; value must stay ahead of after in RankedDrop.
        out.push_back({p.dock, p.cell, gained, gained + BoardValue(copy) + 1e-3 * rng.Value(), std::move(copy)});
    }
    std::sort(out.begin(), out.end(), [](const RankedDrop& a, const RankedDrop& c) { return a.value > c.value; });
    return out;
}

// Unlike Placements, this ignores pickable, since a shoe still flying in should be takeable by the
// next turn.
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

void ExpertSearch::Start(const Board& b, engine::Random& rng) {
    board_ = b;
    // Ranking draws from rng once per drop before the seeds are drawn, so swapping these two steps
    // would change both. With no drops, ranked_ is empty and Done() holds at once.
    ranked_ = RankDrops(b, rng);
    for (auto& s : seeds_) s = (static_cast<uint64_t>(rng.NextU32()) << 32) | rng.NextU32();
    candidate_ = future_ = best_ = 0;
    worth_ = 0;
    bestWorth_ = std::numeric_limits<double>::lowest();
    futures_ = 0;
}

size_t ExpertSearch::Candidates() const {
    return std::min(ranked_.size(), static_cast<size_t>(kShortlist));
}

bool ExpertSearch::Step(double seconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    while (!Done()) {
        // Dividing each future by kFutures builds the mean as it goes: worths of 10, 14 and 12 end
        // at 12.
        worth_ += Future(board_, ranked_[candidate_], seeds_[future_]) / kFutures;
        ++futures_;
        if (++future_ == seeds_.size()) {
            // Compared only once all of a candidate's futures are in, so a half-played one never
            // becomes best_. On a tie the earlier candidate stays, the one ranked higher by its
            // landing.
            if (worth_ > bestWorth_) {
                bestWorth_ = worth_;
                best_ = candidate_;
            }
            worth_ = 0;
            future_ = 0;
            ++candidate_;
        }
        // The clock is read after the future, so even a budget of 0 makes progress, and a call can
        // overrun by the length of one future.
        if (std::chrono::duration<double>(Clock::now() - start).count() >= seconds) break;
    }
    return Done();
}

}  // namespace game::expert
