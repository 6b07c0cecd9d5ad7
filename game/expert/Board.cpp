// The expert's board model and its copy of the merge rules: the group around a landing, the cycles
// that gather shared colours into the best-suited shoe, the finish sweep and the after-pass, in
// the same order and with the same tie-breaks as the game, so that a policy's forecast of a
// landing matches what the game then does.
#include "game/expert/Board.h"

#include <algorithm>
#include <cstdlib>

namespace game::expert {

namespace {
constexpr int kRainbow = 1998;

bool Touches(int a, int b, int width) {
    return std::abs(a / width - b / width) + std::abs(a % width - b % width) <= 1;
}
}  // namespace

int ShoeModel::Count(int color) const {
    int n = 0;
    for (const auto& l : laces) n += l.color == color;
    return n;
}

int ShoeModel::CountUnlocked(int color) const {
    int n = 0;
    for (const auto& l : laces) n += l.color == color && !l.locked;
    return n;
}

int ShoeModel::DistinctColors() const {
    int seen[16];
    int n = 0;
    for (const auto& l : laces) {
        bool found = false;
        for (int k = 0; k < n; ++k) found = found || seen[k] == l.color;
        if (!found && n < 16) seen[n++] = l.color;
    }
    return n;
}

int Board::FreeCells() const {
    int n = 0;
    for (Cell c : cells) n += c == Cell::Free;
    return n;
}

int Board::TileCount() const {
    int n = 0;
    for (Cell c : cells) n += c != Cell::Hole;
    return n;
}

void Board::Cells::Remove(int i) {
    for (int k = 0; k < n; ++k)
        if (at[static_cast<size_t>(k)] == i) {
            for (int j = k; j + 1 < n; ++j) at[static_cast<size_t>(j)] = at[static_cast<size_t>(j + 1)];
            --n;
            return;
        }
}

int Board::Neighbours(int i, int out[4]) const {
    const int r = i / width, c = i % width;
    int n = 0;
    if (r > 0) out[n++] = i - width;
    if (c > 0) out[n++] = i - 1;
    if (c < width - 1) out[n++] = i + 1;
    if (r < height - 1) out[n++] = i + width;
    return n;
}

bool Board::IsBoxColor(int color) const {
    for (int b = 0; b < 2; ++b)
        if (boxColor[static_cast<size_t>(b)] == color || boxColor[static_cast<size_t>(b)] == kRainbow) return true;
    return false;
}

bool Board::CanUseBooster(int b) const {
    const auto k = static_cast<size_t>(b);
    if (level < boosterUnlock[k]) return false;
    return boosterCount[k] > 0 || coin >= boosterPrice[k];
}

bool Board::Complete(int i) const {
    const auto& s = shoes[static_cast<size_t>(i)];
    if (s.laces.empty() || static_cast<int>(s.laces.size()) < slotCount) return false;
    for (const auto& l : s.laces)
        if (l.color != s.laces.front().color) return false;
    return true;
}

bool Board::LockedShoe(int i) const {
    const auto& s = shoes[static_cast<size_t>(i)];
    if (static_cast<int>(s.laces.size()) < slotCount) return false;
    for (const auto& l : s.laces)
        if (!l.locked) return false;
    return true;
}

void Board::SortLaces(int i) {
    auto& laces = shoes[static_cast<size_t>(i)].laces;
    int colors[8], counts[8];
    int n = 0;
    for (const auto& l : laces) {
        int k = 0;
        while (k < n && colors[k] != l.color) ++k;
        if (k == n) {
            if (n == 8) return;
            colors[n] = l.color;
            counts[n++] = 0;
        }
        ++counts[k];
    }
    // The game's exchange order: not stable, equal counts never swap.
    for (int p = 0; p + 1 < n; ++p)
        for (int q = p + 1; q < n; ++q)
            if (counts[p] < counts[q]) {
                std::swap(counts[p], counts[q]);
                std::swap(colors[p], colors[q]);
            }
    const LaceList copy = laces;
    laces.clear();
    for (int k = 0; k < n; ++k)
        for (const auto& l : copy)
            if (l.color == colors[k]) laces.push_back(l);
}

void Board::Vanish(int i, MergeResult& r) {
    cells[static_cast<size_t>(i)] = Cell::Free;
    shoes[static_cast<size_t>(i)] = {};
    ++r.vanished;
}

bool Board::TakeFrom(int self, int other, int color, MergeResult& r) {
    auto& me = shoes[static_cast<size_t>(self)];
    auto& them = shoes[static_cast<size_t>(other)];
    bool moved = false;
    for (;;) {
        if (me.Count(color) >= slotCount) break;
        if (them.Count(color) <= 0) break;
        if (LockedShoe(self) || LockedShoe(other)) break;
        int give = -1;
        if (static_cast<int>(me.laces.size()) >= slotCount)
            for (int k = static_cast<int>(me.laces.size()) - 1; k >= 0; --k) {
                const auto& l = me.laces[static_cast<size_t>(k)];
                if (l.color != color && !l.locked) {
                    give = k;
                    break;
                }
            }
        int take = -1;
        for (int k = static_cast<int>(them.laces.size()) - 1; k >= 0; --k) {
            const auto& l = them.laces[static_cast<size_t>(k)];
            if (l.color == color && !l.locked) {
                take = k;
                break;
            }
        }
        if (take < 0) break;
        if (give < 0 && static_cast<int>(me.laces.size()) >= slotCount) break;
        if (give >= 0) {
            const LaceModel g = me.laces[static_cast<size_t>(give)];
            me.laces.erase(me.laces.begin() + give);
            them.laces.push_back(g);
            ++r.moved;
        }
        LaceModel t = them.laces[static_cast<size_t>(take)];
        t.locked = true;
        them.laces.erase(them.laces.begin() + take);
        me.laces.push_back(t);
        ++r.moved;
        moved = true;
    }
    return moved;
}

void Board::TakeAll(int gatherer, int color, const Cells& holders, MergeResult& r) {
    for (auto& l : shoes[static_cast<size_t>(gatherer)].laces)
        if (l.color == color) l.locked = true;
    int i = 0;
    while (i < holders.n) {
        if (Complete(gatherer) || LockedShoe(gatherer)) return;
        const int h = holders.at[static_cast<size_t>(i)];
        if (h == gatherer || shoes[static_cast<size_t>(h)].Count(color) == 0) {
            ++i;
            continue;
        }
        const int before = shoes[static_cast<size_t>(h)].Count(color);
        TakeFrom(gatherer, h, color, r);
        if (shoes[static_cast<size_t>(h)].Count(color) == before) ++i;
    }
}

void Board::CollectGroup(int index, Cells& group) const {
    // The unfinished shoes at distance 0 or 1, in board-index order.
    Cells near;
    const int around[5] = {index - width, index - 1, index, index + 1, index + width};
    for (int j : around)
        if (j >= 0 && j < Size() && Touches(j, index, width) && HasShoe(j) && !shoes[static_cast<size_t>(j)].finished)
            near.Add(j);
    group.n = 0;
    for (int m : near) {
        bool shares = false;
        for (const auto& l : shoes[static_cast<size_t>(m)].laces) {
            for (int o : near)
                if (o != m && shoes[static_cast<size_t>(o)].Count(l.color) > 0) shares = true;
            if (shares) break;
        }
        if (shares) group.Add(m);
    }
}

void Board::RunCycles(Cells& group, MergeResult& r) {
    // A group of five shoes of six laces has at most 30 colours to list.
    std::array<int, 32> common{}, counts{};
    std::array<int, 5> weight{};
    for (;;) {
        int nCommon = 0;
        for (int m : group) {
            const auto& sm = shoes[static_cast<size_t>(m)];
            if (sm.finished) continue;
            for (const auto& l : sm.laces) {
                if (l.locked) continue;
                bool shared = false;
                for (int o : group)
                    if (o != m && !shoes[static_cast<size_t>(o)].finished &&
                        shoes[static_cast<size_t>(o)].CountUnlocked(l.color) >= 1) {
                        shared = true;
                        break;
                    }
                if (shared &&
                    std::find(common.begin(), common.begin() + nCommon, l.color) == common.begin() + nCommon) {
                    common[static_cast<size_t>(nCommon)] = l.color;
                    counts[static_cast<size_t>(nCommon++)] = 0;
                }
            }
        }
        if (nCommon == 0) break;
        for (int i = 0; i < nCommon; ++i)
            for (int m : group)
                counts[static_cast<size_t>(i)] +=
                    shoes[static_cast<size_t>(m)].CountUnlocked(common[static_cast<size_t>(i)]);
        int best = 0;
        for (int i = 1; i < nCommon; ++i)
            if (counts[static_cast<size_t>(i)] > counts[static_cast<size_t>(best)]) best = i;
        const int color = common[static_cast<size_t>(best)];

        Cells holders;
        for (int m : group) {
            const auto& sm = shoes[static_cast<size_t>(m)];
            if (sm.Count(color) < 1) continue;
            const int count = static_cast<int>(sm.laces.size());
            int match = 0, freeSlots = 6 - count;
            for (const auto& l : sm.laces) {
                if (l.color == color) {
                    ++match;
                    ++freeSlots;
                } else if (!l.locked) {
                    ++freeSlots;
                }
            }
            const int other = match - count + 6;
            const int colorCount = 6 - sm.DistinctColors();
            weight[static_cast<size_t>(holders.n)] = weights.color * match + weights.otherColorCount * other +
                                                     weights.freeSlot * freeSlots + weights.colorCount * colorCount;
            holders.Add(m);
        }
        for (size_t i = 0; i + 1 < static_cast<size_t>(holders.n); ++i)
            for (size_t j = i + 1; j < static_cast<size_t>(holders.n); ++j) {
                if (weight[i] < weight[j] || (weight[i] == weight[j] && holders.at[j] == lastLanding)) {
                    std::swap(holders.at[i], holders.at[j]);
                    std::swap(weight[i], weight[j]);
                }
            }
        TakeAll(holders.at[0], color, holders, r);
        for (int h : holders) {
            auto& sh = shoes[static_cast<size_t>(h)];
            if (sh.laces.empty()) {
                Vanish(h, r);
                group.Remove(h);
            } else if (Complete(h)) {
                sh.finished = true;
                group.Remove(h);
            } else {
                if (LockedShoe(h)) group.Remove(h);
                SortLaces(h);
            }
        }
    }
}

void Board::AfterPass(const Cells& group, MergeResult& r) {
    for (int s : group) {
        if (!HasShoe(s)) continue;
        auto& me = shoes[static_cast<size_t>(s)];
        if (me.finished || me.laces.empty()) continue;
        const int row = s / width, col = s % width;
        int ns[4];
        int count = 0;
        if (row < height - 1) ns[count++] = s + width;
        if (row > 0) ns[count++] = s - width;
        if (col > 0) ns[count++] = s - 1;
        if (col < width - 1) ns[count++] = s + 1;
        for (int k = 0; k < count; ++k) {
            const int n = ns[k];
            if (!HasShoe(n) || shoes[static_cast<size_t>(n)].finished) continue;
            int shared = -1;
            for (const auto& a : me.laces) {
                for (const auto& b : shoes[static_cast<size_t>(n)].laces)
                    if (a.color == b.color) {
                        shared = a.color;
                        break;
                    }
                if (shared != -1) break;
            }
            if (shared == -1) continue;
            TakeFrom(s, n, shared, r);
            if (shoes[static_cast<size_t>(n)].laces.empty()) Vanish(n, r);
        }
    }
    for (int i = 0; i < Size(); ++i)
        if (HasShoe(i)) SortLaces(i);
}

Board::MergeResult Board::Land(int i, const std::vector<int>& laces) {
    MergeResult r;
    cells[static_cast<size_t>(i)] = Cell::Shoe;
    auto& s = shoes[static_cast<size_t>(i)];
    s = {};
    for (int c : laces) s.laces.push_back({c, false});
    lastLanding = i;
    std::vector<bool> counted(static_cast<size_t>(Size()));
    for (int j = 0; j < Size(); ++j)
        counted[static_cast<size_t>(j)] = HasShoe(j) && shoes[static_cast<size_t>(j)].finished;
    std::array<bool, 2> boxTaken{!boxReady[0], !boxReady[1]};
    int onBoard = 0;
    for (int j = 0; j < Size() && onBoard < 2; ++j) onBoard += HasShoe(j);
    Cells group;
    if (onBoard >= 2) {
        for (auto& sh : shoes)
            for (auto& l : sh.laces) l.locked = false;
        CollectGroup(i, group);
    }
    if (group.n >= 2) {
        RunCycles(group, r);
        for (int j = 0; j < Size(); ++j)
            if (HasShoe(j)) SortLaces(j);
        // The finish sweep, once the laces have landed; then the after-pass and its own sweep.
        FinishSweep(counted, boxTaken, r);
        AfterPass(group, r);
    }
    // Without a pass, a complete shoe finishes as it lands.
    FinishSweep(counted, boxTaken, r);
    return r;
}

void Board::FinishSweep(std::vector<bool>& counted, std::array<bool, 2>& boxTaken, MergeResult& r) {
    for (int j = 0; j < Size(); ++j) {
        if (!HasShoe(j)) continue;
        auto& sh = shoes[static_cast<size_t>(j)];
        if (!sh.finished && Complete(j)) sh.finished = true;
        if (!sh.finished || counted[static_cast<size_t>(j)]) continue;
        counted[static_cast<size_t>(j)] = true;
        sh.colorID = sh.laces.front().color;
        ++r.finished;
        for (size_t b = 0; b < 2; ++b)
            if (!boxTaken[b] && (boxColor[b] == sh.colorID || boxColor[b] == kRainbow)) {
                boxTaken[b] = true;
                ++r.finishedForBox;
                break;
            }
    }
}

}  // namespace game::expert
