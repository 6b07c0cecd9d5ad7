// The share button's text and link.
#include "app/ShareWin.h"

#include "app/ReplayLink.h"
#include "game/Daily.h"

namespace app {

std::string ReplayFragment(const game::ReplayRecord& record) {
    // An empty result does not stop the share: ShareWin still sends the text, with no fragment
    // beside it.
    if (!record.whole || record.moves.empty()) return "";
    return "#r=" + EncodeReplay(record);
}

std::string ShareText(const game::ReplayRecord& record, int streak) {
    int drops = 0;
    // The comparison adds 1 or 0, so 41 drops among 43 moves count as 41.
    for (const game::ReplayMove& m : record.moves) drops += m.kind == game::ReplayMove::Kind::Drop;
    const std::string won = ": won in " + std::to_string(drops) + (drops == 1 ? " drop." : " drops.");
    if (record.start.daily)
        return "Eyelet daily " + game::DateLabel(record.start.day) + won + " Streak " + std::to_string(streak) + ".";
    return "Eyelet level " + std::to_string(record.start.level) + won;
}

void ShareWin(engine::Engine& engine) {
    const game::ReplayRecord& record = game::Replay::playing ? game::Replay::playback : game::Replay::recording;
    // Reckoned for the record's own day, which may not be today; the 0 for a level is never shown,
    // as ShareText reads the streak only for a daily.
    const int streak = record.start.daily ? game::StreakOn(game::ReadStreak(), record.start.day).current : 0;
    if (engine.share) engine.share(ShareText(record, streak), ReplayFragment(record));
}

}  // namespace app
