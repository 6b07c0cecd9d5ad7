// The random player: any pickable dock shoe onto any cell that takes it; no coins, no boosters.
#include "tools/bot/Policy.h"

namespace bot {

namespace {

class RandomPolicy final : public Policy {
public:
    [[nodiscard]] std::string Name() const override { return "random"; }
    Action Choose(const Board& b, engine::Random& rng) override {
        const auto options = tactics::Placements(b);
        if (options.empty()) return {};
        const auto& p = options[static_cast<size_t>(rng.Range(0, static_cast<int>(options.size())))];
        return {Action::Kind::Place, p.dock, p.cell};
    }
};

}  // namespace

std::unique_ptr<Policy> MakeRandomPolicy() {
    return std::make_unique<RandomPolicy>();
}

}  // namespace bot
