// The benchmarks' busy player.
#include "tools/bot/BusyPlay.h"

#include <algorithm>
#include <cmath>

#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/LaceManager.h"
#include "game/shoes/Shoes.h"
#include "tools/bot/GameReader.h"
#include "tools/bot/Player.h"
#include "tools/bot/Policy.h"

namespace bot {

namespace {

constexpr int kStallFrames = 120;    // nothing picked up for two seconds: start afresh
constexpr int kMaxCarryFrames = 90;  // a drag that cannot reach its cell lets go

bool CanPick() {
    return game::CharacterManager::isAlive && game::CharacterManager::canTouch && DockShoeReady();
}

}  // namespace

BusyPlay::BusyPlay(app::Driver& driver, Options options) : d_(driver), o_(options) {
    d_.RunUntil(CanPick, 15);
}

bool BusyPlay::LacesFlying() {
    return game::LaceManager::movingLaceCount > 0;
}

bool BusyPlay::NeedsRestart() const {
    if (pointer_.down) return false;
    // The end of a level (its win or loss sequence) is played and timed; the button after it is not.
    if (game::SceneManager::gameState == "GameOver") return true;
    if (waited_ > kStallFrames) return true;
    // A full board at rest: the game would end the level; the benchmark starts it again at once.
    return !LacesFlying() && game::ShoeManager::finishedShoes.empty() && ReadBoard().FreeCells() == 0;
}

void BusyPlay::Restart() {
    pointer_.down = false;
    target_ = -1;
    d_.Step();
    // A won level moved the saved level on; the benchmark stays on its own.
    d_.Engine().prefs->SetInt("CurrentLevel", o_.level);
    if (game::SceneManager::gameState == "GameOver") {
        // As a player goes on: any popup closed, then the button.
        const auto policy = MakePolicy("greedy");
        Player(d_, *policy, 1).ContinueToNextLevel();
    } else if (game::Managers::levelManager) {
        game::Managers::levelManager->Restart();
    }
    d_.RunUntil(CanPick, 15);
    waited_ = 0;
    ++restarts_;
}

bool BusyPlay::PickTarget() {
    const Board b = ReadBoard();
    double best = -1e9;
    int dock = -1;
    for (const tactics::Placement& p : tactics::Placements(b)) {
        const double s = GreedyScore(b, b.dock[static_cast<size_t>(p.dock)].laces, p.cell);
        if (s > best + 1e-9) {
            best = s;
            dock = b.dock[static_cast<size_t>(p.dock)].slot;
            target_ = p.cell;
        }
    }
    if (dock < 0) return false;
    pointer_ = {true, d_.DockPoint(dock)};
    settled_ = carried_ = 0;
    return true;
}

engine::PointerState BusyPlay::Next() {
    const game::Shoes* carried = game::CharacterManager::selectingShoes;
    if (pointer_.down) {
        // The press was one frame ago: no shoe taken means it missed; let go and try again.
        if (!carried || ++carried_ > kMaxCarryFrames) {
            pointer_.down = false;
            target_ = -1;
            return pointer_;
        }
        engine::Engine& e = d_.Engine();
        const engine::Vec3 s = e.WorldToScreenPoint(carried->gameObject->Position());
        const engine::Vec2 goal = d_.CellPoint(target_);
        const engine::Vec2 err{goal.x - s.x, goal.y - s.y};
        const float dist = std::sqrt(err.x * err.x + err.y * err.y);
        if (dist < 0.004f * static_cast<float>(e.screenWidth) && ++settled_ >= 2) {
            pointer_.down = false;
            target_ = -1;
            waited_ = 0;
            ++drops_;
            return pointer_;
        }
        // A quick hand: most of the way each frame, never a jump across the screen.
        const float maxStep = 0.06f * static_cast<float>(e.screenWidth);
        engine::Vec2 step = err * 0.6f;
        const float len = std::sqrt(step.x * step.x + step.y * step.y);
        if (len > maxStep) step = step * (maxStep / len);
        pointer_.pos = pointer_.pos + step;
        return pointer_;
    }
    // Waiting counts toward a stall only while the level is being played.
    if (!game::CharacterManager::isAlive) waited_ = 0;
    if (++waited_ > o_.pause && CanPick()) PickTarget();
    return pointer_;
}

void FillBoard() {
    const Board b = ReadBoard();
    for (int i = 0; i < b.Size(); ++i)
        if (b.Accepts(i)) game::Managers::shoeManager->PreSpawnAPairOfShoesAt(i);
}

void FrameTimes::Add(double ms, bool flying) {
    all_.push_back(ms);
    if (flying) flying_.push_back(ms);
}

double FrameTimes::Percentile(double q, bool flyingOnly) const {
    std::vector<double> v = flyingOnly ? flying_ : all_;
    if (v.empty()) return 0;
    // Nearest rank: the smallest value with at least q of the frames at or below it.
    const auto rank = static_cast<size_t>(std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(v.size())));
    const size_t i = std::clamp<size_t>(rank, 1, v.size()) - 1;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(i), v.end());
    return v[i];
}

double FrameTimes::FlyingShare() const {
    return all_.empty() ? 0 : static_cast<double>(flying_.size()) / static_cast<double>(all_.size());
}

}  // namespace bot
