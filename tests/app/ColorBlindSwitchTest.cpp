// The colour-blind switch in the settings menu shows its state: crossed out while the marks are
// off, plain while they are on, whether the player flipped it or the preference came saved.
#include <gtest/gtest.h>

#include "app/Driver.h"

namespace {

TEST(ColorBlindSwitch, IsCrossedOutExactlyWhileTheMarksAreOff) {
    for (const int saved : {0, 1}) {
        SCOPED_TRACE(saved ? "saved on" : "saved off");
        app::Driver::Options o;
        o.game.assetsDir = std::string(EYELET_TEST_DATA) + "/assets";
        o.prefs["ColorBlind"] = saved;
        app::Driver d(o);
        ASSERT_TRUE(d.Ok()) << d.Error();
        d.StepSeconds(3);
        ASSERT_TRUE(d.PressButton("btnSettings"));
        d.StepSeconds(1);
        const engine::GameObject* cross = d.Engine().scene.Find("noColorBlind");
        ASSERT_NE(cross, nullptr);
        ASSERT_TRUE(cross->Parent()->ActiveInHierarchy()) << "the menu is open";
        EXPECT_EQ(cross->ActiveInHierarchy(), saved == 0);
        ASSERT_TRUE(d.PressButton("btnColorBlind"));
        d.Step();
        EXPECT_EQ(d.Prefs().GetInt("ColorBlind"), saved == 0 ? 1 : 0);
        EXPECT_EQ(cross->ActiveInHierarchy(), saved == 1);
    }
}

}  // namespace
