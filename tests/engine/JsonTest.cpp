// The JSON reader and writer: saves, replies and dumps read and write as they always have (the
// expected texts are what the game wrote before its reader and writer were its own), and every
// broken text is refused.
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/Json.h"

using engine::Json;

namespace {

// These tests pin the reader and writer to literal texts: a value goes through Dump and is
// compared with the exact expected characters, then usually goes back through Parse to show that
// nothing was lost. Read is the shared way in for texts that must be valid; a refusal there marks
// the test as failed but does not stop it. Broken texts go to Json::Parse directly, since there
// the refusal is what is wanted. The later tests build, change and look up values in memory, and
// the last one takes a real scene file through the same round trip.
Json Read(const std::string& text) {
    Json j;
    EXPECT_TRUE(Json::Parse(text, j)) << text;
    return j;
}

TEST(JsonTest, DoublesAreWrittenAsTheShortestTextThatReadsBack) {
    // Plain digits serve decimal exponents from -4 to 14, so 0.0001 and 123456789012345.0 are
    // plain while 1e-5 and 1e15 take an exponent of at least two digits. Whole values keep a ".0".
    // The literal 9007199254740993.0 is 2^53 + 1, which no double holds, so it is already
    // 9007199254740992 before the writer sees it.
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {1.0, "1.0"},
        {100.0, "100.0"},
        {1.5, "1.5"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1e21, "1e+21"},
        {1e22, "1e+22"},
        {1e23, "9.999999999999999e+22"},
        {1e15, "1e+15"},
        {123456789012345.0, "123456789012345.0"},
        {1234567890123456.0, "1.234567890123456e+15"},
        {123456789012345680.0, "1.2345678901234568e+17"},
        {9007199254740993.0, "9.007199254740992e+15"},
        {0.001, "0.001"},
        {0.0001, "0.0001"},
        {1e-5, "1e-05"},
        {5e-5, "5e-05"},
        {1e-7, "1e-07"},
        {-2.5e-9, "-2.5e-09"},
        {1e100, "1e+100"},
        {1e-100, "1e-100"},
        {5e-324, "5e-324"},
        {2.2250738585072009e-308, "2.225073858507201e-308"},
        {2.2250738585072014e-308, "2.2250738585072014e-308"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {0.30000000000000004, "0.30000000000000004"},
        {1.0 / 3, "0.3333333333333333"},
        {2.0 / 3, "0.6666666666666666"},
        // Floats widened to doubles, as positions and times are: their halfway digits round up.
        {static_cast<double>(0.1f), "0.10000000149011612"},
        {667.85894775390625, "667.8589477539063"},
        {217.87319946289062, "217.87319946289063"},
        {-971.36773681640625, "-971.3677368164063"},
        {std::nan(""), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Json(c.v).Dump(), c.text) << c.v;
        // NaN and the infinities are written as null, so there is no number to read back.
        if (!std::isfinite(c.v)) continue;
        const Json back = Read(c.text);
        // This is what the ".0" is for: "1.0" reads as a Double, where a bare "1" would come back
        // as an Int.
        EXPECT_EQ(back.kind(), Json::Kind::Double) << c.text;
        // -0.0 == 0.0 holds, so the value comparison below would miss a lost minus sign.
        EXPECT_EQ(std::signbit(back.AsDouble()), std::signbit(c.v)) << c.text;
        EXPECT_EQ(back.AsDouble(), c.v) << c.text;
    }
}

TEST(JsonTest, WholeNumbersStayExactWithin64Bits) {
    const struct {
        const char* text;
        // Whole numbers take Int up to 2^63 - 1, Uint up to 2^64 - 1 and Double past either end. A
        // point or an exponent makes a Double even of a whole value: "1E2" is written back as
        // "100.0". "-0" is an Int, which has no negative zero, so its sign goes.
        Json::Kind kind;
        const char* written;
    } cases[] = {
        {"0", Json::Kind::Int, "0"},
        {"-0", Json::Kind::Int, "0"},
        {"2147483648", Json::Kind::Int, "2147483648"},
        {"9223372036854775807", Json::Kind::Int, "9223372036854775807"},
        {"-9223372036854775808", Json::Kind::Int, "-9223372036854775808"},
        {"9223372036854775808", Json::Kind::Uint, "9223372036854775808"},
        {"18446744073709551615", Json::Kind::Uint, "18446744073709551615"},
        // Beyond 64 bits a whole number is the nearest double.
        {"18446744073709551616", Json::Kind::Double, "1.8446744073709552e+19"},
        {"-9223372036854775809", Json::Kind::Double, "-9.223372036854776e+18"},
        {"1E2", Json::Kind::Double, "100.0"},
        {"1.0", Json::Kind::Double, "1.0"},
    };
    for (const auto& c : cases) {
        const Json j = Read(c.text);
        EXPECT_EQ(j.kind(), c.kind) << c.text;
        EXPECT_TRUE(j.IsNumber()) << c.text;
        EXPECT_EQ(j.Dump(), c.written) << c.text;
    }
    EXPECT_EQ(Read("9223372036854775807").AsInt(), std::numeric_limits<long long>::max());
    EXPECT_EQ(Read("-9223372036854775808").AsInt(), std::numeric_limits<long long>::min());
    // Neither side can hold 2^64 - 1 exactly: both round to the double 2^64.
    EXPECT_EQ(Read("18446744073709551615").AsDouble(), 18446744073709551615.0);
    EXPECT_EQ(Json(std::numeric_limits<unsigned long long>::max()).Dump(), "18446744073709551615");
    EXPECT_EQ(Read("5"), Json(5.0)) << "numbers compare by value";
    // As 64-bit patterns these two are the same, so a comparison that merely cast one to the
    // other's type would call them equal.
    EXPECT_FALSE(Read("18446744073709551615") == Json(-1));
}

TEST(JsonTest, TextsAreEscapedAndReadBack) {
    const struct {
        std::string text;
        const char* written;
    } cases[] = {
        {"say \"hi\"\\", R"("say \"hi\"\\")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x01\x1f\x7f/", 4), "\"\\u0001\\u001f\x7f/\""},
        {std::string("a\0b", 3), R"("a\u0000b")"},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xF0\x9F\x98\x80\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Json(c.text).Dump(), c.written) << c.text;
        EXPECT_EQ(Read(c.written).AsString(), c.text) << c.written;
    }
    EXPECT_EQ(Read(R"("\u00e9\/\ud83d\ude00\u0041")").AsString(),
              "\xC3\xA9/\xF0\x9F\x98\x80"
              "A");
}

TEST(JsonTest, InvalidUtf8IsWrittenAsReplacementCharacters) {
    // Each broken sequence, as long as it could have gone on, becomes one U+FFFD.
    const struct {
        // E2 82 is a good start cut short, so it gives one replacement, and a following x
        // survives. C0 can begin no sequence and AF is a stray continuation byte, so they give
        // two. After ED only 80 to 9F may follow, so A0 breaks it at once and each of the three
        // bytes is replaced.
        std::string text;
        std::string written;
    } cases[] = {
        {"a\xff"
         "b",
         "\"a\xEF\xBF\xBD"
         "b\""},
        {"\xC3", "\"\xEF\xBF\xBD\""},
        {"\xE2\x82", "\"\xEF\xBF\xBD\""},
        {"\xE2\x82x", "\"\xEF\xBF\xBDx\""},
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // an encoded surrogate
        {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // beyond U+10FFFF
    };
    for (const auto& c : cases) {
        const std::string written = Json(c.text).Dump();
        EXPECT_EQ(written, c.written) << c.text;
        Json back;
        // The reader refuses raw invalid UTF-8, so without the replacement a dump could be a text
        // that Parse rejects.
        EXPECT_TRUE(Json::Parse(written, back)) << "what is written reads back";
    }
}

TEST(JsonTest, BrokenTextsAreRefused) {
    // The brackets balance, so the depth alone can be the reason for refusal.
    const std::string deep = std::string(Json::kMaxDepth + 1, '[') + std::string(Json::kMaxDepth + 1, ']');
    const std::string deepest = std::string(Json::kMaxDepth, '[') + std::string(Json::kMaxDepth, ']');
    const std::string cases[] = {
        "",
        " ",
        "{\"a\":1",
        "[1,2",
        "\"open",
        "{\"a\":1}x",
        "{\"a\":1}{}",
        "[1,]",
        "{\"a\":1,}",
        "{a:1}",
        "{\"a\" 1}",
        "[01]",
        "[-]",
        "[1.]",
        "[.5]",
        "[1e]",
        "[+1]",
        "[1e400]",
        "[-1e400]",
        "[NaN]",
        "[Infinity]",
        "['a']",
        "[tru]",
        "[nul]",
        "\"\\x\"",
        "\"\\u12\"",
        "\"\\u12G4\"",
        "\"\\ud83d\"",
        "\"\\ud83dx\"",
        "\"\\ud83d\\u0041\"",
        "\"\\ude00\"",
        std::string("\"a\x01\""),
        "\"a\nb\"",
        "\"\xC3\"",
        "\"\xff\"",
        "\"\xED\xA0\x80\"",
        "[1] // note",
        "\xEF\xBB",
        deep,
        "{\"a\":" + deep + "}",
    };
    for (const std::string& text : cases) {
        // Starts as a list, so that the null check below shows that a refused text clears the old
        // value instead of leaving it or a half-read one.
        Json j = Json::Array({1});
        EXPECT_FALSE(Json::Parse(text, j)) << text;
        EXPECT_TRUE(j.IsNull()) << text;
    }
    Json j;
    EXPECT_TRUE(Json::Parse(deepest, j)) << "nesting up to the limit reads";
    // The mark counts only when whole and at the start: its first two bytes alone are among the
    // refused texts.
    EXPECT_TRUE(Json::Parse("\xEF\xBB\xBF \t\r\n{}\n", j)) << "a byte order mark and white space";
    EXPECT_TRUE(j.IsObject());
}

TEST(JsonTest, ObjectsAreWrittenWithSortedKeysUnlessTheirOrderIsKept) {
    Json j = Read(R"({"b":[1,{"z":[],"a":{}},"x"],"a":{"k":-2.5e-9,"n":null,"t":true},"":18446744073709551615,"b":2})");
    ASSERT_EQ(j.size(), 3u) << "a key given twice is one member";
    // The repeated key keeps the place of its first appearance and takes the value of its last.
    EXPECT_EQ(j.Key(0), "b");
    EXPECT_EQ(j["b"], Json(2)) << "with the last value";
    // Assigning to a key that exists leaves it in its place, so b still comes first in the
    // unsorted dump below.
    j["b"] = Read(R"([1,{"z":[],"a":{}},"x"])");
    // Sorting reaches nested objects too, the empty key comes first, and lists keep their order.
    EXPECT_EQ(j.Dump(),
              R"({"":18446744073709551615,"a":{"k":-2.5e-09,"n":null,"t":true},"b":[1,{"a":{},"z":[]},"x"]})");
    EXPECT_EQ(j.Dump(-1, true),
              R"({"b":[1,{"z":[],"a":{}},"x"],"a":{"k":-2.5e-09,"n":null,"t":true},"":18446744073709551615})");
    // Empty objects and lists stay on one line even when indented.
    EXPECT_EQ(j.Dump(2),
              "{\n"
              "  \"\": 18446744073709551615,\n"
              "  \"a\": {\n"
              "    \"k\": -2.5e-09,\n"
              "    \"n\": null,\n"
              "    \"t\": true\n"
              "  },\n"
              "  \"b\": [\n"
              "    1,\n"
              "    {\n"
              "      \"a\": {},\n"
              "      \"z\": []\n"
              "    },\n"
              "    \"x\"\n"
              "  ]\n"
              "}");
    EXPECT_TRUE(j.Erase("a"));
    EXPECT_FALSE(j.Erase("a"));
    EXPECT_EQ(j.Dump(), R"({"":18446744073709551615,"b":[1,{"a":{},"z":[]},"x"]})");
    Json built;
    // A null value becomes an object when given a key, and the missing "x" is created as null, so
    // the second key turns that into an object as well.
    built["x"]["y"] = 1;
    built["list"].PushBack("a");
    EXPECT_EQ(built.Dump(), R"({"list":["a"],"x":{"y":1}})");
    // A key given to a list, or an entry added to an object, makes it over into the other kind
    // whole, never half of each.
    Json list = Json::Array({1});
    list["k"] = 2;
    EXPECT_EQ(list.Dump(), R"({"k":2})");
    Json object = Json::Object({{"a", 1}});
    object.PushBack(3);
    EXPECT_EQ(object.Dump(), "[3]");
    EXPECT_EQ(Json::Object({{"b", 1}, {"a", Json::Array({true, nullptr, "t", 0.5})}}).Dump(-1, true),
              R"({"b":1,"a":[true,null,"t",0.5]})");
}

TEST(JsonTest, PointersLeadIntoObjectsAndLists) {
    Json j = Read(R"({"a":{"b":[10,20,{"c/d":1,"e~f":2}]},"":3})");
    const struct {
        const char* pointer;
        // In a pointer ~1 stands for a slash and ~0 for a tilde; any other escape, as in "~2f",
        // leads nowhere. "/" names the member with the empty key, hence 3. List positions are
        // plain digits without a leading zero, so "01" and "-" find nothing, and "a" fails for
        // want of its leading slash.
        const char* found;  // its text, or null when it leads nowhere
    } cases[] = {
        {"", nullptr},  // the whole value, checked below
        {"/a/b/1", "20"},    {"/a/b/2/c~1d", "1"},  {"/a/b/2/e~0f", "2"}, {"/", "3"},
        {"/a/b/3", nullptr}, {"/a/b/01", nullptr},  {"/a/b/-", nullptr},  {"/a/b/x", nullptr},
        {"/a/c", nullptr},   {"/a/b/1/x", nullptr}, {"a", nullptr},       {"/a/b/2/e~2f", nullptr},
    };
    for (const auto& c : cases) {
        if (!*c.pointer) continue;
        const Json* at = j.At(c.pointer);
        EXPECT_EQ(at ? at->Dump() : "nowhere", c.found ? c.found : "nowhere") << c.pointer;
    }
    // The address is compared, not the value: At points into the tree itself, so the write below
    // changes j.
    EXPECT_EQ(j.At(""), &j);
    *j.At("/a/b/0") = "ten";
    EXPECT_EQ(j["a"]["b"][0].AsString(), "ten");
}

TEST(JsonTest, TheShippedSceneReadsAndWritesBackAsItIs) {
    std::ifstream in(std::string(EYELET_SOURCE_DIR) + "/assets/scene.json");
    std::stringstream text;
    text << in.rdbuf();
    // If the file cannot be opened the text is empty, which Parse refuses, so the test fails here
    // and at the assertion below.
    const Json scene = Read(text.str());
    ASSERT_TRUE(scene.IsObject());
    EXPECT_EQ(Read(scene.Dump()), scene);
    // Indentation must not alter content: reading the indented form and dumping it compactly gives
    // the same text as dumping the scene directly.
    EXPECT_EQ(Read(scene.Dump(2)).Dump(), scene.Dump());
}

}  // namespace
