// The policy registry and the tactics the spending policies share: where a shoe may go, which
// tile to buy, which shoe to smash.
#include "tools/bot/Policy.h"

namespace bot {

std::unique_ptr<Policy> MakeRandomPolicy();
std::unique_ptr<Policy> MakeGreedyPolicy();
std::unique_ptr<Policy> MakeLookaheadPolicy();
std::unique_ptr<Policy> MakeExpertPolicy();
std::unique_ptr<Policy> MakeChaosPolicy();

const std::vector<std::string>& PolicyNames() {
    static const std::vector<std::string> names{"random", "greedy", "lookahead", "expert"};
    return names;
}

std::unique_ptr<Policy> MakePolicy(const std::string& name) {
    if (name == "random") return MakeRandomPolicy();
    if (name == "greedy") return MakeGreedyPolicy();
    if (name == "lookahead") return MakeLookaheadPolicy();
    if (name == "expert") return MakeExpertPolicy();
    if (name == "chaos") return MakeChaosPolicy();
    return nullptr;
}

namespace tactics {

std::vector<Placement> Placements(const Board& b) {
    std::vector<Placement> out;
    for (int d = 0; d < static_cast<int>(b.dock.size()); ++d) {
        if (!b.dock[static_cast<size_t>(d)].pickable) continue;
        for (int i = 0; i < b.Size(); ++i)
            if (b.Accepts(i)) out.push_back({d, i});
    }
    return out;
}

int TileToBuy(const Board& b, int roomWanted) {
    if (b.tilePrice <= 0 || b.coin < b.tilePrice || b.FreeCells() > roomWanted) return -1;
    int best = -1, bestShoes = -1;
    for (int i = 0; i < b.Size(); ++i) {
        if (b.cells[static_cast<size_t>(i)] != Cell::ForSale) continue;
        int ns[4];
        const int n = b.Neighbours(i, ns);
        int shoes = 0;
        for (int k = 0; k < n; ++k) shoes += b.HasShoe(ns[k]) && !b.shoes[static_cast<size_t>(ns[k])].finished;
        if (shoes > bestShoes) {
            best = i;
            bestShoes = shoes;
        }
    }
    return best;
}

int ShoeToHammer(const Board& b) {
    int best = -1;
    double worst = -1e9;
    for (int i = 0; i < b.Size(); ++i) {
        if (!b.HasShoe(i)) continue;
        const ShoeModel& s = b.shoes[static_cast<size_t>(i)];
        if (s.finished) continue;
        int wanted = 0;
        for (const auto& l : s.laces) wanted += b.IsBoxColor(l.colorID);
        const double badness =
            2.0 * game::rules::DistinctColors(s) + 0.5 * static_cast<double>(s.laces.size()) - 2.0 * wanted;
        if (badness > worst) {
            worst = badness;
            best = i;
        }
    }
    return best;
}

bool BeforeDrop(const Board& b, int roomWanted, Action& out) {
    if (const int t = TileToBuy(b, roomWanted); t >= 0) {
        out = {Action::Kind::BuyTile, -1, t};
        return true;
    }
    if (!Placements(b).empty()) return false;
    out = {};
    if (b.FreeCells() == 0 && b.CanUseBooster(game::Booster::kHammer))
        if (const int h = ShoeToHammer(b); h >= 0) out = {Action::Kind::Hammer, -1, h};
    return true;
}

Action UnlessUseless(const Board& b, bool useless, const Action& drop) {
    const int free = b.FreeCells();
    if (useless && free <= 2 && b.CanUseBooster(game::Booster::kShuffle) && b.dock.size() >= 2)
        return {Action::Kind::Shuffle, -1, -1};
    if (useless && free <= 1 && b.CanUseBooster(game::Booster::kHammer))
        if (const int h = ShoeToHammer(b); h >= 0) return {Action::Kind::Hammer, -1, h};
    return drop;
}

}  // namespace tactics

}  // namespace bot
