// The policy registry and the tactics the spending policies share: where a shoe may go, which
// tile to buy, which shoe to smash.
#include "tools/bot/Policy.h"

namespace bot {

// Turns a policy's name into a player and gives those players common rules for spending. A policy
// runs the check before a drop first; if that yields no action it ranks its drops, and the last
// check may swap the chosen drop for a shuffle or a hammer. Both checks pick the shoe to smash by
// the same badness score, and neither changes the board.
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

// Three colours on four laces, one wanted, score 6 + 2 - 2 = 6; one colour on four wanted laces
// scores 2 + 2 - 8 = -4, so the mixed shoe goes. Ties keep the lower cell.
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
    // Returning false leaves the action untouched; from here on it is reset to a wait.
    if (!Placements(b).empty()) return false;
    out = {};
    if (b.FreeCells() == 0 && b.CanUseBooster(game::Booster::kHammer))
        if (const int h = ShoeToHammer(b); h >= 0) out = {Action::Kind::Hammer, -1, h};
    return true;
}

Action UnlessUseless(const Board& b, bool useless, const Action& drop) {
    const int free = b.FreeCells();
    // Shuffling is tried first, from two free cells down; the hammer waits until one is left.
    if (useless && free <= 2 && b.CanUseBooster(game::Booster::kShuffle) && b.dock.size() >= 2)
        return {Action::Kind::Shuffle, -1, -1};
    if (useless && free <= 1 && b.CanUseBooster(game::Booster::kHammer))
        if (const int h = ShoeToHammer(b); h >= 0) return {Action::Kind::Hammer, -1, h};
    return drop;
}

}  // namespace tactics

}  // namespace bot
