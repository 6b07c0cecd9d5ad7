// The registry of the eight managers, filled at creation from the scene objects' names. The game
// reads them without asking whether they are there: the scene assembly checks once, before the
// scene starts, that every one was found.
#pragma once

#include <string>

#include "engine/Scene.h"

namespace game {

class SceneManager;
class SoundManager;
class CharacterManager;
class CameraManager;
class LevelManager;
class ThemeManager;
class ShoeManager;
class LaceManager;

class Managers : public engine::ComponentT<Managers> {
public:
    static inline SceneManager* sceneManager = nullptr;
    static inline SoundManager* soundManager = nullptr;
    static inline CharacterManager* characterManager = nullptr;
    static inline CameraManager* cameraManager = nullptr;
    static inline LevelManager* levelManager = nullptr;
    static inline ThemeManager* themeManager = nullptr;
    static inline ShoeManager* shoeManager = nullptr;
    static inline LaceManager* laceManager = nullptr;

    void Awake() override;
    // Fills the registry from the scene; returns the names of the managers it found no object
    // for (", " between them), or "" when every one is there.
    static std::string Register(const engine::Scene& scene);
    // The registry empty, as before any scene.
    static void ResetStatics();
};

}  // namespace game
