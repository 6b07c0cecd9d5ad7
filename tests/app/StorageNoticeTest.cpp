// The in-game notice of a storage problem: each notice the preferences hand over is shown once,
// over everything, for some seconds, one after the other; it takes no presses.
#include <gtest/gtest.h>

#include "app/Driver.h"
#include "engine/UI.h"

namespace {

TEST(StorageNotice, EachNoticeIsShownOnceInTurnAndTakesNoPress) {
    app::Driver::Options o;
    o.game.assetsDir = std::string(EYELET_TEST_DATA) + "/assets";
    app::Driver d(o);
    ASSERT_TRUE(d.Ok()) << d.Error();
    auto& scene = d.Engine().scene;
    engine::GameObject* plate = scene.Find("storageNotice");
    ASSERT_NE(plate, nullptr);
    const auto* text = scene.Find("storageNoticeText")->Get<engine::Text>();
    const auto* panel = plate->Get<engine::Panel>();
    d.StepSeconds(2);
    EXPECT_FALSE(plate->ActiveInHierarchy()) << "nothing to tell, nothing shown";

    d.Prefs().notices.Add("FIRST\nLINE TWO");
    d.Prefs().notices.Add("SECOND");
    d.Step();
    EXPECT_TRUE(plate->ActiveInHierarchy());
    EXPECT_EQ(text->text, "FIRST\nLINE TWO");
    d.StepSeconds(1);
    EXPECT_FLOAT_EQ(panel->alpha, 1.0f);
    // Seen through the notice: the point under its middle belongs to whatever lies below.
    const engine::Rect r = engine::ui::ScreenRect(*plate, 1080, 1920);
    const engine::GameObject* hit = engine::ui::HitTest(scene, {r.x + r.w / 2, r.y + r.h / 2}, 1080, 1920);
    EXPECT_TRUE(hit == nullptr || hit->name.rfind("storageNotice", 0) != 0);

    d.StepSeconds(6.5f);
    EXPECT_EQ(text->text, "SECOND");
    d.StepSeconds(8);
    EXPECT_FALSE(plate->ActiveInHierarchy());
    EXPECT_EQ(d.Prefs().TakeNotice(), "") << "every notice was taken";
}

// A save failing over and over hands the same notice again and again: one already waiting or on
// the plate is not shown again.
TEST(StorageNotice, ANoticeWaitingOrShowingIsNotShownAgain) {
    app::Driver::Options o;
    o.game.assetsDir = std::string(EYELET_TEST_DATA) + "/assets";
    app::Driver d(o);
    ASSERT_TRUE(d.Ok()) << d.Error();
    engine::GameObject* plate = d.Engine().scene.Find("storageNotice");
    const auto* text = d.Engine().scene.Find("storageNoticeText")->Get<engine::Text>();
    d.StepSeconds(2);
    d.Prefs().notices.Add("FAILED");
    d.Prefs().notices.Add("FAILED");
    d.Step();
    ASSERT_EQ(text->text, "FAILED");
    for (int i = 0; i < 100; ++i) {
        d.Prefs().notices.Add("FAILED");
        d.Step();
    }
    d.Prefs().notices.Add("OTHER");
    d.Prefs().notices.Add("FAILED");
    d.StepSeconds(7.2f);
    EXPECT_EQ(text->text, "OTHER") << "the next notice is a new one";
    d.StepSeconds(7.2f);
    EXPECT_FALSE(plate->ActiveInHierarchy()) << "the failure was told once";
}

}  // namespace
