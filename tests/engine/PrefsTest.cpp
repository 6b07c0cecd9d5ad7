// The native preferences file: atomic writes, damaged files moved aside, absent keys read 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/backend/core/FilePrefs.h"

namespace {

namespace fs = std::filesystem;
using engine::backend::FilePrefs;

struct PrefsTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("eyelet-prefs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string File() const { return (dir / "prefs.txt").string(); }
};

TEST_F(PrefsTest, ValuesSurviveAReloadAndAbsentKeysReadZero) {
    {
        FilePrefs p(File(), "eyelet");
        EXPECT_EQ(p.GetInt("CurrentLevel"), 0);
        p.SetInt("CurrentLevel", 12);
        p.SetInt("SoundOff", -1);
        p.Save();
    }
    FilePrefs again(File(), "eyelet");
    EXPECT_EQ(again.GetInt("CurrentLevel"), 12);
    EXPECT_EQ(again.GetInt("SoundOff"), -1);
    EXPECT_EQ(again.GetInt("Coin"), 0);
    EXPECT_FALSE(fs::exists(File() + ".tmp"));
}

TEST_F(PrefsTest, AnInterruptedSaveLeavesTheLastGoodOne) {
    {
        FilePrefs p(File(), "eyelet");
        p.SetInt("Coin", 340);
        p.Save();
    }
    // A crash after writing the temporary file but before the rename: the old file stands.
    std::ofstream(File() + ".tmp") << "Coin=9";
    FilePrefs p(File(), "eyelet");
    EXPECT_EQ(p.GetInt("Coin"), 340);
}

TEST_F(PrefsTest, DamagedFilesAreMovedAsideAndTheGameStartsAfresh) {
    const char* damaged[] = {"CurrentLevel=abc\n", "=5\n",          "Coin=99999999999999\n", "no equals sign\n",
                             "Key With Space=1\n", "\x01\x02\xff\n"};
    for (const char* text : damaged) {
        fs::remove(File() + ".corrupt");
        std::ofstream(File(), std::ios::binary) << text;
        FilePrefs p(File(), "eyelet");
        EXPECT_TRUE(p.MovedAside()) << text;
        EXPECT_TRUE(p.All().empty());
        EXPECT_TRUE(fs::exists(File() + ".corrupt"));
        EXPECT_FALSE(fs::exists(File()));
    }
}

TEST(DataDirTest, FollowsXdgDataHome) {
    const fs::path base = fs::temp_directory_path() / ("eyelet-xdg-" + std::to_string(::getpid()));
    ::setenv("XDG_DATA_HOME", base.c_str(), 1);
    EXPECT_EQ(engine::backend::DataDir("eyelet"), (base / "eyelet").string());
    EXPECT_TRUE(fs::is_directory(base / "eyelet"));
    ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(base);
}

}  // namespace
