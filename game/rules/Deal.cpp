// The deal's colour rules on plain values.
#include "game/rules/Deal.h"

#include <algorithm>
#include <cstdlib>

namespace game::rules {

namespace {

bool Contains(std::span<const int> v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

float ParseDecimal(std::string s) {
    std::replace(s.begin(), s.end(), ',', '.');
    // strtof in the "C" locale the game runs in (the web build's library has no from_chars for floats).
    return std::strtof(s.c_str(), nullptr);
}

void RemoveFirst(std::vector<int>& list, int item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// The number of laces a draw aims for: minLace plus a draw reduced over the span of targets.
int DrawLaceTarget(const DealTuning& t, Draws& draws) {
    const int span = std::max(1, t.maxLace - t.minLace + 1);
    return t.minLace + draws.Draw100() % span;
}

// The length of the next run of one colour: shorter than the last run, at most the remaining
// target, and never filling every slot with one colour.
int DrawRunLength(const DealTuning& t, int prev, int remaining, Draws& draws) {
    const int r = draws.Draw100();
    const int n = std::min({t.maxSameColorCount, prev - 1, remaining, r % std::max(1, t.maxLace) + 1, t.slotCount - 1});
    return std::max(n, 1);
}

// One run of a chosen colour: the colour leaves the candidates, the run's length is drawn, and
// the laces go into the next slots. A shoe never holds more laces than it has slots, whatever the
// tuning asks for.
void AddRun(std::vector<int>& laces, std::vector<int>& candidates, int color, const DealTuning& t, int& prev,
            int& target, Draws& draws) {
    RemoveFirst(candidates, color);
    const int n = DrawRunLength(t, prev, target, draws);
    for (int k = 0; k < n && static_cast<int>(laces.size()) < t.slotCount; ++k) laces.push_back(color);
    target -= n;
    prev = n;
}

}  // namespace

Band ParseBand(std::string entry) {
    const auto cut = entry.find('_');
    const float threshold = ParseDecimal(entry.substr(0, cut));
    const float chance = cut == std::string::npos ? 0.0f : ParseDecimal(entry.substr(cut + 1));
    return {threshold, chance};
}

int GetAColorID(const std::vector<int>& candidates, const PickContext& ctx, Draws& draws) {
    // The band is the last entry whose threshold the fill has reached, except that the last entry
    // only closes the table. A table too short to give a band leaves the chance at 0, so the pick
    // chooses among all candidates.
    const int n = static_cast<int>(ctx.bands.size());
    int k = 0;
    while (k < n && !(ctx.bands[static_cast<size_t>(k)][0] > ctx.fill)) ++k;
    const int band = std::min(k, n - 1) - 1;
    const float chance = band >= 0 ? ctx.bands[static_cast<size_t>(band)][1] : 0.0f;

    std::array<int, 2> boxColors{};
    size_t boxCount = 0;
    for (size_t i = 0; i < 2 && i < ctx.boxes.size(); ++i) {
        const Box& box = ctx.boxes[i];
        if (box.ready && box.colorID != kRainbowColorID && Contains(candidates, box.colorID))
            boxColors[boxCount++] = box.colorID;
    }
    const std::span<const int> boxList(boxColors.data(), boxCount);
    std::vector<int> others;
    for (int id : candidates)
        if (!(chance > 0 && Contains(boxList, id))) others.push_back(id);
    if (boxList.empty() && others.empty()) return -1;

    const float u = draws.Value();
    std::span<const int> chosen = others;
    if (u < chance && !boxList.empty())
        chosen = boxList;
    else if (others.empty())
        return -1;
    const int r = draws.Draw100();
    return chosen[static_cast<size_t>(r) % chosen.size()];
}

std::vector<int> GetLaces(const DealTuning& t, const std::vector<int>& pool, const PickContext& ctx, Draws& draws) {
    std::vector<int> laces;
    int target = DrawLaceTarget(t, draws);
    std::vector<int> candidates = pool;
    int prev = 10;
    // The attempt counter is compared with the shrinking remaining target, so a dock shoe often
    // ends below its first target.
    for (int i = 0; i < target; ++i) {
        const int c = GetAColorID(candidates, ctx, draws);
        if (c == -1) continue;
        AddRun(laces, candidates, c, t, prev, target, draws);
    }
    return laces;
}

std::vector<int> GetLacesPreSpawn(const DealTuning& t, std::vector<int> candidates, const PickContext& ctx,
                                  Draws& draws) {
    std::vector<int> laces;
    int target = DrawLaceTarget(t, draws);
    int prev = 10;
    // A refused pick is drawn again. Each draw succeeds with the box-colour chance, so this ends
    // at once in play; the cap only keeps a tuning that can never grant a colour from hanging the
    // level start (the shoe then keeps what it has, as when colours run out).
    constexpr int kMaxRedraws = 10000;
    while (target >= 1) {
        if (candidates.empty()) break;
        int c = -1;
        for (int tries = 0; c == -1 && tries < kMaxRedraws; ++tries) c = GetAColorID(candidates, ctx, draws);
        if (c == -1) break;
        AddRun(laces, candidates, c, t, prev, target, draws);
    }
    return laces;
}

std::vector<int> PreSpawnCandidates(int level, int maxColorCount, const std::vector<int>& pool) {
    if (level < 4) return pool;
    std::vector<int> all;
    for (int c = 0; c < maxColorCount; ++c) all.push_back(c);
    return all;
}

}  // namespace game::rules
