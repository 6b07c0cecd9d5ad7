// What a move did, in the order it happened, for players who hear the game instead of seeing it:
// the page's screen-reader layer turns these into words. The game only records; whoever reads
// takes them away.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace game {

struct Narration {
    enum class What {
        LacesMoved,
        ShoeFinished,
        BoxPacked,
        LevelWon,
        LevelLost,
        TileOpened,
        NotEnoughCoins,
        TipShown,    // a first-play line came up
        HintShown,   // the hand shows the hint's drop
        NoticeShown  // a notice came up on the screen (a storage problem, a save code's answer)
    };
    struct Event {
        What what;
        int a = 0;              // LacesMoved: the colour; ShoeFinished: its colour; BoxPacked: boxes packed;
                                // TileOpened: the cell; TipShown: the tip; HintShown: the dock slot
        int b = 0;              // LacesMoved: how many (one per lace as it sets off); BoxPacked: the goal;
                                // HintShown: the cell
        std::string text = {};  // NoticeShown: the notice's words
    };

    static inline std::vector<Event> events;

    static void Say(What what, int a = 0, int b = 0) {
        // Nobody listening (the bot, a long soak) must not grow it for ever.
        if (events.size() >= 256) events.erase(events.begin());
        events.push_back({what, a, b});
    }
    static void Tell(std::string notice) {
        Say(What::NoticeShown);
        events.back().text = std::move(notice);
    }
    static std::vector<Event> Take() { return std::exchange(events, {}); }
};

}  // namespace game
