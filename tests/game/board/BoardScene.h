// A small hand-built scene for the level board's unit tests: an engine with recording services,
// a LevelManager with tile templates, materials, texts, animators and effects, and the other
// managers it talks to, registered in Managers. Only LevelManager's creation step is run, so
// the other managers' own creation and per-frame work stay out of these tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/flow/SoundManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"

namespace board_test {

using Rgba = std::array<uint8_t, 4>;
inline constexpr Rgba kWhite{255, 255, 255, 255};
inline constexpr Rgba kBlack{0, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kRed{255, 0, 0, 255};
inline Rgba Locked(uint8_t value, uint8_t alpha = 255) {
    return {value, 0, 255, alpha};
}

// A level image from rows listed top first, as the file stores them.
inline game::LevelImage ImageTopFirst(int w, const std::vector<std::vector<Rgba>>& rowsTopFirst) {
    game::LevelImage img;
    img.width = w;
    img.height = static_cast<int>(rowsTopFirst.size());
    for (const auto& row : rowsTopFirst)
        for (const Rgba& px : row) img.rgba.insert(img.rgba.end(), px.begin(), px.end());
    return img;
}

// A w x h image of one colour.
inline game::LevelImage Filled(int w, int h, Rgba px) {
    return ImageTopFirst(
        w, std::vector<std::vector<Rgba>>(static_cast<size_t>(h), std::vector<Rgba>(static_cast<size_t>(w), px)));
}

struct BoardScene {
    engine::Engine engine{7};
    engine::Scene& scene = engine.scene;
    game::LevelManager* lm = nullptr;
    game::SceneManager* scm = nullptr;
    game::ShoeManager* sm = nullptr;
    game::CharacterManager* cm = nullptr;
    game::SoundManager* snd = nullptr;
    engine::Material* normal = nullptr;
    engine::Material* disabled = nullptr;

    engine::RecordingAudio& audio() { return static_cast<engine::RecordingAudio&>(*engine.audio); }
    engine::RecordingHaptics& haptics() { return static_cast<engine::RecordingHaptics&>(*engine.haptics); }
    engine::RecordingAnalytics& analytics() { return static_cast<engine::RecordingAnalytics&>(*engine.analytics); }
    engine::MemoryPrefs& prefs() { return static_cast<engine::MemoryPrefs&>(*engine.prefs); }

    BoardScene() {
        game::SceneManager::hapticOff = 0;
        game::CharacterManager::isAlive = false;
        game::CharacterManager::canTouch = false;
        game::ShoeManager::shoesTemplate = nullptr;
        game::ShoeManager::scoreToIncreaseColor = 1;
        // Shared lists may still name objects of a scene that an earlier test destroyed.
        game::ShoeManager::allShoes.clear();
        game::ShoeManager::availableShoes.clear();
        game::ShoeManager::activeShoes.clear();
        game::ShoeManager::dockShoes.clear();
        game::ShoeManager::connectingShoes.clear();
        game::ShoeManager::sortingShoes.clear();
        game::ShoeManager::finishedShoes.clear();
        game::ShoeManager::lockedLaces.clear();
        game::ShoeManager::currentShoes = nullptr;
        game::ShoeManager::availableColorIDs_ForShoeboxes.clear();
        game::CharacterManager::selectingShoes = nullptr;

        scm = Obj("sceneManager")->Add<game::SceneManager>();
        sm = Obj("shoeManager")->Add<game::ShoeManager>();
        cm = Obj("characterManager")->Add<game::CharacterManager>();
        snd = Obj("soundManager")->Add<game::SoundManager>();
        lm = Obj("levelManager")->Add<game::LevelManager>();
        // Only the level manager is under test: the others neither update nor start.
        scm->enabled = sm->enabled = cm->enabled = snd->enabled = false;

        game::Managers::sceneManager = scm;
        game::Managers::shoeManager = sm;
        game::Managers::characterManager = cm;
        game::Managers::soundManager = snd;
        game::Managers::levelManager = lm;
        game::Managers::laceManager = nullptr;
        game::Managers::cameraManager = nullptr;
        game::Managers::themeManager = nullptr;

        snd->wrong = Sound("wrong");
        snd->tileUnlock = Sound("tileUnlock");
        snd->finishLevel = Sound("finishLevel");
        for (int k = 0; k < 3; ++k) snd->coins.push_back(Sound("coin" + std::to_string(k)));
        cm->landingArea = Obj("landingArea");
        cm->finishParticle = Obj("finishParticle")->Add<engine::ParticleEffect>();

        for (engine::Panel** p :
             {&scm->btnsCanvanGroup, &scm->coinModuleCanvasGroup, &scm->settingsCanvasGroup, &scm->boosterCanvasGroup,
              &scm->btnDeactivateBoosterCanvasGroup, &scm->popupRestartCanvasGroup, &scm->unlockBoosterCanvasGroup})
            *p = Obj("panel")->Add<engine::Panel>();

        normal = scene.CreateMaterial("tileNormal");
        disabled = scene.CreateMaterial("tileDisabled");
        lm->tile_Normal = normal;
        lm->tile_Disabled = disabled;
        engine::GameObject* templates = Obj("templates");
        templates->SetActive(false);
        lm->tileParent = Obj("tileParent");
        lm->tileTemplate = Obj("tileTemplate", templates);
        lm->tileTemplate->Add<engine::MeshRenderer>()->SetMaterial(normal);
        lm->tileForSaleTemplate = Obj("tileForSaleTemplate", templates);
        Obj("price", lm->tileForSaleTemplate)->Add<engine::Text>();
        lm->lockedTileTemplate = Obj("lockedTileTemplate", templates);
        Obj("number", lm->lockedTileTemplate)->Add<engine::Text>();
        for (int k = 0; k < 3; ++k)
            lm->tileUnlockParticles.push_back(Obj("tileUnlockParticle")->Add<engine::ParticleEffect>());
        lm->notEnoughCoinWarningAnim = Anim("notEnoughCoinWarning");

        lm->coinText = Text("coinText");
        lm->finishModuleCoinText = Text("finishModuleCoinText");
        lm->levelText = Text("levelText");
        lm->progressText = Text("progressText");
        lm->progressBarTransform = Obj("progressBar");
        lm->progressModuleAnim = Anim("progressModule");
        lm->finishModuleAnim = Anim("finishModule");
        lm->coinAnim = Anim("coin");
        lm->settingsAnim = Anim("settings");
        lm->btnPlayText = Text("btnPlayText");
        lm->btnPlayImg = Obj("btnPlayImg")->Add<engine::Image>();
        engine::GameObject* fieldParent = Obj("levelSelect");
        lm->inputField = Obj("inputField", fieldParent)->Add<engine::InputField>();
        lm->cheatCanvasGroup = fieldParent->Add<engine::Panel>();
        lm->cheatCode = "0213";

        lm->goals = {"4_easy", "6_mid", "8_hard"};
        lm->rainbowEveryColors = {4, 6, 8, 7};
        lm->maxColorCounts = {3, 3, 4, 4, 6};
        lm->maxColorCountLimit = 6;
        lm->maps = {Filled(3, 3, kWhite)};

        lm->boosterInfoText = Text("boosterInfo");
        lm->booserWarningAnim = Anim("boosterWarning");
        lm->dockShoesCoverCanvasGroup = Obj("dockCover")->Add<engine::Panel>();
        lm->unlockBoosterIcon = Obj("unlockIcon")->Add<engine::Image>();
        lm->unlockBoosterInfoText = Text("unlockInfo");
        lm->boosterCaptions = {"HAMMER", "SWAP", "SHUFFLE"};
        lm->boosterInfoStrings = {"TAP A SHOE", "DRAG A SHOE", ""};
        lm->boosterIconSprites = {"hammer", "swap", "shuffle"};
        lm->unlockBoosterInfo = {"hammer info", "swap info", "shuffle info"};
        for (int k = 0; k < 3; ++k) {
            engine::GameObject* button = Obj(std::to_string(k));
            lm->boosterAnims.push_back(button->Add<engine::Animator>());
            lm->boosterIconAnims.push_back(Obj("icon", button)->Add<engine::Animator>());
            lm->btnBoosterCaptions.push_back(Obj("caption", button)->Add<engine::Text>());
            lm->boosterCountTexts.push_back(Obj("count", Obj("countBadge", button))->Add<engine::Text>());
            lm->boosterPriceTexts.push_back(Obj("price", Obj("priceBadge", button))->Add<engine::Text>());
        }
    }

    // Runs LevelManager's creation step with what the preferences hold now.
    void Create() { lm->Awake(); }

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
    engine::Text* Text(const std::string& name) { return Obj(name)->Add<engine::Text>(); }
    engine::Animator* Anim(const std::string& name) { return Obj(name)->Add<engine::Animator>(); }
    engine::AudioSource* Sound(const std::string& clip) {
        auto* a = Obj(clip)->Add<engine::AudioSource>();
        a->clip = clip;
        return a;
    }
};

}  // namespace board_test
