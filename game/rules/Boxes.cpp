// The shoeboxes' rules on plain values.
#include "game/rules/Boxes.h"

#include <algorithm>

namespace game::rules {

namespace {

// Redraws allowed before the colour choice stops insisting on a colour no box holds. The tuning
// keeps a free colour in the pool, so the bound is only ever reached when there is none.
constexpr int kMaxColorRedraws = 100;

int DrawBoxColor(std::span<const Box> boxes, const std::vector<int>& pool, Draws& draws) {
    const auto draw = [&] { return pool[static_cast<size_t>(draws.Draw100()) % pool.size()]; };
    int c = draw();
    for (int redraw = 0; redraw < kMaxColorRedraws && HaveShoeboxWithColor(boxes, c); ++redraw) c = draw();
    if (!HaveShoeboxWithColor(boxes, c)) return c;
    // Still taken after every redraw: the first free pool colour, or, when every pool colour is
    // held by a box, the last draw.
    for (int id : pool)
        if (!HaveShoeboxWithColor(boxes, id)) return id;
    return c;
}

}  // namespace

bool HaveShoeboxWithColor(std::span<const Box> boxes, int colID) {
    return std::any_of(boxes.begin(), boxes.end(), [colID](const Box& b) { return b.colorID == colID; });
}

int ChooseBoxColor(BoxOpening& o, std::span<const Box> boxes, const std::vector<int>& pool, Draws& draws) {
    // The tutorial's two boxes ask for its colours.
    if (o.level == 1 && o.spawnIndex <= 1) return o.spawnIndex == 0 ? 2 : o.spawnIndex == 1 ? 0 : -1;
    if (!HaveShoeboxWithColor(boxes, kRainbowColorID) && o.rainbowCountDown >= o.rainbowEveryColor) {
        o.rainbowCountDown = 0;
        return kRainbowColorID;
    }
    o.rainbowCountDown += 1;
    // An empty pool has no colour to offer; the box keeps the one it has.
    if (pool.empty()) return -1;
    return DrawBoxColor(boxes, pool, draws);
}

int FindBoxFor(std::span<const Box> boxes, int start, int colorID) {
    const int n = static_cast<int>(boxes.size());
    if (n == 0) return -1;
    start = ((start % n) + n) % n;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i) {
            const int k = (i + start) % n;
            const Box& box = boxes[static_cast<size_t>(k)];
            if (!box.ready) continue;
            if (pass == 0 ? box.colorID == colorID : box.colorID == kRainbowColorID) return k;
        }
    return -1;
}

int WidenPool(std::vector<int>& pool, int current, int maxColorCount, int packed, int scoreToIncreaseColor) {
    const int now = std::min(maxColorCount, packed / std::max(1, scoreToIncreaseColor) + 3);
    for (int id = current; id < now; ++id) pool.push_back(id);
    return now;
}

}  // namespace game::rules
