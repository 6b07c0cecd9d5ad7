// The run table: a header line, then a line per run with its fields in a fixed order.
#include "tools/bot/Table.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace bot {

namespace {

// ReadTable compares the first field with this whole text, so changing it makes tables written
// earlier unreadable.
constexpr const char* kMagic = "eyelet-bot runs 1";

// Works on its own copy and swaps character for character, so the length stays. A raw tab in a
// text would add a field and make ReadTable refuse the line.
std::string Clean(std::string s) {
    for (auto& c : s)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return s;
}

// Starts with one empty field, so n tabs always give n + 1 fields: "a", tab, tab, "b" gives "a",
// "", "b". A row whose last text is empty therefore still has all its fields.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == '\t')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// The empty text is refused first, since strtoll would stop at its end and it would pass as 0.
// "12x" fails because parsing stops at the x, though `to` has been written by then.
bool Int(const std::string& s, long long& to) {
    if (s.empty()) return false;
    char* end = nullptr;
    to = std::strtoll(s.c_str(), &end, 10);
    return *end == '\0';
}

}  // namespace

std::string TableHeader(const std::string& command, int shard, int shards) {
    return std::string(kMagic) + "\t" + std::to_string(shard) + "/" + std::to_string(shards) + "\t" + Clean(command) +
           "\n";
}

// Writes 25 fields: numbers at 0 to 20, with the seconds at 5, then four texts. ReadTable picks
// them by position, so a field added or moved here must change there too.
std::string TableRow(size_t index, const BatchResult& run) {
    const LevelOutcome& o = run.outcome;
    const LevelFacts& f = o.facts;
    // Seventeen digits give the double back exactly.
    char seconds[40];
    std::snprintf(seconds, sizeof seconds, "%.17g", o.seconds);
    std::ostringstream s;
    s << index << '\t' << static_cast<int>(o.end) << '\t' << o.level << '\t' << o.moves << '\t' << o.misdrops << '\t'
      << seconds << '\t' << o.boosters << '\t' << o.tilesBought << '\t' << o.coinsSpent << '\t' << run.frames << '\t'
      << o.finishedLeft << '\t' << o.boxesLeft << '\t' << f.width << '\t' << f.height << '\t' << f.tiles << '\t'
      << f.forSale << '\t' << f.locked << '\t' << f.preplaced << '\t' << f.goal << '\t' << f.maxColors << '\t'
      << f.slots << '\t' << Clean(f.goalText) << '\t' << Clean(f.board) << '\t' << Clean(o.loss) << '\t'
      << Clean(o.stuck) << '\n';
    return s.str();
}

// Runs are appended to whatever `runs` already holds, and those read before a bad line stay there
// on failure. A header alone is a valid table with no runs.
bool ReadTable(const std::string& text, std::string& command, std::vector<TableRun>& runs, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line)) return fail("an empty table");
    const auto head = Split(line);
    if (head.size() != 3 || head[0] != kMagic) return fail("not a table of eyelet-bot runs");
    command = head[2];
    for (int n = 2; std::getline(in, line); ++n) {
        const auto v = Split(line);
        std::vector<long long> x(21);
        bool ok = v.size() == 25;
        // Testing `ok` first keeps v[i] in range when a line has too few fields. Field 5 is
        // skipped because a value like 12.5 is not an integer; it is parsed as a double below.
        for (size_t i = 0; ok && i < x.size(); ++i) ok = i == 5 || Int(v[i], x[i]);
        char* end = nullptr;
        const double seconds = ok ? std::strtod(v[5].c_str(), &end) : 0;
        // `end` is still null when `ok` is false, so `!ok` must come first. The range 0 to 3 is
        // checked before the number is cast to End.
        if (!ok || *end != '\0' || x[0] < 0 || x[1] < 0 || x[1] > 3)
            return fail("line " + std::to_string(n) + " is not a run");
        TableRun r;
        r.index = static_cast<size_t>(x[0]);
        LevelOutcome& o = r.run.outcome;
        // The table stores the enumerator's number, so reordering End would change what existing
        // tables mean.
        o.end = static_cast<LevelOutcome::End>(x[1]);
        o.level = static_cast<int>(x[2]);
        o.moves = static_cast<int>(x[3]);
        o.misdrops = static_cast<int>(x[4]);
        o.seconds = seconds;
        o.boosters = static_cast<int>(x[6]);
        o.tilesBought = static_cast<int>(x[7]);
        o.coinsSpent = static_cast<int>(x[8]);
        r.run.frames = x[9];
        o.finishedLeft = static_cast<int>(x[10]);
        o.boxesLeft = static_cast<int>(x[11]);
        LevelFacts& f = o.facts;
        f.width = static_cast<int>(x[12]);
        f.height = static_cast<int>(x[13]);
        f.tiles = static_cast<int>(x[14]);
        f.forSale = static_cast<int>(x[15]);
        f.locked = static_cast<int>(x[16]);
        f.preplaced = static_cast<int>(x[17]);
        f.goal = static_cast<int>(x[18]);
        f.maxColors = static_cast<int>(x[19]);
        f.slots = static_cast<int>(x[20]);
        f.goalText = v[21];
        f.board = v[22];
        o.loss = v[23];
        o.stuck = v[24];
        runs.push_back(std::move(r));
    }
    return true;
}

}  // namespace bot
