// The pieces of the scene assembly, shared by SceneWorld.cpp, SceneUI.cpp and SceneData.cpp.
#pragma once

#include <string>

#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/Json.h"

namespace game {
class SceneManager;
class SoundManager;
class CharacterManager;
class CameraManager;
class LevelManager;
class ThemeManager;
class ShoeManager;
class LaceManager;
class Managers;
}  // namespace game

namespace app {

struct SceneRefs {
    game::Managers* managers = nullptr;
    game::SceneManager* sceneManager = nullptr;
    game::SoundManager* soundManager = nullptr;
    game::CharacterManager* characterManager = nullptr;
    game::CameraManager* cameraManager = nullptr;
    game::LevelManager* levelManager = nullptr;
    game::ThemeManager* themeManager = nullptr;
    game::ShoeManager* shoeManager = nullptr;
    game::LaceManager* laceManager = nullptr;
};

// Builds every object of the scene and applies scene.json and the level images to it, without
// starting it (no creation step runs): BuildGame before its start, and the tests' scenes.
bool AssembleScene(engine::Engine& engine, const GameOptions& options, SceneRefs& refs, std::string* error);

// Creates the manager objects under their names (the scene manager last, so that its creation
// step, which starts the first level, runs after every other manager's).
void CreateManagers(engine::Scene& scene, SceneRefs& refs);
// The 3D world: camera, board parent, templates, dock, boxes, effects, sounds.
void BuildWorld(engine::Engine& engine, SceneRefs& refs);
// Every panel, text, image and button.
void BuildUI(engine::Engine& engine, SceneRefs& refs);
// Lays the world out for each board and screen (app/ScreenFit.h) as the game goes.
void KeepLayout(engine::Engine& engine, SceneRefs& refs);
// Applies scene.json's tuning values and checks them; false with "file: field: what" on error.
bool ApplySceneData(const engine::Json& data, const std::string& file, SceneRefs& refs, std::string* error);
// Reads the level images listed in scene.json.
bool LoadLevels(const engine::Json& data, const std::string& assetsDir, const std::string& file, SceneRefs& refs,
                std::string* error);

}  // namespace app
