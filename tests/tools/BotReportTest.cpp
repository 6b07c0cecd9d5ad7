// The balance report and its plot: what they state, and that a run can be played again from it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tools/bot/Batch.h"
#include "tools/bot/DailyCheck.h"
#include "tools/bot/Plot.h"
#include "tools/bot/Report.h"
#include "tools/bot/Runs.h"

namespace {

// A folder of this test's own, made new under the system's temporary folder and removed with
// all it holds when the test ends however it ends: runs of the tests side by side never share one.
class OwnTempDir {
public:
    // The folder path stays empty when mkdtemp fails, so a test has to check path() before it
    // writes anything. The constructor itself neither throws nor reports the failure.
    explicit OwnTempDir(const std::string& prefix) {
        // mkdtemp overwrites the six trailing X in place with a unique suffix, so the template
        // must end in them and live in a writable string. The name can be stored in path_ only
        // after the call, once it is the real one.
        std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(name.data())) path_ = name;
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the whole test program. An empty path means no folder was made, so there is
    // nothing to remove.
    ~OwnTempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy would be a second owner of the same folder, and whichever died first would delete it
    // under the other.
    OwnTempDir(const OwnTempDir&) = delete;
    OwnTempDir& operator=(const OwnTempDir&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A file that cannot be opened gives an empty string, so a missing report shows up as a failed
// search in the caller.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(BotReport, WritesTheClaimsForBothSeedsATablePerLevelAndThePacing) {
    const OwnTempDir temp("eyelet_bot_report_test");
    // With an empty path the file names below would be relative and the report would land in the
    // working directory, so the test stops here.
    ASSERT_FALSE(temp.path().empty());
    const auto& dir = temp.path();
    const auto md = dir / "balance.md", svg = dir / "balance.svg";
    // With --loop 0 no level follows the last one asked for, which is why a heading for level 4
    // must be absent further down.
    ASSERT_EQ(
        bot::ReportMain({"--runs", "3", "--seed", "5", "--second-seed", "6", "--levels", "2-3", "--loop", "0",
                         "--policies", "random,greedy", "--jobs", "2", "--out", md.string(), "--svg", svg.string()}),
        0);
    const std::string text = ReadAll(md);
    EXPECT_NE(text.find("--runs 3 --seed 5 --second-seed 6 --levels 2-3"), std::string::npos);
    EXPECT_NE(text.find("SplitMix64(SplitMix64(S) xor (L × 2³² + k))"), std::string::npos);
    // Three runs of two levels by two policies from two seeds.
    EXPECT_NE(text.find("24 runs, "), std::string::npos);
    // The en dash is several bytes in UTF-8. It stands outside the bracket classes, so a regex
    // over char still matches it byte by byte.
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\| 2–3 \| \d+ \| [0-9.]+ \| \d+ \| [0-9.]+ \|)"))) << "pacing";
    EXPECT_NE(text.find("| claim | seed 5 | seed 6 |"), std::string::npos);
    // Either sentence passes: what is tested is that the report says whether the seeds agree, not
    // which way so few runs fall.
    EXPECT_TRUE(text.find("Both seeds give the same verdicts.") != std::string::npos ||
                text.find("do not give the same verdicts") != std::string::npos);
    for (const char* heading : {"### Level 2", "### Level 3"})
        EXPECT_NE(text.find(heading), std::string::npos) << heading;
    EXPECT_EQ(text.find("### Level 4"), std::string::npos);
    // A row per policy under each level, each rate with its interval.
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\| greedy \| \d+% \(\d+–\d+%\) \| \d+ \| [0-9.]+ \|)")));
    const std::string plot = ReadAll(svg);
    EXPECT_EQ(plot.rfind("<svg", 0), 0u);
    // One curve and one interval band per policy: two policies give two of each, although the
    // report was played from two seeds. Searching again from at + 1 steps past the match just
    // counted.
    size_t lines = 0, bands = 0;
    for (size_t at = plot.find("<polyline"); at != std::string::npos; at = plot.find("<polyline", at + 1)) ++lines;
    for (size_t at = plot.find("<polygon"); at != std::string::npos; at = plot.find("<polygon", at + 1)) ++bands;
    EXPECT_EQ(lines, 2u);
    EXPECT_EQ(bands, 2u);
}

// Runs played on worker processes come back in order and as they would have been played here.
TEST(BotReport, ABatchOnWorkersPlaysWhatOneProcessPlays) {
    const auto facts = bot::ReadSceneFacts(EYELET_ASSETS_DIR);
    std::vector<bot::RunPlan> plans;
    // Levels alternate 2, 3, 2, 3 and policies run random, greedy, greedy, so neighbouring plans
    // always differ in level and two results swapped between them would fail the level check
    // below.
    for (int k = 0; k < 6; ++k) {
        bot::RunPlan p;
        p.level = 2 + k % 2;
        p.policy = k % 3 == 0 ? "random" : "greedy";
        p.seed = bot::RunSeed(9, p.level, k);
        plans.push_back(p);
    }
    std::string why;
    const auto here = bot::PlayBatch(plans, facts, 1, nullptr, &why);
    const auto there = bot::PlayBatch(plans, facts, 3, nullptr, &why);
    ASSERT_TRUE(why.empty()) << why;
    // The loop below indexes both results by plan, so a short batch has to stop the test first.
    ASSERT_EQ(here.size(), plans.size());
    ASSERT_EQ(there.size(), plans.size());
    for (size_t i = 0; i < plans.size(); ++i) {
        EXPECT_EQ(here[i].outcome.level, plans[i].level);
        EXPECT_EQ(here[i].outcome.end, there[i].outcome.end) << i;
        EXPECT_EQ(here[i].outcome.moves, there[i].outcome.moves) << i;
        // Equal frame counts ask for more than the same ending: two games could end alike after
        // the same number of moves and still have run differently.
        EXPECT_EQ(here[i].frames, there[i].frames) << i;
        EXPECT_EQ(here[i].outcome.facts.goalText, there[i].outcome.facts.goalText) << i;
    }
}

// The old scheme (seed + 1000 × level + run) made seed 2's runs those of seed 1 shifted by one.
TEST(BotReport, RunSeedsOfTwoReportSeedsShareNoGame) {
    // For example, seed 2, level 1, run 0 gave 2 + 1000 + 0 = 1002, and so did seed 1, level 1,
    // run 1.
    std::set<uint64_t> one;
    for (int level = 1; level <= 130; ++level)
        for (int k = 0; k < 200; ++k) {
            const uint64_t s = bot::RunSeed(1, level, k);
            EXPECT_LT(s, 1ull << 62);
            one.insert(s);
        }
    // The set drops duplicates, so a size of 26,000 proves that no two runs under one report seed
    // share a game either.
    EXPECT_EQ(one.size(), 130u * 200u);
    for (int level = 1; level <= 130; ++level)
        for (int k = 0; k < 200; ++k) ASSERT_EQ(one.count(bot::RunSeed(2, level, k)), 0u) << level << " " << k;
}

// Three shards played on their own and merged give the report of the whole run, byte for byte;
// a merge that misses a shard, or mixes in another report's table, is refused.
TEST(BotReport, ThreeShardsMergeIntoTheWholeRunsReport) {
    const OwnTempDir temp("eyelet_bot_shard_test");
    ASSERT_FALSE(temp.path().empty());
    const auto& dir = temp.path();
    std::filesystem::create_directories(dir / "whole");
    std::filesystem::create_directories(dir / "merged");
    // Every call that is to succeed gets these same arguments, since a merge checks the tables
    // against the report it is asked for.
    const std::vector<std::string> common{"--runs",          "4",    "--seed", "11", "--second-seed", "12",
                                          "--levels",        "9-11", "--loop", "1",  "--policies",    "random,greedy",
                                          "--tutorial-runs", "5"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = common;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    auto out = [&](const char* sub) {
        return std::vector<std::string>{"--out", (dir / sub / "balance.md").string(), "--svg",
                                        (dir / sub / "balance.svg").string()};
    };
    auto whole = out("whole");
    whole.insert(whole.end(), {"--jobs", "3"});
    // The whole run uses three jobs and the shards two, so the byte comparison also shows that the
    // number of jobs leaves no trace in the report.
    ASSERT_EQ(bot::ReportMain(with(whole)), 0);
    std::string tables;
    // Shards count from 1, and their tables are handed to --merge as a single comma-separated
    // argument.
    for (int k = 1; k <= 3; ++k) {
        const std::string t = (dir / ("shard" + std::to_string(k) + ".tsv")).string();
        ASSERT_EQ(bot::ReportMain(with({"--shard", std::to_string(k) + "/3", "--table", t, "--jobs", "2"})), 0) << k;
        tables += (tables.empty() ? "" : ",") + t;
    }
    auto merged = out("merged");
    merged.insert(merged.end(), {"--merge", tables});
    ASSERT_EQ(bot::ReportMain(with(merged)), 0);
    EXPECT_EQ(ReadAll(dir / "merged" / "balance.md"), ReadAll(dir / "whole" / "balance.md"));
    EXPECT_EQ(ReadAll(dir / "merged" / "balance.svg"), ReadAll(dir / "whole" / "balance.svg"));
    // Levels 9-11 with --loop 1 reach level 12. Finding it also rules out that the comparisons
    // above passed on two empty files.
    EXPECT_NE(ReadAll(dir / "whole" / "balance.md").find("### Level 12"), std::string::npos);

    // Shard 2 is left out. The arguments are well formed but the tables do not cover the report,
    // which gives 1, not the 2 of unusable arguments.
    auto missing = out("merged");
    missing.insert(missing.end(), {"--merge", (dir / "shard1.tsv").string() + "," + (dir / "shard3.tsv").string()});
    EXPECT_EQ(bot::ReportMain(with(missing)), 1);
    // Built without the common list, because the seed has to differ: 13 here, while the tables
    // were played from 11.
    std::vector<std::string> other{"--runs", "4",          "--seed",        "13",      "--levels", "9-11", "--loop",
                                   "1",      "--policies", "random,greedy", "--merge", tables};
    const auto o = out("merged");
    other.insert(other.end(), o.begin(), o.end());
    EXPECT_EQ(bot::ReportMain(other), 1);
}

TEST(BotReport, RefusesArgumentsItCannotUse) {
    // The shard cases cover both ends and the form: 0 and 4 lie outside 1 to 3, and "1" lacks the
    // total. "2/3" is a valid shard but comes without the --table that the shard runs above pass
    // along.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"--runs", "0"},
                                                                                      {"--levels", "5-2"},
                                                                                      {"--policies", "clever"},
                                                                                      {"--jobs", "0"},
                                                                                      {"--second-seed", "-1"},
                                                                                      {"--bogus", "1"},
                                                                                      {"--shard", "2/3"},
                                                                                      {"--shard", "0/3"},
                                                                                      {"--shard", "4/3"},
                                                                                      {"--shard", "1"}})
        EXPECT_EQ(bot::ReportMain(args), 2) << args[0];
}

TEST(BotReport, APlayedRunIsPlayedAgainTheSameFromItsSeed) {
    const auto facts = bot::ReadSceneFacts(EYELET_ASSETS_DIR);
    bot::RunPlan plan;
    plan.level = 7;
    plan.seed = 7042;
    // Both runs happen in one process, so the first must also leave nothing behind that changes
    // the second.
    const auto a = bot::PlayRun(plan, facts), b = bot::PlayRun(plan, facts);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.outcome.moves, b.outcome.moves);
    EXPECT_EQ(a.outcome.end, b.outcome.end);
}

TEST(BotPlot, PlacesWinRatesAndTheirBandsBetweenTheAxes) {
    bot::PlotMarks marks;
    marks.guides = {0.2};
    // Height follows y = 40 + (1 - rate) × 350, so the upper bound 0.6 lies at 180 and the lower
    // bound 0.4 at 250. Three levels split the width of 990 into steps of 495, which puts the
    // middle one at x 555.
    const std::string svg =
        bot::WinRatePlot({1, 2, 3}, {{"greedy", {1.0, 0.5, 0.0}, {0.9, 0.4, 0.0}, {1.0, 0.6, 0.1}}}, marks, "t");
    // Plot area: x from 60 to 1050, top 40, height 350: 100 % at y 40, 50 % at 215, 0 % at 390.
    EXPECT_NE(svg.find("60.0,40.0 555.0,215.0 1050.0,390.0"), std::string::npos) << svg;
    // The band: along the upper bounds, back along the lower ones.
    EXPECT_NE(svg.find("60.0,40.0 555.0,180.0 1050.0,355.0 1050.0,390.0 555.0,250.0 60.0,75.0"), std::string::npos)
        << svg;
    EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos);
}

}  // namespace

namespace {

// The new section always ends up last. Without an old one it is appended after a blank line; an
// old one in the middle is cut out up to the next "## " heading, and the levels move up; an old
// one at the end is replaced where it stands, with no second blank line added.
TEST(BotDailySection, TheDailysSectionIsReplacedOrAddedAndKeptByItsHeading) {
    const std::string section = "## The daily level\n\nnew figures\n";
    const struct {
        std::string doc, kept, after;
    } cases[] = {
        {"# Balance report\n\n## Claims\n\nmet\n", "", "# Balance report\n\n## Claims\n\nmet\n\n" + section},
        {"# R\n\n## The daily level\n\nold\n\n## Levels\n\nx\n", "## The daily level\n\nold\n\n",
         "# R\n\n## Levels\n\nx\n\n" + section},
        {"# R\n\n## The daily level\n\nold\n", "## The daily level\n\nold\n", "# R\n\n" + section},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bot::DailySection(c.doc), c.kept) << c.doc;
        EXPECT_EQ(bot::WithDailySection(c.doc, section), c.after) << c.doc;
        // Reading the section back must return exactly what was put in, so repeated updates
        // neither gather blank lines nor lose text.
        EXPECT_EQ(bot::DailySection(bot::WithDailySection(c.doc, section)), section);
    }
}

}  // namespace
