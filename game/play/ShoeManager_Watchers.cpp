// The two level-long watchers: the out-of-space check, which loses the level when no free plain
// tile is left, looking only at calm moments; and the box re-check, which hands waiting finished
// shoes to boxes that became ready without taking them.
#include "game/CellView.h"
#include "game/Waits.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/input/CharacterManager.h"
#include "game/play/RulesReplay.h"
#include "game/play/ShoeManager.h"
#include "game/rules/Cells.h"
#include "game/shoes/LaceManager.h"
#include "game/shoes/Shoes.h"

namespace game {

bool ShoeManager::IsBoardFull() const {
    // Asked every calm frame: the cells' list is kept between asks.
    boardCells_.clear();
    for (int i = 0; i < static_cast<int>(activeShoes.size()); ++i) boardCells_.push_back(RulesCell(i));
    return rules::IsBoardFull(boardCells_);
}

// Settles (no lace in flight, both first boxes ready) before each look at the board, and
// confirms a full board once more after a grace period, so a shoe about to be packed or a
// tile about to open cancels the loss. Both watchers only look at what the rest of the game
// changes, so they keep no still screen awake.
engine::Seq ShoeManager::CheckOutOfSpace_() {
    co_await engine::Seconds(waits::kOutOfSpaceFirstLook);
    for (;;) {
        if (!CharacterManager::isAlive || LevelManager::totalGoalFinished >= LevelManager::totalGoalCount) co_return;
        while (LaceManager::movingLaceCount > 0 || !FirstTwoBoxesReady()) co_await engine::WatchFrame();
        if (!CharacterManager::isAlive || !IsBoardFull()) {
            co_await engine::WatchFrame();
            continue;
        }
        while (LaceManager::movingLaceCount > 0 || !FirstTwoBoxesReady()) co_await engine::WatchFrame();
        co_await engine::Seconds(waits::kOutOfSpaceGrace);
        if (LevelManager::totalGoalFinished < LevelManager::totalGoalCount && IsBoardFull())
            Managers::characterManager->Die();
        co_await engine::WatchFrame();
    }
}

engine::Seq ShoeManager::DoubleCheckShoeboxes_() {
    co_await engine::Seconds(waits::kBoxRecheckFirstLook);
    for (;;) {
        if (!CharacterManager::isAlive) co_return;
        for (size_t i = 0; i < finishedShoes.size();) {
            Shoes* shoe = finishedShoes[i];
            // A queued shoe that was smashed off the board has been reset (and may be dealt
            // again): packing it would empty a cell it no longer stands on.
            if (!shoe->finished || shoe->index < 0) {
                finishedShoes.erase(finishedShoes.begin() + static_cast<long>(i));
                continue;
            }
            if (FindBoxFor(shoe)) {
                if (i < finishedShoes.size() && finishedShoes[i] == shoe)
                    finishedShoes.erase(finishedShoes.begin() + static_cast<long>(i));
                continue;
            }
            ++i;
        }
        co_await engine::WatchFrame();
    }
}

}  // namespace game
