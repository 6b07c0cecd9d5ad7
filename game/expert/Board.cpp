// The expert's board model: the game's rules (game/rules) run on the picture, with the counting a
// policy's forecast needs and the boxes played without time.
#include "game/expert/Board.h"

#include <algorithm>

#include "game/GameCommon.h"
#include "game/rules/Boosters.h"
#include "game/rules/Boxes.h"
#include "game/rules/Deal.h"

namespace game::expert {

namespace rules = game::rules;

namespace {

// Counts what the rules did during one landing, and which newly finished shoes a waiting box
// takes at once.
class Forecast final : public rules::MergeEvents {
public:
    Forecast(Board& b, Board::MergeResult& r) : board_(b), r_(r), counted_(static_cast<size_t>(b.Size())) {
        for (int j = 0; j < b.Size(); ++j) counted_[static_cast<size_t>(j)] = b.HasShoe(j) && b.At(j).finished;
        // A box that is not ready takes nothing now.
        for (size_t k = 0; k < b.boxes.size() && k < 32; ++k)
            if (!b.boxes[k].ready) boxTaken_ |= 1u << k;
    }
    void LaceMoved(const rules::Shoe&, const rules::Shoe&, const rules::Lace&, const rules::Lace* give, int) override {
        r_.moved += give ? 2 : 1;
    }
    void Vanished(int) override { ++r_.vanished; }
    void TakesColor(int cell) override {
        if (counted_[static_cast<size_t>(cell)]) return;
        counted_[static_cast<size_t>(cell)] = true;
        ++r_.finished;
        const int color = board_.At(cell).colorID;
        for (size_t b = 0; b < board_.boxes.size() && b < 32; ++b)
            if (!(boxTaken_ & (1u << b)) &&
                (board_.boxes[b].colorID == color || board_.boxes[b].colorID == rules::kRainbowColorID)) {
                boxTaken_ |= 1u << b;
                ++r_.finishedForBox;
                break;
            }
    }

private:
    Board& board_;
    Board::MergeResult& r_;
    std::vector<bool> counted_;
    uint32_t boxTaken_ = 0;  // one bit per box
};

// A shoe read from the game while its finishing sequence runs has no colour yet: its laces'.
int ColorOf(const rules::Shoe& shoe) {
    return shoe.colorID != -1 ? shoe.colorID : shoe.laces.front().colorID;
}

}  // namespace

int Board::FreeCells() const {
    int n = 0;
    for (int i = 0; i < Size(); ++i) n += Accepts(i);
    return n;
}

int Board::TileCount() const {
    int n = 0;
    for (Cell c : cells) n += c != Cell::Hole;
    return n;
}

int Board::Neighbours(int i, int out[4]) const {
    const int r = i / width, c = i % width;
    int n = 0;
    if (r > 0) out[n++] = i - width;
    if (c > 0) out[n++] = i - 1;
    if (c < width - 1) out[n++] = i + 1;
    if (r < height - 1) out[n++] = i + width;
    return n;
}

bool Board::IsBoxColor(int color) const {
    return std::any_of(boxes.begin(), boxes.end(), [color](const rules::Box& b) {
        return b.colorID == color || b.colorID == rules::kRainbowColorID;
    });
}

bool Board::CanUseBooster(int b) const {
    const auto k = static_cast<size_t>(b);
    return rules::BoosterUnlocked(level, boosterUnlock[k]) &&
           rules::BoosterAffordable(boosterCount[k], coin, boosterPrice[k]);
}

Board::MergeResult Board::Land(int i, const std::vector<int>& laces) {
    MergeResult r;
    auto& s = At(i);
    s = {};
    s.present = true;
    for (int c : laces) s.laces.push_back({c, -1, false});
    lastLanding = i;
    Forecast events(*this, r);
    int onBoard = 0;
    for (int j = 0; j < Size() && onBoard < 2; ++j) onBoard += HasShoe(j);
    rules::Group group;
    if (onBoard >= 2) {
        for (auto& sh : shoes)
            for (auto& l : sh.laces) l.locked = false;
        group = rules::CollectConnectingShoes(*this, i);
    }
    if (group.n >= 2) {
        rules::RunCycles(*this, group, lastLanding, events);
        rules::MoveLaces(*this);
        // The finish sweep, once the laces have landed; then the after-pass and its own sweep.
        rules::FinishSweep(*this, events);
        rules::AfterMathSort(*this, group, events);
        rules::MoveLaces(*this);
    }
    // Without a pass, a complete shoe finishes as it lands.
    rules::FinishSweep(*this, events);
    return r;
}

std::vector<int> Board::DrawLaces(engine::Random& rng) const {
    const auto tiles = static_cast<float>(TileCount());
    const float fill = (tiles - static_cast<float>(FreeCells())) / tiles;
    game::EngineDraws draws(rng);
    return rules::GetLaces({deal.minLace, deal.maxLace, deal.maxSameColorCount, slotCount}, pool,
                           {fill, deal.bands, boxes}, draws);
}

void Board::Deal(engine::Random& rng) {
    dock.clear();
    for (int slot = 0; slot < 3; ++slot) dock.push_back({slot, DrawLaces(rng), true});
}

void Board::Pack(int box, int cell, engine::Random& rng) {
    rules::Box& b = boxes[static_cast<size_t>(box)];
    ++packed;
    deal.currentMaxColorCount =
        rules::WidenPool(pool, deal.currentMaxColorCount, maxColorCount, packed, deal.scoreToIncreaseColor);
    deal.lastCollectBox = box;
    At(cell) = {};
    b.ready = false;
    if (Won()) return;
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i] == Cell::Locked && rules::CountDownOpens(lockValue[i])) cells[i] = Cell::Free;
    // The box reopens with a new colour and takes the first queued shoe it accepts. Past the
    // level's first openings, so never the tutorial's pair.
    rules::BoxOpening opening{level, 2 + packed, deal.rainbowCountDown, deal.rainbowEvery};
    game::EngineDraws draws(rng);
    const int colID = rules::ChooseBoxColor(opening, boxes, pool, draws);
    deal.rainbowCountDown = opening.rainbowCountDown;
    if (colID != -1) b.colorID = colID;
    for (auto it = waiting.begin(); it != waiting.end(); ++it) {
        const int c = ColorOf(At(*it));
        if (c == b.colorID || b.colorID == rules::kRainbowColorID) {
            const int next = *it;
            waiting.erase(it);
            Pack(box, next, rng);
            return;
        }
    }
    b.ready = true;
}

void Board::SendToBox(int cell, engine::Random& rng) {
    if (Won()) return;
    const int box = rules::FindBoxFor(boxes, deal.lastCollectBox, ColorOf(At(cell)));
    if (box >= 0)
        Pack(box, cell, rng);
    else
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
        if (HasShoe(j) && At(j).finished && std::find(waiting.begin(), waiting.end(), j) == waiting.end())
            SendToBox(j, rng);
    return r;
}

}  // namespace game::expert
