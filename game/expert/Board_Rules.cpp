// The rest of a level's rules on the board model, as the game has them, for playing a level out:
// the lace draw of a new dock shoe and its colour pick, the boxes' colours and packing, the
// colour pool's widening and the locked tiles' count-down. The draws come from the source given,
// in the game's order, so that from the game's random state the model deals what the game deals.
#include <algorithm>

#include "game/expert/Board.h"

namespace game::expert {

namespace {

constexpr int kRainbow = 1998;
// As the game: redraws of a box colour before it stops insisting on a colour no box holds.
constexpr int kMaxColorRedraws = 100;

bool Contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

}  // namespace

int Board::PickColor(const std::vector<int>& candidates, engine::Random& rng) const {
    const auto tiles = static_cast<float>(TileCount());
    const float fill = (tiles - static_cast<float>(FreeCells())) / tiles;
    // The last band whose threshold the fill has reached; the table's last entry only closes it.
    const int n = static_cast<int>(deal.bands.size());
    int k = 0;
    while (k < n && !(deal.bands[static_cast<size_t>(k)][0] > fill)) ++k;
    const int band = std::min(k, n - 1) - 1;
    const float chance = band >= 0 ? deal.bands[static_cast<size_t>(band)][1] : 0.0f;

    std::vector<int> boxColors, others;
    for (size_t b = 0; b < 2; ++b)
        if (boxReady[b] && boxColor[b] != kRainbow && Contains(candidates, boxColor[b]))
            boxColors.push_back(boxColor[b]);
    for (int id : candidates)
        if (!(chance > 0 && Contains(boxColors, id))) others.push_back(id);
    if (boxColors.empty() && others.empty()) return -1;
    const float u = rng.Value();
    const std::vector<int>* chosen = &others;
    if (u < chance && !boxColors.empty())
        chosen = &boxColors;
    else if (others.empty())
        return -1;
    const int r = rng.Draw100();
    return (*chosen)[static_cast<size_t>(r) % chosen->size()];
}

std::vector<int> Board::DrawLaces(engine::Random& rng) const {
    std::vector<int> laces;
    const int span = std::max(1, deal.maxLace - deal.minLace + 1);
    int target = deal.minLace + rng.Draw100() % span;
    std::vector<int> candidates = pool;
    int prev = 10;
    // The attempt counter meets the shrinking target, as in the game's draw.
    for (int i = 0; i < target; ++i) {
        const int c = PickColor(candidates, rng);
        if (c == -1) continue;
        candidates.erase(std::find(candidates.begin(), candidates.end(), c));
        const int r = rng.Draw100();
        const int n = std::max(
            1, std::min({deal.maxSameColorCount, prev - 1, target, r % std::max(1, deal.maxLace) + 1, slotCount - 1}));
        for (int k = 0; k < n && static_cast<int>(laces.size()) < slotCount; ++k) laces.push_back(c);
        target -= n;
        prev = n;
    }
    return laces;
}

void Board::Deal(engine::Random& rng) {
    dock.clear();
    for (int slot = 0; slot < 3; ++slot) dock.push_back({slot, DrawLaces(rng), true});
}

int Board::DrawBoxColor(engine::Random& rng) const {
    auto held = [this](int c) { return boxColor[0] == c || boxColor[1] == c; };
    auto draw = [&] { return pool[static_cast<size_t>(rng.Draw100()) % pool.size()]; };
    int c = draw();
    for (int redraw = 0; redraw < kMaxColorRedraws && held(c); ++redraw) c = draw();
    if (!held(c)) return c;
    for (int id : pool)
        if (!held(id)) return id;
    return c;
}

void Board::Pack(int box, int cell, engine::Random& rng) {
    const auto b = static_cast<size_t>(box);
    ++packed;
    const int before = deal.currentMaxColorCount;
    const int now = std::min(maxColorCount, packed / std::max(1, deal.scoreToIncreaseColor) + 3);
    for (int id = before; id < now; ++id) pool.push_back(id);
    deal.currentMaxColorCount = now;
    deal.lastCollectBox = box;
    cells[static_cast<size_t>(cell)] = Cell::Free;
    shoes[static_cast<size_t>(cell)] = {};
    boxReady[b] = false;
    if (Won()) return;
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i] == Cell::Locked && --lockValue[i] == 0) cells[i] = Cell::Free;
    // The box reopens with a new colour and takes the first queued shoe it accepts.
    if (boxColor[0] != kRainbow && boxColor[1] != kRainbow && deal.rainbowCountDown >= deal.rainbowEvery) {
        deal.rainbowCountDown = 0;
        boxColor[b] = kRainbow;
    } else {
        deal.rainbowCountDown += 1;
        if (!pool.empty()) boxColor[b] = DrawBoxColor(rng);
    }
    for (auto it = waiting.begin(); it != waiting.end(); ++it) {
        const auto& shoe = shoes[static_cast<size_t>(*it)];
        const int c = shoe.colorID != -1 ? shoe.colorID : shoe.laces.front().color;
        if (c == boxColor[b] || boxColor[b] == kRainbow) {
            const int next = *it;
            waiting.erase(it);
            Pack(box, next, rng);
            return;
        }
    }
    boxReady[b] = true;
}

void Board::SendToBox(int cell, engine::Random& rng) {
    if (Won()) return;
    // A shoe read from the game while its finishing sequence runs has no colour yet: its laces'.
    const auto& shoe = shoes[static_cast<size_t>(cell)];
    const int color = shoe.colorID != -1 ? shoe.colorID : shoe.laces.front().color;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 2; ++i) {
            const int box = (i + deal.lastCollectBox) % 2;
            const int want = pass == 0 ? color : kRainbow;
            if (boxReady[static_cast<size_t>(box)] && boxColor[static_cast<size_t>(box)] == want) {
                Pack(box, cell, rng);
                return;
            }
        }
    waiting.push_back(cell);
}

Board::MergeResult Board::Drop(int d, int cell, engine::Random& rng) {
    const std::vector<int> laces = dock[static_cast<size_t>(d)].laces;
    dock.erase(dock.begin() + d);
    const MergeResult r = Land(cell, laces);
    // The game deals the next dock while the laces of the last drop still fly, before any box
    // has packed what the drop finished.
    if (dock.empty()) Deal(rng);
    for (int j = 0; j < Size(); ++j)
        if (HasShoe(j) && shoes[static_cast<size_t>(j)].finished && !Contains(waiting, j)) SendToBox(j, rng);
    return r;
}

bool Board::Spend(int booster) {
    if (!CanUseBooster(booster)) return false;
    const auto k = static_cast<size_t>(booster);
    if (boosterCount[k] > 0)
        --boosterCount[k];
    else
        coin -= boosterPrice[k];
    return true;
}

bool Board::Hammer(int cell) {
    if (!HasShoe(cell) || !Spend(0)) return false;
    cells[static_cast<size_t>(cell)] = Cell::Free;
    shoes[static_cast<size_t>(cell)] = {};
    std::erase(waiting, cell);
    return true;
}

bool Board::Buy(int cell) {
    if (cells[static_cast<size_t>(cell)] != Cell::ForSale || tilePrice <= 0 || coin < tilePrice) return false;
    coin -= tilePrice;
    cells[static_cast<size_t>(cell)] = Cell::Free;
    return true;
}

bool Board::Shuffle(engine::Random& rng) {
    if (!Spend(2)) return false;
    Deal(rng);
    return true;
}

}  // namespace game::expert
