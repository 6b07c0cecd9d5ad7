// Texts the level board reads or writes: the coin display and the typed level number.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/board/LevelManager.h"

namespace {

using game::LevelManager;

TEST(LevelManagerCoinText, DisplayTable) {
    const struct {
        int coins;
        const char* shown;
    } cases[] = {
        {0, "0"},
        {-40, "-40"},
        {9999, "9999"},
        {10000, "10.0k"},
        {12345, "12.3k"},
        {10150, "10.2k"},  // 10.15 in single precision is 10.1499996; written 10.15000, it rounds up
        {10250, "10.3k"},  // an exact half goes away from zero, not to the even digit
        {99999, "100.0k"},
        {100000, "100k"},
        {123456, "123k"},
        {999999, "999k"},  // whole thousands are cut, never
                           // rounded up
        {1000000, "1.0m"},
        {1234567, "1.2m"},
        {1250000, "1.3m"},
        {9999999, "10.0m"},
        {10000000, "10m"},
        {12345678, "12m"},
        {12500000, "13m"},
        {INT_MAX, "2147m"},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelManager::FormatCoins(c.coins), c.shown) << c.coins << " coins";
}

TEST(LevelManagerLevelNumber, OnlyWholeNumbersFromOneToIntMax) {
    const struct {
        const char* typed;
        int level;
    } cases[] = {
        {"25", 25},        {"1", 1},
        {"007", 7},        {"2147483647", INT_MAX},
        {"2147483648", 0}, {"99999999999999999999", 0},
        {"0", 0},          {"000", 0},
        {"-3", 0},         {"+5", 0},
        {" 5", 0},         {"5 ", 0},
        {"12abc", 0},      {"abc", 0},
        {"1.5", 0},        {"1e3", 0},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelManager::ParseLevelNumber(c.typed), c.level) << '"' << c.typed << '"';
}

}  // namespace
