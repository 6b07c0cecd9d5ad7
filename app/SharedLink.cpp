// Opening a shared link.
#include "app/SharedLink.h"

#include <memory>
#include <optional>
#include <utility>

#include "app/ReplayLink.h"
#include "game/Daily.h"
#include "game/Replay.h"

namespace app {

namespace {
std::string gNotice;
std::optional<game::ReplayRecord> gWaiting;
}  // namespace

std::string PrepareSharedLink(engine::Engine& engine, std::string_view fragment) {
    std::string error;
    gWaiting = ReplayFromFragment(fragment, &error);
    if (!gWaiting) {
        if (!error.empty()) gNotice = "This shared link cannot be played: " + error + ".";
        return gNotice;
    }
    // The saves stay as they are: the playback, and whatever is played after it in this run,
    // change only a copy held in memory.
    auto copy = std::make_unique<engine::MemoryPrefs>();
    if (engine.prefs) copy->values = engine.prefs->All();
    if (!gWaiting->start.daily) copy->values["CurrentLevel"] = gWaiting->start.level;
    engine.prefs = std::move(copy);
    return "";
}

void StartSharedLink() {
    if (!gWaiting) return;
    game::Replay::Start(*gWaiting);
    if (gWaiting->start.daily) game::Daily::OpenDay(gWaiting->start.day);
    gWaiting.reset();
}

std::string TakeLinkNotice() {
    return std::exchange(gNotice, std::string());
}

}  // namespace app
