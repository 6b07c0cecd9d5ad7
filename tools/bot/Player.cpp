// The bot's hands: pointer drags from the dock to a cell, taps on tiles and booster buttons,
// and the waiting between them, all through the real input path of the game.
#include "tools/bot/Player.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "app/Game.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/LaceManager.h"
#include "game/shoes/Shoes.h"
#include "tools/bot/GameReader.h"

namespace bot {

using engine::Vec2;
using engine::Vec3;
using game::CharacterManager;
using game::LevelManager;
using game::ShoeManager;

namespace {

// How far a finger moves in one frame at most (a quick but ordinary swipe, pixels).
constexpr float kFingerStep = 180.0f;
// A drag that has not reached its cell after this many frames is let go where it is.
constexpr int kMaxDragFrames = 90;
// Nothing to do for this long while the level runs means the game is stuck.
constexpr double kIdleLimit = 120.0;

// Both tests are needed: after a restart the state still reads "Scene" while the alive flag is
// down.
bool Playing() {
    return CharacterManager::isAlive && game::SceneManager::gameState == "Scene";
}

}  // namespace

Player::Player(app::Driver& driver, Policy& policy, uint64_t seed) : driver_(driver), policy_(&policy), rng_(seed) {}

// The frame check runs after the step and the count, so it sees the game as that step left it. The
// three pointer calls below keep the same order.
void Player::Frame() {
    driver_.Step();
    ++frames_;
    if (check_) check_();
}

void Player::Press(Vec2 p) {
    driver_.Press(p);
    ++frames_;
    if (check_) check_();
}

void Player::Move(Vec2 p) {
    driver_.Move(p);
    ++frames_;
    if (check_) check_();
}

void Player::Release(Vec2 p) {
    driver_.Release(p);
    ++frames_;
    if (check_) check_();
}

void Player::Tap(Vec2 p) {
    Press(p);
    Release(p);
}

bool Player::ControlReady(const std::string& name, Vec2& at) const {
    auto& e = driver_.Engine();
    engine::GameObject* c = app::FindControl(e.scene, name);
    if (!c || !driver_.ControlPoint(name, at)) return false;
    // Only a control that would take the press: shown, opaque enough and on top.
    return engine::ui::HitTest(e.scene, at, static_cast<float>(e.screenWidth), static_cast<float>(e.screenHeight)) == c;
}

// A refusal steps no frame, so a caller that loops on it must step one itself or game time stands
// still. A tap that goes through takes two frames, press and release.
bool Player::TapControl(const std::string& name) {
    Vec2 at;
    if (!ControlReady(name, at)) return false;
    Tap(at);
    return true;
}

// Casts a ray from the camera through the shoe onto the drag collider and asks the level manager
// which cell the hit point lies in. Without a camera, a collider or a hit the answer is -1, which
// matches no real cell.
int Player::DropCell(const game::Shoes* shoe) const {
    auto& e = driver_.Engine();
    const auto* cm = game::Managers::characterManager;
    if (!e.mainCamera || !cm->dragCollider) return -1;
    const Vec3 cam = e.mainCamera->gameObject->Position();
    const engine::Ray ray{cam, (shoe->gameObject->Position() - cam).Normalized()};
    engine::RaycastHit hit;
    if (!engine::physics::Raycast(*cm->dragCollider, ray, hit, engine::physics::kMaxDistance)) return -1;
    return game::Managers::levelManager->IndexAt(hit.point);
}

bool Player::Place(const Action& a) {
    if (a.dock < 0 || a.dock >= static_cast<int>(ShoeManager::dockShoes.size())) return false;
    game::Shoes* shoe = ShoeManager::dockShoes[static_cast<size_t>(a.dock)];
    // Aim at the middle of the shoe, where a finger would take it.
    const Vec3 grip = driver_.Engine().WorldToScreenPoint(shoe->gameObject->Position() + Vec3{0, 0.35f, 0});
    // Two things must hold: the press lifted the shoe that was meant, not another one, and that
    // shoe now carries the index of the cell aimed at.
    return Drag({grip.x, grip.y}, a.cell) == shoe && shoe->index == a.cell;
}

// Works as a feedback loop: each frame measures how far the drag target is from the cell on screen
// and moves the finger by that much. Whatever ends the loop, the finger comes up afterwards, so no
// press is left hanging.
game::Shoes* Player::Drag(Vec2 from, int cell) {
    auto& e = driver_.Engine();
    Vec2 finger = from;
    Press(finger);
    game::Shoes* shoe = CharacterManager::selectingShoes;
    if (!shoe) {
        Release(finger);
        return nullptr;
    }
    const Vec2 goal = driver_.CellPoint(cell);
    const auto* target = game::Managers::characterManager->shoesSelectingTarget;
    // Stops early when the game itself takes the shoe out of the hand, since steering would then
    // move nothing.
    for (int f = 0; f < kMaxDragFrames && CharacterManager::selectingShoes == shoe; ++f) {
        // The lifted shoe glides towards the drag target, which moves with the finger: steer
        // the target over the cell, then let go once the shoe itself is seen over it.
        const Vec3 t = e.WorldToScreenPoint(target->Position());
        // Measured from the target, not from the finger, so a constant offset between the two
        // cancels out.
        Vec2 step{goal.x - t.x, goal.y - t.y};
        const float len = std::sqrt(step.x * step.x + step.y * step.y);
        // Shortens the step but keeps its direction. If the target follows the finger exactly, a
        // goal 400 pixels away takes moves of 180, 180 and 40.
        if (len > kFingerStep) step = step * (kFingerStep / len);
        finger = finger + step;
        Move(finger);
        // Being over the cell is not enough: a shoe still gliding may only be crossing it, so it
        // must also have come within 0.5 of the target.
        if (DropCell(shoe) == cell && Distance(shoe->gameObject->Position(), target->Position()) < 0.5f) break;
    }
    Release(finger);
    return shoe;
}

// Carries out one action and books what it cost. Success is read from the game's state before and
// after the taps, so a tap the game ignored is not counted as a purchase or a booster.
void Player::Act(const Action& a, LevelOutcome& out) {
    if (trace_ && a.kind != Action::Kind::Wait) {
        // Indexed by the number of the action kind, so the words must stay in the order of the
        // enum.
        static const char* names[] = {"wait", "place", "buy", "hammer", "shuffle"};
        *trace_ << "frame " << driver_.Engine().frameCount << " " << names[static_cast<int>(a.kind)] << " dock "
                << a.dock << " cell " << a.cell << "\n";
    }
    const int coinBefore = LevelManager::coin;
    const auto countsBefore = LevelManager::boosterCounts;
    // Payment shows as fewer coins or as changed booster counts. Going from 100 coins to 40 adds
    // 60 to the coins spent; a booster taken from stock counts as paid and adds none. Call it once
    // per action, or the coins are added twice.
    auto spent = [&] {
        const bool paid = LevelManager::coin < coinBefore || LevelManager::boosterCounts != countsBefore;
        if (LevelManager::coin < coinBefore) out.coinsSpent += coinBefore - LevelManager::coin;
        return paid;
    };
    switch (a.kind) {
        case Action::Kind::Wait:
            Frame();
            break;
        case Action::Kind::Place:
            if (Place(a))
                ++out.moves;
            else
                ++out.misdrops;
            break;
        case Action::Kind::BuyTile:
            Tap(driver_.CellPoint(a.cell));
            if (spent()) ++out.tilesBought;
            break;
        case Action::Kind::Hammer:
            // Booster buttons are named by the booster's number. When the button cannot be hit,
            // one frame is stepped so that game time moves on.
            if (!TapControl(std::to_string(game::Booster::kHammer))) {
                Frame();
                break;
            }
            // The cell is tapped only once the button has really switched the hammer on; otherwise
            // the tap would land on the board as an ordinary one.
            if (LevelManager::activatingBoosterIndex == game::Booster::kHammer) Tap(driver_.CellPoint(a.cell));
            // A booster still active here did not take the cell, so it is put away before the next
            // decision.
            if (LevelManager::activatingBoosterIndex != game::Booster::kNone) TapControl("btnCancelBooster");
            if (spent()) ++out.boosters;
            break;
        case Action::Kind::Shuffle:
            if (!TapControl(std::to_string(game::Booster::kShuffle))) {
                Frame();
                break;
            }
            if (spent()) ++out.boosters;
            break;
    }
}

// Has to run before the first drop, because shoes found on the board are counted as placed
// beforehand.
LevelFacts Player::Facts() {
    const Board b = ReadBoard();
    LevelFacts f;
    f.width = b.width;
    f.height = b.height;
    for (int i = 0; i < b.Size(); ++i) {
        const Cell c = b.cells[static_cast<size_t>(i)];
        f.tiles += c != Cell::Hole;
        f.forSale += c == Cell::ForSale;
        f.locked += c == Cell::Locked;
        f.preplaced += b.HasShoe(i);
        // The separator goes in front of each row but the first: with width 3 it comes before
        // cells 3, 6 and so on.
        if (i > 0 && i % b.width == 0) f.board += '/';
        // Indexed by the cell's numeric value, so a change to that enum must be matched here. A
        // shoe on the cell overrides its letter.
        static constexpr char kLetter[] = {'#', '.', '.', '$', 'L'};
        f.board += b.HasShoe(i) ? 'R' : kLetter[static_cast<size_t>(c)];
    }
    f.goal = b.goal;
    f.maxColors = b.maxColorCount;
    f.slots = b.slotCount;
    const auto& goals = game::Managers::levelManager->goals;
    // Levels count from 1 and the goal texts repeat: with 10 texts, level 12 reads index 1. The
    // empty test also keeps the remainder from dividing by zero.
    if (!goals.empty()) f.goalText = goals[static_cast<size_t>((b.level - 1) % static_cast<int>(goals.size()))];
    return f;
}

// Several causes can hold at once; the first match wins, in the order finished shoes, locked
// tiles, tiles for sale.
std::string Player::LossReason() {
    const Board b = ReadBoard();
    bool finishedOnBoard = false, locked = false, forSale = false;
    for (int i = 0; i < b.Size(); ++i) {
        finishedOnBoard = finishedOnBoard || (b.HasShoe(i) && b.shoes[static_cast<size_t>(i)].finished);
        locked = locked || b.cells[static_cast<size_t>(i)] == Cell::Locked;
        forSale = forSale || b.cells[static_cast<size_t>(i)] == Cell::ForSale;
    }
    if (finishedOnBoard || !b.waiting.empty()) return "full, finished shoes waiting for a box";
    if (locked) return "full, locked tiles still closed";
    if (forSale) return "full, tiles for sale left";
    return "full of unfinished shoes";
}

void Player::LossCounts(LevelOutcome& out) {
    const Board b = ReadBoard();
    out.finishedLeft = 0;
    for (int i = 0; i < b.Size(); ++i) out.finishedLeft += b.HasShoe(i) && b.shoes[static_cast<size_t>(i)].finished;
    out.boxesLeft = std::max(0, b.goal - b.packed);
}

// Each pass tests for an end first, then lets the policy fidget, then waits out whatever blocks a
// decision, and only then asks for an action. Breaks that set no end keep the default, stuck.
LevelOutcome Player::PlayLevel(double maxSeconds) {
    LevelOutcome out;
    auto& e = driver_.Engine();
    const double waitStart = e.time;
    while (!Playing()) {
        if (e.time - waitStart > 30) {
            out.stuck = "the level did not start within 30 s";
            return out;
        }
        if (!policy_->Fidget(*this)) Frame();
    }
    out.level = LevelManager::currentLevel;
    out.facts = Facts();
    const double start = e.time;
    double lastDone = start;
    calmFrames_ = 0;
    for (;;) {
        // Tested before the alive flag, so a finished level counts as won whatever that flag says.
        if (LevelManager::finished) {
            out.end = LevelOutcome::End::Won;
            break;
        }
        if (!CharacterManager::isAlive) {
            // A loss ends in the game over at once; a restart leaves the level still "Scene".
            if (game::SceneManager::gameState == "Scene") {
                out.end = LevelOutcome::End::Restarted;
            } else {
                out.end = LevelOutcome::End::Lost;
                out.loss = LossReason();
                LossCounts(out);
            }
            break;
        }
        if (e.time - start > maxSeconds) {
            out.stuck = "not over after " + std::to_string(static_cast<int>(maxSeconds)) + " s of game time";
            break;
        }
        if (e.time - lastDone > kIdleLimit) {
            out.stuck = "nothing could be done for " + std::to_string(static_cast<int>(kIdleLimit)) + " s";
            break;
        }
        // Counts passes of this loop, not frames: an action of many frames adds one at most. A
        // policy wanting calm decides on the second pass in a row without moving laces.
        calmFrames_ = game::LaceManager::movingLaceCount > 0 ? 0 : calmFrames_ + 1;
        if (policy_->Fidget(*this)) continue;
        if (!CharacterManager::canTouch || CharacterManager::selectingShoes) {
            Frame();
            continue;
        }
        if (LevelManager::activatingBoosterIndex != game::Booster::kNone) {
            // A booster switched itself on (the level it unlocks on): put it away, with the cancel
            // button or, when that is not shown, with the booster's own button.
            if (!TapControl("btnCancelBooster") && !TapControl(std::to_string(LevelManager::activatingBoosterIndex)))
                Frame();
            continue;
        }
        if (!DockShoeReady() || (policy_->WantsCalmBoard() && calmFrames_ < 2) ||
            (policy_->WantsSettledBoard() && !BoardSettled())) {
            Frame();
            continue;
        }
        const Action a = policy_->Choose(ReadBoard(), rng_);
        // The idle clock restarts on the choice, not on its success, so a missed drop also counts
        // as something done.
        if (a.kind != Action::Kind::Wait) lastDone = e.time;
        Act(a, out);
        // Only drops that landed count. If the menu fails, the request stays set and is tried
        // again after a later action; once it works it is cleared, so the next level is played
        // normally.
        if (restartAfter_ > 0 && out.moves >= restartAfter_ && RestartThroughMenu()) {
            restartAfter_ = 0;
            out.end = LevelOutcome::End::Restarted;
            break;
        }
    }
    out.seconds = e.time - start;
    return out;
}

// Tries before stepping, so a control already showing is hit without delay. The limit is game
// time, not frames.
bool Player::WaitAndTap(const std::string& name, double maxSeconds) {
    auto& e = driver_.Engine();
    const double start = e.time;
    while (e.time - start < maxSeconds) {
        if (TapControl(name)) return true;
        Frame();
    }
    return false;
}

bool Player::RestartThroughMenu() {
    if (!CharacterManager::isAlive) return false;
    // The settings button toggles the menu open; restart asks to be confirmed.
    return WaitAndTap("btnSettings", 3) && WaitAndTap("btnRestart", 3) && WaitAndTap("btnConfirmRestart", 3);
}

bool Player::ContinueToNextLevel(double maxSeconds) {
    auto& e = driver_.Engine();
    const double start = e.time;
    while (e.time - start < maxSeconds) {
        // The policy's own taps may have started the next level already.
        if (game::SceneManager::gameState == "Scene" && !LevelManager::finished) return true;
        if (policy_->Fidget(*this)) continue;
        // Popups are closed before the play button is tried, and each tap starts the pass again,
        // so stacked popups go one by one.
        if (TapControl("btnCloseUnlock") || TapControl("btnRateLater")) continue;
        if (TapControl("btnPlay")) return true;
        Frame();
    }
    return false;
}

}  // namespace bot
