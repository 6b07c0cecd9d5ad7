// Opening the game from a shared link: the win in its fragment is played back with the player's
// saves set aside, or a damaged or foreign link is told in one line and the game starts as usual.
#pragma once

#include <string>
#include <string_view>

#include "engine/Engine.h"

namespace app {

// Before BuildGame, once the engine has its saves: reads the fragment. With a record in it the
// saves become a copy in memory (nothing the game does in this run is stored, not even what a
// first start writes) and the record waits for StartSharedLink. Returns the line to tell the
// player ("" when there is nothing to tell).
std::string PrepareSharedLink(engine::Engine& engine, std::string_view fragment);
// After BuildGame and before the first frame: the waiting record is played from the first level
// start on.
void StartSharedLink();

// The line about a refused link, handed out once (the notice plate shows it).
[[nodiscard]] std::string TakeLinkNotice();

}  // namespace app
