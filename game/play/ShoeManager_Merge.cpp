// The merge pass: after a landing, the landed shoe and the shoes touching it trade laces so that
// colours gather, cycle by cycle, within one frame; then the laces fly, complete shoes take
// their colour, and an after-pass lets each shoe of the group pull a shared colour from its
// direct neighbours.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "game/GameCommon.h"
#include "game/board/LevelManager.h"
#include "game/flow/SoundManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Lace.h"
#include "game/shoes/LaceManager.h"
#include "game/shoes/Shoes.h"

namespace game {

namespace {

bool IsLocked(const Lace* lace) {
    return ShoeManager::lockedLaces.Holds(lace);
}

// Cells at distance 0 or 1 on the grid, without wrapping between rows.
bool Touches(int a, int b, int width) {
    if (width <= 0) return a == b;
    return std::abs(a / width - b / width) + std::abs(a % width - b % width) <= 1;
}

bool OnBoard(int index) {
    return index >= 0 && index < static_cast<int>(ShoeManager::activeShoes.size());
}

}  // namespace

void ShoeManager::CollectConnectingShoes(int index) {
    lockedLaces.clear();
    connectingShoes.clear();
    // Only these cells can touch index, listed in board-index order; each is looked at once
    // (on a board one cell wide the cell below and the one to the left are the same).
    const int width = LevelManager::width;
    const int step = std::max(width, 0);
    const int near[5] = {index - step, index - 1, index, index + 1, index + step};
    int last = std::numeric_limits<int>::min();
    for (const int j : near) {
        if (j <= last) continue;
        last = j;
        if (!OnBoard(j)) continue;
        Shoes* shoe = activeShoes[static_cast<size_t>(j)];
        if (shoe && !shoe->finished && Touches(j, index, width)) connectingShoes.push_back(shoe);
    }

    // A member with no colour in common with any other member takes no part; the landed shoe
    // itself may drop out while its neighbours still merge among themselves.
    std::vector<Shoes*> isolated;
    for (Shoes* m : connectingShoes) {
        bool shares = false;
        for (const Lace* lace : m->laces) {
            for (const Shoes* other : connectingShoes)
                if (other != m && other->CountColor(lace->colorID, true) > 0) shares = true;
            if (shares) break;
        }
        if (!shares) isolated.push_back(m);
    }
    for (Shoes* m : isolated) std::erase(connectingShoes, m);
}

void ShoeManager::Sort() {
    StartSequence(Sort_());
}

// Runs the cycles at once, inside Sort(). Each cycle picks the most plentiful shared colour,
// lets the best-suited holder gather it, and locks what moved; locks only grow and the group
// only shrinks, so the cycles end. Then waits for the laces to land before finishing shoes.
engine::Seq ShoeManager::Sort_() {
    if (connectingShoes.size() < 2) co_return;

    for (;;) {
        commonColorIDs.clear();
        commonColorCounts.clear();
        for (const Shoes* m : connectingShoes) {
            if (m->finished) continue;
            for (const Lace* lace : m->laces) {
                if (IsLocked(lace)) continue;
                const int c = lace->colorID;
                bool shared = false;
                for (const Shoes* other : connectingShoes)
                    if (other != m && !other->finished && other->CountColor(c, false) >= 1) {
                        shared = true;
                        break;
                    }
                if (shared && std::find(commonColorIDs.begin(), commonColorIDs.end(), c) == commonColorIDs.end()) {
                    commonColorIDs.push_back(c);
                    commonColorCounts.push_back(0);
                }
            }
        }
        if (commonColorIDs.empty()) break;

        for (size_t i = 0; i < commonColorIDs.size(); ++i)
            for (const Shoes* m : connectingShoes) commonColorCounts[i] += m->CountColor(commonColorIDs[i], false);
        size_t best = 0;
        for (size_t i = 1; i < commonColorIDs.size(); ++i)
            if (commonColorCounts[i] > commonColorCounts[best]) best = i;
        const int colID = commonColorIDs[best];

        sortingShoes.clear();
        for (Shoes* m : connectingShoes)
            if (m->CountColor(colID, true) >= 1) {
                sortingShoes.push_back(m);
                m->CalculateParamsColor(colID);
            }
        // The gatherer ends up first: the heaviest holder, the shoe just landed winning ties.
        for (size_t i = 0; i + 1 < sortingShoes.size(); ++i)
            for (size_t j = i + 1; j < sortingShoes.size(); ++j) {
                const int wi = sortingShoes[i]->weight, wj = sortingShoes[j]->weight;
                if (wi < wj || (wi == wj && sortingShoes[j]->index == lastLandingIndex))
                    std::swap(sortingShoes[i], sortingShoes[j]);
            }

        sortingShoes.front()->TakeAllLaces(colID, sortingShoes);

        for (Shoes* holder : sortingShoes) {
            if (holder->laces.empty()) {
                holder->Vanish();
            } else if (holder->IsComplete()) {
                holder->Finished();
            } else {
                if (holder->IsLocked()) std::erase(connectingShoes, holder);
                holder->SortLaces();
            }
        }
        Haptic(engine::HapticKind::LightImpact);
    }

    MoveLaces();
    while (LaceManager::movingLaceCount > 0) co_await engine::NextFrame();

    FinishSweep();

    StartSequence(AfterMathSort_(connectingShoes));
    connectingShoes.clear();
}

void ShoeManager::FinishSweep() {
    for (Shoes* shoe : activeShoes) {
        if (!shoe) continue;
        if (!shoe->finished && shoe->IsComplete()) shoe->Finished();
        if (shoe->finished && shoe->colorID == -1) shoe->SetColor();
    }
}

// shoes_ is the pass's group as it stood when the pass ended (taken by value: the pass empties
// its list right after starting this). A shoe it completes is finished once its laces have
// landed, as the pass itself does, rather than waiting for some later landing's pass.
engine::Seq ShoeManager::AfterMathSort_(std::vector<Shoes*> shoes_) {
    co_await engine::NextFrame();
    const int width = LevelManager::width, height = LevelManager::height;
    for (Shoes* s : shoes_) {
        // A shoe hammered or reset during the frame has left the board (index -1).
        if (!OnBoard(s->index) || !activeShoes[static_cast<size_t>(s->index)]) continue;
        if (s->finished || s->laces.empty()) continue;
        const int r = s->index / width, c = s->index % width;
        int neighbours[4];
        int count = 0;
        if (r < height - 1) neighbours[count++] = s->index + width;
        if (r > 0) neighbours[count++] = s->index - width;
        if (c > 0) neighbours[count++] = s->index - 1;
        if (c < width - 1) neighbours[count++] = s->index + 1;
        for (int k = 0; k < count; ++k) {
            if (!OnBoard(neighbours[k])) continue;
            Shoes* n = activeShoes[static_cast<size_t>(neighbours[k])];
            if (!n || n->finished) continue;
            const int colID = HaveCommonColors(s, n);
            if (colID == -1) continue;
            s->TakeLacesFromOther(n, colID);
            // A neighbour that gave its last lace would stand empty on its cell for good: no
            // later pass takes a shoe without laces into its group. It vanishes, as an
            // emptied giver does in the cycles.
            if (n->laces.empty()) n->Vanish();
        }
    }
    MoveLaces();
    while (LaceManager::movingLaceCount > 0) co_await engine::NextFrame();
    FinishSweep();
}

int ShoeManager::HaveCommonColors(const Shoes* shoes0, const Shoes* shoes1) {
    for (const Lace* a : shoes0->laces)
        for (const Lace* b : shoes1->laces)
            if (a->colorID == b->colorID) return a->colorID;
    return -1;
}

void ShoeManager::MoveLaces() {
    // Only the shoes whose laces changed, or are still on their way, have anything to do: the
    // rest of the board costs a look at a flag.
    const int before = LaceManager::movingLaceCount;
    for (Shoes* shoe : activeShoes)
        if (shoe) shoe->SendLaces();
    // One swish for the laces setting off together; each is heard again as it lands.
    if (LaceManager::movingLaceCount > before) SoundManager::Play(&SoundManager::laceFlying);
}

}  // namespace game
