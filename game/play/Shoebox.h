// A shoebox: asks for one colour (or any, as a rainbow box), packs finished shoes, and reopens
// with a new colour until the level's goal is reached.
#pragma once

#include <vector>

#include "engine/Engine.h"

namespace game {

class Shoes;

class Shoebox : public engine::ComponentT<Shoebox> {
public:
    static inline int spawnIndex = -1;

    bool ready = false;
    int index = 0;
    int colorID = -1;
    std::vector<engine::MeshRenderer*> shoeboxMeshRenderers;
    engine::Animator* anim = nullptr;
    engine::GameObject* shoesPos = nullptr;
    Shoes* shoes = nullptr;
    // Where the box rests while open, on whatever holds it (the scene's placement); packing
    // moves it to the shoe.
    engine::Vec3 homePosition;

    void Awake() override;
    void Appear();
    engine::Seq Appear_();
    void SetColor(int colID);
    void FindShoesToPack();
    void PackShoes(Shoes* _shoes);
    engine::Seq PackShoes_(Shoes* shoes_);
    void Reset();

    void RemapRefs(const engine::CloneMap& m) override {
        m.Fix(shoeboxMeshRenderers);
        m.Fix(anim);
        m.Fix(shoesPos);
    }

private:
};

}  // namespace game
