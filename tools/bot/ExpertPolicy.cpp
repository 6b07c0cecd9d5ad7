// The expert: a patient player who thinks a drop through. It waits until the boxes have packed
// what they can before each move, shortlists the drops that look best one landing ahead (the
// look-ahead player's judgement), and plays each of them out on copies of the board with the
// game's own rules: the merge, the boxes packing and reopening with new colours, the colour pool
// widening, locked tiles opening and, when the drop empties the dock, a new dock dealt as the
// game deals it. The search is the game's hint's (game/expert/Search.h).
#include "tools/bot/Policy.h"

namespace bot {

namespace {

class ExpertPolicy final : public Policy {
public:
    [[nodiscard]] std::string Name() const override { return "expert"; }
    [[nodiscard]] bool WantsCalmBoard() const override { return true; }
    [[nodiscard]] bool WantsSettledBoard() const override { return true; }

    Action Choose(const Board& b, engine::Random& rng) override {
        Action early;
        if (tactics::BeforeDrop(b, 2, early)) return early;
        ExpertSearch search;
        search.Start(b, rng);
        search.Run();
        const auto& p = search.Best();
        return tactics::UnlessUseless(b, p.value - BoardValue(b) < 0, {Action::Kind::Place, p.dock, p.cell});
    }
};

}  // namespace

std::unique_ptr<Policy> MakeExpertPolicy() {
    return std::make_unique<ExpertPolicy>();
}

}  // namespace bot
