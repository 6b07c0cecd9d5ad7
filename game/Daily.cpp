// The daily level's date rule and the streak's rules.
#include "game/Daily.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdio>

#include "engine/Engine.h"
#include "game/Replay.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/play/ShoeManager.h"
#include "game/play/Shoebox.h"

namespace game {

namespace {

int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// A 64-bit mix (the finaliser of splitmix64): nearby days give unrelated numbers.
uint64_t Mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

int PrefInt(const char* key) {
    const auto& p = engine::Engine::Current().prefs;
    return p ? p->GetInt(key) : 0;
}

void SetPref(const char* key, int value) {
    if (auto& p = engine::Engine::Current().prefs) p->SetInt(key, value);
}

int OneMore(int n) {
    return n < INT_MAX ? n + 1 : n;
}

int64_t SystemSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// Days are counted in eras of 400 years (146097 days), each starting on 1 March, so that the leap
// day is the last day of its year and the month lengths follow from one formula.
int64_t DayFromDate(const CivilDate& d) {
    const int64_t y = d.year - (d.month <= 2 ? 1 : 0);
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t mp = (d.month + 9) % 12;  // March is 0
    const int64_t doy = (153 * mp + 2) / 5 + d.day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;  // 719468: days from 0000-03-01 to 1970-01-01
}

CivilDate DateFromDay(int64_t day) {
    const int64_t z = day + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    CivilDate out;
    out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    out.year = yoe + era * 400 + (out.month <= 2 ? 1 : 0);
    return out;
}

int64_t DayOfUnixTime(int64_t seconds) {
    return FloorDiv(seconds, 86400);
}

std::string DateText(int64_t day) {
    const CivilDate d = DateFromDay(day);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d", static_cast<long long>(d.year), d.month, d.day);
    return buf;
}

std::string DateLabel(int64_t day) {
    static constexpr std::array<const char*, 12> kMonths{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const CivilDate d = DateFromDay(day);
    return std::to_string(d.day) + " " + kMonths[static_cast<size_t>(d.month - 1)] + " " + std::to_string(d.year);
}

std::vector<int> DailyBoards(int levelCount) {
    std::vector<int> out;
    for (int level = 11; level <= levelCount; ++level) {
        const int place = (level - 1) % 10 + 1;  // 1..10 within its block
        if (place == 1 || place == 5 || place == 6 || place == 10) continue;
        out.push_back(level);
    }
    return out;
}

DailyLevel DailyFor(int64_t day, int levelCount) {
    DailyLevel d;
    d.day = day;
    const std::vector<int> boards = DailyBoards(levelCount);
    const uint64_t h = Mix(static_cast<uint64_t>(day));
    if (!boards.empty()) d.board = boards[h % boards.size()];
    // The seed is drawn apart from the board, so that the days sharing a board deal differently.
    d.seed = Mix(h ^ 0x6461696c79ULL);
    return d;
}

Streak ReadStreak() {
    Streak s;
    s.current = std::max(0, PrefInt("DailyStreak"));
    s.best = std::max(s.current, PrefInt("DailyBestStreak"));
    s.daysPlayed = std::max(0, PrefInt("DailyDaysPlayed"));
    s.lastWon = std::max(0, PrefInt("DailyLastWon"));
    s.lastPlayed = std::max(0, PrefInt("DailyLastPlayed"));
    // No streak without a day it was won on.
    if (s.lastWon == 0) s.current = 0;
    return s;
}

void WriteStreak(const Streak& s) {
    const Streak before = ReadStreak();
    if (before == s) return;
    SetPref("DailyStreak", s.current);
    SetPref("DailyBestStreak", s.best);
    SetPref("DailyDaysPlayed", s.daysPlayed);
    SetPref("DailyLastWon", s.lastWon);
    SetPref("DailyLastPlayed", s.lastPlayed);
}

Streak StreakOn(Streak s, int64_t today) {
    if (s.lastWon > 0 && today > int64_t{s.lastWon} + 1) s.current = 0;
    return s;
}

Streak AfterStart(Streak s, int64_t today) {
    s = StreakOn(s, today);
    if (today > s.lastPlayed && today <= INT_MAX) {
        s.daysPlayed = OneMore(s.daysPlayed);
        s.lastPlayed = static_cast<int>(today);
    }
    return s;
}

Streak AfterWin(Streak s, int64_t today) {
    s = StreakOn(s, today);
    if (today <= s.lastWon || today > INT_MAX) return s;
    s.current = (s.lastWon > 0 && today == int64_t{s.lastWon} + 1) ? OneMore(s.current) : 1;
    s.best = std::max(s.best, s.current);
    s.lastWon = static_cast<int>(today);
    // A win is a day played, even when its start was not counted (a clock moved forward mid-level).
    if (today > s.lastPlayed) {
        s.daysPlayed = OneMore(s.daysPlayed);
        s.lastPlayed = static_cast<int>(today);
    }
    return s;
}

void Daily::ResetStatics() {
    active = false;
    requested = false;
    level = {};
    won = false;
    requestedDay_ = -1;
}

int64_t Daily::Today() {
    return DayOfUnixTime(clock ? clock() : SystemSeconds());
}

void Daily::Open() {
    requested = true;
    requestedDay_ = -1;
}

void Daily::OpenDay(int64_t day) {
    requested = true;
    requestedDay_ = day;
}

void Daily::BeginLevel(int levelCount) {
    if (requested) {
        requested = false;
        level = DailyFor(requestedDay_ >= 0 ? requestedDay_ : Today(), levelCount);
        requestedDay_ = -1;
        active = level.board >= 1;
        won = false;
        if (active && !Replay::playing) WriteStreak(AfterStart(ReadStreak(), level.day));
    } else if (active && won) {
        // The level after a won daily is the cycle's again; a lost one is tried again.
        active = false;
    }
}

void Daily::SeedDraws() {
    // Every player's daily starts from empty boxes, whatever colours the level before left them.
    for (Shoebox* box : Managers::shoeManager->shoeboxes)
        if (box) box->colorID = -1;
    engine::Rng().Seed(level.seed);
    motions.Seed(Mix(level.seed));
    boxes.Seed(Mix(level.seed + 1));
}

void Daily::Won() {
    // A daily played back from a shared record is offered to the player next; it counts nothing.
    if (!active || won || Replay::playing) return;
    won = true;
    WriteStreak(AfterWin(ReadStreak(), level.day));
}

engine::Random& MotionRng() {
    return Daily::active ? Daily::motions : engine::Rng();
}

engine::Random& BoxRng() {
    return Daily::active ? Daily::boxes : engine::Rng();
}

int RulesLevel() {
    return Daily::active ? Daily::level.board : LevelManager::currentLevel;
}

}  // namespace game
