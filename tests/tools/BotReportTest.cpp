// The balance report and its plot: what they state, and that a run can be played again from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "tools/bot/Plot.h"
#include "tools/bot/Report.h"
#include "tools/bot/Runs.h"

namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(BotReport, WritesATablePerLevelTheSeedsAndTheSpeed) {
    const auto dir = std::filesystem::temp_directory_path() / "eyelet_bot_report_test";
    std::filesystem::create_directories(dir);
    const auto md = dir / "balance.md", svg = dir / "balance.svg";
    ASSERT_EQ(bot::ReportMain({"--runs", "2", "--seed", "5", "--levels", "2-3", "--policies", "random,greedy", "--out",
                               md.string(), "--svg", svg.string()}),
              0);
    const std::string text = ReadAll(md);
    EXPECT_NE(text.find("--runs 2 --seed 5 --levels 2-3"), std::string::npos);
    EXPECT_NE(text.find("5 + 1000 × L + k"), std::string::npos);
    EXPECT_NE(text.find("levels per second"), std::string::npos);
    for (const char* heading : {"### Level 2", "### Level 3"})
        EXPECT_NE(text.find(heading), std::string::npos) << heading;
    EXPECT_EQ(text.find("### Level 4"), std::string::npos);
    // A row per policy under each level.
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\| greedy \| \d+% \| \d+ \| [0-9.]+ \|)")));
    const std::string plot = ReadAll(svg);
    EXPECT_EQ(plot.rfind("<svg", 0), 0u);
    size_t lines = 0;
    for (size_t at = plot.find("<polyline"); at != std::string::npos; at = plot.find("<polyline", at + 1)) ++lines;
    EXPECT_EQ(lines, 2u);
    std::filesystem::remove_all(dir);
}

TEST(BotReport, RefusesArgumentsItCannotUse) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--runs", "0"}, {"--levels", "5-2"}, {"--policies", "clever"}, {"--bogus", "1"}})
        EXPECT_EQ(bot::ReportMain(args), 2) << args[0];
}

TEST(BotReport, APlayedRunIsPlayedAgainTheSameFromItsSeed) {
    const auto facts = bot::ReadSceneFacts(EYELET_ASSETS_DIR);
    bot::RunPlan plan;
    plan.level = 7;
    plan.seed = 7042;
    const auto a = bot::PlayRun(plan, facts), b = bot::PlayRun(plan, facts);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.outcome.moves, b.outcome.moves);
    EXPECT_EQ(a.outcome.end, b.outcome.end);
}

TEST(BotPlot, PlacesWinRatesBetweenTheAxes) {
    const std::string svg = bot::WinRatePlot({1, 2, 3}, {{"greedy", {1.0, 0.5, 0.0}}}, {0.2}, "t");
    // Plot area: top 40, height 350: 100 % at y 40, 50 % at 215, 0 % at 390.
    EXPECT_NE(svg.find("60.0,40.0 435.0,215.0 810.0,390.0"), std::string::npos) << svg;
    EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos);
}

}  // namespace
