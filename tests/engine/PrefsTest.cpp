// The native preferences file: atomic writes; damaged lines drop only their key and the damaged
// file is kept aside; a file that cannot be read is never overwritten; a failed save keeps the
// values, tells the player once and is tried again.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "engine/backend/core/FilePrefs.h"

namespace {

namespace fs = std::filesystem;
using engine::backend::FilePrefs;
using Values = std::map<std::string, int>;

struct PrefsTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("eyelet-prefs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    std::string File() const { return (dir / "prefs.txt").string(); }
    void Write(const std::string& path, const std::string& bytes) const {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    // Temporary files left in the folder.
    int Temporaries() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir))
            n += e.path().filename().string().find(".tmp") != std::string::npos;
        return n;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// The effective id is asked for, since that is the one permission checks go by.
bool Root() {
    return ::geteuid() == 0;  // permissions do not stop root: those cases are skipped
}

TEST_F(PrefsTest, ValuesSurviveAReloadAndAbsentKeysReadZero) {
    {
        FilePrefs p(File(), "eyelet");
        EXPECT_EQ(p.HowLoaded(), FilePrefs::Loaded::FirstRun);
        EXPECT_EQ(p.GetInt("CurrentLevel"), 0);
        p.SetInt("CurrentLevel", 12);
        p.SetInt("SoundOff", -1);
        p.Save();
        EXPECT_EQ(p.TakeNotice(), "");
    }
    FilePrefs again(File(), "eyelet");
    EXPECT_EQ(again.HowLoaded(), FilePrefs::Loaded::Whole);
    EXPECT_EQ(again.GetInt("CurrentLevel"), 12);
    EXPECT_EQ(again.GetInt("SoundOff"), -1);
    EXPECT_EQ(again.GetInt("Coin"), 0);
    EXPECT_EQ(Temporaries(), 0) << "every save's temporary file is renamed into place";
}

TEST_F(PrefsTest, AnInterruptedSaveLeavesTheLastGoodOne) {
    {
        FilePrefs p(File(), "eyelet");
        // Save is not called here: the value has to reach the file through SetInt, or at the
        // latest when p is destroyed.
        p.SetInt("Coin", 340);
    }
    // A crash after writing the temporary file but before the rename: the old file stands.
    Write(File() + ".tmp", "Coin=9");
    FilePrefs p(File(), "eyelet");
    // A 9 here would mean the leftover temporary file had been taken for the real one.
    EXPECT_EQ(p.GetInt("Coin"), 340);
}

// Files as editors, other systems and damage leave them: what is read, and whether the file had
// to be kept aside.
TEST_F(PrefsTest, ForgivingReadingAndDamagedLinesDropOnlyTheirKey) {
    struct Case {
        const char* what;
        std::string text;
        Values read;
        bool damaged;
    };
    const Case cases[] = {
        {"CRLF line ends",
         "# eyelet preferences\r\nCurrentLevel=17\r\nCoin=340\r\n",
         {{"CurrentLevel", 17}, {"Coin", 340}},
         false},
        {"a byte-order mark", "\xEF\xBB\xBF# eyelet preferences\nCurrentLevel=17\n", {{"CurrentLevel", 17}}, false},
        {"spaces round =",
         "# eyelet preferences \n  CurrentLevel = 17\nCoin=\t340 \n",
         {{"CurrentLevel", 17}, {"Coin", 340}},
         false},
        {"two comment lines", "# eyelet preferences\n# kept by hand\n\nCurrentLevel=17", {{"CurrentLevel", 17}}, false},
        {"the int limits",
         "# eyelet preferences\nCoin=2147483647\nAttempt=-2147483648\n",
         {{"Coin", 2147483647}, {"Attempt", INT32_MIN}},
         false},
        {"a value not a number", "CurrentLevel=17\nCoin=12abc\n", {{"CurrentLevel", 17}}, true},
        // Every save the game writes begins with its header: a file without one was cut short or
        // is not ours, and an empty one is never a fresh game.
        {"an empty file", "", {}, true},
        {"no header line", "CurrentLevel=17\nCoin=340\n", {{"CurrentLevel", 17}, {"Coin", 340}}, true},
        {"another program's header", "# other preferences\nCurrentLevel=17\n", {{"CurrentLevel", 17}}, true},
        {"a value beyond int", "CurrentLevel=17\nCoin=2147483648\n", {{"CurrentLevel", 17}}, true},
        {"a huge value", "Coin=99999999999999999999\nCurrentLevel=17\n", {{"CurrentLevel", 17}}, true},
        {"no equals sign", "CurrentLevel=17\nno equals sign\n", {{"CurrentLevel", 17}}, true},
        {"no key", "=5\nCurrentLevel=17\n", {{"CurrentLevel", 17}}, true},
        {"a key with a space", "Key With Space=1\nCurrentLevel=17\n", {{"CurrentLevel", 17}}, true},
        {"binary junk", "\x01\x02\xff\nCurrentLevel=17\n", {{"CurrentLevel", 17}}, true},
        {"an empty value", "Coin=\nCurrentLevel=17\n", {{"CurrentLevel", 17}}, true},
        {"larger than a save can be",
         "CurrentLevel=17\n" + std::string(FilePrefs::kMaxFileBytes, '#'),
         {{"CurrentLevel", 17}},
         true},
    };
    for (const Case& c : cases) {
        SetUp();
        Write(File(), c.text);
        ::testing::internal::CaptureStderr();
        FilePrefs p(File(), "eyelet");
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(p.All(), c.read) << c.what;
        if (!c.damaged) {
            EXPECT_EQ(p.HowLoaded(), FilePrefs::Loaded::Whole) << c.what;
            EXPECT_EQ(said, "") << c.what;
            EXPECT_EQ(p.TakeNotice(), "") << c.what;
            EXPECT_EQ(Read(File()), c.text) << c.what << ": a whole file is not rewritten at load";
        } else {
            EXPECT_EQ(p.HowLoaded(), FilePrefs::Loaded::MovedAside) << c.what;
            EXPECT_EQ(p.AsidePath(), File() + ".corrupt") << c.what;
            EXPECT_EQ(Read(File() + ".corrupt"), c.text) << c.what << ": the damaged file is kept as it was";
            EXPECT_NE(said.find("moved to " + File() + ".corrupt"), std::string::npos) << c.what << ": " << said;
            EXPECT_EQ(p.TakeNotice(), FilePrefs::kDamagedNotice) << c.what;
            EXPECT_EQ(p.TakeNotice(), "") << c.what << ": told once";
            // The good values were written back at once.
            FilePrefs again(File(), "eyelet");
            EXPECT_EQ(again.HowLoaded(), FilePrefs::Loaded::Whole) << c.what;
            EXPECT_EQ(again.All(), c.read) << c.what;
        }
        TearDown();
    }
}

TEST_F(PrefsTest, ASecondDamagedFileKeepsTheFirstCopy) {
    Write(File(), "CurrentLevel=17\nCoin=first\n");
    { FilePrefs p(File(), "eyelet"); }
    // The first load left a repaired file in place; this writes a newly damaged one over it while
    // .corrupt stays.
    Write(File(), "CurrentLevel=18\nCoin=second\n");
    FilePrefs p(File(), "eyelet");
    EXPECT_EQ(p.GetInt("CurrentLevel"), 18);
    // .corrupt is taken, so the numbering goes on from 2 and the earlier copy is not replaced.
    EXPECT_EQ(p.AsidePath(), File() + ".corrupt.2");
    EXPECT_EQ(Read(File() + ".corrupt"), "CurrentLevel=17\nCoin=first\n");
    EXPECT_EQ(Read(File() + ".corrupt.2"), "CurrentLevel=18\nCoin=second\n");
}

// A file that is there but cannot be read, or damaged and cannot be kept aside: left exactly as
// it was, whatever the game changes; the values live in memory; nothing claims a move.
TEST_F(PrefsTest, AFileThatCannotBeReadIsNeverOverwritten) {
    struct Case {
        const char* what;
        std::function<void(PrefsTest&)> make;
        bool needsNonRoot;
    };
    const Case cases[] = {
        {"no permission to read",
         [](PrefsTest& t) {
             t.Write(t.File(), "CurrentLevel=17\n");
             fs::permissions(t.File(), fs::perms::none);
         },
         true},
        {"a directory in its place",
         [](PrefsTest& t) {
             fs::create_directories(t.File());
             t.Write(t.File() + "/keep", "x");
         },
         false},
        {"a named pipe in its place", [](PrefsTest& t) { ASSERT_EQ(::mkfifo(t.File().c_str(), 0644), 0); }, false},
    };
    for (const Case& c : cases) {
        if (c.needsNonRoot && Root()) continue;
        SetUp();
        c.make(*this);
        const auto before = fs::status(File()).type();
        const std::string bytes = fs::is_regular_file(File()) && !c.needsNonRoot ? Read(File()) : "";
        ::testing::internal::CaptureStderr();
        {
            FilePrefs p(File(), "eyelet");
            EXPECT_EQ(p.HowLoaded(), FilePrefs::Loaded::Untouched) << c.what;
            p.SetInt("CurrentLevel", 30);
            p.SetInt("Coin", 5);
            p.Save();
            EXPECT_EQ(p.GetInt("CurrentLevel"), 30) << c.what << ": the game plays on from memory";
            EXPECT_EQ(p.TakeNotice(), FilePrefs::kUnreadableNotice) << c.what;
            EXPECT_EQ(p.TakeNotice(), "") << c.what;
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("left as it is"), std::string::npos) << c.what << ": " << said;
        EXPECT_EQ(said.find("moved to"), std::string::npos) << c.what << ": " << said;
        EXPECT_EQ(fs::status(File()).type(), before) << c.what;
        if (!bytes.empty()) {
            EXPECT_EQ(Read(File()), bytes) << c.what;
        }
        EXPECT_EQ(Temporaries(), 0) << c.what;
        TearDown();
    }
}

// Damaged, read, but every copy name is taken: the values play, the damaged file stays as it was
// (it is the only copy of what it held), and the player and stderr are told why nothing is saved.
TEST_F(PrefsTest, ADamagedFileWithNoFreeCopyNameIsLoadedAndSaidSo) {
    const std::string text = "# eyelet preferences\nCurrentLevel=17\nCoin=x\n";
    Write(File(), text);
    Write(File() + ".corrupt", "old");
    for (int n = 2; n <= 99; ++n) Write(File() + ".corrupt." + std::to_string(n), "old");
    ::testing::internal::CaptureStderr();
    {
        FilePrefs p(File(), "eyelet");
        EXPECT_EQ(p.HowLoaded(), FilePrefs::Loaded::NotKeptAside);
        EXPECT_EQ(p.GetInt("CurrentLevel"), 17) << "the good lines are loaded";
        p.SetInt("CurrentLevel", 30);
        EXPECT_EQ(p.TakeNotice(), FilePrefs::kNotKeptAsideNotice);
        EXPECT_EQ(p.TakeNotice(), "");
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("could not be kept aside"), std::string::npos) << said;
    EXPECT_NE(said.find("remove old copies from " + dir.string()), std::string::npos) << said;
    EXPECT_EQ(Read(File()), text);
    EXPECT_EQ(Read(File() + ".corrupt.99"), "old");
    EXPECT_EQ(Temporaries(), 0);
}

// Links planted where the game writes: whatever they point at stays as it was, and the save is
// still made (through no link).
TEST_F(PrefsTest, PlantedLinksAreNeverWrittenThrough) {
    const std::string target = (dir / "precious.txt").string();
    Write(target, "precious document");
    fs::create_symlink(target, File() + ".tmp");
    FilePrefs p(File(), "eyelet");
    p.SetInt("Coin", 12);
    EXPECT_EQ(Read(target), "precious document");
    EXPECT_TRUE(fs::is_symlink(File() + ".tmp"));
    EXPECT_FALSE(p.SaveFailing());
    FilePrefs again(File(), "eyelet");
    EXPECT_EQ(again.HowLoaded(), FilePrefs::Loaded::Whole);
    EXPECT_EQ(again.GetInt("Coin"), 12);
}

// Two copies of the game saving into one folder at once, and killed together at a moment of
// their saves: the file is always one whole save, never empty, never torn; once both are done it
// is the last writer's.
TEST_F(PrefsTest, TwoProcessesSavingAtOnceNeverTearTheFile) {
    const auto saver = [&](int who, int saves) {
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        FilePrefs p(File(), "eyelet");
        for (int i = 1; i <= saves; ++i) {
            p.SetInt("Writer", who);
            p.SetInt("Coin", who * 1000000 + i);
        }
        ::_exit(p.SaveFailing() ? 3 : 0);
    };
    const auto whole = [](const std::string& text) {
        const FilePrefs::Parsed parsed = FilePrefs::Parse(text);
        return FilePrefs::HasHeader(text, "eyelet") && parsed.badLines.empty() && parsed.values.count("Coin") == 1;
    };
    {
        FilePrefs first(File(), "eyelet");
        first.SetInt("Coin", 1000001);
    }
    int torn = 0, looks = 0;
    ::testing::internal::CaptureStderr();
    for (int round = 0; round < 12; ++round) {
        const pid_t a = saver(1, 400), b = saver(2, 400);
        ASSERT_GT(a, 0);
        ASSERT_GT(b, 0);
        if (round % 2 == 0) {
            // Killed together in the middle of their saves.
            for (int i = 0; i < 40 + round * 10; ++i, ++looks) torn += !whole(Read(File()));
            ::kill(a, SIGKILL);
            ::kill(b, SIGKILL);
            int status = 0;
            ::waitpid(a, &status, 0);
            ::waitpid(b, &status, 0);
        } else {
            int done = 0;
            while (done < 2) {
                torn += !whole(Read(File()));
                ++looks;
                int status = 0;
                const pid_t gone = ::waitpid(-1, &status, WNOHANG);
                if (gone > 0) {
                    ++done;
                    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed in round " << round;
                }
            }
            // Both done: the last save of one of them, whole.
            const Values last = FilePrefs::Parse(Read(File())).values;
            EXPECT_TRUE(last == (Values{{"Writer", 1}, {"Coin", 1000400}}) ||
                        last == (Values{{"Writer", 2}, {"Coin", 2000400}}))
                << "round " << round << ": " << Read(File());
        }
        EXPECT_TRUE(whole(Read(File()))) << "round " << round << ": " << Read(File());
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(torn, 0) << "of " << looks << " looks at the file";
    EXPECT_EQ(said.find("could not save"), std::string::npos) << said.substr(0, 400);
}

// Saves that cannot reach the disk: the game keeps the values, is told once, and the next change
// after the cause is gone saves everything.
TEST_F(PrefsTest, AFailedSaveKeepsTheValuesTellsOnceAndTriesAgain) {
    struct Case {
        const char* what;
        std::string (*path)(const fs::path& dir);
        std::function<void(const fs::path&dir)> block, unblock;
        bool needsNonRoot;
    };
    const auto inDir = [](const fs::path& d) { return (d / "prefs.txt").string(); };
    const Case cases[] = {
        {"a directory where the file goes", inDir,
         [](const fs::path& d) { fs::create_directories(d / "prefs.txt" / "x"); },
         [](const fs::path& d) { fs::remove_all(d / "prefs.txt"); }, false},
        {"the data folder is a file", [](const fs::path& d) { return (d / "data" / "eyelet" / "prefs.txt").string(); },
         [](const fs::path& d) { std::ofstream(d / "data") << "x"; }, [](const fs::path& d) { fs::remove(d / "data"); },
         false},
        {"a read-only folder", inDir,
         [](const fs::path& d) { fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec); },
         [](const fs::path& d) { fs::permissions(d, fs::perms::owner_all); }, true},
    };
    for (const Case& c : cases) {
        if (c.needsNonRoot && Root()) continue;
        SetUp();
        const std::string file = c.path(dir);
        FilePrefs p(file, "eyelet");
        ::testing::internal::CaptureStderr();
        c.block(dir);
        p.SetInt("CurrentLevel", 4);
        c.block(dir);  // a full disk stays full though the failed save took its file back
        p.SetInt("Coin", 120);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(p.SaveFailing()) << c.what;
        EXPECT_EQ(p.GetInt("CurrentLevel"), 4) << c.what;
        EXPECT_EQ(p.GetInt("Coin"), 120) << c.what;
        EXPECT_NE(said.find("could not save"), std::string::npos) << c.what << ": " << said;
        EXPECT_EQ(said.find("could not save", said.find("could not save") + 1), std::string::npos)
            << c.what << ": said once: " << said;
        EXPECT_EQ(p.TakeNotice(), FilePrefs::kSaveFailedNotice) << c.what;
        EXPECT_EQ(p.TakeNotice(), "") << c.what;

        c.unblock(dir);
        p.SetInt("Attempt", 2);
        EXPECT_FALSE(p.SaveFailing()) << c.what;
        FilePrefs again(file, "eyelet");
        EXPECT_EQ(again.All(), (Values{{"CurrentLevel", 4}, {"Coin", 120}, {"Attempt", 2}})) << c.what;
        TearDown();
    }
}

TEST(DataDirTest, FollowsXdgDataHome) {
    // The process id keeps runs at the same time apart.
    const fs::path base = fs::temp_directory_path() / ("eyelet-xdg-" + std::to_string(::getpid()));
    ::setenv("XDG_DATA_HOME", base.c_str(), 1);
    EXPECT_EQ(engine::backend::DataDir("eyelet"), (base / "eyelet").string());
    // base did not have to exist before the call: DataDir creates the folder it names, parents
    // included.
    EXPECT_TRUE(fs::is_directory(base / "eyelet"));
    ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(base);
}

}  // namespace
