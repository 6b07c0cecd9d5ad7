// The daily level: the date rule, the streak's rules, and the daily played through the real scene
// beside the level cycle.
#include <gtest/gtest.h>

#include <set>

#include "game/Daily.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/play/Shoebox.h"
#include "game/shoes/Lace.h"
#include "game/shoes/Shoes.h"
#include "tests/game/GameFixture.h"

namespace game::testing {
namespace {

constexpr int64_t kDay = 86400;

TEST(DailyDate, CalendarDaysAtUtcBoundariesAndLeapDays) {
    struct Case {
        int64_t unixSeconds;
        const char* date;
    };
    const Case cases[] =
        {
            {0, "1970-01-01"},          {kDay - 1, "1970-01-01"},  // the last second of a UTC day
            {kDay, "1970-01-02"},       {-1, "1969-12-31"},        // before 1970 the day rounds down
            {-kDay, "1969-12-31"},      {-kDay - 1, "1969-12-30"},
            {951782400, "2000-02-29"},                               // 2000 is a leap year (divisible by 400)
            {951868800, "2000-03-01"},  {4107456000, "2100-02-28"},  // 2100 is not (divisible by 100)
            {4107542400, "2100-03-01"}, {1709164800, "2024-02-29"},
            {1709251199, "2024-02-29"}, {1709251200, "2024-03-01"},
            {1798761599, "2026-12-31"},  // a year's end
            {1798761600, "2027-01-01"}, {1830297600, "2028-01-01"},
        };
    for (const Case& c : cases) {
        const int64_t day = DayOfUnixTime(c.unixSeconds);
        EXPECT_EQ(DateText(day), c.date) << c.unixSeconds;
        EXPECT_EQ(DayFromDate(DateFromDay(day)), day) << c.date;
    }
    EXPECT_EQ(DayFromDate({2024, 2, 29}) + 1, DayFromDate({2024, 3, 1}));
    EXPECT_EQ(DayFromDate({2023, 3, 1}) - DayFromDate({2023, 2, 28}), 1);
    EXPECT_EQ(DayFromDate({2000, 1, 1}) - DayFromDate({1600, 1, 1}), 146097);  // one era of 400 years
    EXPECT_EQ(DateLabel(DayFromDate({2028, 2, 29})), "29 FEB 2028");
    // Every day of four centuries round trip through its date.
    for (int64_t day = DayFromDate({1900, 1, 1}); day < DayFromDate({2300, 1, 1}); ++day) {
        const CivilDate d = DateFromDay(day);
        ASSERT_EQ(DayFromDate(d), day) << DateText(day);
        ASSERT_TRUE(d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31) << DateText(day);
    }
}

TEST(DailyDate, TheDayDecidesTheLevelAndOnlyMiddleLevelsAreDrawn) {
    const std::vector<int> boards = DailyBoards(120);
    ASSERT_EQ(boards.size(), 66u);  // 11 blocks after the welcome, 6 middle levels each
    for (int b : boards) {
        const int place = (b - 1) % 10 + 1;
        EXPECT_TRUE(b >= 11 && place != 1 && place != 5 && place != 6 && place != 10) << b;
    }
    EXPECT_TRUE(DailyBoards(10).empty());
    EXPECT_EQ(DailyFor(20000, 10).board, 0);
    EXPECT_EQ(DailyBoards(14), (std::vector<int>{12, 13, 14}));

    // The same day gives the same daily; the days of two years use many boards and seeds.
    const int64_t first = DayFromDate({2027, 1, 1});
    std::set<int> used;
    std::set<uint64_t> seeds;
    int sameAsYesterday = 0;
    for (int64_t day = first; day < first + 730; ++day) {
        const DailyLevel d = DailyFor(day, 120);
        EXPECT_EQ(d, DailyFor(day, 120));
        EXPECT_EQ(d.day, day);
        EXPECT_TRUE(std::count(boards.begin(), boards.end(), d.board) == 1) << d.board;
        used.insert(d.board);
        seeds.insert(d.seed);
        sameAsYesterday += d.board == DailyFor(day - 1, 120).board;
    }
    EXPECT_EQ(used.size(), boards.size());
    EXPECT_EQ(seeds.size(), 730u);
    EXPECT_LT(sameAsYesterday, 730 / 20);
}

TEST(DailyStreak, ConsecutiveWinsMissedDaysAndTheClockSetBack) {
    struct Step {
        enum { Start, Win } what;
        int64_t day;
        int current, best, daysPlayed;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"three days in a row",
         {{Step::Start, 100, 0, 0, 1},
          {Step::Win, 100, 1, 1, 1},
          {Step::Start, 101, 1, 1, 2},
          {Step::Win, 101, 2, 2, 2},
          {Step::Win, 102, 3, 3, 3}}},
        {"the same day twice counts once",
         {{Step::Win, 100, 1, 1, 1}, {Step::Start, 100, 1, 1, 1}, {Step::Win, 100, 1, 1, 1}}},
        {"a day missed ends it, the best stays",
         {{Step::Win, 100, 1, 1, 1},
          {Step::Win, 101, 2, 2, 2},
          {Step::Start, 103, 0, 2, 3},
          {Step::Win, 103, 1, 2, 3}}},
        {"the clock set back replays nothing",
         {{Step::Win, 100, 1, 1, 1},
          {Step::Win, 101, 2, 2, 2},
          {Step::Start, 99, 2, 2, 2},
          {Step::Win, 99, 2, 2, 2},
          {Step::Win, 100, 2, 2, 2},
          {Step::Win, 102, 3, 3, 3}}},
        {"a loss-only day is played, not won",
         {{Step::Start, 100, 0, 0, 1}, {Step::Start, 101, 0, 0, 2}, {Step::Win, 102, 1, 1, 3}}},
    };
    for (const auto& c : cases) {
        Streak s;
        for (const Step& step : c.steps) {
            s = step.what == Step::Start ? AfterStart(s, step.day) : AfterWin(s, step.day);
            const Streak shown = StreakOn(s, step.day);
            EXPECT_EQ(shown.current, step.current) << c.name << " day " << step.day;
            EXPECT_EQ(shown.best, step.best) << c.name << " day " << step.day;
            EXPECT_EQ(shown.daysPlayed, step.daysPlayed) << c.name << " day " << step.day;
        }
    }
    // Shown on a later day: the day after the last win keeps the streak, the one after that not.
    Streak s = AfterWin(AfterWin({}, 100), 101);
    EXPECT_EQ(StreakOn(s, 102).current, 2);
    EXPECT_EQ(StreakOn(s, 103).current, 0);
    EXPECT_EQ(StreakOn(s, 50).current, 2);
}

class DailyPlay : public GameFixture {
protected:
    void SetUp() override {
        Daily::clock = [] { return DayFromDate({2027, 3, 14}) * kDay + 3600; };
    }
    void TearDown() override {
        Daily::clock = nullptr;
        GameFixture::TearDown();
    }
    // The level has started and its first dock stands ready (the shoes' laces are drawn).
    static bool Started(app::Driver& d) {
        const bool dealt = d.RunUntil(
            [] {
                return CharacterManager::isAlive && CharacterManager::canTouch && ShoeManager::dockShoes.size() == 3 &&
                       !ShoeManager::dockShoes.back()->laces.empty();
            },
            8.0f);
        d.StepSeconds(1.0f);
        return dealt;
    }
};

TEST_F(DailyPlay, TheDailyLeavesTheCycleAloneAndAWinMovesTheStreak) {
    auto& d = Start({{"CurrentLevel", 7},
                     {"Attempt", 3},
                     {"DailyStreak", 4},
                     {"DailyBestStreak", 9},
                     {"DailyLastWon", static_cast<int>(DayFromDate({2027, 3, 13}))}},
                    1080, 1920, 1, EYELET_ASSETS_DIR);
    ASSERT_TRUE(Started(d));
    ASSERT_EQ(LevelManager::attempt, 4);
    CharacterManager::isAlive = false;
    Daily::Open();
    Managers::sceneManager->LoadScene();
    ASSERT_TRUE(d.RunUntil([] { return Daily::active; }, 3.0f));
    ASSERT_TRUE(Started(d));

    const DailyLevel today =
        DailyFor(DayFromDate({2027, 3, 14}), static_cast<int>(Managers::levelManager->maps.size()));
    EXPECT_EQ(Daily::level, today);
    EXPECT_EQ(RulesLevel(), today.board);
    EXPECT_EQ(LevelManager::currentLevel, 7);
    EXPECT_EQ(LevelManager::attempt, 4);
    EXPECT_EQ(d.Prefs().GetInt("CurrentLevel"), 7);
    EXPECT_EQ(d.Prefs().GetInt("Attempt"), 4);
    EXPECT_EQ(Managers::levelManager->levelText->text, "DAILY 14 MAR 2027");
    const LevelImage& map = Managers::levelManager->maps[static_cast<size_t>(today.board - 1)];
    EXPECT_EQ(LevelManager::width, map.width);
    EXPECT_EQ(LevelManager::height, map.height);
    EXPECT_EQ(d.Prefs().GetInt("DailyDaysPlayed"), 1);
    const auto dealt = ShoeManager::dockShoes.size();

    // Won: the streak grows, the cycle's level and attempts stay where they were.
    LevelManager::totalGoalFinished = LevelManager::totalGoalCount;
    Managers::levelManager->FinishLevel();
    ASSERT_TRUE(d.RunUntil([] { return SceneManager::gameState == "GameOver"; }, 6.0f));
    EXPECT_EQ(d.Prefs().GetInt("DailyStreak"), 5);
    EXPECT_EQ(d.Prefs().GetInt("DailyBestStreak"), 9);
    EXPECT_EQ(d.Prefs().GetInt("DailyLastWon"), static_cast<int>(today.day));
    EXPECT_EQ(d.Prefs().GetInt("CurrentLevel"), 7);
    EXPECT_EQ(d.Prefs().GetInt("Attempt"), 4);

    // The next level start is the cycle's level again, counted as one more attempt of it.
    Managers::sceneManager->LoadScene();
    ASSERT_TRUE(d.RunUntil([] { return !Daily::active && CharacterManager::isAlive; }, 3.0f));
    EXPECT_EQ(LevelManager::currentLevel, 7);
    EXPECT_EQ(LevelManager::attempt, 5);
    EXPECT_EQ(Managers::levelManager->levelText->text, "LEVEL 7");
    EXPECT_GT(dealt, 0u);
}

TEST_F(DailyPlay, EveryPlayerIsDealtTheSameDaily) {
    // Two games that played differently before opening the daily are dealt the same shoes in it.
    std::vector<std::vector<int>> deals;
    for (uint64_t seed : {3u, 11u}) {
        auto& d = Start({{"CurrentLevel", 4}}, 1080, 1920, seed, EYELET_ASSETS_DIR);
        ASSERT_TRUE(Started(d));
        d.StepSeconds(seed == 3 ? 0.5f : 2.0f);
        CharacterManager::isAlive = false;
        Daily::Open();
        Managers::sceneManager->LoadScene();
        // The same moment of the daily in both games: the first dock dealt and settled.
        d.StepSeconds(5.0f);
        ASSERT_TRUE(Daily::active);
        ASSERT_EQ(ShoeManager::dockShoes.size(), 3u);
        std::vector<int> laces;
        for (const Shoes* s : ShoeManager::dockShoes)
            for (const Lace* l : s->laces) laces.push_back(l->colorID);
        for (const Shoebox* b : Managers::shoeManager->shoeboxes) laces.push_back(b->colorID);
        deals.push_back(laces);
    }
    EXPECT_FALSE(deals[0].empty());
    EXPECT_EQ(deals[0], deals[1]);
}

}  // namespace
}  // namespace game::testing
