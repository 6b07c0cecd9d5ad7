// The game's fixed waits, in one place: how long each timed sequence holds before its next step.
// These are the game's own timings, not tuning (the tuning's durations live in scene.json); each
// is named for what the player sees happen at its end.
#pragma once

namespace game::waits {

// Level cycle and panels.
inline constexpr float kBlackScreenHold = 0.128f;      // the black screen stands full before the level starts
inline constexpr float kAfterInitStarts = 0.068f;      // added to a panel's fade before the black screen lifts
inline constexpr float kGameOverButtons = 0.268f;      // the grey picture settles before the buttons come
inline constexpr float kSettingsGateReopens = 0.268f;  // the settings menu's closing motion
inline constexpr float kWinPanelAppears = 0.198f;      // the win panel's entrance before the coins show
inline constexpr float kCoinPayout = 1.98f;            // the coins counted up before the panel leaves
inline constexpr float kBoosterShowsItself = 0.68f;    // a freshly unlocked booster switches itself on

// Touch.
inline constexpr float kTouchGateOpens = 0.468f;  // after a level starts

// Shoes.
inline constexpr float kSwapPartnerSettles = 0.398f;  // the swap's other shoe, once the carried one is on its way
inline constexpr float kLeaveMotion = 0.36f;          // a dealt-away dock shoe's "Leave" motion
inline constexpr float kVanishStarts = 0.468f;        // an emptied shoe stands before it fades
inline constexpr float kVanishMotion = 2.68f;         // its "Disappear" motion, then it returns to the pool
inline constexpr float kFinishToBoxSearch = 0.368f;   // a finished shoe's effects before it looks for a box

// Shoeboxes.
inline constexpr float kBoxOpens = 0.568f;        // the "Open" motion before the box takes a shoe
inline constexpr float kBoxCloses = 0.318f;       // the lid shut over the packed shoe
inline constexpr float kPackedShoeGone = 0.268f;  // the packed shoe back in the pool, the box still seen
inline constexpr float kBoxVanishes = 0.298f;     // the "Vanish" motion before the progress moves on
inline constexpr float kLastBoxToWin = 0.218f;    // the progress full before the level is won

// The watchers.
inline constexpr float kOutOfSpaceFirstLook = 4.68f;  // no loss in a level's first seconds
inline constexpr float kOutOfSpaceGrace = 0.468f;     // a full board is looked at again after this
inline constexpr float kBoxRecheckFirstLook = 2.68f;

// Tutorial.
inline constexpr float kTutorialHandFirstSweep = 0.368f;

}  // namespace game::waits
