// Builds the game's scene from its data files and starts it.
#include "app/Game.h"

#include "app/SceneParts.h"
#include "engine/backend/core/Files.h"
#include "game/flow/Managers.h"

namespace app {

bool AssembleScene(engine::Engine& e, const GameOptions& o, SceneRefs& refs, std::string* error) {
    e.screenWidth = o.screenWidth;
    e.screenHeight = o.screenHeight;
    e.random.Seed(o.seed);
    const std::string file = o.assetsDir + "/scene.json";
    // The shipped file is some kilobytes; a megabyte is far more than any scene needs.
    const engine::backend::FileRead read = engine::backend::ReadFile(file, size_t{1} << 20);
    if (read.status != engine::backend::FileRead::Status::Ok) {
        if (error) *error = file + ": " + engine::backend::Describe(read);
        return false;
    }
    engine::Json data;
    if (!engine::Json::Parse({read.bytes.data(), read.bytes.size()}, data)) {
        if (error) *error = file + ": not valid JSON";
        return false;
    }
    CreateManagers(e.scene, refs);
    BuildWorld(e, refs);
    BuildUI(e, refs);
    if (!ApplySceneData(data, file, refs, error)) return false;
    return LoadLevels(data, o.assetsDir, file, refs, error);
}

bool BuildGame(engine::Engine& e, const GameOptions& o, std::string* error) {
    SceneRefs refs;
    if (!AssembleScene(e, o, refs, error)) return false;
    KeepLayout(e, refs);
    // The game reads its managers without asking whether they are there; a scene without one
    // is refused here, once, by name.
    if (const std::string missing = game::Managers::Register(e.scene); !missing.empty()) {
        if (error) *error = "the scene has no " + missing;
        return false;
    }
    // The registry fills itself first; every other creation step may use it.
    e.scene.Start({refs.managers});
    return true;
}

}  // namespace app
