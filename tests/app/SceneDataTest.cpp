// The scene data check: a bad scene.json or level image is refused with one message naming the
// file, the field and what is wrong, and the game never starts on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "app/Game.h"
#include "engine/Json.h"
#include "engine/backend/core/Png.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

// Keeps a throwaway copy of the test assets, spoils it in one place and checks what app::BuildGame
// says about it. SetUp copies the assets and parses scene.json into data; a test then changes data
// in memory or a file on disk, and Build writes data back and tries to start a game. The
// table-driven tests call SetUp and TearDown themselves around each case, so one case's damage
// does not reach the next. Tests that spoil scene.json itself call BuildGame directly, because
// Build would write over that file.
class SceneDataTest : public ::testing::Test {
protected:
    fs::path dir;
    Json data;
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's copies.
        // Within one process the name is reused, so leftovers are cleared before copying.
        dir = fs::temp_directory_path() / ("eyelet-scene-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        const fs::path source = fs::path(EYELET_TEST_DATA) / "assets";
        fs::copy(source, dir, fs::copy_options::recursive);
        std::ifstream in(dir / "scene.json");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_TRUE(Json::Parse(text.str(), data));
    }
    void TearDown() override { fs::remove_all(dir); }

    // Builds a game from the (changed) data; returns the refusal message, or "" when it starts.
    std::string Build() {
        // The temporary stream closes at the end of this statement, so the whole text is written
        // out before BuildGame reads it.
        std::ofstream(dir / "scene.json") << data.Dump(2);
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
        std::function<void(Json&)> change;
        // Looked for as a substring of the message. A trailing colon in the table also pins where
        // the name ends, so a longer name with the same start does not match.
        const char* field;
    };
    const Case cases[] = {
        {"missing field", [](Json& d) { d["levelManager"].Erase("coinPerLevel"); }, "levelManager.coinPerLevel"},
        {"ill-typed field", [](Json& d) { d["shoeManager"]["minLace"] = "two"; }, "shoeManager.minLace"},
        {"missing section", [](Json& d) { d.Erase("laceManager"); }, "laceManager"},
        {"goal with one field", [](Json& d) { d["levelManager"]["goals"][2] = "12"; }, "levelManager.goals[2]"},
        {"goal count not whole", [](Json& d) { d["levelManager"]["goals"][0] = "x_easy"; }, "levelManager.goals[0]"},
        {"goal count zero", [](Json& d) { d["levelManager"]["goals"][1] = "0_easy"; }, "levelManager.goals[1]"},
        {"one priority", [](Json& d) { d["levelManager"]["priorities"] = Json::Array({"0_0.5"}); },
         "levelManager.priorities"},
        {"first threshold not 0", [](Json& d) { d["levelManager"]["priorities"][0] = "0.1_0.8"; },
         "levelManager.priorities[0]"},
        {"thresholds out of order",
         [](Json& d) {
             // The thresholds run 0, 0.7, 0.4: the third falls back below the second, so entry 2
             // is the one to be named.
             d["levelManager"]["priorities"] = Json::Array({"0_0.8", "0.7_0.4", "0.4_0.2"});
         },
         "levelManager.priorities[2]"},
        {"priority not a number", [](Json& d) { d["levelManager"]["priorities"][1] = "0.4_lots"; },
         "levelManager.priorities[1]"},
        {"two colours a level", [](Json& d) { d["levelManager"]["maxColorCounts"][3] = 2; },
         "levelManager.maxColorCounts[3]"},
        {"two colours beyond", [](Json& d) { d["levelManager"]["maxColorCountLimit"] = 2; },
         "levelManager.maxColorCountLimit"},
        {"more laces than slots", [](Json& d) { d["shoeManager"]["maxLace"] = 5; }, "shoeManager.maxLace"},
        {"fewer laces than the least",
         [](Json& d) {
             // Setting both makes the pair conflict whatever the copied file holds; the message is
             // expected to name the maximum.
             d["shoeManager"]["minLace"] = 4;
             d["shoeManager"]["maxLace"] = 3;
         },
         "shoeManager.maxLace"},
        {"cell height 0 is named as itself", [](Json& d) { d["levelManager"]["unitHeight"] = 0; },
         "levelManager.unitHeight:"},
        {"an int beyond int's range", [](Json& d) { d["levelManager"]["coinPerLevel"] = 2147483648u; },
         "levelManager.coinPerLevel:"},
        {"a weight that would overflow the colour pick", [](Json& d) { d["shoeManager"]["colorWeight"] = 1 << 30; },
         "shoeManager.colorWeight:"},
        {"a milestone that would overflow the colour count",
         [](Json& d) { d["shoeManager"]["maxColorAtMilestone"] = 1e9; }, "shoeManager.maxColorAtMilestone:"},
        {"a goal beyond any level", [](Json& d) { d["levelManager"]["goals"][3] = "100001_easy"; },
         "levelManager.goals[3]"},
        {"a chance that is no number", [](Json& d) { d["levelManager"]["priorities"][1] = "0.4_nan"; },
         "levelManager.priorities[1]"},
        {"a lift beyond reach", [](Json& d) { d["characterManager"]["liftOffset"][2] = 40; },
         "characterManager.liftOffset[2]:"},
        {"missing level image", [](Json& d) { d["levels"][1] = "levels/nowhere.png"; }, "levels[1]"},
        {"level image outside the assets", [](Json& d) { d["levels"][0] = "../../etc/passwd"; }, "levels[0]"},
    };
    for (const auto& c : cases) {
        // The fixture has already run SetUp once. Running it again works because it deletes the
        // directory before copying, and it parses data afresh, which undoes the previous case's
        // change.
        SetUp();
        c.change(data);
        const std::string error = Build();
        // If the game starts after all, error is empty and both searches fail, so an accepted bad
        // value is reported under its case's name.
        EXPECT_NE(error.find("scene.json"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.what << ": " << error;
        TearDown();
    }
}

// A PNG header of the given size and nothing after it: a picture the file cannot hold.
std::string HeaderOnly(uint32_t w, uint32_t h) {
    // The explicit length is needed because the literal holds zero bytes: 8 bytes of signature, 4
    // of chunk length (13) and 4 of chunk type make 16.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Width, then height, most significant byte first as PNG stores them: 10000 is 0x2710 and goes
    // in as 00 00 27 10.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>((v >> shift) & 0xff));
    // Four channels of 16 bits take 8 bytes a pixel, so 16000x16000 claims 2,048,000,000 bytes.
    // With these 9 bytes the string is 33 long, and 87 zeros then pad it to 120.
    png += std::string("\x10\x06\0\0\0", 5) + std::string(4, '\0');  // 16-bit RGBA, no CRC check
    return png + std::string(120 - png.size(), '\0');
}

TEST_F(SceneDataTest, LevelImagesThatAreNotPngOrDamagedAreRefused) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* said;
    };
    // The bytes are captured by value, since the returned function runs later, in the loop, when
    // the argument is gone.
    const auto bytes = [](std::string b) {
        return [b](const fs::path& p) { std::ofstream(p, std::ios::binary | std::ios::trunc) << b; };
    };
    const Case cases[] = {
        {"not a PNG", bytes("GIF89a this is no png"), "not a PNG"},
        {"empty", bytes(""), "not a PNG"},
        {"a cut-off PNG", bytes(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)), "header"},
        {"a 120-byte file claiming 2 GB of pixels", bytes(HeaderOnly(16000, 16000)), "16000x16000 pixels"},
        {"a blank 10000x10000 picture", bytes(HeaderOnly(10000, 10000)), "10000x10000 pixels"},
        {"a picture without pixels", bytes(HeaderOnly(0, 5)), "0x5 pixels"},
        {"image data unpacking far beyond its 64x64 header",
         [](const fs::path& p) {
             fs::copy_file(fs::path(EYELET_TEST_DATA) / ".." / ".." / "fuzzers" / "seeds" / "fuzz_level_image" /
                               "unpacks-to-16MiB.png",
                           p, fs::copy_options::overwrite_existing);
         },
         "unpacks beyond its size"},
        {"more than a megabyte",
         [](const fs::path& p) {
             // 120 bytes plus 1,048,576 zeros make 1,048,696, just past the limit, while the 4x4
             // header itself claims very little.
             std::ofstream(p, std::ios::binary | std::ios::trunc) << HeaderOnly(4, 4) << std::string(1 << 20, '\0');
         },
         "larger than 1 MiB"},
        {"a directory in its place",
         [](const fs::path& p) {
             // The file has to go first, as a directory cannot be created over it; making the
             // child x creates p as its parent.
             fs::remove(p);
             fs::create_directories(p / "x");
         },
         "a directory"},
        {"a named pipe in its place (it would wait for a writer)",
         [](const fs::path& p) {
             fs::remove(p);
             ::mkfifo(p.c_str(), 0644);
         },
         "a named pipe"},
        {"a board larger than the camera shows",
         [](const fs::path& p) {
             // A well-formed 20x20 picture, 1600 bytes of opaque white, so the refusal has to come
             // from the board it describes and not from decoding it.
             engine::backend::ImageRGBA img;
             img.width = img.height = 20;
             img.pixels.assign(20 * 20 * 4, 255);
             ASSERT_TRUE(engine::backend::WritePng(p.string(), img));
         },
         "not all in view"},
    };
    for (const auto& c : cases) {
        SetUp();
        c.make(dir / "levels" / "level03.png");
        const std::string error = Build();
        EXPECT_NE(error.find("levels[2]: levels/level03.png: "), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.what << ": " << error;
        TearDown();
    }
}

TEST_F(SceneDataTest, ASceneFileThatIsNoRegularFileIsRefusedNamingIt) {
    const std::function<void(const fs::path&)> makes[] = {
        [](const fs::path& p) { fs::create_directories(p / "x"); },
        [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); },
    };
    for (const auto& make : makes) {
        SetUp();
        fs::remove(dir / "scene.json");
        make(dir / "scene.json");
        // Build is not used here: it would first open scene.json for writing, and opening a pipe
        // that way waits until something reads from it.
        engine::Engine e;
        app::GameOptions o;
        o.assetsDir = dir.string();
        std::string error;
        EXPECT_FALSE(app::BuildGame(e, o, &error));
        EXPECT_NE(error.find((dir / "scene.json").string() + ": not a regular file"), std::string::npos) << error;
        TearDown();
    }
}

TEST_F(SceneDataTest, BrokenJsonIsRefused) {
    // The text stops after the colon, where a value must follow. It is written by hand because
    // dumping a parsed Json would not give broken text.
    std::ofstream(dir / "scene.json") << "{ \"sceneManager\": ";
    engine::Engine e;
    app::GameOptions o;
    o.assetsDir = dir.string();
    std::string error;
    EXPECT_FALSE(app::BuildGame(e, o, &error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
}

}  // namespace
