// The soak's rules. Each names what it found, so a failure can be read without a debugger.
// Membership is checked on sorted lists of pointers, which is cheap enough for every frame.
#include "tools/bot/Invariants.h"

#include <algorithm>
#include <cstdio>

#include "engine/Engine.h"
#include "game/CellView.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/Lace.h"
#include "game/shoes/LaceManager.h"
#include "game/shoes/Shoes.h"

namespace bot {

namespace {
// A swap's partner shoe settles on its new cell 0.4 s after the release; the board list
// catches up with it then.
constexpr double kSwapSettle = 0.6;
// A complete shoe is finished at once or once the laces in flight have landed: a few frames
// after the last lace lands there is none left unfinished.
constexpr int kCalmFrames = 3;

std::string Cell(int i) {
    return "cell " + std::to_string(i);
}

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

    // The board list: each entry's shoe stands on that cell, and on no other (this waits while a
    // swap rearranges cells).
    const bool swapping =
        LevelManager::activatingBoosterIndex == game::Booster::kSwap || LevelManager::swapIndex0 != -1;
    if (swapping) swapSettledAt_ = gameTime + kSwapSettle;
    const bool swapSettled = gameTime >= swapSettledAt_;
    const auto* lm = game::Managers::levelManager;
    if (swapSettled) {
        board_.clear();
        for (size_t i = 0; i < ShoeManager::activeShoes.size(); ++i) {
            const game::Shoes* s = ShoeManager::activeShoes[i];
            if (!s) continue;
            board_.push_back(s);
            const int cell = static_cast<int>(i);
            const engine::Vec3 p = s->gameObject->Position();
            if (s->index != cell)
                bad.push_back("the shoe listed on " + Cell(cell) + " has index " + std::to_string(s->index));
            else if (lm && s->gameObject->ActiveInHierarchy() && lm->IndexAt(p) != cell)
                bad.push_back("the shoe listed on " + Cell(cell) + " stands at " + Where(p) + ", on " +
                              Cell(lm->IndexAt(p)));
        }
        std::sort(board_.begin(), board_.end());
        if (HasRepeats(board_)) bad.push_back("a shoe is on two cells of the board list");
    }

    // The free-tile count: plain tiles (no hole, lock or sale) that no shoe stands on, lands on,
    // or was lifted from by the swap and is carried over the board.
    if (lm) {
        const game::Shoes* carried = game::CharacterManager::selectingShoes;
        const int lifted = carried && LevelManager::swapIndex0 != -1 ? carried->index : -1;
        int free = 0;
        for (int i = 0; i < static_cast<int>(ShoeManager::activeShoes.size()); ++i) {
            if (!game::ViewCell(i).TakesShoe() || i == lifted) continue;
            bool landing = false;
            for (const auto* s : ShoeManager::allShoes) landing = landing || (s->landing && s->index == i);
            free += !landing;
        }
        if (LevelManager::availableTileCount != static_cast<float>(free))
            bad.push_back("availableTileCount is " +
                          std::to_string(static_cast<int>(LevelManager::availableTileCount)) + " but " +
                          std::to_string(free) + " tiles are free");
    }
    CheckShoePlaces(bad, swapSettled);
    CheckLevelState(gameTime, bad);
    CheckEvents(bad);
    return bad;
}

void InvariantChecker::CheckShoePlaces(std::vector<std::string>& bad, bool swapSettled) {
    using game::ShoeManager;
    pooledShoes_.assign(ShoeManager::availableShoes.begin(), ShoeManager::availableShoes.end());
    std::sort(pooledShoes_.begin(), pooledShoes_.end());
    const auto pooled = [&](const game::Shoes* s) {
        return std::binary_search(pooledShoes_.begin(), pooledShoes_.end(), s);
    };
    const auto inList = [](const std::vector<game::Shoes*>& list, const game::Shoes* s) {
        return std::find(list.begin(), list.end(), s) != list.end();
    };
    const auto& dock = ShoeManager::dockShoes;
    const auto& queue = ShoeManager::finishedShoes;
    const game::Shoes* carried = game::CharacterManager::selectingShoes;

    // A shoe listed on a cell is there to be seen and played: not hidden, not in the pool, and in
    // none of the other places.
    for (size_t i = 0; i < ShoeManager::activeShoes.size(); ++i) {
        const game::Shoes* s = ShoeManager::activeShoes[i];
        if (!s) continue;
        const std::string on = "the shoe listed on " + Cell(static_cast<int>(i));
        if (pooled(s)) bad.push_back(on + " is in the pool");
        if (!s->gameObject->ActiveInHierarchy()) bad.push_back(on + " is not shown");
        if (inList(dock, s)) bad.push_back(on + " is also in the dock");
        if (s == carried) bad.push_back(on + " is also under the finger");
    }
    for (const game::Shoes* s : dock) {
        if (pooled(s)) bad.push_back("a dock shoe is in the pool");
        if (!s->gameObject->ActiveInHierarchy()) bad.push_back("a dock shoe is not shown");
        if (inList(queue, s)) bad.push_back("a dock shoe waits in the box queue");
    }
    if (carried) {
        if (pooled(carried)) bad.push_back("the shoe under the finger is in the pool");
        if (!carried->gameObject->ActiveInHierarchy()) bad.push_back("the shoe under the finger is not shown");
        if (carried->finished) bad.push_back("the shoe under the finger is finished");
        if (inList(queue, carried)) bad.push_back("the shoe under the finger waits in the box queue");
    }
    // The box queue: finished shoes standing on their cells, each once.
    for (size_t k = 0; k < queue.size(); ++k) {
        const game::Shoes* s = queue[k];
        if (pooled(s)) bad.push_back("a shoe in the box queue is in the pool");
        if (!s->finished) bad.push_back("an unfinished shoe waits in the box queue");
        if (std::find(queue.begin() + static_cast<long>(k) + 1, queue.end(), s) != queue.end())
            bad.push_back("a shoe waits twice in the box queue");
        const bool listed = s->index >= 0 && static_cast<size_t>(s->index) < ShoeManager::activeShoes.size() &&
                            ShoeManager::activeShoes[static_cast<size_t>(s->index)] == s;
        if (swapSettled && !listed) bad.push_back("a shoe in the box queue stands on no cell");
    }
}

bool InvariantChecker::Lasting(const std::string& what, bool holds, double gameTime, double grace) {
    if (!holds) {
        since_.erase(what);
        return false;
    }
    const auto [it, fresh] = since_.try_emplace(what, gameTime);
    return !fresh && gameTime - it->second > grace;
}

void InvariantChecker::CheckLevelState(double gameTime, std::vector<std::string>& bad) {
    using game::CharacterManager;
    using game::LevelManager;
    using game::SceneManager;
    const auto* scm = game::Managers::sceneManager;
    const auto* lm = game::Managers::levelManager;
    if (!scm || !lm) return;
    const bool alive = CharacterManager::isAlive;
    const std::string& state = SceneManager::gameState;
    const double fade = static_cast<double>(scm->showHideUITime) + 0.3;
    if (alive && state != "Scene") bad.push_back("the level is played in the game state " + state);
    if (alive && LevelManager::finished) bad.push_back("a won level is still played");
    const engine::Panel* buttons = scm->btnsCanvanGroup;
    const bool buttonsOn = buttons && buttons->gameObject->ActiveSelf();
    if (Lasting("buttons", alive && buttonsOn, gameTime, fade))
        bad.push_back("the " + (lm->btnPlayText ? lm->btnPlayText->text : std::string("play")) +
                      " panel is over a live board");
    if (state == "GameOver" && LevelManager::settingsShown)
        bad.push_back("the settings menu is open over the game over");
    const engine::Panel* popup = scm->popupRestartCanvasGroup;
    if (Lasting("popup", state == "GameOver" && popup && popup->gameObject->ActiveSelf(), gameTime, fade))
        bad.push_back("the restart popup stays over the game over");
    if (state == "GameOver" && buttonsOn && buttons->alpha >= 0.99f && lm->btnPlayText) {
        const char* says = LevelManager::finished ? "NEXT LEVEL" : "TRY AGAIN";
        if (lm->btnPlayText->text != says)
            bad.push_back("the play button says " + lm->btnPlayText->text + " after a " +
                          (LevelManager::finished ? "win" : "loss"));
    }

    // A complete shoe on the board of a level being played is finished, at the latest once the
    // laces in flight land. (A level start resets the lace pool a frame before the shoes that
    // hold them: the shoes of the level left are not looked at then.)
    calmFrames_ = game::LaceManager::movingLaceCount > 0 ? 0 : calmFrames_ + 1;
    if (calmFrames_ < kCalmFrames || !alive) return;
    for (size_t i = 0; i < game::ShoeManager::activeShoes.size(); ++i) {
        const game::Shoes* s = game::ShoeManager::activeShoes[i];
        if (s && !s->finished && s->IsComplete())
            bad.push_back("the complete shoe on " + Cell(static_cast<int>(i)) + " stays unfinished");
    }
}

void InvariantChecker::CheckEvents(std::vector<std::string>& bad) {
    const auto* rec = dynamic_cast<const engine::RecordingAnalytics*>(engine::Engine::Current().analytics.get());
    if (!rec) return;
    const auto& events = rec->events;
    if (events.size() < eventsSeen_) {  // a new list: read it from its start
        eventsSeen_ = 0;
        openLevel_.clear();
        openAttempt_.clear();
    }
    for (; eventsSeen_ < events.size(); ++eventsSeen_) {
        const engine::AnalyticsEvent& e = events[eventsSeen_];
        if (e.name == "gameStart") {
            if (eventsSeen_ != 0) bad.push_back("a game-start event after the first event");
            continue;
        }
        const std::string level = e.Arg("missionID"), attempt = e.Arg("missionAttempt");
        const std::string what = e.name + " of level " + level + " attempt " + attempt;
        if (e.name == "missionStart") {
            if (!openLevel_.empty())
                bad.push_back(what + " while level " + openLevel_ + " attempt " + openAttempt_ + " is open");
            if (level != std::to_string(game::LevelManager::currentLevel) ||
                attempt != std::to_string(game::LevelManager::attempt))
                bad.push_back(what + " but the level played is " + std::to_string(game::LevelManager::currentLevel) +
                              " attempt " + std::to_string(game::LevelManager::attempt));
            openLevel_ = level;
            openAttempt_ = attempt;
        } else if (e.name == "missionComplete" || e.name == "missionFail" || e.name == "missionAbandon") {
            if (openLevel_.empty())
                bad.push_back(what + " for a level not started or already ended");
            else if (level != openLevel_ || attempt != openAttempt_)
                bad.push_back(what + " ends level " + openLevel_ + " attempt " + openAttempt_);
            openLevel_.clear();
            openAttempt_.clear();
        }
    }
}

}  // namespace bot
