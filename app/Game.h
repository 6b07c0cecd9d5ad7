// Building the whole game into an engine: scene data, level images, every object of the scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/backend/core/Png.h"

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

// The range of a number in scene.json within which the game plays, stays defined and its camera
// shows the whole board; a value outside it is refused. `field` is "section.key" (for a list or
// an array of three, the range of each entry).
struct SceneRange {
    std::string field;
    double lo, hi;
    bool whole;  // a whole number (an int of the game)
};
const std::vector<SceneRange>& SceneRanges();

// What a level image may be: a cell a pixel, at most 64 cells a side, in a file of at most a
// megabyte.
inline constexpr engine::backend::PngLimits kLevelImageLimits{64, size_t{1} << 20};

// A user-interface control by its object name (a button, or the level-select field).
engine::GameObject* FindControl(const engine::Scene& scene, const std::string& name);

}  // namespace app
