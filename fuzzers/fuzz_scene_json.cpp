// scene.json: any bytes as the scene data, next to the shipped level images. The game either
// refuses the file with a message or builds the scene and plays its first level for a while.
#include <filesystem>

#include "fuzzers/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        const std::string d = fuzz::ScratchDir();
        const auto levels = std::filesystem::path(d) / "levels";
        for (const auto& e : std::filesystem::directory_iterator(std::string(EYELET_ASSETS_DIR) + "/levels"))
            std::filesystem::copy_file(e.path(), levels / e.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        return d;
    }();
    fuzz::WriteFile(dir + "/scene.json", data, size);
    app::Driver::Options o;
    o.game.assetsDir = dir;
    app::Driver d(o);
    if (!d.Ok()) {
        if (d.Error().rfind(dir + "/scene.json", 0) != 0 && d.Error().find("levels") == std::string::npos)
            fuzz::Fail("a refusal that names neither the file nor its levels: " + d.Error());
        return 0;
    }
    fuzz::StepChecked(d, 240);
    return 0;
}
