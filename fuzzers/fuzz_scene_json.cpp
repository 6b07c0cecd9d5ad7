// scene.json: the game either refuses the file with a message that names it, or builds the
// scene and plays its first level for a while. Inputs starting with '{' are the whole file, as
// bytes; any other input is a list of edits to the shipped file (a field, and a number, text,
// switch or removal for it), which reaches the values the data check must judge much sooner
// than bytes that first have to form valid JSON.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzzers/FuzzGame.h"

namespace {

using nlohmann::json;

const json& Shipped() {
    static const json j = [] {
        std::ifstream in(std::string(EYELET_ASSETS_DIR) + "/scene.json");
        return json::parse(in);
    }();
    return j;
}

// Every value of the shipped file, by JSON pointer.
const std::vector<json::json_pointer>& Leaves() {
    static const std::vector<json::json_pointer> leaves = [] {
        std::vector<json::json_pointer> out;
        const json flat = Shipped().flatten();
        for (auto it = flat.begin(); it != flat.end(); ++it) out.emplace_back(it.key());
        return out;
    }();
    return leaves;
}

std::string Edited(const uint8_t* data, size_t size) {
    json j = Shipped();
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
    static const json kLimits[] = {json(2147483647),
                                   json(2147483648u),
                                   json(-2147483647 - 1),
                                   json(int64_t{-2147483649}),
                                   json(uint64_t{1} << 32),
                                   json(std::numeric_limits<int64_t>::max()),
                                   json(std::numeric_limits<uint64_t>::max()),
                                   json(-1),
                                   json(0),
                                   json(1e308),
                                   json(-0.0)};
    for (size_t i = 0; i + 6 <= size; i += 6) {
        const auto& leaf = Leaves()[(data[i] << 8 | data[i + 1]) % Leaves().size()];
        const int raw = static_cast<int8_t>(data[i + 3]) * 65536 + data[i + 4] * 256 + data[i + 5];
        json& v = j[leaf];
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
                v = json::array();
                break;
            case 6:
                v = std::ldexp(1.0, raw % 200);
                break;  // very large (or tiny) numbers
            default:
                v = kLimits[static_cast<size_t>(data[i + 5]) % (sizeof kLimits / sizeof kLimits[0])];
                break;  // at and just beyond the limits of the game's ints
        }
    }
    return j.dump();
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
