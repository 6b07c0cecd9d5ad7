// The scene data check: a bad scene.json or level image is refused with one message naming the
// file, the field and what is wrong, and the game never starts on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/Game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class SceneDataTest : public ::testing::Test {
protected:
    fs::path dir;
    json data;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("eyelet-scene-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        const fs::path source = fs::path(EYELET_TEST_DATA) / "assets";
        fs::copy(source, dir, fs::copy_options::recursive);
        std::ifstream in(dir / "scene.json");
        data = json::parse(in);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Builds a game from the (changed) data; returns the refusal message, or "" when it starts.
    std::string Build() {
        std::ofstream(dir / "scene.json") << data.dump(2);
        engine::Engine e;
        app::GameOptions o;
        o.assetsDir = dir.string();
        std::string error;
        if (app::BuildGame(e, o, &error)) return "";
        EXPECT_FALSE(e.scene.Started());
        return error;
    }
};

TEST_F(SceneDataTest, TheShippedDataStarts) {
    EXPECT_EQ(Build(), "");
}

TEST_F(SceneDataTest, BadFieldsAreRefusedNamingFileAndField) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* field;
    };
    const Case cases[] = {
        {"missing field", [](json& d) { d["levelManager"].erase("coinPerLevel"); }, "levelManager.coinPerLevel"},
        {"ill-typed field", [](json& d) { d["shoeManager"]["minLace"] = "two"; }, "shoeManager.minLace"},
        {"missing section", [](json& d) { d.erase("laceManager"); }, "laceManager"},
        {"goal with one field", [](json& d) { d["levelManager"]["goals"][2] = "12"; }, "levelManager.goals[2]"},
        {"goal count not whole", [](json& d) { d["levelManager"]["goals"][0] = "x_easy"; }, "levelManager.goals[0]"},
        {"goal count zero", [](json& d) { d["levelManager"]["goals"][1] = "0_easy"; }, "levelManager.goals[1]"},
        {"one priority", [](json& d) { d["levelManager"]["priorities"] = {"0_0.5"}; }, "levelManager.priorities"},
        {"first threshold not 0", [](json& d) { d["levelManager"]["priorities"][0] = "0.1_0.8"; },
         "levelManager.priorities[0]"},
        {"thresholds out of order",
         [](json& d) {
             d["levelManager"]["priorities"] = {"0_0.8", "0.7_0.4", "0.4_0.2"};
         },
         "levelManager.priorities[2]"},
        {"priority not a number", [](json& d) { d["levelManager"]["priorities"][1] = "0.4_lots"; },
         "levelManager.priorities[1]"},
        {"two colours a level", [](json& d) { d["levelManager"]["maxColorCounts"][3] = 2; },
         "levelManager.maxColorCounts[3]"},
        {"two colours beyond", [](json& d) { d["levelManager"]["maxColorCountLimit"] = 2; },
         "levelManager.maxColorCountLimit"},
        {"more laces than slots", [](json& d) { d["shoeManager"]["maxLace"] = 5; }, "shoeManager.maxLace"},
        {"fewer laces than the least",
         [](json& d) {
             d["shoeManager"]["minLace"] = 4;
             d["shoeManager"]["maxLace"] = 3;
         },
         "shoeManager.maxLace"},
        {"missing level image", [](json& d) { d["levels"][1] = "levels/nowhere.png"; }, "levels[1]"},
        {"level image outside the assets", [](json& d) { d["levels"][0] = "../../etc/passwd"; }, "levels[0]"},
    };
    for (const auto& c : cases) {
        SetUp();
        c.change(data);
        const std::string error = Build();
        EXPECT_NE(error.find("scene.json"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.what << ": " << error;
        TearDown();
    }
}

TEST_F(SceneDataTest, LevelImagesThatAreNotPngOrDamagedAreRefused) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {{"not a PNG", "GIF89a this is no png"},
                          {"empty", ""},
                          {"a cut-off PNG", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)}};
    for (const auto& c : cases) {
        SetUp();
        std::ofstream(dir / "levels" / "level03.png", std::ios::binary) << c.bytes;
        const std::string error = Build();
        EXPECT_NE(error.find("levels[2]"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("level03.png"), std::string::npos) << c.what << ": " << error;
        TearDown();
    }
}

TEST_F(SceneDataTest, BrokenJsonIsRefused) {
    std::ofstream(dir / "scene.json") << "{ \"sceneManager\": ";
    engine::Engine e;
    app::GameOptions o;
    o.assetsDir = dir.string();
    std::string error;
    EXPECT_FALSE(app::BuildGame(e, o, &error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
}

}  // namespace
