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
// A name counts as missing both when no object bears it and when its object has no T. The slot is
// written either way, so a failed search clears a pointer kept from an earlier scene.
template <class T>
void Find(const engine::Scene& scene, const char* name, T*& slot, std::string& missing) {
    engine::GameObject* o = scene.Find(name);
    slot = o ? o->Get<T>() : nullptr;
    if (!slot) missing += (missing.empty() ? "" : ", ") + std::string(name);
}
}  // namespace

// The list of missing names is dropped here; a caller that wants it calls Register itself.
void Managers::Awake() {
    Register(GetScene());
}

std::string Managers::Register(const engine::Scene& s) {
    std::string missing;
    Find(s, "sceneManager", sceneManager, missing);
    Find(s, "soundManager", soundManager, missing);
    Find(s, "characterManager", characterManager, missing);
    Find(s, "Main Camera", cameraManager, missing);
    Find(s, "levelManager", levelManager, missing);
    Find(s, "themeManager", themeManager, missing);
    Find(s, "shoeManager", shoeManager, missing);
    Find(s, "laceManager", laceManager, missing);
    return missing;
}

// The pointers are static and outlive the scene they point into, so they must be cleared or filled
// again before another scene's code reads them.
void Managers::ResetStatics() {
    sceneManager = nullptr;
    soundManager = nullptr;
    characterManager = nullptr;
    cameraManager = nullptr;
    levelManager = nullptr;
    themeManager = nullptr;
    shoeManager = nullptr;
    laceManager = nullptr;
}

}  // namespace game
