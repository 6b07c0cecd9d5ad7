// One lace slot of a shoe: its number and its two eyelets (out, back in), both children of the
// slot holder that a lace of this slot hangs on.
#pragma once

#include <vector>

#include "engine/Scene.h"

namespace game {

class Slot : public engine::ComponentT<Slot> {
public:
    int slotID = 0;
    std::vector<engine::GameObject*> eyelets;
    void RemapRefs(const engine::CloneMap& m) override { m.Fix(eyelets); }
};

}  // namespace game
