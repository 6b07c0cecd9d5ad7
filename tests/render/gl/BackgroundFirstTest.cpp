// A software GL draws the background first, as the depth's clear, where a GPU clears the depth
// and draws the background after the opaque world: the two must give the same picture, frame
// after frame of busy play (a depth left from the last frame would hide or cut what moved).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Driver.h"
#include "app/platform/Desktop.h"
#include "app/platform/Platform.h"
#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/gl/Window.h"
#include "tools/bot/BusyPlay.h"

namespace {

using engine::gl::GlRenderer;

class BackgroundFirstTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!app::platform::OpenHiddenWindow(window_, &error)) GTEST_SKIP() << "no GL window: " << error;
        for (int first = 0; first < 2; ++first) {
            GlRenderer::Options o;
            o.fontPath = app::platform::FontPath("", "");
            o.samples = 0;
            o.backgroundFirst = first;
            renderers_[first] = app::platform::MakeRenderer(o, &error);
            ASSERT_TRUE(renderers_[first]) << error;
            renderers_[first]->SetOffscreen(true);
        }
    }

    // Draws the frame with both renderers; false (with the first differing pixel) when their
    // pictures differ.
    ::testing::AssertionResult SamePicture(engine::Engine& e) {
        std::vector<uint8_t> pictures[2];
        int width[2] = {}, height[2] = {};
        for (int k = 0; k < 2; ++k) {
            renderers_[k]->Draw(e);
            if (!renderers_[k]->ReadPixels(width[k], height[k], pictures[k]))
                return ::testing::AssertionFailure() << "no picture";
        }
        if (width[0] != width[1] || height[0] != height[1]) return ::testing::AssertionFailure() << "sizes differ";
        for (size_t i = 0; i < pictures[0].size(); ++i)
            if (pictures[0][i] != pictures[1][i]) {
                const size_t px = i / 4;
                return ::testing::AssertionFailure()
                       << "pixel (" << px % static_cast<size_t>(width[0]) << ", " << px / static_cast<size_t>(width[0])
                       << ") channel " << i % 4 << ": " << int{pictures[0][i]} << " after the world, "
                       << int{pictures[1][i]} << " first";
            }
        return ::testing::AssertionSuccess();
    }

    engine::gl::Window window_;
    std::unique_ptr<GlRenderer> renderers_[2];
};

TEST_F(BackgroundFirstTest, GivesThePictureOfTheBackgroundDrawnAfterTheWorld) {
    app::Driver::Options o;
    o.game.seed = 3;
    o.game.screenWidth = 216;
    o.game.screenHeight = 384;
    o.prefs = {{"CurrentLevel", 5}, {"Coin", 500}};
    app::Driver d(o);
    ASSERT_TRUE(d.Ok()) << d.Error();
    bot::BusyPlay play(d, {});
    engine::Engine& e = d.Engine();
    int differing = 0;
    for (int f = 0; f < 240; ++f) {
        if (play.NeedsRestart()) play.Restart();
        e.Step(d.Dt(), play.Next());
        // Every frame is drawn, each compared in turn, so that a depth left over shows.
        const auto same = SamePicture(e);
        if (!same && differing++ == 0) ADD_FAILURE() << "frame " << f << ": " << same.message();
    }
    EXPECT_GT(play.Drops(), 3) << "the play did too little to test";
    EXPECT_EQ(differing, 0) << "frames whose pictures differ";
}

}  // namespace
