// The merge pass: after a landing, the landed shoe and the shoes touching it trade laces so that
// colours gather, cycle by cycle, within one frame; then the laces fly, complete shoes take
// their colour, and an after-pass lets each shoe of the group pull a shared colour from its
// direct neighbours. The rules of each step are game/rules' (Merge.h); this runs them on a copy
// of the board at the moment the step comes, and does what they did to the shoes.
#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "game/board/LevelManager.h"
#include "game/flow/SoundManager.h"
#include "game/play/RulesReplay.h"
#include "game/play/ShoeManager.h"
#include "game/rules/Merge.h"
#include "game/shoes/LaceManager.h"
#include "game/shoes/Shoes.h"

namespace game {

namespace {

// The cells at distance 0 or 1 from index: all a landing's group can stand on.
std::array<int, 5> AroundCell(int index) {
    const int width = std::max(LevelManager::width, 0);
    return {index - width, index - 1, index, index + 1, index + width};
}

bool OnBoard(int index) {
    return index >= 0 && index < static_cast<int>(ShoeManager::activeShoes.size());
}

// The group's shoes as the rules name them: by the cell they stand on.
rules::Group GroupOf(const std::vector<Shoes*>& shoes) {
    rules::Group g;
    for (const Shoes* s : shoes)
        if (OnBoard(s->index) && ShoeManager::activeShoes[static_cast<size_t>(s->index)] == s && g.n < 5)
            g.Add(s->index);
    return g;
}

}  // namespace

void ShoeManager::CollectConnectingShoes(int index) {
    lockedLaces.clear();
    connectingShoes.clear();
    RulesReplay replay;
    const auto around = AroundCell(index);
    const rules::Group group = rules::CollectConnectingShoes(replay.CopyBoard(around), index);
    for (const int cell : group) connectingShoes.push_back(activeShoes[static_cast<size_t>(cell)]);
}

void ShoeManager::Sort() {
    StartSequence(Sort_());
}

// Runs the cycles at once, inside Sort(). Each cycle picks the most plentiful shared colour,
// lets the best-suited holder gather it, and locks what moved; locks only grow and the group
// only shrinks, so the cycles end. Then waits for the laces to land before finishing shoes.
engine::Seq ShoeManager::Sort_() {
    if (connectingShoes.size() < 2) co_return;
    {
        // The cycles look at the group's shoes alone.
        RulesReplay replay;
        rules::Group group = GroupOf(connectingShoes);
        rules::Board board = replay.CopyBoard(std::span<const int>(group.at.data(), static_cast<size_t>(group.n)));
        rules::RunCycles(board, group, lastLandingIndex, replay);
    }

    MoveLaces();
    while (LaceManager::movingLaceCount > 0) co_await engine::NextFrame();

    FinishSweep();

    StartSequence(AfterMathSort_(connectingShoes));
    connectingShoes.clear();
}

void ShoeManager::FinishSweep() {
    RulesReplay replay;
    rules::Board board = replay.CopyBoard();
    rules::FinishSweep(board, replay);
}

// shoes_ is the pass's group as it stood when the pass ended (taken by value: the pass empties
// its list right after starting this). A shoe it completes is finished once its laces have
// landed, as the pass itself does, rather than waiting for some later landing's pass.
engine::Seq ShoeManager::AfterMathSort_(std::vector<Shoes*> shoes_) {
    co_await engine::NextFrame();
    {
        // A shoe hammered or reset during the frame has left the board (index -1).
        // Each shoe of the group and its four neighbours.
        RulesReplay replay;
        const rules::Group group = GroupOf(shoes_);
        std::vector<int> cells;
        for (const int s : group)
            for (const int c : AroundCell(s)) cells.push_back(c);
        rules::Board board = replay.CopyBoard(cells);
        rules::AfterMathSort(board, group, replay);
    }
    MoveLaces();
    while (LaceManager::movingLaceCount > 0) co_await engine::NextFrame();
    FinishSweep();
}

int ShoeManager::HaveCommonColors(const Shoes* shoes0, const Shoes* shoes1) {
    return rules::HaveCommonColors(RulesShoe(*shoes0), RulesShoe(*shoes1));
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
