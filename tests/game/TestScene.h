// The scene of the board, shoe and lace tests: assembled by the game's own scene code (the
// objects, templates, interface and tuning of tests/data/assets, as the game builds them) but not
// started, so no manager's creation step runs and none updates unless a test asks. Every
// manager's shared state is reset before and after, so no test sees another's.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/SceneParts.h"
#include "engine/Engine.h"
#include "game/board/LevelManager.h"
#include "game/flow/CameraManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/flow/SoundManager.h"
#include "game/flow/ThemeManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/LaceManager.h"

namespace game::testing {

struct TestScene {
    engine::Engine engine{7};
    engine::Scene& scene = engine.scene;
    app::SceneRefs refs;
    LevelManager* lm = nullptr;
    ShoeManager* sm = nullptr;
    LaceManager* lam = nullptr;
    SceneManager* scm = nullptr;
    CharacterManager* cm = nullptr;
    SoundManager* snd = nullptr;
    engine::GameObject* templates = nullptr;

    TestScene() {
        ResetEveryManager();
        app::GameOptions options;
        options.assetsDir = std::string(EYELET_TEST_DATA) + "/assets";
        options.seed = 7;
        std::string error;
        if (!app::AssembleScene(engine, options, refs, &error)) ADD_FAILURE() << error;
        EXPECT_EQ(Managers::Register(scene), "");
        lm = refs.levelManager;
        sm = refs.shoeManager;
        lam = refs.laceManager;
        scm = refs.sceneManager;
        cm = refs.characterManager;
        snd = refs.soundManager;
        templates = scene.Find("templates");
        for (engine::Component* m : std::initializer_list<engine::Component*>{
                 refs.sceneManager, refs.soundManager, refs.characterManager, refs.cameraManager, refs.levelManager,
                 refs.themeManager, refs.shoeManager, refs.laceManager})
            m->enabled = false;
    }
    ~TestScene() { ResetEveryManager(); }
    TestScene(const TestScene&) = delete;
    TestScene& operator=(const TestScene&) = delete;

    // Shared lists may still name objects of a scene that an earlier test destroyed.
    static void ResetEveryManager() {
        Managers::ResetStatics();
        SceneManager::ResetStatics();
        SoundManager::ResetStatics();
        CharacterManager::ResetStatics();
        CameraManager::ResetStatics();
        LevelManager::ResetStatics();
        ThemeManager::ResetStatics();
        ShoeManager::ResetStatics();
        LaceManager::ResetStatics();
    }

    engine::RecordingAudio& audio() { return static_cast<engine::RecordingAudio&>(*engine.audio); }
    engine::RecordingHaptics& haptics() { return static_cast<engine::RecordingHaptics&>(*engine.haptics); }
    engine::RecordingAnalytics& analytics() { return static_cast<engine::RecordingAnalytics&>(*engine.analytics); }
    engine::MemoryPrefs& prefs() { return static_cast<engine::MemoryPrefs&>(*engine.prefs); }

    void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int k = 0; k < frames; ++k) engine.Step(dt, {});
    }
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f) {
        const double end = engine.time + static_cast<double>(seconds);
        while (engine.time < end - 1e-9) engine.Step(dt, {});
    }

    engine::GameObject* Obj(const std::string& name, engine::GameObject* parent = nullptr) {
        return scene.Create(name, parent);
    }
};

}  // namespace game::testing
