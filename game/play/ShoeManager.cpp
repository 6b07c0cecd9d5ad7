// The shoe pool, the shoes placed by the level map, dealing the dock and the colour pick that
// steers new laces towards the colours the shoeboxes ask for.
#include "game/play/ShoeManager.h"
#include "game/input/CharacterManager.h"

#include <algorithm>
#include <string>

#include "game/Daily.h"
#include "game/GameCommon.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/play/Shoebox.h"
#include "game/shoes/Shoes.h"

namespace game {

void ShoeManager::Awake() {
    ResetStatics();
}

void ShoeManager::ResetStatics() {
    allShoes.clear();
    availableShoes.clear();
    activeShoes.clear();
    dockShoes.clear();
    connectingShoes.clear();
    sortingShoes.clear();
    commonColorIDs.clear();
    commonColorCounts.clear();
    lockedLaces.clear();
    finishedShoes.clear();
    availableColorIDs_ForShoeboxes.clear();
    currentShoes = nullptr;
    shoesInDock = 0;
    shoesOnBoard = 0;
    landedShoeCount = 0;
    lastLandingIndex = -1;
    shoesTemplate = nullptr;
    scoreToIncreaseColor = 1;
    // A new scene is a new run of the game: the box particles start again from the first.
    shoeBoxParticleIndex = 0;
}

void ShoeManager::Init() {
    shoesOnBoard = 0;
    finishedShoes.clear();
    landedShoeCount = 0;
    availableShoes.clear();
    dockShoes.clear();
    std::fill(activeShoes.begin(), activeShoes.end(), nullptr);

    PreSpawnShoes();
    for (auto* box : shoeboxes)
        if (box) box->Appear();

    // The watchers of the previous level normally ended when it stopped being played, but one
    // caught in its settle wait (a box still busy at a restart) would otherwise live on into
    // this level beside the new one.
    StopSequence(outOfSpaceCheck_);
    StopSequence(boxRecheck_);
    outOfSpaceCheck_ = StartSequence(CheckOutOfSpace_());
    boxRecheck_ = StartSequence(DoubleCheckShoeboxes_());
}

void ShoeManager::PrepareShoes(bool destroy) {
    for (auto* shoe : allShoes) {
        shoe->Reset();
        if (destroy) {
            // Reset has put it back in the pool; a destroyed shoe must not be handed out again.
            std::erase(availableShoes, shoe);
            GetScene().Destroy(shoe->gameObject);
        }
    }
    if (destroy) allShoes.clear();
}

void ShoeManager::PreSpawnShoes() {
    const auto& bitmap = LevelManager::bitmap;
    const int cells = static_cast<int>(std::min(bitmap.size(), activeShoes.size()));
    for (int index = 0; index < cells; ++index)
        if (engine::ColorsEqual(bitmap[static_cast<size_t>(index)], engine::Color(1, 0, 0, 1)))
            PreSpawnAPairOfShoesAt(index);
}

void ShoeManager::PreSpawnAPairOfShoesAt(int index) {
    TakeShoe()->PreAppear(index);
    ++shoesOnBoard;
}

Shoes* ShoeManager::TakeShoe() {
    if (!availableShoes.empty()) {
        currentShoes = availableShoes.front();
        availableShoes.erase(availableShoes.begin());
        return currentShoes;
    }
    engine::GameObject* made = GetScene().Clone(*shoesTemplate->gameObject, shoesParent);
    currentShoes = made->Get<Shoes>();
    allShoes.push_back(currentShoes);
    return currentShoes;
}

void ShoeManager::SpawnFirstShoes() {
    StartSequence(SpawnFirstShoes_());
}

bool ShoeManager::FirstTwoBoxesReady() const {
    for (size_t i = 0; i < 2 && i < shoeboxes.size(); ++i)
        if (shoeboxes[i] && !shoeboxes[i]->ready) return false;
    return true;
}

engine::Seq ShoeManager::SpawnFirstShoes_() {
    co_await engine::NextFrame();
    while (!FirstTwoBoxesReady()) co_await engine::NextFrame();
    if (RulesLevel() == 1)
        SpawnShoes_Tut();
    else
        SpawnShoes();
    if (RulesLevel() == 1 || RulesLevel() == 2) tutHand_ = StartSequence(AnimateTutHand_(2, 5));
}

void ShoeManager::SpawnShoes() {
    // The shoes dealt away are seen leaving; meanwhile they are out of the pool, so the new deal
    // takes other shoes.
    for (auto* shoe : dockShoes) shoe->Leave();
    // A shoe whose drop was refused waits in its dock slot without being listed in dockShoes.
    // A shuffle throws it back too; otherwise the new shoe of that slot would stand on it.
    for (auto* shoe : allShoes)
        if (shoe->gameObject->ActiveSelf() && shoe->index == -1 && !shoe->leaving &&
            shoe != CharacterManager::selectingShoes &&
            std::find(dockShoes.begin(), dockShoes.end(), shoe) == dockShoes.end())
            shoe->Leave();
    dockShoes.clear();
    for (int i = 0; i < static_cast<int>(shoesDockSlots.size()); ++i) {
        PutAPairOfShoesAt(i);
        dockShoes.push_back(currentShoes);
    }
    shoesInDock = 3;
}

bool ShoeManager::AnyShoeLanding() {
    return std::any_of(allShoes.begin(), allShoes.end(), [](const Shoes* s) { return s->landing; });
}

bool ShoeManager::IsCarried(const Shoes* shoe) {
    return shoe != nullptr && shoe == CharacterManager::selectingShoes;
}

void ShoeManager::PutAPairOfShoesAt(int index) {
    TakeShoe()->Appear(index);
}

void ShoeManager::PutAPairOfShoesAt(int index, const std::vector<int>& cols) {
    TakeShoe()->Appear(index, cols);
}

std::vector<rules::Box> ShoeManager::Boxes() const {
    std::vector<rules::Box> out;
    // A box the scene lacks asks for nothing and is never ready.
    for (const Shoebox* box : shoeboxes)
        out.push_back(box ? rules::Box{box->colorID, box->ready} : rules::Box{-2, false});
    return out;
}

ShoeManager::PickInputs ShoeManager::ReadPickInputs() const {
    PickInputs in;
    in.fill = (LevelManager::tileCount - LevelManager::availableTileCount) / LevelManager::tileCount;
    for (const std::string& entry : Managers::levelManager->priorities) in.bands.push_back(rules::ParseBand(entry));
    in.boxes = Boxes();
    return in;
}

rules::DealTuning ShoeManager::DealTuning(int slotCount) const {
    return {minLace, maxLace, maxSameColorCount, slotCount};
}

int ShoeManager::GetAColorID(const std::vector<int>& colIDs_) {
    const PickInputs in = ReadPickInputs();
    EngineDraws draws(engine::Rng());
    return rules::GetAColorID(colIDs_, in.Context(), draws);
}

Shoes* ShoeManager::DockSlotShoe(int slot) {
    for (Shoes* s : allShoes)
        if (s->dockIndex == slot && s->index == -1 && !s->leaving && s->gameObject->ActiveSelf()) return s;
    return nullptr;
}

}  // namespace game
