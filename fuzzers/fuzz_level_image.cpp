// The level-image loader: any bytes as a PNG from memory, and the same bytes as the only level
// image of a game that is then built and started (its map loaded, its first seconds played).
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Game.h"
#include "engine/Json.h"
#include "engine/backend/core/Png.h"
#include "fuzzers/FuzzGame.h"

namespace {

// The shipped scene data with one level image: levels/x.png in the scratch folder.
const std::string& SceneText() {
    static const std::string text = [] {
        std::ifstream in(std::string(EYELET_ASSETS_DIR) + "/scene.json");
        std::stringstream shipped;
        shipped << in.rdbuf();
        engine::Json j;
        if (!engine::Json::Parse(shipped.str(), j)) fuzz::Fail("the shipped scene.json does not read");
        j["levels"] = engine::Json::Array({"levels/x.png"});
        return j.Dump();
    }();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::backend::ImageRGBA img;
    std::string why;
    const bool decoded = engine::backend::LoadPngFromMemory(data, size, img, &why, app::kLevelImageLimits);
    if (decoded && img.pixels.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4)
        fuzz::Fail("decoded pixels do not match the image size");
    if (!decoded) return 0;

    const std::string& dir = fuzz::ScratchDir();
    fuzz::WriteFile(dir + "/levels/x.png", data, size);
    const std::string& scene = SceneText();
    fuzz::WriteFile(dir + "/scene.json", reinterpret_cast<const uint8_t*>(scene.data()), scene.size());
    app::Driver::Options o;
    o.game.assetsDir = dir;
    // Level 2: the plain level start (level 1 adds the tutorial's disabled cells).
    o.prefs = {{"CurrentLevel", 2}};
    app::Driver d(o);
    if (!d.Ok()) return 0;  // refused with a message, as it should be
    fuzz::StepChecked(d, 150);
    return 0;
}
