// Sharing a won level or daily: a short text and a link whose fragment holds the win's record.
#pragma once

#include <optional>
#include <string>

#include "engine/Engine.h"
#include "game/Replay.h"

namespace app {

// Where a link from the desktop build points: the page as ./play --web serves it on this machine
// (the web build puts its own address there).
inline constexpr const char* kSharePage = "http://127.0.0.1:8080/";

// The link's fragment for a record: "#r=" and the record's code (app/ReplayLink.h); empty when
// the record cannot be played back.
[[nodiscard]] std::string ReplayFragment(const game::ReplayRecord& record);
// "Eyelet daily 3 JAN 2027: won in 41 drops. Streak 5." or "Eyelet level 12: won in 41 drops."
[[nodiscard]] std::string ShareText(const game::ReplayRecord& record, int streak);
// The share button: the text and the fragment go to the platform's share (engine.share).
void ShareWin(engine::Engine& engine);

}  // namespace app
