// A fresh full game scene per test, headless, driven through the real pointer and controls.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/Driver.h"

namespace game::testing {

class GameFixture : public ::testing::Test {
protected:
    // Builds a new game; earlier games of this test are discarded.
    // The tests' own level set and tuning (tests/data/assets), fixed whatever the shipped levels are.
    static std::string TestAssets() { return std::string(EYELET_TEST_DATA) + "/assets"; }

    app::Driver& Start(std::map<std::string, int> prefs = {}, int screenW = 1080, int screenH = 1920, uint64_t seed = 1,
                       std::string assets = TestAssets()) {
        driver.reset();
        app::Driver::Options o;
        o.game.assetsDir = std::move(assets);
        o.prefs = std::move(prefs);
        o.game.screenWidth = screenW;
        o.game.screenHeight = screenH;
        o.game.seed = seed;
        driver = std::make_unique<app::Driver>(o);
        EXPECT_TRUE(driver->Ok()) << driver->Error();
        return *driver;
    }
    // Plays the start of a level until the dock shoes can be picked.
    void WaitForDock(float maxSeconds = 6.0f);

    void TearDown() override { driver.reset(); }
    std::unique_ptr<app::Driver> driver;
};

}  // namespace game::testing
