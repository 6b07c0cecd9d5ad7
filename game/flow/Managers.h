// The registry of the eight managers, filled at creation from the scene objects' names.
#pragma once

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
};

}  // namespace game
