/*
 * Picks, frame by frame, which one-time tip for the player is on screen, and fades its panel in
 * and out. Update asks Due about the tips not yet seen, queues in waiting_ those whose moment has
 * come, and passes them to Show one at a time, each only after the previous line has faded out.
 * The queue is needed because a condition may hold for a single frame. What has been seen is kept
 * as bits of one saved integer, which Due's callers check first.
 */
#include "game/play/Tips.h"

#include <algorithm>

#include "engine/Engine.h"
#include "game/Booster.h"
#include "game/CellView.h"
#include "game/Daily.h"
#include "game/GameCommon.h"
#include "game/Narration.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/play/Shoebox.h"
#include "game/shoes/LaceManager.h"
#include "game/shoes/Shoes.h"

namespace game {

namespace {

int SeenBits() {
    const auto& p = engine::Engine::Current().prefs;
    // With no prefs this gives 0, so each tip counts as unseen, and MarkSeen has nowhere to record
    // it.
    return p ? p->GetInt(Tips::kSeenKey) : 0;
}

// A level is being played and seen: not behind the black screen, not won or lost.
bool InPlay() {
    if (!CharacterManager::isAlive || LevelManager::finished || SceneManager::gameState != "Scene") return false;
    const CharacterManager* cm = Managers::characterManager;
    const engine::Panel* black = cm ? cm->blackScreenCanvasGroup : nullptr;
    // A missing black screen counts as not covering the level; one that is fading away stops
    // covering it at alpha 0.5.
    return !(black && black->gameObject->ActiveSelf() && black->alpha > 0.5f);
}

void MarkSeen(int tip) {
    if (auto& p = engine::Engine::Current().prefs) {
        // The shift binds tighter than the or: with 5 saved, tip 3 gives 5 | 8 = 13. A tip's
        // number is its bit in the save, so renumbering tips would change which ones a player is
        // taken to have seen.
        p->SetInt(Tips::kSeenKey, p->GetInt(Tips::kSeenKey) | 1 << tip);
        p->Save();
    }
}

bool BoardHas(CellKind kind) {
    const int n = CellCount();
    for (int i = 0; i < n; ++i)
        if (ViewCell(i).kind == kind) return true;
    return false;
}

bool BoosterShown(int booster) {
    const LevelManager* lm = Managers::levelManager;
    const SceneManager* sm = Managers::sceneManager;
    if (!lm || !sm || !sm->boosterCanvasGroup || !sm->boosterCanvasGroup->gameObject->ActiveSelf() ||
        sm->boosterCanvasGroup->alpha < 0.5f)
        return false;
    const auto at = static_cast<size_t>(booster);
    return at < lm->levelToUnlockBoosters.size() && RulesLevel() >= lm->levelToUnlockBoosters[at];
}

}  // namespace

const char* Tips::Line(int tip) {
    switch (tip) {
        case kDrag:
            return "Drag a shoe onto the lit tile";
        case kGather:
            return "Touching shoes pass laces so colours gather";
        case kIntoBox:
            return "A shoe of one colour jumps into its box";
        case kEmptied:
            return "A shoe that gives away every lace vanishes";
        case kWaiting:
            return "A full shoe waits on its tile for a box of its colour";
        case kRainbow:
            return "The rainbow box takes any colour";
        case kForSale:
            return "Tap a coin tile to buy it";
        case kLocked:
            return "A padlocked tile opens after that many packed boxes";
        case kHammer:
            return "Hammer: tap it, then a shoe to smash it";
        case kSwap:
            return "Swap: tap it, then drag a shoe onto another";
        case kShuffle:
            return "Shuffle: tap it for three new shoes";
        case kHint:
            return "Hint: tap it and the hand shows a good drop";
        default:
            return "";
    }
}

bool Tips::Seen(int tip) {
    return (SeenBits() >> tip & 1) != 0;
}

// Exempts the drag line from the time limit until the first shoe lands.
bool Tips::Holds(int tip) {
    return tip == kDrag && ShoeManager::landedShoeCount == 0 && InPlay();
}

// A tip without a case here is never queued; one without a case in Line would show an empty text.
bool Tips::Due(int tip) const {
    switch (tip) {
        case kDrag:
            return RulesLevel() == 1 && ShoeManager::landedShoeCount == 0;
        case kGather:
            return LaceManager::movingLaceCount > 0;
        case kIntoBox:
            return std::any_of(ShoeManager::activeShoes.begin(), ShoeManager::activeShoes.end(),
                               [](const Shoes* s) { return s && s->finished; });
        case kEmptied:
            return emptiedShoes != emptiedSeen_;
        case kWaiting:
            return !ShoeManager::finishedShoes.empty();
        case kRainbow: {
            const ShoeManager* sm = Managers::shoeManager;
            // A rainbow box that finds a queued shoe on opening packs it without becoming ready,
            // so this waits for one standing open with nothing to take.
            return sm && std::any_of(sm->shoeboxes.begin(), sm->shoeboxes.end(),
                                     [](const Shoebox* b) { return b && b->ready && b->colorID == kRainbowColorID; });
        }
        case kForSale:
            return BoardHas(CellKind::ForSale);
        case kLocked:
            return BoardHas(CellKind::Locked);
        case kHammer:
            return BoosterShown(Booster::kHammer);
        case kSwap:
            return BoosterShown(Booster::kSwap);
        case kShuffle:
            return BoosterShown(Booster::kShuffle);
        case kHint:
            return BoosterShown(Booster::kHint);
        default:
            return false;
    }
}

void Tips::Show(int tip) {
    current_ = tip;
    shown_ = 0;
    if (text) text->text = Line(tip);
    if (panel) panel->gameObject->SetActive(true);
    Narration::Say(Narration::What::TipShown, tip);
    // A held line is marked later, once a shoe has landed, so leaving the level before that lets
    // it come up again.
    if (!Holds(tip)) MarkSeen(tip);
}

void Tips::ShowSwapHand() {
    ShoeManager* sm = Managers::shoeManager;
    const int w = LevelManager::width, n = CellCount();
    if (!sm) return;
    for (int from = 0; from < n; ++from) {
        const CellView c = ViewCell(from);
        if (!c.shoe || c.shoe->finished) continue;
        const int col = from % w;
        for (const int to : {from + 1, from - 1, from + w, from - w}) {
            // Rejects steps that wrap round a row's end: with w = 4, from 3 to 4 changes both
            // column (3 to 0) and row (0 to 1). A true neighbour keeps one of them.
            if (to < 0 || to >= n || (to % w != col && to / w != from / w)) continue;
            const CellView t = ViewCell(to);
            // An empty tile passes too.
            if (t.kind != CellKind::Tile || t.disabled || (t.shoe && t.shoe->finished)) continue;
            sm->AnimateSwapHand(from, to);
            // Marked only once a move is found, so a board without one is searched again next
            // frame. Unmarked, the hand would be restarted each frame and never get past its
            // opening wait.
            MarkSeen(kSwapHand);
            return;
        }
    }
}

void Tips::Update() {
    const float dt = engine::DeltaTime();
    const bool playing = InPlay();
    const int seen = SeenBits();
    if (playing && !(seen >> kSwapHand & 1) && LevelManager::activatingBoosterIndex == Booster::kSwap &&
        !CharacterManager::selectingShoes)
        ShowSwapHand();
    if (!playing) {
        // Dropped tips are still unseen, so they can queue again when next due.
        waiting_.clear();
    } else if (seen != (1 << kCount) - 1) {
        for (int tip = 0; tip < kCount; ++tip) {
            // The current tip needs its own test because a held drag line is not yet marked and
            // would queue behind itself.
            if ((seen >> tip & 1) || tip == current_) continue;
            if (std::find(waiting_.begin(), waiting_.end(), tip) == waiting_.end() && Due(tip)) waiting_.push_back(tip);
        }
    }
    // Must follow the Due checks, or kEmptied would never see a difference. Running it out of play
    // as well keeps shoes emptied then from raising the tip later.
    emptiedSeen_ = emptiedShoes;

    if (current_ >= 0) {
        shown_ += dt;
        const bool held = Holds(current_);
        if (!held && current_ == kDrag && !Seen(kDrag) && ShoeManager::landedShoeCount > 0) {
            // The first drag's line has done its work once a shoe has landed.
            MarkSeen(kDrag);
            // Leaves at most half a second: with shownSeconds at 4, a shown_ of 1 becomes 3.5,
            // while 6 stays and ends the line this frame.
            shown_ = std::max(shown_, shownSeconds - 0.5f);
        }
        // A line gives way when its time is over, or at once when the level is no longer played.
        if (!playing || (!held && shown_ >= shownSeconds)) current_ = -1;
    }
    if (current_ < 0 && playing && !waiting_.empty() && fade_ <= 0) {
        const int next = waiting_.front();
        waiting_.erase(waiting_.begin());
        if (next == kDrag && ShoeManager::landedShoeCount > 0) {
            // Too late to say: the player has dragged already.
            MarkSeen(kDrag);
        } else {
            Show(next);
        }
    }

    const float target = current_ >= 0 ? 1.0f : 0.0f;
    // With fadeSeconds at 0.5 and a frame of 0.1, each frame moves the alpha by 0.2; a zero
    // fadeSeconds completes the fade in one frame.
    const float step = fadeSeconds > 0 ? dt / fadeSeconds : 1.0f;
    fade_ = fade_ < target ? std::min(target, fade_ + step) : std::max(target, fade_ - step);
    if (panel) {
        panel->alpha = fade_;
        if (fade_ <= 0 && current_ < 0) panel->gameObject->SetActive(false);
    }
    // The label stays aside from one line to the next one already waiting, which comes up next
    // frame: it would blink in for that one frame. Where the line has a place of its own, the
    // label is not in its way and stays.
    const bool noLine = fade_ <= 0 && (waiting_.empty() || !playing);
    if (stepsAside) stepsAside->SetActive(noLine || (inTheWay && !inTheWay()));
}

}  // namespace game
