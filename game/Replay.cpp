// Recording a level's moves and playing them back.
#include "game/Replay.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "game/Daily.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/play/Shoebox.h"
#include "game/shoes/Shoes.h"

namespace game {

void Replay::ResetStatics() {
    recording = {};
    playing = false;
    playback = {};
    wonFrame = -1;
    startTime_ = 0;
    next_ = 0;
    pending_ = false;
}

// Start sets pending_ and this call takes it: the first level after Start plays the record, and
// the next one finds playing set without pending_ and stops it. The record's level and day are not
// applied here, so the matching level must already be chosen.
void Replay::LevelStarted() {
    auto& e = engine::Engine::Current();
    next_ = 0;
    wonFrame = -1;
    // The level after a playback is the player's own.
    if (playing && !pending_) Stop();
    pending_ = false;
    if (playing) {
        // The level begins as it began for the player: the same clock, random source and purse.
        const ReplayStart& s = playback.start;
        e.time = s.time;
        e.scheduler.time = s.time;
        e.random.SetState(s.random);
        LevelManager::coin = s.coins;
        for (size_t i = 0; i < LevelManager::boosterCounts.size() && i < s.boosters.size(); ++i)
            LevelManager::boosterCounts[i] = s.boosters[i];
        Managers::levelManager->DisplayCoinText();
        auto& boxes = Managers::shoeManager->shoeboxes;
        for (size_t i = 0; i < boxes.size() && i < s.boxColors.size(); ++i)
            if (boxes[i]) boxes[i]->colorID = s.boxColors[i];
    }
    // Taken after the clock is put back; taken earlier, every playback frame would be off by the
    // jump in time. A recording is begun during a playback too, though Record adds no moves to it.
    startTime_ = e.time;
    recording = {};
    ReplayStart& r = recording.start;
    r.daily = Daily::active;
    r.day = Daily::level.day;
    r.level = LevelManager::currentLevel;
    r.random = e.random.GetState();
    r.time = e.time;
    r.coins = LevelManager::coin;
    r.boosters = LevelManager::boosterCounts;
    // An absent box is kept as -1, so that each colour stays at its box's index.
    for (const Shoebox* box : Managers::shoeManager->shoeboxes) r.boxColors.push_back(box ? box->colorID : -1);
}

void Replay::Record(ReplayMove::Kind kind, int arg, int cell) {
    if (playing) return;
    const int64_t frame = FramesSinceStart();
    recording.moves.push_back({kind, static_cast<int>(frame), arg, cell});
}

void Replay::PlayFrame() {
    const int64_t frame = FramesSinceStart();
    LevelManager* lm = Managers::levelManager;
    // Moves must be in frame order, as the scan stops at the first later one. At frame 120, with
    // moves at 118, 120, 120 and 125, the first is dropped, both at 120 are made and 125 waits.
    while (next_ < playback.moves.size() && playback.moves[next_].frame <= frame) {
        // A copy, with next_ already advanced, so the move holds even if making it ends the
        // playback and clears the list.
        const ReplayMove m = playback.moves[next_++];
        if (m.frame < frame) continue;  // a move of a frame already past cannot be made any more
        switch (m.kind) {
            case ReplayMove::Kind::Drop:
                for (Shoes* shoe : ShoeManager::dockShoes) {
                    if (shoe->dockIndex != m.arg) continue;
                    shoe->Land(m.cell, false);
                    // Leaves the loop at once: a landing that changed dockShoes would invalidate
                    // its iterators.
                    break;
                }
                break;
            case ReplayMove::Kind::Buy:
                lm->PurchaseTileForSale(m.cell);
                break;
            case ReplayMove::Kind::Hammer:
                Managers::characterManager->SmashAt(m.cell);
                break;
            case ReplayMove::Kind::Booster:
                lm->ActivateBooster(m.arg);
                break;
            case ReplayMove::Kind::Cancel:
                lm->DeactivateBooster(true);
                break;
            case ReplayMove::Kind::Shuffle:
                lm->Shuffle();
                break;
            case ReplayMove::Kind::Swap:
                Managers::characterManager->SwapAt(m.arg, m.cell);
                break;
        }
    }
}

void Replay::Start(const ReplayRecord& record) {
    playback = record;
    playing = true;
    pending_ = true;
    next_ = 0;
}

int64_t Replay::FramesSinceStart() {
    const auto& e = engine::Engine::Current();
    // At a rate of 60, 1.9999 s gives 119.994, rounded to 120; cutting off would give 119. A rate
    // below 1 counts as 1.
    return std::llround((e.time - startTime_) * static_cast<double>(std::max(1, e.targetFrameRate)));
}

void Replay::Stop() {
    playing = false;
    playback = {};
}

}  // namespace game
