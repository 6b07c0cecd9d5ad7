// The replay code of a shared link: a table of records written and read back, and damaged,
// cut, padded or foreign codes refused.
#include <gtest/gtest.h>

#include "app/ReplayLink.h"
#include "app/ShareWin.h"
#include "game/Daily.h"

namespace app {
namespace {

using game::ReplayMove;
using Kind = game::ReplayMove::Kind;

game::ReplayRecord LevelRecord(int level, std::vector<ReplayMove> moves) {
    game::ReplayRecord r;
    r.start.level = level;
    r.start.random = {0x0123456789abcdefULL, 0xfedcba9876543211ULL};
    r.start.time = 123.456789;
    r.start.coins = 140;
    r.start.boosters = {1, 0, 2};
    r.start.boxColors = {-1, 1998};
    r.moves = std::move(moves);
    return r;
}

game::ReplayRecord DailyRecord(int64_t day, std::vector<ReplayMove> moves) {
    game::ReplayRecord r = LevelRecord(1, std::move(moves));
    r.start.daily = true;
    r.start.day = day;
    r.start.random = engine::Random(game::DailyFor(day, 0).seed).GetState();
    return r;
}

// A win of `drops` drops a second or two apart over a 6 x 6 board.
std::vector<ReplayMove> Drops(int drops, int firstFrame = 40) {
    std::vector<ReplayMove> out;
    int frame = firstFrame;
    for (int i = 0; i < drops; ++i) {
        frame += 55 + (i * 37) % 70;
        out.push_back({Kind::Drop, frame, i % 3, (i * 7) % 36});
    }
    return out;
}

TEST(ReplayLink, RecordsRoundTrip) {
    std::vector<ReplayMove> everyKind = Drops(6);
    everyKind.push_back({Kind::Buy, everyKind.back().frame + 30, 0, 35});
    everyKind.push_back({Kind::Booster, everyKind.back().frame + 1, 0, 0});
    everyKind.push_back({Kind::Hammer, everyKind.back().frame + 20, 0, 4});
    everyKind.push_back({Kind::Booster, everyKind.back().frame, 2, 0});  // the same frame
    everyKind.push_back({Kind::Cancel, everyKind.back().frame + 9, 0, 0});
    everyKind.push_back({Kind::Shuffle, everyKind.back().frame + 300, 0, 0});
    everyKind.push_back({Kind::Swap, everyKind.back().frame + 12, 33, 2});  // with the shoe on cell 2
    everyKind.push_back({Kind::Swap, everyKind.back().frame + 40, 35, 0});  // onto an empty cell
    std::vector<ReplayMove> bigBoard{{Kind::Drop, 0, 2, 4095}, {Kind::Drop, kMaxReplayFrames, 0, 0}};
    // A swap's lifted cell alone may be the board's highest cell named.
    std::vector<ReplayMove> swapFromLast = Drops(3);
    swapFromLast.push_back({Kind::Swap, swapFromLast.back().frame + 30, 63, 1});
    const game::ReplayRecord cases[] = {
        LevelRecord(1, Drops(1)),
        LevelRecord(12, Drops(40)),
        LevelRecord(2147483647, everyKind),
        LevelRecord(7, bigBoard),
        LevelRecord(9, swapFromLast),
        DailyRecord(game::DayFromDate({2027, 1, 3}), Drops(45)),
        DailyRecord(game::DayFromDate({2028, 2, 29}), everyKind),
        LevelRecord(3, {}),
    };
    for (const game::ReplayRecord& r : cases) {
        const std::string code = EncodeReplay(r);
        std::string error;
        const auto back = DecodeReplay(code, &error);
        ASSERT_TRUE(back.has_value()) << error << " " << code;
        EXPECT_EQ(*back, r) << code;
        const auto viaFragment = ReplayFromFragment("#r=" + code, &error);
        ASSERT_TRUE(viaFragment.has_value());
        EXPECT_EQ(*viaFragment, r);
    }
    // A typical win, a daily of 45 drops, fits a link well under 300 characters.
    const std::string fragment = ReplayFragment(DailyRecord(20820, Drops(45)));
    EXPECT_LT(fragment.size() + std::string("https://example.org/eyelet/").size(), 300u) << fragment;
}

TEST(ReplayLink, DamagedForeignAndOutOfBoundsCodesAreRefused) {
    const std::string code = EncodeReplay(LevelRecord(12, Drops(30)));
    std::string error;
    // Every single character changed, and every cut, is refused.
    for (size_t i = 0; i < code.size(); ++i) {
        std::string bad = code;
        bad[i] = bad[i] == 'A' ? 'B' : 'A';
        EXPECT_FALSE(DecodeReplay(bad, &error).has_value()) << "changed at " << i;
        EXPECT_FALSE(DecodeReplay(code.substr(0, i), &error).has_value()) << "cut at " << i;
    }
    EXPECT_FALSE(DecodeReplay(code + "A", &error).has_value());
    EXPECT_EQ(error, "the shared link is damaged");
    for (const std::string& bad : {code.substr(0, 5) + "!" + code.substr(6), code + "=", std::string(9000, 'A'),
                                   std::string("ab\0cd", 5), std::string()})
        EXPECT_FALSE(DecodeReplay(bad, &error).has_value()) << bad.substr(0, 40);

    // Another version says so.
    std::string other = code;
    other[0] = 'Q';  // version bits 0100
    EXPECT_FALSE(DecodeReplay(other, &error).has_value());
    EXPECT_EQ(error, "the shared link is from another version of the game");

    // A move of a kind this game does not know is refused, even under a good check.
    EXPECT_FALSE(DecodeReplay(EncodeReplay(LevelRecord(2, {{static_cast<Kind>(7), 5, 0, 0}})), &error));
    EXPECT_EQ(error, "the shared link is damaged");

    // Bounds are kept even under a good check: a frame past half an hour, a dock slot of 3.
    EXPECT_FALSE(DecodeReplay(EncodeReplay(LevelRecord(2, {{Kind::Drop, kMaxReplayFrames + 1, 0, 0}})), &error));
    EXPECT_FALSE(DecodeReplay(EncodeReplay(LevelRecord(2, {{Kind::Drop, 5, 3, 0}})), &error));
    EXPECT_FALSE(DecodeReplay(EncodeReplay(LevelRecord(2, std::vector<ReplayMove>(kMaxReplayMoves + 1))), &error));

    // A fragment that holds no record is no error; one that holds a bad one is.
    error.clear();
    EXPECT_FALSE(ReplayFromFragment("", &error).has_value());
    EXPECT_FALSE(ReplayFromFragment("#level=3", &error).has_value());
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(ReplayFromFragment("#r=" + code.substr(1), &error).has_value());
    EXPECT_FALSE(error.empty());
}

TEST(ReplayLink, ShareTextNamesTheLevelOrTheDateTheDropsAndTheStreak) {
    EXPECT_EQ(ShareText(LevelRecord(12, Drops(3)), 0), "Eyelet level 12: won in 3 drops.");
    EXPECT_EQ(ShareText(DailyRecord(game::DayFromDate({2027, 3, 14}), Drops(1)), 5),
              "Eyelet daily 14 MAR 2027: won in 1 drop. Streak 5.");
    game::ReplayRecord swapped = LevelRecord(4, Drops(3));
    swapped.whole = false;
    EXPECT_EQ(ReplayFragment(swapped), "");
    EXPECT_EQ(ReplayFragment(LevelRecord(4, Drops(3))).substr(0, 3), "#r=");
}

}  // namespace
}  // namespace app
