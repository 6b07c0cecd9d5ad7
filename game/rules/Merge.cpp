// The merge pass on plain values.
#include "game/rules/Merge.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace game::rules {

namespace {

// A pass's shared colours and their counts: a group of five shoes of six laces lists at most 30.
struct Common {
    std::array<int, 32> colors{}, counts{};
    int n = 0;
    [[nodiscard]] bool Has(int c) const {
        return std::find(colors.begin(), colors.begin() + n, c) != colors.begin() + n;
    }
};

void Vanish(Board& board, int cell, MergeEvents& events) {
    board.At(cell) = {};
    events.Vanished(cell);
}

}  // namespace

void Group::Remove(int i) {
    for (int k = 0; k < n; ++k)
        if (at[static_cast<size_t>(k)] == i) {
            for (int j = k; j + 1 < n; ++j) at[static_cast<size_t>(j)] = at[static_cast<size_t>(j + 1)];
            --n;
            return;
        }
}

bool Group::Holds(int i) const {
    return std::find(begin(), end(), i) != end();
}

bool Touches(int a, int b, int width) {
    if (width <= 0) return a == b;
    return std::abs(a / width - b / width) + std::abs(a % width - b % width) <= 1;
}

Group CollectConnectingShoes(const Board& board, int index) {
    Group near;
    // Only these cells can touch index, listed in board-index order; each is looked at once (on a
    // board one cell wide the cell below and the one to the left are the same).
    const int step = std::max(board.width, 0);
    const int around[5] = {index - step, index - 1, index, index + 1, index + step};
    int last = std::numeric_limits<int>::min();
    for (const int j : around) {
        if (j <= last) continue;
        last = j;
        if (board.HasShoe(j) && !board.At(j).finished && Touches(j, index, board.width)) near.Add(j);
    }
    // A member with no colour in common with any other member takes no part; the landed shoe
    // itself may drop out while its neighbours still merge among themselves.
    Group group;
    for (const int m : near) {
        bool shares = false;
        for (const Lace& l : board.At(m).laces) {
            for (const int o : near)
                if (o != m && board.At(o).CountColor(l.colorID, true) > 0) shares = true;
            if (shares) break;
        }
        if (shares) group.Add(m);
    }
    return group;
}

void RunCycles(Board& board, Group& group, int lastLanding, MergeEvents& events) {
    if (group.n < 2) return;
    const int slotCount = board.slotCount;
    for (;;) {
        Common common;
        for (const int m : group) {
            const Shoe& sm = board.At(m);
            if (sm.finished) continue;
            for (const Lace& l : sm.laces) {
                if (l.locked) continue;
                bool shared = false;
                for (const int o : group)
                    if (o != m && !board.At(o).finished && board.At(o).CountColor(l.colorID, false) >= 1) {
                        shared = true;
                        break;
                    }
                if (shared && !common.Has(l.colorID)) {
                    common.colors[static_cast<size_t>(common.n)] = l.colorID;
                    common.counts[static_cast<size_t>(common.n++)] = 0;
                }
            }
        }
        if (common.n == 0) break;

        for (int i = 0; i < common.n; ++i)
            for (const int m : group)
                common.counts[static_cast<size_t>(i)] +=
                    board.At(m).CountColor(common.colors[static_cast<size_t>(i)], false);
        int best = 0;
        for (int i = 1; i < common.n; ++i)
            if (common.counts[static_cast<size_t>(i)] > common.counts[static_cast<size_t>(best)]) best = i;
        const int colID = common.colors[static_cast<size_t>(best)];

        Group holders;
        std::array<int, 5> weight{};
        for (const int m : group)
            if (board.At(m).CountColor(colID, true) >= 1) {
                weight[static_cast<size_t>(holders.n)] = CalculateParamsColor(board.At(m), colID, board.weights).weight;
                holders.Add(m);
            }
        // The gatherer ends up first: the heaviest holder, the shoe just landed winning ties.
        for (size_t i = 0; i + 1 < static_cast<size_t>(holders.n); ++i)
            for (size_t j = i + 1; j < static_cast<size_t>(holders.n); ++j)
                if (weight[i] < weight[j] || (weight[i] == weight[j] && holders.at[j] == lastLanding)) {
                    std::swap(holders.at[i], holders.at[j]);
                    std::swap(weight[i], weight[j]);
                }

        events.Holders(std::span<const int>(holders.at.data(), static_cast<size_t>(holders.n)));

        std::array<Shoe*, 5> list{};
        for (int k = 0; k < holders.n; ++k)
            list[static_cast<size_t>(k)] = &board.At(holders.at[static_cast<size_t>(k)]);
        TakeAllLaces(*list[0], colID, std::span<Shoe* const>(list.data(), static_cast<size_t>(holders.n)), slotCount,
                     events);

        for (const int h : holders) {
            Shoe& holder = board.At(h);
            if (holder.laces.empty()) {
                group.Remove(h);
                Vanish(board, h, events);
            } else if (IsComplete(holder, slotCount)) {
                holder.finished = true;
                group.Remove(h);
                events.Finished(h);
            } else {
                if (IsLocked(holder, slotCount)) {
                    group.Remove(h);
                    events.LeftGroup(h);
                }
                SortLaces(holder);
                events.Sorted(h);
            }
        }
        events.CycleEnded();
    }
}

void FinishSweep(Board& board, MergeEvents& events) {
    for (int i = 0; i < board.Size(); ++i) {
        Shoe& s = board.At(i);
        if (!s.present) continue;
        if (!s.finished && IsComplete(s, board.slotCount)) {
            s.finished = true;
            events.Finished(i);
        }
        if (s.finished && s.colorID == -1 && !s.laces.empty()) {
            s.colorID = s.laces.front().colorID;
            events.TakesColor(i);
        }
    }
}

void AfterMathSort(Board& board, const Group& group, MergeEvents& events) {
    const int width = board.width, height = board.height;
    for (const int s : group) {
        if (!board.HasShoe(s)) continue;
        Shoe& me = board.At(s);
        if (me.finished || me.laces.empty()) continue;
        const int r = s / width, c = s % width;
        int neighbours[4];
        int count = 0;
        if (r < height - 1) neighbours[count++] = s + width;
        if (r > 0) neighbours[count++] = s - width;
        if (c > 0) neighbours[count++] = s - 1;
        if (c < width - 1) neighbours[count++] = s + 1;
        for (int k = 0; k < count; ++k) {
            const int n = neighbours[k];
            if (!board.HasShoe(n) || board.At(n).finished) continue;
            const int colID = HaveCommonColors(me, board.At(n));
            if (colID == -1) continue;
            TakeLacesFromOther(me, board.At(n), colID, board.slotCount, events);
            // A neighbour that gave its last lace would stand empty on its cell for good: no later
            // pass takes a shoe without laces into its group. It vanishes, as an emptied giver
            // does in the cycles.
            if (board.At(n).laces.empty()) Vanish(board, n, events);
        }
    }
}

void MoveLaces(Board& board) {
    for (Shoe& s : board.shoes)
        if (s.present) SortLaces(s);
}

}  // namespace game::rules
