// The deal's colour rules on plain values: the colour pick that leans towards the colours the
// first two shoeboxes ask for with a chance set by how full the board is, and the lace draws of a
// dock shoe and of a shoe the level map places. The random draws come from the caller, in the
// order the rules make them.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "game/rules/Boxes.h"

namespace game::rules {

// One band of the pick's table: a board-fill threshold and the chance of a box colour.
using Band = std::array<float, 2>;
// "T_P" with either decimal separator, so the table reads the same whatever the device's format.
[[nodiscard]] Band ParseBand(std::string entry);

// What the pick reads besides the candidates.
struct PickContext {
    float fill = 0;               // (tiles - free plain tiles) / tiles
    std::span<const Band> bands;  // ascending thresholds, the first 0
    std::span<const Box> boxes;   // the level's boxes; only the first two steer the pick
};

// The colour of the next run of laces among the candidates, or -1. Draws: u, then r.
[[nodiscard]] int GetAColorID(const std::vector<int>& candidates, const PickContext& ctx, Draws& draws);

// The deal's tuning.
struct DealTuning {
    int minLace = 2, maxLace = 4, maxSameColorCount = 3;
    int slotCount = 4;
};

// The lace colours of a new dock shoe, slot by slot. Draws: the target, then per run the pick's
// and the run length's.
[[nodiscard]] std::vector<int> GetLaces(const DealTuning& t, const std::vector<int>& pool, const PickContext& ctx,
                                        Draws& draws);
// The same for a shoe the level map places: it draws until it has its whole target, a refused
// pick drawn again, or until no candidate is left.
[[nodiscard]] std::vector<int> GetLacesPreSpawn(const DealTuning& t, std::vector<int> candidates,
                                                const PickContext& ctx, Draws& draws);
// The candidates of a placed shoe: from level 4 on every colour the level can reach, before that
// the pool.
[[nodiscard]] std::vector<int> PreSpawnCandidates(int level, int maxColorCount, const std::vector<int>& pool);

}  // namespace game::rules
