// The game's shoes handed to the rules and back: a copy of the shoes as plain values (each lace
// locked as the merge pass's lock list has it), and the replay of what the rules did onto the
// shoe and lace objects, in the order they did it, with the sequences, sounds and haptics that go
// with each step.
#pragma once

#include <span>
#include <vector>

#include "game/rules/Cells.h"
#include "game/rules/Merge.h"

namespace game {

class Shoes;
class Lace;

class RulesReplay final : public rules::MergeEvents {
public:
    // A copy of one shoe, wherever it stands; its id and its laces' ids refer to this replay.
    [[nodiscard]] rules::Shoe Copy(Shoes* shoe);
    // The board: ShoeManager::activeShoes by cell, with the level's slot count and weights.
    [[nodiscard]] rules::Board CopyBoard();
    // The same with only these cells' shoes copied (a step that looks at no other cell): the
    // merge pass stays the same work whatever else stands on the board.
    [[nodiscard]] rules::Board CopyBoard(std::span<const int> cells);
    [[nodiscard]] Shoes* ShoeOf(const rules::Shoe& s) const { return shoes_[static_cast<size_t>(s.id)]; }
    [[nodiscard]] Lace* LaceOf(const rules::Lace& l) const { return laces_[static_cast<size_t>(l.id)]; }

    void LaceLocked(const rules::Lace& lace) override;
    void LaceMoved(const rules::Shoe& to, const rules::Shoe& from, const rules::Lace& take, const rules::Lace* give,
                   int freeSlot) override;
    void Vanished(int cell) override;
    void Finished(int cell) override;
    void LeftGroup(int cell) override;
    void Sorted(int cell) override;
    void CycleEnded() override;
    void Holders(std::span<const int> cells) override;
    void TakesColor(int cell) override;

private:
    Shoes* AtCell(int cell) const;
    std::vector<Shoes*> shoes_;
    std::vector<Lace*> laces_;
    // The board's shoes by cell as they stood when copied: a shoe that vanishes leaves its cell
    // in the game's list at once, and is still the one the rules mean.
    std::vector<Shoes*> byCell_;
};

// One shoe as the rules see it, for a question about it alone (no handles).
[[nodiscard]] rules::Shoe RulesShoe(const Shoes& shoe);
// The level's slot count: the template's, else the shoe's own.
[[nodiscard]] int LevelSlotCount(const Shoes* shoe);
// A board cell as the rules see it.
[[nodiscard]] rules::Cell RulesCell(int index);

}  // namespace game
