// Building the whole game into an engine: scene data, level images, every object of the scene.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Engine.h"

namespace app {

struct GameOptions {
    std::string assetsDir = EYELET_ASSETS_DIR;
    uint64_t seed = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
};

// Builds the scene from assetsDir/scene.json and the level images, then starts it (the creation
// steps run and the first level begins). On bad data returns false with one message naming the
// file, the field and what is wrong; the engine is then left without a started scene.
bool BuildGame(engine::Engine& engine, const GameOptions& options, std::string* error);

// A user-interface control by its object name (a button, or the level-select field).
engine::GameObject* FindControl(const engine::Scene& scene, const std::string& name);

}  // namespace app
