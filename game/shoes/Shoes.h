// One shoe: its lace slots and laces, the colour arithmetic on them (Shoes.cpp), and its
// motions and life cycle (Shoes_Motion.cpp).
#pragma once

#include <vector>

#include "engine/Engine.h"

namespace game {

class Lace;
class Slot;
class Shoebox;

class Shoes : public engine::ComponentT<Shoes> {
public:
    int colorID = -1;
    bool finished = false;
    int index = -1;
    int dockIndex = 0;
    std::vector<Slot*> slots;
    std::vector<Lace*> laces;
    engine::Collider* collider = nullptr;
    engine::GameObject* border = nullptr;
    std::vector<engine::Outline*> outlines;
    engine::Animator* anim = nullptr;
    int matchColorNumber = 0;
    int otherColorNumber = 0;
    int freeSlotNumber = 0;
    int colorCount = 0;
    int weight = 0;
    std::vector<engine::MeshRenderer*> shoeMeshRenderers;
    // Flying in from the start position; such a shoe is not picked even when its collider is on
    // (the tutorial makes its shoe pickable as it is dealt, before it reaches the dock).
    bool appearing = false;
    // Flying after a drop, to the cell it has taken or back to its dock slot, or (the other shoe
    // of a swap) on its way to its new cell; the input gate stays closed until it settles.
    bool landing = false;
    // Dealt away by a shuffle and still seen going: in no list (not the dock, not the pool)
    // until it is reset.
    bool leaving = false;

    // Colour arithmetic.
    [[nodiscard]] int CountColor(int colID, bool ignoreLockingStatus) const;
    void CalculateParamsColor(int colID);
    [[nodiscard]] Lace* FindLaceWithColor(int colID) const;
    [[nodiscard]] Lace* FindLaceNotColor(int colID) const;
    void TakeLacesFromOther(Shoes* other, int colID);
    void TakeAllLaces(int colID, const std::vector<Shoes*>& shoes);
    [[nodiscard]] bool IsComplete() const;
    [[nodiscard]] bool IsLocked() const;
    void SortLaces();
    // SortLaces, then every lace flies to its target slot (the merge pass's MoveLaces).
    void SendLaces();
    // Something outside the shoe's own exchanges has changed its laces (the lace pool's reset).
    void LacesTouched() { lacesTouched_ = true; }
    void Finished();
    void SetColor();
    // The slot count of the level's template.
    [[nodiscard]] int SlotCount() const;

    // Life cycle and motion.
    void Awake() override;
    void Appear(int index_);
    void Appear(int index_, const std::vector<int>& cols_);
    engine::Seq Appear_(int index_, std::vector<int> cols, bool givenColors);
    void PreAppear(int index_);
    engine::Seq GetLaces_PreSpawn_();
    void GetLaces();
    void GetLaces(const std::vector<int>& cols);
    void PutALaceToSlot(int slotIndex, int colID_);
    void Reset();
    void SetOutline(bool val);
    void Land(int _index, bool swapping);
    engine::Seq Land_(int index_, bool swapping_);
    void LandSwap();
    engine::Seq LandSwap_();
    void MoveToSlot(int index_);
    engine::Seq MoveToSlot_(int index_);
    void MoveBack();
    engine::Seq MoveBack_();
    engine::Seq GlideTo_(int cell);
    void Hammered();
    // "Not this one": a shoe that cannot be picked answers a press with a small shake.
    void Shake();
    // Thrown out of the dock by a new deal: it is seen leaving, then returns to the pool.
    void Leave();
    engine::Seq Leave_();
    void Vanish();
    engine::Seq Vanish_();
    engine::Seq SetColor_();
    void JumpIntoBox(Shoebox* box_);
    engine::Seq JumpIntoBox_(Shoebox* box_);

    void RemapRefs(const engine::CloneMap& m) override {
        m.Fix(slots);
        m.Fix(collider);
        m.Fix(border);
        m.Fix(outlines);
        m.Fix(anim);
        m.Fix(shoeMeshRenderers);
    }

private:
    // Laces given, taken or sent since they were last all in their target slots as SortLaces
    // leaves them; until then SendLaces has nothing to do.
    bool lacesTouched_ = false;
    void CommonPreparation();
    // A complete shoe that no merge pass takes up finishes where it settles.
    void FinishIfCompleteAlone();
    // The flight after a drop (or the settling of a swap's other shoe) is over.
    void EndFlight();
};

}  // namespace game
