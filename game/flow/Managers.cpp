// Fills the registry from the scene objects' names.
#include "game/flow/Managers.h"

#include "game/board/LevelManager.h"
#include "game/flow/CameraManager.h"
#include "game/flow/SceneManager.h"
#include "game/flow/SoundManager.h"
#include "game/flow/ThemeManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/LaceManager.h"

namespace game {

namespace {
template <class T>
T* Find(const engine::Scene& scene, const char* name) {
    engine::GameObject* o = scene.Find(name);
    return o ? o->Get<T>() : nullptr;
}
}  // namespace

void Managers::Awake() {
    const engine::Scene& s = GetScene();
    sceneManager = Find<SceneManager>(s, "sceneManager");
    soundManager = Find<SoundManager>(s, "soundManager");
    characterManager = Find<CharacterManager>(s, "characterManager");
    cameraManager = Find<CameraManager>(s, "Main Camera");
    levelManager = Find<LevelManager>(s, "levelManager");
    themeManager = Find<ThemeManager>(s, "themeManager");
    shoeManager = Find<ShoeManager>(s, "shoeManager");
    laceManager = Find<LaceManager>(s, "laceManager");
}

}  // namespace game
