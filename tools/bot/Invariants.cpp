// The soak's rules. Each names what it found, so a failure can be read without a debugger.
// Membership is checked on sorted lists of pointers, which is cheap enough for every frame.
#include "tools/bot/Invariants.h"

#include <algorithm>
#include <cstdio>

#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Lace.h"
#include "game/shoes/LaceManager.h"
#include "game/shoes/Shoes.h"

namespace bot {

namespace {
// A swap's partner shoe settles on its new cell 0.4 s after the release; the board list
// catches up with it then.
constexpr double kSwapSettle = 0.6;

std::string Where(engine::Vec3 p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return buf;
}

template <class T>
bool HasRepeats(const std::vector<T>& sorted) {
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}
}  // namespace

std::vector<std::string> InvariantChecker::Check(double gameTime) {
    using game::LaceManager;
    using game::LevelManager;
    using game::ShoeManager;
    std::vector<std::string> bad;

    // Laces in flight: the shared count is the sum of the flights each lace has under way.
    int flights = 0;
    bool negative = false;
    for (const auto* lace : LaceManager::allLaces) {
        negative = negative || lace->flightsInProgress < 0;
        flights += lace->flightsInProgress;
    }
    if (negative) bad.push_back("a lace has a negative flight count");
    if (LaceManager::movingLaceCount != flights)
        bad.push_back("movingLaceCount is " + std::to_string(LaceManager::movingLaceCount) + " but " +
                      std::to_string(flights) + " laces are in flight");

    // Every lace is in exactly one of the pool's two lists, once: the two lists together are
    // the pool's list of all laces.
    pooled_.assign(LaceManager::availableLaces.begin(), LaceManager::availableLaces.end());
    pooled_.insert(pooled_.end(), LaceManager::activeLaces.begin(), LaceManager::activeLaces.end());
    std::sort(pooled_.begin(), pooled_.end());
    // The pool only ever appends to its list of all laces (a new scene starts a new list).
    if (allSeen_ != LaceManager::allLaces.size() || (allSeen_ > 0 && allFront_ != LaceManager::allLaces.front())) {
        all_.assign(LaceManager::allLaces.begin(), LaceManager::allLaces.end());
        std::sort(all_.begin(), all_.end());
        allSeen_ = LaceManager::allLaces.size();
        allFront_ = allSeen_ > 0 ? LaceManager::allLaces.front() : nullptr;
    }
    if (pooled_ != all_) {
        if (HasRepeats(pooled_))
            bad.push_back("a lace is in both or twice in the available and active lists");
        else
            bad.push_back("a lace is in neither of the available and active lists, or in one without being pooled");
    }

    // No shoe holds more laces than it has slots, and a lace belongs to one shoe at most.
    held_.clear();
    for (const auto* shoe : ShoeManager::allShoes) {
        if (shoe->laces.size() > shoe->slots.size())
            bad.push_back("a shoe holds " + std::to_string(shoe->laces.size()) + " laces in " +
                          std::to_string(shoe->slots.size()) + " slots");
        held_.insert(held_.end(), shoe->laces.begin(), shoe->laces.end());
    }
    std::sort(held_.begin(), held_.end());
    if (HasRepeats(held_)) bad.push_back("a lace is held by two shoes");

    // The board list: each entry's shoe stands on that cell, and on no other.
    const bool swapping = LevelManager::activatingBoosterIndex == 1 || LevelManager::swapIndex0 != -1;
    if (swapping) swapSettledAt_ = gameTime + kSwapSettle;
    if (gameTime >= swapSettledAt_) {
        const auto* lm = game::Managers::levelManager;
        board_.clear();
        for (size_t i = 0; i < ShoeManager::activeShoes.size(); ++i) {
            const game::Shoes* s = ShoeManager::activeShoes[i];
            if (!s) continue;
            board_.push_back(s);
            const int cell = static_cast<int>(i);
            const engine::Vec3 p = s->gameObject->Position();
            if (s->index != cell)
                bad.push_back("the shoe listed on cell " + std::to_string(cell) + " has index " +
                              std::to_string(s->index));
            else if (!s->gameObject->ActiveInHierarchy())
                bad.push_back("the shoe listed on cell " + std::to_string(cell) + " is not shown");
            else if (lm && lm->IndexAt(p) != cell)
                bad.push_back("the shoe listed on cell " + std::to_string(cell) + " stands at " + Where(p) +
                              ", on cell " + std::to_string(lm->IndexAt(p)));
            if (std::find(ShoeManager::dockShoes.begin(), ShoeManager::dockShoes.end(), s) !=
                ShoeManager::dockShoes.end())
                bad.push_back("the shoe on cell " + std::to_string(cell) + " is also in the dock");
        }
        std::sort(board_.begin(), board_.end());
        if (HasRepeats(board_)) bad.push_back("a shoe is on two cells of the board list");
    }
    return bad;
}

}  // namespace bot
