// scene.json: the game either refuses the file with a message that names it, or builds the
// scene and plays its first level for a while. Inputs starting with '{' are the whole file, as
// bytes; any other input is a list of edits to the shipped file (a field, and a number, text,
// switch or removal for it), which reaches the values the data check must judge much sooner
// than bytes that first have to form valid JSON.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "engine/Json.h"
#include "fuzzers/FuzzGame.h"

namespace {

using engine::Json;

const Json& Shipped() {
    static const Json j = [] {
        std::ifstream in(std::string(EYELET_ASSETS_DIR) + "/scene.json");
        std::stringstream text;
        text << in.rdbuf();
        Json shipped;
        if (!Json::Parse(text.str(), shipped)) fuzz::Fail("the shipped scene.json does not read");
        return shipped;
    }();
    return j;
}

// The JSON pointers of v's values below `at` that hold no other (empty lists and objects too).
void AddLeaves(const Json& v, const std::string& at, std::vector<std::string>& out) {
    if ((!v.IsArray() && !v.IsObject()) || v.empty()) {
        out.push_back(at);
        return;
    }
    for (size_t i = 0; i < v.size(); ++i) {
        std::string step = v.IsArray() ? std::to_string(i) : std::string();
        if (v.IsObject())
            for (const char c : v.Key(i)) step += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
        AddLeaves(v[i], at + "/" + step, out);
    }
}

// Every value of the shipped file, by JSON pointer, in the pointers' order (as the seeds were
// made).
const std::vector<std::string>& Leaves() {
    static const std::vector<std::string> leaves = [] {
        std::vector<std::string> out;
        AddLeaves(Shipped(), "", out);
        std::sort(out.begin(), out.end());
        return out;
    }();
    return leaves;
}

std::string Edited(const uint8_t* data, size_t size) {
    Json j = Shipped();
    static const char* const texts[] = {"",
                                        "_",
                                        "0_0",
                                        "1_easy",
                                        "3_hard_6",
                                        "9999999999_mid",
                                        "-4_easy",
                                        "x",
                                        "levels/level01.png",
                                        "../scene.json",
                                        "/etc/passwd",
                                        "0.5_1",
                                        "1.01_0"};
    static const Json kLimits[] = {Json(2147483647),
                                   Json(2147483648u),
                                   Json(-2147483647 - 1),
                                   Json(int64_t{-2147483649}),
                                   Json(uint64_t{1} << 32),
                                   Json(std::numeric_limits<int64_t>::max()),
                                   Json(std::numeric_limits<uint64_t>::max()),
                                   Json(-1),
                                   Json(0),
                                   Json(1e308),
                                   Json(-0.0)};
    for (size_t i = 0; i + 6 <= size; i += 6) {
        const auto& leaf = Leaves()[(data[i] << 8 | data[i + 1]) % Leaves().size()];
        const int raw = static_cast<int8_t>(data[i + 3]) * 65536 + data[i + 4] * 256 + data[i + 5];
        Json& v = *j.At(leaf);
        switch (data[i + 2] % 8) {
            case 0:
                v = raw;
                break;
            case 1:
                v = static_cast<double>(raw) / 256.0;
                break;
            case 2:
                v = texts[static_cast<size_t>(data[i + 5]) % (sizeof texts / sizeof texts[0])];
                break;
            case 3:
                v = (raw & 1) != 0;
                break;
            case 4:
                v = nullptr;
                break;
            case 5:
                v = Json::Array();
                break;
            case 6:
                v = std::ldexp(1.0, raw % 200);
                break;  // very large (or tiny) numbers
            default:
                v = kLimits[static_cast<size_t>(data[i + 5]) % (sizeof kLimits / sizeof kLimits[0])];
                break;  // at and just beyond the limits of the game's ints
        }
    }
    return j.Dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        const std::string d = fuzz::ScratchDir();
        const auto levels = std::filesystem::path(d) / "levels";
        for (const auto& e : std::filesystem::directory_iterator(std::string(EYELET_ASSETS_DIR) + "/levels"))
            std::filesystem::copy_file(e.path(), levels / e.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        return d;
    }();
    if (size > 0 && data[0] == '{') {
        fuzz::WriteFile(dir + "/scene.json", data, size);
    } else {
        const std::string text = Edited(data, size);
        fuzz::WriteFile(dir + "/scene.json", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    app::Driver::Options o;
    o.game.assetsDir = dir;
    o.prefs = {{"CurrentLevel", size > 1 ? 1 + data[size - 1] % 45 : 1}};
    app::Driver d(o);
    if (!d.Ok()) {
        if (d.Error().rfind(dir + "/scene.json", 0) != 0)
            fuzz::Fail("a refusal that does not name the file: " + d.Error());
        return 0;
    }
    fuzz::StepChecked(d, 400);
    return 0;
}
