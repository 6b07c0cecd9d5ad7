// Reading the game's files: only regular files and only up to a limit; the analytics file stays
// bounded and whole.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/Json.h"
#include "engine/backend/core/FileAnalytics.h"
#include "engine/backend/core/Files.h"

namespace {

namespace fs = std::filesystem;
using engine::backend::FileRead;

// Gives a test a scratch directory of its own. SetUp and TearDown leave no state behind but dir,
// so a test may also call them itself to start again from an empty directory.
struct FilesTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // The process id keeps two runs at the same time apart, and the test's name keeps the
        // tests of one process apart.
        dir = fs::temp_directory_path() / ("eyelet-files-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clearing comes before creating, since create_directories accepts a directory that is
        // already there and would leave old files in it.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // With an error code remove_all doesn't throw, so a directory that can't be removed
        // doesn't fail the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Newlines are dropped and a last line without one still counts, which lets a torn line be
    // seen. A file that can't be opened gives no lines.
    std::vector<std::string> Lines(const fs::path& p) const {
        std::ifstream in(p);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
};

TEST_F(FilesTest, OnlyRegularFilesUpToTheLimitAreRead) {
    struct Case {
        const char* what;
        std::function<std::string(const fs::path&)> make;  // returns the path to read
        FileRead::Status status;
        std::string bytes;
    };
    const Case cases[] = {
        {"a small file",
         [](const fs::path& d) {
             // The stream is a temporary, closed at the end of this statement, so the bytes are in
             // the file before its path is handed back.
             std::ofstream(d / "f") << "0123456789";
             return (d / "f").string();
         },
         FileRead::Status::Ok, "0123456789"},
        {"a file of exactly the limit",
         [](const fs::path& d) {
             // The limit is inclusive: 16 bytes read up to 16 are Ok.
             std::ofstream(d / "f") << std::string(16, 'x');
             return (d / "f").string();
         },
         FileRead::Status::Ok, std::string(16, 'x')},
        {"a file over the limit",
         [](const fs::path& d) {
             // One byte over the limit of 16 is TooLarge, yet the first 16 bytes are still
             // expected in the result.
             std::ofstream(d / "f") << std::string(17, 'x');
             return (d / "f").string();
         },
         FileRead::Status::TooLarge, std::string(16, 'x')},
        {"nothing there", [](const fs::path& d) { return (d / "none").string(); }, FileRead::Status::Missing, ""},
        {"a file on the way",
         [](const fs::path& d) {
             std::ofstream(d / "f") << "x";
             // The path goes through a regular file, which the system reports differently from a
             // name that isn't there; both have to come out as Missing.
             return (d / "f" / "inside").string();
         },
         FileRead::Status::Missing, ""},
        {"a directory",
         [](const fs::path& d) {
             fs::create_directory(d / "sub");
             return (d / "sub").string();
         },
         FileRead::Status::NotRegular, ""},
        {"a named pipe (would wait for a writer)",
         [](const fs::path& d) {
             ::mkfifo((d / "pipe").c_str(), 0644);
             // Opening a pipe for reading normally blocks until a writer comes, so a reader that
             // did so would hang here rather than fail an expectation.
             return (d / "pipe").string();
         },
         FileRead::Status::NotRegular, ""},
        {"a device (endless bytes)", [](const fs::path&) { return std::string("/dev/zero"); },
         FileRead::Status::NotRegular, ""},
    };
    for (const Case& c : cases) {
        // The cases reuse names such as "f", so each one needs an empty directory. The fixture's
        // own SetUp has already run, and its TearDown after the loop finds nothing left, which
        // remove_all doesn't treat as an error.
        SetUp();
        const FileRead r = engine::backend::ReadFile(c.make(dir), 16);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.reason;
        EXPECT_EQ(r.bytes, c.bytes) << c.what;
        if (c.status != FileRead::Status::Ok) {
            EXPECT_FALSE(engine::backend::Describe(r).empty()) << c.what;
        }
        TearDown();
    }
    // The root is a directory on the system itself, so this holds after the loop has removed dir.
    EXPECT_EQ(engine::backend::Describe(engine::backend::ReadFile("/", 16)), "not a regular file (a directory)");
}

// A pack as web/tools/pack.mjs writes it: the files' paths and sizes, then their bytes.
std::string Pack(const std::vector<std::pair<std::string, std::string>>& files, uint32_t count) {
    // Lowest byte first, whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
    const auto u32 = [](uint32_t v) {
        std::string b(4, '\0');
        for (int i = 0; i < 4; ++i) b[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
        return b;
    };
    // The count is passed in rather than taken from files, so that a test can write a pack whose
    // count doesn't match its list.
    std::string out = "EYEPACK1" + u32(count);
    for (const auto& [path, body] : files)
        out += u32(static_cast<uint32_t>(path.size())) + path + u32(static_cast<uint32_t>(body.size()));
    // The bodies follow in the order of the list with nothing between them, so a file's start is
    // the end of the list plus the sizes before it.
    for (const auto& f : files) out += f.second;
    return out;
}

TEST(MountedPack, ItsFilesAreReadAtTheirPathsBeforeTheDisk) {
    // A small file beside a tiny one and an empty one: every file ends where the next begins.
    const std::string pack = Pack({{"scene.json", "{\"a\":1}"}, {"levels/level01.png", "P"}, {"empty", ""}}, 3);
    std::string error;
    ASSERT_TRUE(engine::backend::MountPack(pack, "/mounted-test", &error)) << error;
    struct Case {
        const char* path;
        size_t limit;
        FileRead::Status status;
        std::string bytes;
    };
    // The scene is 7 bytes long: a limit of 7 reads it whole, a limit of 3 gives its first three
    // bytes and TooLarge. The folder "levels" is just the front of a listed path, so it is
    // Missing, where a directory on disk is NotRegular.
    const Case cases[] = {
        {"/mounted-test/scene.json", 64, FileRead::Status::Ok, "{\"a\":1}"},
        {"/mounted-test/levels/level01.png", 64, FileRead::Status::Ok, "P"},
        {"/mounted-test/empty", 64, FileRead::Status::Ok, ""},
        {"/mounted-test/scene.json", 7, FileRead::Status::Ok, "{\"a\":1}"},
        {"/mounted-test/scene.json", 3, FileRead::Status::TooLarge, "{\"a"},
        {"/mounted-test/levels", 64, FileRead::Status::Missing, ""},
        {"/mounted-test/none", 64, FileRead::Status::Missing, ""},
    };
    for (const Case& c : cases) {
        const FileRead r = engine::backend::ReadFile(c.path, c.limit);
        EXPECT_EQ(r.status, c.status) << c.path << " up to " << c.limit;
        EXPECT_EQ(r.bytes, c.bytes) << c.path << " up to " << c.limit;
    }
    EXPECT_TRUE(engine::backend::IsRegularFile("/mounted-test/levels/level01.png"));
    EXPECT_FALSE(engine::backend::IsRegularFile("/mounted-test/levels"));
}

TEST(MountedPack, APackThatIsNotWholeIsRefusedAndMountsNothing) {
    // This pack is 33 bytes: 8 of tag, 4 of count, two list entries of 9 and 3 bytes of bodies.
    // Cut to 10 it ends inside the count, cut to 20 inside the first entry's size, and a byte
    // short it has a whole list but lacks the "z".
    const std::string good = Pack({{"a", "xy"}, {"b", "z"}}, 2);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"another file", "PK\x03\x04 not a pack of ours"},
        {"cut short in its count", good.substr(0, 10)},
        {"cut short in its list", good.substr(0, 20)},
        {"a byte short of its files", good.substr(0, good.size() - 1)},
        {"a byte more than its files", good + "!"},
        {"more files than it could hold", Pack({{"a", "xy"}}, 0xffffffffu)},
        {"a path from the root", Pack({{"/etc/passwd", "x"}}, 1)},
        {"an empty path", Pack({{"", "x"}}, 1)},
        {"a path with a zero byte", Pack({{std::string("a\0b", 3), "x"}}, 1)},
        // Two sizes whose sum wraps round to nothing in 32 bits, with no bytes after the list.
        {"sizes that wrap round", "EYEPACK1" + std::string("\x02\0\0\0", 4) +
                                      std::string("\x01\0\0\0a\xff\xff\xff\xff", 9) +
                                      std::string("\x01\0\0\0b\x01\0\0\0", 9)},
        // A path's length past the end of the pack.
        {"a name longer than the pack",
         "EYEPACK1" + std::string("\x01\0\0\0\xff\xff\xff\x7f", 8) + std::string(8, 'x')},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::backend::MountPack(c.bytes, "/refused-test", &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // Several of the refused packs list "a", and the one a byte short even holds all its bytes, so
    // mounting file by file before the whole pack was checked would show here.
    EXPECT_EQ(engine::backend::ReadFile("/refused-test/a", 16).status, FileRead::Status::Missing)
        << "a refused pack mounts none of its files";
    std::string error;
    // The same place then takes a good pack, so a refusal leaves nothing in the way. Reading "b"
    // as "z" also shows that its start was counted past the two bytes of "a".
    ASSERT_TRUE(engine::backend::MountPack(good, "/refused-test", &error)) << error;
    EXPECT_EQ(engine::backend::ReadFile("/refused-test/b", 16).bytes, "z");
}

TEST(AnalyticsLine, KeepsTheArgumentsInTheirOrderAndEscapesText) {
    struct Case {
        engine::AnalyticsEvent event;
        const char* line;
    };
    // Values stay quoted text even when they are numbers. A name given twice keeps its first place
    // and takes its last value: b=1, a=2, b=3 gives b=3, then a=2.
    const Case cases[] = {
        {{"missionStart", {{"missionID", "3"}, {"attempt", "1"}}},
         "{\"event\":\"missionStart\",\"args\":{\"missionID\":\"3\",\"attempt\":\"1\"}}\n"},
        {{"none", {}}, "{\"event\":\"none\",\"args\":{}}\n"},
        {{"twice", {{"b", "1"}, {"a", "2"}, {"b", "3"}}}, "{\"event\":\"twice\",\"args\":{\"b\":\"3\",\"a\":\"2\"}}\n"},
        {{"say \"hi\"\n", {{"k\\", "\x01"}}}, "{\"event\":\"say \\\"hi\\\"\\n\",\"args\":{\"k\\\\\":\"\\u0001\"}}\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::backend::FileAnalytics::ToJsonLine(c.event), c.line) << c.event.name;
}

TEST_F(FilesTest, TheAnalyticsFileIsRotatedAndKeepsOneOldFile) {
    const fs::path file = dir / "analytics.jsonl";
    // A line for a two-digit mission is 51 bytes, so seven fit into 400. The 40 events come to
    // 2030 bytes, more than the 800 that two files may hold, so some have to be dropped.
    engine::backend::FileAnalytics a(file.string(), "eyelet", 400);
    for (int i = 0; i < 40; ++i) a.Send({"missionStart", {{"missionID", std::to_string(i)}}});
    EXPECT_LE(fs::file_size(file), 400u);
    EXPECT_LE(fs::file_size(a.OldPath()), 400u);
    int count = 0;
    for (const fs::path& p : {fs::path(a.OldPath()), file})
        for (const std::string& l : Lines(p)) {
            engine::Json j;
            // Parsing line by line shows that a rotation falls between lines and doesn't cut one
            // in two.
            ASSERT_TRUE(engine::Json::Parse(l, j)) << l;
            ++count;
        }
    EXPECT_GT(count, 4);
    EXPECT_LT(count, 40) << "the oldest events are gone with the second rotation";
    engine::Json last;
    EXPECT_TRUE(engine::Json::Parse(Lines(file).back(), last));
    EXPECT_EQ(last["args"]["missionID"].AsString(), "39");
    size_t others = 0;
    // Each comparison adds 0 or 1, so this counts the entries that are neither the current file
    // nor the old one.
    for (const auto& e : fs::directory_iterator(dir)) others += e.path() != file && e.path() != a.OldPath();
    EXPECT_EQ(others, 0u) << "one old file only";
}

TEST_F(FilesTest, ALineTornByAFailedWriteNeverSwallowsTheNext) {
    const fs::path file = dir / "analytics.jsonl";
    // The file holds one whole line and the start of another with no newline after it, as an
    // interrupted write would leave it.
    std::ofstream(file) << "{\"event\":\"gameStart\",\"args\":{}}\n{\"event\":\"missio";
    engine::backend::FileAnalytics a(file.string(), "eyelet");
    a.Send({"missionStart", {{"missionID", "3"}}});
    const auto lines = Lines(file);
    // The whole line, the torn one and the new one. Appended directly, the new event would join
    // the torn text, giving two lines and losing the event to any reader.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "{\"event\":\"missio");
    engine::Json third;
    EXPECT_TRUE(engine::Json::Parse(lines[2], third));
    EXPECT_EQ(third["args"]["missionID"].AsString(), "3");

    // A full disk: nothing is added, the game goes on, and it is said once.
    const fs::path full = dir / "full.jsonl";
    // This device isn't on every platform; where it is absent this part is left out.
    if (fs::exists("/dev/full")) {
        fs::create_symlink("/dev/full", full);
        engine::backend::FileAnalytics f(full.string(), "eyelet");
        ::testing::internal::CaptureStderr();
        f.Send({"gameStart", {}});
        f.Send({"gameStart", {}});
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(full.string()), std::string::npos) << said;
        // The second search starts one character after the first hit, so finding nothing means
        // that two sends named the file once.
        EXPECT_EQ(said.find(full.string(), said.find(full.string()) + 1), std::string::npos) << said;
    }
}

// Links and other things planted at the analytics file's names: nothing is written through them,
// what they point at stays as it was, and it is said once.
TEST_F(FilesTest, TheAnalyticsFileIsNeverWrittenThroughALink) {
    const fs::path target = dir / "precious.txt";
    // Writes the target afresh, lets plant put something at the analytics file's name or beside
    // it, sends 20 events and returns what was said on stderr. The planting comes before the
    // FileAnalytics is made, so the obstacle is there from its first use of the name.
    const auto planted = [&](const std::function<void(const fs::path&)>& plant, size_t limit, const char* what) {
        const fs::path file = dir / "analytics.jsonl";
        std::ofstream(target) << "precious document";
        plant(file);
        engine::backend::FileAnalytics a(file.string(), "eyelet", limit);
        ::testing::internal::CaptureStderr();
        for (int i = 0; i < 20; ++i) a.Send({"missionStart", {{"missionID", std::to_string(i)}}});
        const std::string said = ::testing::internal::GetCapturedStderr();
        std::ifstream in(target);
        std::stringstream kept;
        kept << in.rdbuf();
        EXPECT_EQ(kept.str(), "precious document") << what;
        return said;
    };
    // The 20 events take about 1000 bytes, far below this limit, so no rotation moves the link
    // away.
    const std::string link = planted([&](const fs::path& f) { fs::create_symlink(target, f); }, 1 << 20, "a link");
    EXPECT_NE(link.find("is a link"), std::string::npos) << link;
    // "analytics.jsonl" has 15 characters, so the search resumes just past the first mention and
    // would hit a second message.
    EXPECT_EQ(link.find("analytics", link.find("analytics.jsonl") + 16), std::string::npos) << "said once: " << link;
    // The link itself must also stay, neither deleted nor replaced by a file.
    EXPECT_TRUE(fs::is_symlink(dir / "analytics.jsonl"));
    // Removing a link leaves its target alone, and the name has to be free for the next case.
    fs::remove(dir / "analytics.jsonl");

    // A link at the rotated file's name is replaced by the rotation, not written through.
    const std::string rotated = planted([&](const fs::path& f) { fs::create_symlink(target, f.string() + ".1"); }, 300,
                                        "a link at the rotated name");
    // At a limit of 300 the same events do force a rotation. Replacing the old name is ordinary
    // work, so nothing is said.
    EXPECT_EQ(rotated, "");
    EXPECT_FALSE(fs::is_symlink(dir / "analytics.jsonl.1"));
    // The next case makes a directory at this name, which would fail with a file still there.
    fs::remove_all(dir / "analytics.jsonl");
    fs::remove_all(dir / "analytics.jsonl.1");

    // The directory holds an "x", so a plain remove, which takes only an empty directory, couldn't
    // clear it out of the way.
    const std::string folder =
        planted([&](const fs::path& f) { fs::create_directories(f / "x"); }, 1 << 20, "a directory in its place");
    EXPECT_NE(folder.find("cannot write the analytics"), std::string::npos) << folder;
    EXPECT_EQ(folder.find("analytics", folder.find("analytics.jsonl") + 16), std::string::npos)
        << "said once: " << folder;
}

}  // namespace
