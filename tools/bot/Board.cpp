// The bot's board model and its copy of the merge rules: the group around a landing, the cycles
// that gather shared colours into the best-suited shoe, the finish sweep and the after-pass, in
// the same order and with the same tie-breaks as the game, so that a policy's forecast of a
// landing matches what the game then does.
#include "tools/bot/Board.h"

#include <algorithm>
#include <cstdlib>

namespace bot {

namespace {
// A box with this value in boxColor accepts a shoe of any colour.
constexpr int kRainbow = 1998;

// True for the cell itself and its four side neighbours. Rows and columns are compared separately
// because neighbouring indices can lie on different rows: with width 5, cells 4 and 5 are 1 row
// and 4 columns apart and do not touch.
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

// Locked laces count too. The list of seen colours holds 16, so the result never exceeds that.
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

// Writes the neighbours in rising index order and returns how many there are; entries of out past
// that number are left unset. A corner cell gets 2. AfterPass does not use this order but builds
// its own.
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

// The level gate comes first: below the unlock level neither stock nor coins help. After that, one
// in stock or enough coins for one will do.
bool Board::CanUseBooster(int b) const {
    const auto k = static_cast<size_t>(b);
    if (level < boosterUnlock[k]) return false;
    return boosterCount[k] > 0 || coin >= boosterPrice[k];
}

// Full and of a single colour, whether or not the laces are locked. The check for an empty shoe
// keeps front() valid whatever slotCount is.
bool Board::Complete(int i) const {
    const auto& s = shoes[static_cast<size_t>(i)];
    if (s.laces.empty() || static_cast<int>(s.laces.size()) < slotCount) return false;
    for (const auto& l : s.laces)
        if (l.color != s.laces.front().color) return false;
    return true;
}

// A shoe with room left is not locked even if each of its laces is, because it can still take
// more.
bool Board::LockedShoe(int i) const {
    const auto& s = shoes[static_cast<size_t>(i)];
    if (static_cast<int>(s.laces.size()) < slotCount) return false;
    for (const auto& l : s.laces)
        if (!l.locked) return false;
    return true;
}

// Groups the laces by colour, the most frequent first. The order matters beyond looks, since
// TakeFrom picks laces from the back. Colours are tallied as first met, then exchanged: A1 B1 C2
// becomes C2 B1 A1, so the tied A and B change places. A stable sort would give C A B and a
// different forecast. With more than 8 colours the shoe is left as it is.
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
    std::vector<LaceModel> copy = laces;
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

// Moves laces of one colour from other to self, one per turn, until self is full of it, other has
// no unlocked one left, or either shoe is locked. A full self swaps instead. With 6 slots, R R B B
// B G taking red from R Y gives G away and ends as R R B B B R, the other as Y G, and moved grows
// by 2. Returns whether anything moved.
bool Board::TakeFrom(int self, int other, int color, MergeResult& r) {
    auto& me = shoes[static_cast<size_t>(self)];
    auto& them = shoes[static_cast<size_t>(other)];
    bool moved = false;
    for (;;) {
        if (me.Count(color) >= slotCount) break;
        if (them.Count(color) <= 0) break;
        if (LockedShoe(self) || LockedShoe(other)) break;
        // The lace to give away is the last unlocked one of another colour, and it is looked for
        // only when self has no free slot.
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
        // Both picks are settled before either shoe changes, so a swap is never left half done.
        if (give < 0 && static_cast<int>(me.laces.size()) >= slotCount) break;
        if (give >= 0) {
            const LaceModel g = me.laces[static_cast<size_t>(give)];
            me.laces.erase(me.laces.begin() + give);
            // Appending at the back keeps the index in take valid; the taken lace is erased only
            // afterwards.
            them.laces.push_back(g);
            ++r.moved;
        }
        LaceModel t = them.laces[static_cast<size_t>(take)];
        // The lace taken is locked so that later cycles of this landing neither move it again nor
        // count it. The lace given away stays unlocked and can still be gathered elsewhere.
        t.locked = true;
        them.laces.erase(them.laces.begin() + take);
        me.laces.push_back(t);
        ++r.moved;
        moved = true;
    }
    return moved;
}

// Locks the gatherer's own laces of the colour first, so they cannot be handed over in a later
// cycle. It then draws from the holders in their sorted order until the gatherer is complete or
// locked.
void Board::TakeAll(int gatherer, int color, const std::vector<int>& holders, MergeResult& r) {
    for (auto& l : shoes[static_cast<size_t>(gatherer)].laces)
        if (l.color == color) l.locked = true;
    size_t i = 0;
    while (i < holders.size()) {
        if (Complete(gatherer) || LockedShoe(gatherer)) return;
        const int h = holders[i];
        if (h == gatherer || shoes[static_cast<size_t>(h)].Count(color) == 0) {
            ++i;
            continue;
        }
        const int before = shoes[static_cast<size_t>(h)].Count(color);
        TakeFrom(gatherer, h, color, r);
        // Moves on only when the holder gave nothing; otherwise the same holder is looked at
        // again.
        if (shoes[static_cast<size_t>(h)].Count(color) == before) ++i;
    }
}

// Candidates are the unfinished shoes on the landing cell and beside it. Those sharing no colour
// with another candidate are dropped, tested against the full list so that the order of dropping
// does not matter. The landed shoe itself can drop out while two of its neighbours stay because
// they share a colour with each other.
void Board::CollectGroup(int index, std::vector<int>& group) const {
    group.clear();
    for (int j = 0; j < Size(); ++j)
        if (HasShoe(j) && !shoes[static_cast<size_t>(j)].finished && Touches(j, index, width)) group.push_back(j);
    std::vector<int> keep;
    for (int m : group) {
        bool shares = false;
        for (const auto& l : shoes[static_cast<size_t>(m)].laces) {
            for (int o : group)
                if (o != m && shoes[static_cast<size_t>(o)].Count(l.color) > 0) shares = true;
            if (shares) break;
        }
        if (shares) keep.push_back(m);
    }
    group = std::move(keep);
}

// Each turn picks one shared colour, chooses a gatherer for it and lets that shoe take what it
// can. Locks are only added here, so the unlocked laces run down until no colour is shared and the
// loop ends. Shoes that vanish, finish or lock up leave group, and the caller's after-pass sees
// only the rest.
void Board::RunCycles(std::vector<int>& group, MergeResult& r) {
    std::vector<int> common, counts, holders;
    std::vector<int> weight(static_cast<size_t>(Size()), 0);
    for (;;) {
        common.clear();
        counts.clear();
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
                if (shared && std::find(common.begin(), common.end(), l.color) == common.end()) {
                    common.push_back(l.color);
                    counts.push_back(0);
                }
            }
        }
        if (common.empty()) break;
        for (size_t i = 0; i < common.size(); ++i)
            for (int m : group) counts[i] += shoes[static_cast<size_t>(m)].CountUnlocked(common[i]);
        // The colour with the most unlocked laces in the group goes first; on a tie the one found
        // first wins, which depends on the order of group and of the laces.
        size_t best = 0;
        for (size_t i = 1; i < common.size(); ++i)
            if (counts[i] > counts[best]) best = i;
        const int color = common[best];

        holders.clear();
        for (int m : group) {
            const auto& sm = shoes[static_cast<size_t>(m)];
            if (sm.Count(color) < 1) continue;
            holders.push_back(m);
            const int count = static_cast<int>(sm.laces.size());
            // freeSlots comes to 6 minus the locked laces of other colours, and other to 6 minus
            // all laces of other colours. Two red, one unlocked blue and one locked green,
            // gathering red: match 2, freeSlots 5, other 4, colorCount 3.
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
            weight[static_cast<size_t>(m)] = weights.color * match + weights.otherColorCount * other +
                                             weights.freeSlot * freeSlots + weights.colorCount * colorCount;
        }
        for (size_t i = 0; i + 1 < holders.size(); ++i)
            for (size_t j = i + 1; j < holders.size(); ++j) {
                const int wi = weight[static_cast<size_t>(holders[i])], wj = weight[static_cast<size_t>(holders[j])];
                // Heaviest first, since the front holder becomes the gatherer. On equal weight the
                // shoe that has just landed moves ahead.
                if (wi < wj || (wi == wj && holders[j] == lastLanding)) std::swap(holders[i], holders[j]);
            }
        TakeAll(holders.front(), color, holders, r);
        // Walks holders, not group, because group shrinks inside the loop.
        for (int h : holders) {
            auto& sh = shoes[static_cast<size_t>(h)];
            if (sh.laces.empty()) {
                Vanish(h, r);
                std::erase(group, h);
            } else if (Complete(h)) {
                // Only marks the shoe; its colour and its place in the result are set by
                // FinishSweep, which keeps its own record of what it has counted.
                sh.finished = true;
                std::erase(group, h);
            } else {
                if (LockedShoe(h)) std::erase(group, h);
                SortLaces(h);
            }
        }
    }
}

// Each shoe still in group pulls one shared colour from each side neighbour, also from neighbours
// outside the group. The order below, above, left, right decides who gives first. Locks from the
// cycles still hold.
void Board::AfterPass(const std::vector<int>& group, MergeResult& r) {
    for (int s : group) {
        // An earlier shoe of the group may have emptied this one.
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
            // The first lace of this shoe whose colour the neighbour also has decides the colour,
            // so the sorting done before this pass affects the outcome.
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

// Puts a shoe on cell i and plays out the landing on this board, changing it in place; a forecast
// that must keep the position needs a copy. The result counts the laces moved and the shoes
// vanished and finished by this landing.
Board::MergeResult Board::Land(int i, const std::vector<int>& laces) {
    MergeResult r;
    cells[static_cast<size_t>(i)] = Cell::Shoe;
    auto& s = shoes[static_cast<size_t>(i)];
    s = {};
    for (int c : laces) s.laces.push_back({c, false});
    lastLanding = i;
    std::vector<bool> counted(static_cast<size_t>(Size()));
    // Shoes finished before this landing are marked as counted, so the sweeps report only new
    // ones.
    for (int j = 0; j < Size(); ++j)
        counted[static_cast<size_t>(j)] = HasShoe(j) && shoes[static_cast<size_t>(j)].finished;
    // A box that is not ready starts as taken and so receives nothing.
    std::array<bool, 2> boxTaken{!boxReady[0], !boxReady[1]};
    int onBoard = 0;
    for (int j = 0; j < Size(); ++j) onBoard += HasShoe(j);
    std::vector<int> group;
    if (onBoard >= 2) {
        // Locks last for one landing. They are cleared on the whole board because the after-pass
        // can reach shoes outside the group.
        for (auto& sh : shoes)
            for (auto& l : sh.laces) l.locked = false;
        CollectGroup(i, group);
    }
    if (group.size() >= 2) {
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

// Safe to run repeatedly within a landing, as counted keeps a shoe from being reported twice. Each
// box takes one shoe per landing, the first box that fits: with a red and a rainbow box ready,
// three red shoes give finished 3 and finishedForBox 2.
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

}  // namespace bot
