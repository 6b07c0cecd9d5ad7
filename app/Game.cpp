// Builds the game's scene from its data files and starts it.
#include "app/Game.h"

#include <fstream>

#include "app/SceneParts.h"
#include "game/flow/Managers.h"

namespace app {

bool BuildGame(engine::Engine& e, const GameOptions& o, std::string* error) {
    e.screenWidth = o.screenWidth;
    e.screenHeight = o.screenHeight;
    e.random.Seed(o.seed);
    const std::string file = o.assetsDir + "/scene.json";
    std::ifstream in(file);
    if (!in) {
        if (error) *error = file + ": missing or unreadable";
        return false;
    }
    nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    if (data.is_discarded()) {
        if (error) *error = file + ": not valid JSON";
        return false;
    }
    SceneRefs refs;
    CreateManagers(e.scene, refs);
    BuildWorld(e, refs);
    BuildUI(e, refs);
    if (!ApplySceneData(data, file, refs, error)) return false;
    if (!LoadLevels(data, o.assetsDir, file, refs, error)) return false;
    // The registry fills itself first; every other creation step may use it.
    e.scene.Start({refs.managers});
    return true;
}

}  // namespace app
