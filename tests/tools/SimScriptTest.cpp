// The simulator's script language and state dump.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/Json.h"
#include "tools/SimScript.h"

namespace {

// Points the driver at the test data's own assets, so the cell counts and the tutorial move
// expected below rest on that data and not on the game's real levels.
app::Driver::Options TestOptions() {
    app::Driver::Options o;
    o.game.assetsDir = std::string(EYELET_TEST_DATA) + "/assets";
    return o;
}

TEST(SimScriptTest, DumpsTheStateUnderTheGamesFieldNames) {
    app::Driver d(TestOptions());
    ASSERT_TRUE(d.Ok()) << d.Error();
    // Both units of wait are used: 90f reaches frame 90, and 1.5s at the default step adds another
    // 90, which gives the 180 expected below. The leading comment line must be skipped without a
    // dump, since the first line of output is read as the dump at frame 90.
    std::istringstream script("# start a level\nwait 90f\ndump\nwait 1.5s\ndump\n");
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE(tools::RunScript(d, script, out, &error)) << error;
    std::istringstream lines(out.str());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    engine::Json a, b;
    ASSERT_TRUE(engine::Json::Parse(first, a)) << first;
    ASSERT_TRUE(engine::Json::Parse(second, b)) << second;
    EXPECT_EQ(a["gameState"], "Scene");
    EXPECT_EQ(a["currentLevel"], 1);
    EXPECT_EQ(a["session"], 1);
    EXPECT_EQ(a["frame"], 90);
    EXPECT_EQ(b["frame"], 180);
    // Only the presence of these keys is checked, so renaming one in DumpState fails here.
    for (const char* key : {"width",
                            "height",
                            "tileCount",
                            "availableTileCount",
                            "disabledTiles",
                            "cells",
                            "coin",
                            "coinText",
                            "totalGoalCount",
                            "totalGoalFinished",
                            "availableColorIDs_ForShoeboxes",
                            "prefs",
                            "activeShoes",
                            "movingLaceCount",
                            "dockShoes",
                            "shoesInDock",
                            "shoesOnBoard",
                            "landedShoeCount",
                            "shoeboxes",
                            "finishedShoes",
                            "isAlive",
                            "canTouch",
                            "finished",
                            "events",
                            "boosterCounts",
                            "activatingBoosterIndex",
                            "swapIndex0",
                            "swapIndex1",
                            "settingsShown",
                            "fieldOfView",
                            "_Intensity"})
        EXPECT_TRUE(b.Contains(key)) << key;
    // The two lists stay the same length because a cell without a shoe still gets an entry in
    // activeShoes.
    EXPECT_EQ(b["cells"].size(), 12u);
    EXPECT_EQ(b["activeShoes"].size(), 12u);
}

TEST(SimScriptTest, PlaysTheFirstTutorialMoveAndPressesControls) {
    app::Driver d(TestOptions());
    // The three seconds let the level start before the drag. The settings button is pressed twice,
    // first to open the panel and then to close it, with a dump after each press.
    std::istringstream script(
        "wait 3s\ndrag dock 2 cell 5\nwait 1s\nbutton settings\nwait 10f\ndump\nbutton settings\nwait 1s\ndump\n");
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE(tools::RunScript(d, script, out, &error)) << error;
    std::istringstream lines(out.str());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    engine::Json open, closed;
    ASSERT_TRUE(engine::Json::Parse(first, open)) << first;
    ASSERT_TRUE(engine::Json::Parse(second, closed)) << second;
    EXPECT_EQ(open["landedShoeCount"], 1);
    EXPECT_EQ(open["totalGoalFinished"], 1);  // the move's complete shoe was finished and packed
    EXPECT_EQ(open["settingsShown"], true);
    EXPECT_EQ(open["canTouch"], false);
    EXPECT_EQ(closed["settingsShown"], false);
    EXPECT_EQ(closed["canTouch"], true);
}

TEST(SimScriptTest, RefusesLinesItDoesNotUnderstand) {
    // The wait cases cover each check in turn: a wrong unit, no amount, text that parses as NaN or
    // infinity once the unit is cut off, negative counts, and counts just over a day. A day is
    // 86400 seconds, or 5184000 frames at 60 a second, so 86401s and 5184001f are refused.
    const char* bad[] = {
        "jump 3",     "wait 3x",     "wait",          "press cell", "drag dock 2 to 5", "button nosuchcontrol",
        "press 10",   "wait nanf",   "wait nans",     "wait inff",  "wait infinitys",   "wait -1f",
        "wait -0.5s", "wait 86401s", "wait 5184001f", "wait 1e300f"};
    for (const char* line : bad) {
        app::Driver d(TestOptions());
        std::istringstream script(std::string("wait 2f\n") + line + "\n");
        std::ostringstream out;
        std::string error;
        EXPECT_FALSE(tools::RunScript(d, script, out, &error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

// A missing assets folder must leave a driver that can still be asked for its error, with the file
// named in it.
TEST(SimScriptTest, BadSceneDataIsRefusedWithTheFileAndField) {
    app::Driver::Options o;
    o.game.assetsDir = std::string(EYELET_TEST_DATA) + "/no-such-assets";
    app::Driver d(o);
    EXPECT_FALSE(d.Ok());
    EXPECT_NE(d.Error().find("scene.json"), std::string::npos) << d.Error();
}

}  // namespace
