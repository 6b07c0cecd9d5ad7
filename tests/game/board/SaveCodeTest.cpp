// Save codes: every preference comes back as it went, a typical save stays short, and any text
// that is not a whole code of this version with values the game accepts is refused.
#include <gtest/gtest.h>

#include <climits>

#include "game/board/SaveCode.h"

namespace game {
namespace {

using Values = SaveCode::Values;

// A save after some weeks of play, with the daily challenge's keys.
const Values kTypical = {{"CurrentLevel", 47},
                         {"Attempt", 2},
                         {"Coin", 1234},
                         {"BoosterCount0", 3},
                         {"BoosterCount1", 4},
                         {"BoosterCount2", 1},
                         {"BoosterCount3", 2},
                         {"SoundOff", -1},
                         {"HapticOff", 0},
                         {"Session", 5},
                         {"ReloadLevel", 0},
                         {"CurrentTheme", 3},
                         {"RecordLevelsWon", 46},
                         {"RecordAttempts", 130},
                         {"RecordHighestLevel", 47},
                         {"RecordBoxesPacked", 2310},
                         {"RecordBoostersUsed", 21},
                         {"DailyStreak", 4},
                         {"DailyBestStreak", 9},
                         {"DailyDaysPlayed", 30},
                         {"DailyLastWon", 20270102}};

// Write leaves out values of 0, so a round trip is compared without them. The map is taken by
// value because erase_if changes it, and the caller's preferences must stay as they were.
Values WithoutZeros(Values v) {
    std::erase_if(v, [](const auto& kv) { return kv.second == 0; });
    return v;
}

// Each set goes through Write and Parse and must come back equal, apart from its zeros. The empty
// set must give a valid code too, and INT_MIN and INT_MAX try the ends of the number encoding in
// both directions.
TEST(SaveCodeTest, EveryPreferenceComesBack) {
    const Values cases[] = {
        {},
        kTypical,
        // Limits of the known keys, and keys the game does not know yet, by name.
        {{"CurrentLevel", INT_MAX}, {"Coin", INT_MAX}, {"SoundOff", 1}, {"ColorBlind", 1}, {"HapticOff", 1}},
        {{"FirstPlayDone", 1}, {"Some_Other_Key9", INT_MIN}, {"X", -1}, {"Long", INT_MAX}},
    };
    for (const Values& prefs : cases) {
        const std::string code = SaveCode::Write(prefs);
        const SaveCode::Read read = SaveCode::Parse(code);
        ASSERT_EQ(read.refusal, SaveCode::Refusal::None) << code;
        EXPECT_EQ(read.values, WithoutZeros(prefs)) << code;
        // A paste may bring spaces and a line end along.
        EXPECT_EQ(SaveCode::Parse("  " + code + "\r\n").values, read.values);
    }
}

// Of the 21 preferences two are 0 and are not written. The names of the first eight alone come to
// 83 characters, so the limit can hold only while known keys travel as numbers instead of names.
TEST(SaveCodeTest, ATypicalSaveIsShort) {
    const std::string code = SaveCode::Write(kTypical);
    EXPECT_LT(code.size(), 80u) << code;
}

// The repair happens in Write, since Parse refuses values out of range. Coin -50 becomes 0 and so
// is left out, switches of 5 and 7 become 1, and keys with a space or '=' are dropped.
TEST(SaveCodeTest, ValuesTheGameWouldNotReadTravelAsTheNearestSoundOne) {
    const Values edited = {{"Coin", -50}, {"SoundOff", 5}, {"HapticOff", 7}, {"bad key", 3}, {"a=b", 1}};
    EXPECT_EQ(SaveCode::Parse(SaveCode::Write(edited)).values, (Values{{"SoundOff", 1}, {"HapticOff", 1}}));
}

TEST(SaveCodeTest, EveryChangedCharacterIsRefused) {
    const std::string code = SaveCode::Write(kTypical);
    for (size_t i = 0; i < code.size(); ++i) {
        // A space put at either end is trimmed by Parse, so there the code arrives one character
        // short and must still be refused.
        for (char c : std::string("AZaz09-_E1 .")) {
            // Putting the same character back would leave a valid code.
            if (c == code[i]) continue;
            std::string damaged = code;
            damaged[i] = c;
            // Only the refusal is checked, not its reason: a change in the leading tag reads as
            // Foreign, a change further on as Damaged.
            EXPECT_NE(SaveCode::Parse(damaged).refusal, SaveCode::Refusal::None) << damaged;
        }
    }
}

// The payload bytes of one preference: the key's number, then its value in zigzag form, where n is
// written as 2n and a negative n as -2n - 1. So 10 stands for 5, 4 for 2, 1 for -1 and 3 for -2.
// The value must stay below 128, as the top bit of a byte says that another follows.
std::vector<uint8_t> Entry(uint8_t id, uint8_t zigzag) {
    return {id, zigzag};
}

// Cases built from good break the text itself. Those built with Seal carry a matching checksum, so
// they get past that check and reach the rule they are meant to break. The checksum covers the
// version digit as well: a digit merely edited to 2 is Damaged, and only a properly sealed higher
// version is Newer.
TEST(SaveCodeTest, RefusedCodes) {
    using R = SaveCode::Refusal;
    const std::string good = SaveCode::Write(kTypical);
    // A key without a number is written as 0, the length of its name, the name and then the value.
    const auto named = [](const std::string& key, uint8_t zigzag) {
        std::vector<uint8_t> b;
        b.push_back(0);
        b.push_back(static_cast<uint8_t>(key.size()));
        for (char ch : key) b.push_back(static_cast<uint8_t>(ch));
        b.push_back(zigzag);
        return b;
    };
    // Two of the spelled numbers: 0x82 0x00 is 2 in two bytes where 0x02 would do, and four bytes
    // of 7 bits plus the 5 bits of 0x1F make 33 bits.
    const struct {
        const char* what;
        std::string text;
        R refusal;
    } cases[] = {
        {"nothing", "", R::Foreign},
        {"a word", "hello", R::Foreign},
        {"another game's tag", "XY1" + good.substr(3), R::Foreign},
        {"no version", "EY", R::Foreign},
        {"a version that is not a digit", "EYx" + good.substr(3), R::Foreign},
        {"far too long", "EY1" + std::string(5000, 'A'), R::Foreign},
        {"no checksum", "EY1", R::Damaged},
        {"cut short", good.substr(0, good.size() - 3), R::Damaged},
        {"a character more", good + "A", R::Damaged},
        {"a space inside", good.substr(0, 10) + " " + good.substr(10), R::Damaged},
        {"padding", good + "==", R::Damaged},
        {"its version changed", "EY2" + good.substr(3), R::Damaged},
        {"from a newer version", SaveCode::Seal(Entry(1, 10), SaveCode::kVersion + 1), R::Newer},
        {"an unknown key number", SaveCode::Seal(Entry(120, 2)), R::Damaged},
        {"a value of 0 (never written)", SaveCode::Seal(Entry(1, 0)), R::Damaged},
        {"a key twice", SaveCode::Seal({1, 2, 1, 4}), R::Damaged},
        {"a number spelled long", SaveCode::Seal({1, 0x82, 0x00}), R::Damaged},
        {"a number past 32 bits", SaveCode::Seal({1, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F}), R::Damaged},
        {"a value cut off", SaveCode::Seal({1}), R::Damaged},
        {"a name running past the end", SaveCode::Seal({0, 30, 'A', 'B'}), R::Damaged},
        {"a known key by name", SaveCode::Seal(named("Coin", 2)), R::Damaged},
        {"a name with '='", SaveCode::Seal(named("a=b", 2)), R::Damaged},
        {"a name with a line end", SaveCode::Seal(named("a\nCoin", 2)), R::Damaged},
        {"an empty name", SaveCode::Seal(named("", 2)), R::Damaged},
        {"a negative level", SaveCode::Seal(Entry(1, 1)), R::OutOfRange},
        {"a negative balance", SaveCode::Seal(Entry(3, 3)), R::OutOfRange},
        {"a sound switch of 2", SaveCode::Seal(Entry(8, 4)), R::OutOfRange},
    };
    for (const auto& c : cases) {
        const SaveCode::Read read = SaveCode::Parse(c.text);
        EXPECT_EQ(read.refusal, c.refusal) << c.what << ": " << c.text;
        // A refused code hands back nothing, even when entries before the fault were sound, as the
        // first 1, 2 is in the case of a key twice.
        EXPECT_TRUE(read.values.empty()) << c.what;
        // The table reaches all four refusals named here, and each needs a message that fits on
        // one line.
        const std::string message = SaveCode::Message(read.refusal);
        EXPECT_FALSE(message.empty()) << c.what;
        EXPECT_EQ(message.find('\n'), std::string::npos) << c.what;
    }
}

}  // namespace
}  // namespace game
