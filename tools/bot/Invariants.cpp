// The soak's rules. Each names what it found, so a failure can be read without a debugger.
#include "tools/bot/Invariants.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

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
}  // namespace

std::vector<std::string> InvariantChecker::Check(double gameTime) {
    using game::LaceManager;
    using game::LevelManager;
    using game::ShoeManager;
    std::vector<std::string> bad;

    // Laces in flight: the shared count is the sum of the flights each lace has under way.
    int flights = 0;
    for (const auto* lace : LaceManager::allLaces) {
        if (lace->flightsInProgress < 0) bad.push_back("a lace has a negative flight count");
        flights += lace->flightsInProgress;
    }
    if (LaceManager::movingLaceCount != flights)
        bad.push_back("movingLaceCount is " + std::to_string(LaceManager::movingLaceCount) + " but " +
                      std::to_string(flights) + " laces are in flight");

    // Every lace is in exactly one of the pool's two lists, once.
    std::unordered_map<const game::Lace*, int> seen;
    for (const auto* lace : LaceManager::availableLaces) ++seen[lace];
    for (const auto* lace : LaceManager::activeLaces) ++seen[lace];
    for (const auto* lace : LaceManager::allLaces) {
        auto it = seen.find(lace);
        const int n = it == seen.end() ? 0 : it->second;
        if (n != 1) bad.push_back("a lace is in " + std::to_string(n) + " of the available and active lists");
        if (it != seen.end()) seen.erase(it);
    }
    if (!seen.empty()) bad.push_back("the lace lists hold laces the pool never made");

    // No shoe holds more laces than it has slots, and a lace belongs to one shoe at most.
    std::unordered_map<const game::Lace*, int> owners;
    for (const auto* shoe : ShoeManager::allShoes) {
        if (shoe->laces.size() > shoe->slots.size())
            bad.push_back("a shoe holds " + std::to_string(shoe->laces.size()) + " laces in " +
                          std::to_string(shoe->slots.size()) + " slots");
        for (const auto* lace : shoe->laces)
            if (++owners[lace] == 2) bad.push_back("a lace is held by two shoes");
    }

    // The board list: each entry's shoe stands on that cell, and on no other.
    const bool swapping = LevelManager::activatingBoosterIndex == 1 || LevelManager::swapIndex0 != -1;
    if (swapping) swapSettledAt_ = gameTime + kSwapSettle;
    if (gameTime >= swapSettledAt_) {
        const auto* lm = game::Managers::levelManager;
        std::unordered_map<const game::Shoes*, int> cells;
        for (size_t i = 0; i < ShoeManager::activeShoes.size(); ++i) {
            const game::Shoes* s = ShoeManager::activeShoes[i];
            if (!s) continue;
            const int cell = static_cast<int>(i);
            if (++cells[s] == 2) bad.push_back("a shoe is on two cells of the board list");
            if (s->index != cell)
                bad.push_back("the shoe listed on cell " + std::to_string(cell) + " has index " + std::to_string(s->index));
            else if (!s->gameObject->ActiveInHierarchy())
                bad.push_back("the shoe listed on cell " + std::to_string(cell) + " is not shown");
            else if (lm && lm->IndexAt(s->gameObject->Position()) != cell)
                bad.push_back("the shoe listed on cell " + std::to_string(cell) + " stands at " +
                              Where(s->gameObject->Position()) + ", on cell " +
                              std::to_string(lm->IndexAt(s->gameObject->Position())));
            if (std::find(ShoeManager::dockShoes.begin(), ShoeManager::dockShoes.end(), s) != ShoeManager::dockShoes.end())
                bad.push_back("the shoe on cell " + std::to_string(cell) + " is also in the dock");
        }
    }
    return bad;
}

}  // namespace bot
