// A frame is left out only when its picture would be the last one's: two real renderers draw the
// same busy play, one drawing every frame and one leaving out unchanged frames, and after every
// frame both pictures must be the same (a frame left out wrongly would show the old picture).
// Then the still level: the second renderer must leave out nearly every frame; then only the
// interface moves (the settings open) and every one of its frames must be drawn.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Driver.h"
#include "app/platform/Desktop.h"
#include "app/platform/Platform.h"
#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/gl/Window.h"
#include "game/play/Tips.h"
#include "tools/bot/BusyPlay.h"

namespace {

using engine::gl::GlRenderer;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool operator==(const Picture&) const = default;
};

Picture Read(const GlRenderer& r) {
    Picture p;
    EXPECT_TRUE(r.ReadPixels(p.width, p.height, p.rgba));
    return p;
}

class RedrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!app::platform::OpenHiddenWindow(window_, &error)) GTEST_SKIP() << "no GL window: " << error;
        for (auto* r : {&always_, &changes_}) {
            *r = app::platform::MakeRenderer(app::platform::FontPath("", ""), -1, 1, &error);
            ASSERT_TRUE(*r) << error;
            (*r)->SetOffscreen(true);
        }
        changes_->SetDrawOnlyChanges(true);
    }

    // Draws the frame the engine just stepped with both renderers; true when the second drew it.
    bool DrawBoth(engine::Engine& e) {
        always_->Draw(e);
        changes_->Draw(e);
        EXPECT_TRUE(always_->DrewLastFrame());
        const Picture every = Read(*always_), only = Read(*changes_);
        EXPECT_FALSE(every.rgba.empty());
        if (every != only) ++frozen_;
        return changes_->DrewLastFrame();
    }

    engine::gl::Window window_;
    std::unique_ptr<GlRenderer> always_, changes_;
    int frozen_ = 0;  // frames whose picture the second renderer got wrong
};

TEST_F(RedrawTest, EveryFrameThatShowsSomethingNewIsDrawnAndAStillScreenIsNot) {
    app::Driver::Options o;
    o.game.seed = 7;
    o.game.screenWidth = 216;
    o.game.screenHeight = 384;
    // Every first-time line already seen: a line fading in would make the still level move.
    o.prefs = {{"CurrentLevel", 5}, {"Coin", 500}, {game::Tips::kSeenKey, (1 << game::Tips::kCount) - 1}};
    app::Driver d(o);
    ASSERT_TRUE(d.Ok()) << d.Error();
    bot::BusyPlay play(d, {});
    engine::Engine& e = d.Engine();

    // Play: drops, flights, merges, boxes packing, and the start of the level before it.
    int played = 0, drawnInPlay = 0;
    for (; played < 420; ++played) {
        if (play.NeedsRestart()) play.Restart();
        e.Step(d.Dt(), play.Next());
        drawnInPlay += DrawBoth(e);
    }
    ASSERT_GT(play.Drops(), 5) << "the play did too little to test";
    EXPECT_EQ(frozen_, 0) << "frames left out that showed something new, of " << played;
    EXPECT_GT(drawnInPlay, played / 2) << "busy play is mostly new pictures";

    // A still level: started afresh, dealt, and left alone.
    play.Restart();
    d.StepSeconds(3);
    int still = 0, drawnStill = 0;
    for (; still < 120; ++still) {
        e.Step(d.Dt(), {});
        drawnStill += DrawBoth(e);
    }
    EXPECT_EQ(frozen_, 0);
    EXPECT_LE(drawnStill, 2) << "a still screen is drawn again and again";

    // Only the interface moves: the settings open over the still level.
    engine::Vec2 gear;
    ASSERT_TRUE(d.ControlPoint("btnSettings", gear));
    int drawnMenu = 0;
    for (int f = 0; f < 60; ++f) {
        e.Step(d.Dt(), {f == 0, gear});
        drawnMenu += DrawBoth(e);
    }
    EXPECT_EQ(frozen_, 0) << "frames left out while the interface moved";
    EXPECT_GT(drawnMenu, 5) << "the settings did not open";
}

}  // namespace
