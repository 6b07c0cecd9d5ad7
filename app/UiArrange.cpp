// Widgets that follow the screen's shape, the dock's place and the coin balance's length.
#include "app/UiArrange.h"

#include <algorithm>

#include "app/ScreenFit.h"

namespace app {

using engine::Vec2;
using engine::Vec3;

// Only anchor, offset and size change here; pivot and stretch stay as the scene set them, so both
// places must suit the same pivot. A widget without a RectTransform is left alone.
void Arranged::Apply(float w, float h) {
    auto* rt = gameObject->Get<engine::RectTransform>();
    if (!rt) return;
    const UiPlace& p = SideBySide(w, h) ? wide : tall;
    rt->anchor = p.anchor;
    rt->pos = p.pos;
    rt->size = p.size;
}

void Arrangement::Apply(float w, float h) {
    wide_ = SideBySide(w, h);
    placed_ = true;
    for (Arranged* a : widgets) a->Apply(w, h);
}

void Arrangement::Update() {
    const auto& e = engine::Engine::Current();
    const float w = static_cast<float>(e.screenWidth), h = static_cast<float>(e.screenHeight);
    if (!placed_ || SideBySide(w, h) != wide_) Apply(w, h);
}

namespace {

// The safe area's top left corner, where a widget anchored there starts from (the screen's corner
// when nothing keeps out).
Vec2 SafeCorner(const engine::GameObject* o) {
    const engine::GameObject* root = o;
    while (root && root->Parent()) root = root->Parent();
    const auto* rt = root ? root->Get<engine::RectTransform>() : nullptr;
    return rt ? Vec2{rt->safeArea.left, rt->safeArea.top} : Vec2{};
}

// A widget over a rectangle of the screen (pixels), with a margin in reference units, placed from
// the safe area's top left corner.
void Cover(engine::GameObject* o, float x0, float y0, float x1, float y1, float ref, float margin) {
    auto* rt = o ? o->Get<engine::RectTransform>() : nullptr;
    if (!rt) return;
    rt->stretch = false;
    rt->anchor = {0, 1};
    rt->pivot = {0.5f, 0.5f};
    const Vec2 corner = SafeCorner(o);
    rt->pos = {((x0 + x1) * 0.5f - corner.x) / ref, -((y0 + y1) * 0.5f - corner.y) / ref};
    rt->size = {(x1 - x0) / ref + 2 * margin, (y1 - y0) / ref + 2 * margin};
}

}  // namespace

void DockCover::Update() {
    auto& e = engine::Engine::Current();
    if (!e.mainCamera) return;
    const float w = static_cast<float>(e.screenWidth), h = static_cast<float>(e.screenHeight);
    const float ref = engine::ui::ScaleFactor(w, h);
    const bool wide = SideBySide(w, h);
    float all[4] = {w, h, 0, 0};
    for (size_t k = 0; k < 3; ++k) {
        if (!slots[k]) return;
        // The stand and the shoe on it.
        float box[4] = {w, h, 0, 0};
        for (const float dx : {-0.55f, 0.55f})
            for (const float dz : {-0.5f, 0.5f})
                for (const float dy : {-0.1f, 0.3f}) {
                    const Vec3 s = e.WorldToScreenPoint(slots[k]->Position() + Vec3{dx, dy, dz});
                    box[0] = std::min(box[0], s.x), box[1] = std::min(box[1], s.y);
                    box[2] = std::max(box[2], s.x), box[3] = std::max(box[3], s.y);
                }
        if (stands[k]) {
            stands[k]->SetActive(wide);
            Cover(stands[k], box[0], box[1], box[2], box[3], ref, 0);
        }
        all[0] = std::min(all[0], box[0]), all[1] = std::min(all[1], box[1]);
        all[2] = std::max(all[2], box[2]), all[3] = std::max(all[3], box[3]);
    }
    if (!row) return;
    if (!wide) {
        Cover(row, all[0], all[1], all[2], all[3], ref, margin);
        return;
    }
    // Low in the left column, under the level's progress and the line for a new thing (the gear
    // is hidden while a booster waits, the cancel button stands at the top right).
    auto* rt = row->Get<engine::RectTransform>();
    rt->stretch = false;
    rt->anchor = {0, 1};
    rt->pivot = {0.5f, 0.5f};
    rt->pos = {UiBands::kLeftColumn * 0.5f, -795};
    rt->size = {UiBands::kLeftColumn - 24, 190};
}

// With the default measures, five characters at font size 40 need 105 + 124 + 22 = 251; one
// character would need 151.8 and is raised to 200. minWidth must not exceed maxWidth, or
// std::clamp is undefined.
float CoinPill::WidthFor(size_t characters, float fontSize, float perChar, float iconPart, float endMargin,
                         float minWidth, float maxWidth) {
    // An empty text still gets room for one character.
    const float text = static_cast<float>(std::max<size_t>(characters, 1)) * perChar * fontSize;
    return std::clamp(iconPart + text + endMargin, minWidth, maxWidth);
}

void CoinPill::Update() {
    auto* rt = gameObject->Get<engine::RectTransform>();
    if (!rt || !number) return;
    const float width =
        WidthFor(number->text.size(), number->fontSize, perCharacter, iconPart, endMargin, minWidth, maxWidth);
    rt->size.x = width;
    // Half the width is taken off so that the right edge stays put as the number grows: width 251
    // puts the centre at -165.5 and the edge at -40. This relies on a right-hand anchor and a
    // centred pivot, which are not set here.
    rt->pos.x = -right - width * 0.5f;
    if (auto* box = number->gameObject->Get<engine::RectTransform>()) {
        // Taken from the clamped width, so the number's box always ends endMargin before the pill
        // does.
        const float textWidth = width - iconPart - endMargin;
        box->anchor = {0, 0.5f};
        box->pos = {iconPart + textWidth * 0.5f, 0};
        box->size.x = textWidth;
    }
}

}  // namespace app
