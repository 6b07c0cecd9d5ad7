// One short line for each new thing the first time the player meets it: how to drag a shoe, how
// laces gather, a full shoe into its box, an emptied shoe, a full shoe waiting, the rainbow box,
// tiles for sale and locked tiles, and each booster. The line lies in the top bar, out of the
// board's way, and takes no presses. A line once shown is remembered in the preferences
// ("TipsSeen", one bit a line) and never shown again.
#pragma once

#include <array>
#include <vector>

#include "engine/Components.h"
#include "engine/Function.h"
#include "engine/UI.h"

namespace game {

class Tips : public engine::ComponentT<Tips> {
public:
    enum Tip {
        kDrag,
        kGather,
        kIntoBox,
        kEmptied,
        kWaiting,
        kRainbow,
        kForSale,
        kLocked,
        kHammer,
        kSwap,
        kShuffle,
        kSwapHand,  // not a line: the hand shows the swap's first use
        // Tips added later take the next bits, so what players have saved keeps its meaning.
        kHint,
        kCount
    };
    static constexpr const char* kSeenKey = "TipsSeen";
    // The line of each tip, in sentence case.
    [[nodiscard]] static const char* Line(int tip);

    engine::Panel* panel = nullptr;
    engine::Text* text = nullptr;
    engine::GameObject* stepsAside = nullptr;  // hidden while a line is up (it stands in its place)
    engine::Function<bool()> inTheWay;         // whether the line stands in its place now (always when empty)
    float shownSeconds = 4.5f;                 // each line stays this long, at least
    float fadeSeconds = 0.25f;

    // A shoe gave away its last lace and vanishes (the merge pass tells).
    static inline int emptiedShoes = 0;

    [[nodiscard]] bool WantsUpdate() const override { return true; }
    void Update() override;

    [[nodiscard]] int Showing() const { return current_; }
    [[nodiscard]] static bool Seen(int tip);

private:
    // Whether the thing the tip tells of is on the screen now.
    [[nodiscard]] bool Due(int tip) const;
    // Whether the tip's line stays up past its time (the first drag: until a shoe lands).
    [[nodiscard]] static bool Holds(int tip);
    void Show(int tip);
    // The first time the swap waits for its shoe, the hand drags one over a neighbouring cell.
    void ShowSwapHand();

    std::vector<int> waiting_;  // in the order the tips fell due; a handful at most
    int current_ = -1;
    float shown_ = 0;  // seconds the current line has been up
    float fade_ = 0;   // the panel's opacity, 0..1
    int emptiedSeen_ = 0;
};

}  // namespace game
