// The shoe and lace tests' scene: the game's own, with no manager's creation step run but the
// lace manager's and none updating, so only the shoes' and laces' own work is seen.
//
// Shoes are described by letters: 'A' is colour 0, 'B' colour 1, ...; a lower-case letter is a
// lace of that colour that is locked for the current merge pass.
#pragma once

#include <cctype>
#include <string>
#include <vector>

#include "game/GameCommon.h"
#include "game/play/Shoebox.h"
#include "game/shoes/Lace.h"
#include "game/shoes/Shoes.h"
#include "game/shoes/Slot.h"
#include "tests/game/TestScene.h"

namespace shoes_test {

using engine::GameObject;
using engine::Vec3;
using game::Lace;
using game::LaceManager;
using game::LevelManager;
using game::ShoeManager;
using game::Shoes;

inline constexpr float kDt = 1.0f / 60.0f;

// The game's scene (see TestScene) with only the lace manager's creation step run, the shoe
// tests' own motion tuning, and the state of a level under way.
struct ShoeScene : game::testing::TestScene {
    ShoeScene() {
        ShoeManager::shoesInDock = 3;
        LevelManager::currentLevel = 2;
        LevelManager::totalGoalCount = 10;
        lam->movingDuration = 0.1f;
        lam->Awake();
        sm->appearCurve = engine::AnimationCurve::Linear();
        sm->shoesAppearDuration = 0.3f;
        sm->shoesAppearInterval = 0.1f;
        sm->shoeLandingDuration = 0.2f;
        sm->swapDuration = 0.2f;
        lm->priorities = {"0_0", "1_0"};
    }

    // A w x h board of plain tiles, every cell empty.
    void Board(int w, int h) {
        LevelManager::width = w;
        LevelManager::height = h;
        LevelManager::bitmap.assign(static_cast<size_t>(w * h), engine::Color{1, 1, 1, 1});
        ShoeManager::activeShoes.assign(static_cast<size_t>(w * h), nullptr);
        LevelManager::tileCount = LevelManager::availableTileCount = static_cast<float>(w * h);
    }

    // A shoe made from the scene's template with `slotCount` (4 or 6) slots, created awake.
    Shoes* MakeShoe(int slotCount, Vec3 pos = {}, GameObject* parent = nullptr) {
        const Shoes* tmpl = slotCount == 6 ? sm->shoeTemplate6 : sm->shoeTemplate4;
        GameObject* root = scene.Clone(*tmpl->gameObject, parent ? parent : sm->shoesParent);
        root->SetActive(true);
        root->localPosition = pos;
        auto* shoe = root->Get<Shoes>();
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
};

}  // namespace shoes_test
