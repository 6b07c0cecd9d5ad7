// Interface pieces that follow the screen's shape and contents: a widget placed one way on tall
// screens and another on wide ones (app/ScreenFit.h's SideBySide), a cover over wherever the dock
// stands, and a coin counter as wide as its number.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace app {

// A place for a widget: anchor, offset and size in reference units, as a RectTransform has them.
struct UiPlace {
    engine::Vec2 anchor{0.5f, 0.5f}, pos, size{100, 100};
};

// A widget placed at `tall` on tall screens and at `wide` on wide ones (by an Arrangement).
class Arranged : public engine::ComponentT<Arranged> {
public:
    UiPlace tall, wide;
    // Places the widget for a screen now.
    void Apply(float screenW, float screenH);
};

// Places its widgets for the screen's shape whenever that turns, hidden ones too (a panel that
// shows later shows in its place from its first frame). On the interface's root, which is
// always active.
class Arrangement : public engine::ComponentT<Arrangement> {
public:
    std::vector<Arranged*> widgets;
    [[nodiscard]] bool WantsUpdate() const override { return true; }
    void Update() override;
    void Apply(float screenW, float screenH);

private:
    bool placed_ = false, wide_ = false;
};

// Covers the dock while a booster waits: on a tall screen one plate over the whole dock row,
// which the booster's hint lies on; on a wide one a plate over each stand (one plate round the
// slanted column would lie over the board) and the hint's plate low in the left-hand column.
class DockCover : public engine::ComponentT<DockCover> {
public:
    std::array<const engine::GameObject*, 3> slots{};
    engine::GameObject* row = nullptr;            // the plate of the row, with the hint on it
    std::array<engine::GameObject*, 3> stands{};  // the plates of a wide screen's stands
    float margin = 8;                             // reference units round the stands
    [[nodiscard]] bool WantsUpdate() const override { return true; }
    void Update() override;
};

// A pill holding a coin picture at its left and a number: as wide as the number needs, within
// limits, its right edge kept where it is; the number's box runs from the picture to the pill's
// right end.
class CoinPill : public engine::ComponentT<CoinPill> {
public:
    const engine::Text* number = nullptr;
    float right = 40;  // from the screen's right edge to the pill's, reference units
    float minWidth = 200, maxWidth = 280;
    float iconPart = 105;        // the picture and its margin, from the pill's left end
    float endMargin = 22;        // after the number
    float perCharacter = 0.62f;  // ems: the widest glyph a balance uses (a digit)
    [[nodiscard]] bool WantsUpdate() const override { return true; }
    void Update() override;
    [[nodiscard]] static float WidthFor(size_t characters, float fontSize, float perCharacter, float iconPart,
                                        float endMargin, float minWidth, float maxWidth);
};

}  // namespace app
