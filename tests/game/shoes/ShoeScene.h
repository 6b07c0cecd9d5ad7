// A small hand-built scene for the shoe and lace tests: an engine with recording services, the
// lace manager with its lace template, the shoe manager's motion tuning, and the other managers
// the shoes call, registered in Managers. No manager's creation step runs except the lace
// manager's, and none updates, so only the shoes' and laces' own work is seen.
//
// Shoes are described by letters: 'A' is colour 0, 'B' colour 1, ...; a lower-case letter is a
// lace of that colour that is locked for the current merge pass.
#pragma once

#include <cctype>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/GameCommon.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/flow/SoundManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/play/Shoebox.h"
#include "game/shoes/Lace.h"
#include "game/shoes/LaceManager.h"
#include "game/shoes/Shoes.h"
#include "game/shoes/Slot.h"

namespace shoes_test {

using engine::GameObject;
using engine::Vec3;
using game::Lace;
using game::LaceManager;
using game::LevelManager;
using game::ShoeManager;
using game::Shoes;

inline constexpr float kDt = 1.0f / 60.0f;

struct ShoeScene {
    engine::Engine engine{7};
    engine::Scene& scene = engine.scene;
    ShoeManager* sm = nullptr;
    LaceManager* lam = nullptr;
    LevelManager* lm = nullptr;
    game::CharacterManager* cm = nullptr;
    game::SoundManager* snd = nullptr;
    game::SceneManager* scm = nullptr;
    GameObject* templates = nullptr;

    engine::RecordingAudio& audio() { return static_cast<engine::RecordingAudio&>(*engine.audio); }
    engine::RecordingHaptics& haptics() { return static_cast<engine::RecordingHaptics&>(*engine.haptics); }

    ShoeScene() {
        ResetStatics();
        scm = Obj("sceneManager")->Add<game::SceneManager>();
        sm = Obj("shoeManager")->Add<ShoeManager>();
        cm = Obj("characterManager")->Add<game::CharacterManager>();
        snd = Obj("soundManager")->Add<game::SoundManager>();
        lm = Obj("levelManager")->Add<LevelManager>();
        lam = Obj("laceManager")->Add<LaceManager>();
        scm->enabled = sm->enabled = cm->enabled = snd->enabled = lm->enabled = false;
        game::Managers::sceneManager = scm;
        game::Managers::shoeManager = sm;
        game::Managers::characterManager = cm;
        game::Managers::soundManager = snd;
        game::Managers::levelManager = lm;
        game::Managers::laceManager = lam;
        game::Managers::cameraManager = nullptr;
        game::Managers::themeManager = nullptr;

        snd->hammer = Sound("hammer");
        snd->shoeFinish = Sound("shoeFinish");

        templates = Obj("templates");
        templates->SetActive(false);

        // Laces.
        lam->laceParent = Obj("laceParent");
        GameObject* lace = Obj("laceTemplate", templates);
        auto* laceComp = lace->Add<Lace>();
        laceComp->meshRenderer = lace->Add<engine::MeshRenderer>();
        laceComp->bender = lace->Add<engine::Bender>();
        laceComp->spline = Obj("spline", lace)->Add<engine::Spline>();
        laceComp->movingSpline = Obj("movingSpline", lace)->Add<engine::Spline>();
        lam->laceTemplate = lace;
        for (int c = 0; c < 8; ++c) {
            lam->laceMats.push_back(scene.CreateMaterial("lace" + std::to_string(c)));
            lam->laceMats_Finished.push_back(scene.CreateMaterial("laceFinished" + std::to_string(c)));
            sm->shoesMats.push_back(scene.CreateMaterial("shoe" + std::to_string(c)));
        }
        lam->movingDuration = 0.1f;
        lam->Awake();

        // Shoe motion.
        sm->shoesParent = Obj("shoesParent");
        sm->shoesStartPos = Obj("shoesStartPos");
        sm->shoesStartPos->localPosition = {0, 0.5f, -10};
        for (int k = 0; k < 3; ++k) {
            GameObject* slot = Obj("dockSlot" + std::to_string(k));
            slot->localPosition = {(static_cast<float>(k) - 1) * 2, 0, -5};
            sm->shoesDockSlots.push_back(slot);
        }
        sm->shoesMatGray = scene.CreateMaterial("gray");
        sm->shoesMatGray_Finished = scene.CreateMaterial("grayFinished");
        sm->hammerParticle = Obj("hammerParticle")->Add<engine::ParticleEffect>();
        sm->appearCurve = engine::AnimationCurve::Linear();
        sm->shoesAppearDuration = 0.3f;
        sm->shoesAppearInterval = 0.1f;
        sm->shoeLandingDuration = 0.2f;
        sm->swapDuration = 0.2f;
        for (int k = 0; k < 2; ++k) {
            sm->finishParticles.push_back(Obj("finishParticle")->Add<engine::ParticleEffect>());
            sm->shoeboxParticles.push_back(Obj("shoeboxParticle")->Add<engine::ParticleEffect>());
        }
        lm->priorities = {"0_0", "1_0"};

        // Tiles for sale and locked tiles, so that landings can be refused on them.
        lm->tileParent = Obj("tileParent");
        lm->tileForSaleTemplate = Obj("tileForSaleTemplate", templates);
        Obj("price", lm->tileForSaleTemplate)->Add<engine::Text>();
        lm->lockedTileTemplate = Obj("lockedTileTemplate", templates);
        Obj("number", lm->lockedTileTemplate)->Add<engine::Text>();
    }

    ~ShoeScene() {
        game::Managers::sceneManager = nullptr;
        game::Managers::shoeManager = nullptr;
        game::Managers::characterManager = nullptr;
        game::Managers::soundManager = nullptr;
        game::Managers::levelManager = nullptr;
        game::Managers::laceManager = nullptr;
        ResetStatics();
    }

    static void ResetStatics() {
        game::SceneManager::hapticOff = 0;
        game::CharacterManager::canTouch = false;
        ShoeManager::allShoes.clear();
        ShoeManager::availableShoes.clear();
        ShoeManager::activeShoes.clear();
        ShoeManager::dockShoes.clear();
        ShoeManager::connectingShoes.clear();
        ShoeManager::sortingShoes.clear();
        ShoeManager::lockedLaces.clear();
        ShoeManager::finishedShoes.clear();
        ShoeManager::availableColorIDs_ForShoeboxes.clear();
        ShoeManager::shoesTemplate = nullptr;
        ShoeManager::currentShoes = nullptr;
        ShoeManager::shoesInDock = 3;
        ShoeManager::shoesOnBoard = 0;
        ShoeManager::landedShoeCount = 0;
        ShoeManager::lastLandingIndex = -1;
        LevelManager::bitmap.clear();
        LevelManager::width = LevelManager::height = 0;
        LevelManager::tileCount = LevelManager::availableTileCount = 0;
        LevelManager::activatingBoosterIndex = -1;
        LevelManager::swapIndex0 = LevelManager::swapIndex1 = -1;
        LevelManager::currentLevel = 2;
        LevelManager::totalGoalFinished = 0;
        LevelManager::totalGoalCount = 10;
        for (auto* pool : {&LevelManager::allLockedTiles, &LevelManager::availableLockedTiles,
                           &LevelManager::allTileForSales, &LevelManager::availableTileForSales})
            pool->clear();
        LevelManager::activeLockedTiles.clear();
        LevelManager::activeTileForSales.clear();
        LaceManager::allLaces.clear();
        LaceManager::availableLaces.clear();
        LaceManager::activeLaces.clear();
        LaceManager::currentLace = nullptr;
        LaceManager::movingLaceCount = 0;
    }

    // A w x h board of plain tiles, every cell empty.
    void Board(int w, int h) {
        LevelManager::width = w;
        LevelManager::height = h;
        LevelManager::bitmap.assign(static_cast<size_t>(w * h), engine::Color{1, 1, 1, 1});
        ShoeManager::activeShoes.assign(static_cast<size_t>(w * h), nullptr);
        LevelManager::tileCount = LevelManager::availableTileCount = static_cast<float>(w * h);
    }

    // A shoe with `slotCount` slots across its top, like the scene's templates, created awake.
    Shoes* MakeShoe(int slotCount, Vec3 pos = {}, GameObject* parent = nullptr) {
        GameObject* root = Obj("shoe", parent ? parent : sm->shoesParent);
        root->localPosition = pos;
        auto* shoe = root->Add<Shoes>();
        shoe->anim = root->Add<engine::Animator>();
        shoe->collider = root->Add<engine::Collider>();
        shoe->collider->enabled = false;
        GameObject* body = Obj("body", root);
        auto* mr = body->Add<engine::MeshRenderer>();
        mr->materials = {sm->shoesMatGray, sm->shoesMatGray};
        shoe->shoeMeshRenderers.push_back(mr);
        shoe->border = Obj("border", root);
        shoe->border->SetActive(false);
        for (int k = 0; k < slotCount; ++k) {
            GameObject* holder = Obj("slot" + std::to_string(k), root);
            holder->localPosition = {0, 0.44f, static_cast<float>(k) * 0.1f};
            auto* slot = holder->Add<game::Slot>();
            slot->slotID = k;
            for (int e = 0; e < 2; ++e) {
                GameObject* eye = Obj("eyelet", holder);
                eye->localPosition = {e == 0 ? -0.12f : 0.12f, 0, 0};
                slot->eyelets.push_back(eye);
            }
            shoe->slots.push_back(slot);
        }
        shoe->Awake();
        return shoe;
    }

    // Gives the shoe laces by letters (see the top of the file), into its next slots.
    Shoes* Fill(Shoes* shoe, const std::string& letters) {
        for (char ch : letters) {
            const int col = std::toupper(static_cast<unsigned char>(ch)) - 'A';
            shoe->PutALaceToSlot(static_cast<int>(shoe->laces.size()), col);
            if (std::islower(static_cast<unsigned char>(ch))) ShoeManager::lockedLaces.push_back(shoe->laces.back());
        }
        return shoe;
    }

    Shoes* MakeShoe(int slotCount, const std::string& letters, Vec3 pos = {}) {
        return Fill(MakeShoe(slotCount, pos), letters);
    }

    static bool Locked(const Lace* l) {
        const auto& v = ShoeManager::lockedLaces;
        return std::find(v.begin(), v.end(), l) != v.end();
    }

    // The shoe's laces as letters, lower case for locked ones.
    static std::string Letters(const Shoes* shoe) {
        std::string s;
        for (const Lace* l : shoe->laces) {
            const char ch = static_cast<char>('A' + l->colorID);
            s.push_back(Locked(l) ? static_cast<char>(std::tolower(ch)) : ch);
        }
        return s;
    }

    void Step(int frames = 1) {
        for (int k = 0; k < frames; ++k) engine.Step(kDt, {});
    }
    void StepSeconds(float seconds) {
        const double end = engine.time + static_cast<double>(seconds);
        while (engine.time < end - 1e-9) engine.Step(kDt, {});
    }

    GameObject* Obj(const std::string& name, GameObject* parent = nullptr) { return scene.Create(name, parent); }
    engine::AudioSource* Sound(const std::string& clip) {
        auto* a = Obj(clip)->Add<engine::AudioSource>();
        a->clip = clip;
        return a;
    }
};

}  // namespace shoes_test
