// Every panel of the interface laid out on every supported screen shape, in each state of play
// that shows it: no label's glyphs (measured with the game's font, as the renderer fits them)
// leave the plate or button they sit on, or the screen; no two controls, pictures or labels that
// are shown together overlap unless one holds the other; and the world's pieces (board, boxes,
// dock) lie clear of them, the end of a level's reward and button included.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/ScreenFit.h"
#include "app/look/Motions.h"
#include "engine/backend/gl/Font.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/input/CharacterManager.h"
#include "tests/TestFont.h"
#include "tests/app/ScreenMeasure.h"

namespace {

using engine::GameObject;
using engine::Rect;
using screen::Box;
using screen::Shape;

using testfont::GameFont;

// A state of play, reached from a level's start by what a player (or the game) does.
struct State {
    const char* name;
    int level;
    std::function<void(app::Driver&)> reach;
    bool overlay = false;  // a menu or popup over the board: the world may lie under it
};

void Press(app::Driver& d, const char* control) {
    ASSERT_TRUE(d.PressButton(control)) << control;
    d.StepSeconds(1);
}

void Win(app::Driver& d) {
    game::Managers::levelManager->FinishLevel();
    d.StepSeconds(3.5f);
}

void Lose(app::Driver& d) {
    game::Managers::characterManager->Die();
    d.StepSeconds(2.5f);
}

const State kStates[] = {
    {"play", 5, [](app::Driver&) {}},
    {"long coin balance", 5,
     [](app::Driver& d) {
         game::LevelManager::coin = 99999;  // "100.0k", the longest the balance reads
         game::Managers::levelManager->DisplayCoinText();
         d.Step();
     }},
    {"largest coin balance", 5,
     [](app::Driver& d) {
         game::LevelManager::coin = INT_MAX;
         game::Managers::levelManager->DisplayCoinText();
         d.Step();
     }},
    {"settings menu", 5, [](app::Driver& d) { Press(d, "btnSettings"); }, true},
    {"hammer waiting", 5, [](app::Driver& d) { Press(d, "0"); }},
    {"level won", 1, Win},
    {"level lost", 5, Lose},
    // A small board: its boxes and dock stand smaller on a phone, its board reaches the sides.
    {"small board won", 25, Win},
    {"small board lost", 25, Lose},
    {"restart popup", 5,
     [](app::Driver& d) {
         game::Managers::levelManager->ShowRestartPopup();
         d.StepSeconds(1);
     },
     true},
    {"booster unlocked", 5,
     [](app::Driver& d) {
         game::Managers::levelManager->ShowUnlockBooster(0);
         d.StepSeconds(1);
     },
     true},
    {"review asked", 5,
     [](app::Driver& d) {
         d.Engine().scene.Find("reviewPopup")->SetActive(true);
         d.Step();
     },
     true},
    {"progress popup", 5,
     [](app::Driver& d) {
         Press(d, "btnSettings");
         Press(d, "btnProgress");
     },
     true},
    {"storage notice", 5,
     [](app::Driver& d) {
         d.Prefs().notices.Add("Your progress could not be saved\nThe game keeps trying");
         d.StepSeconds(1);
     }},
};

// Whether a widget is drawn: not when it or a parent is inactive, faded out, or hidden by its
// animator's motion (a badge at rest, a panel that has disappeared).
bool Shown(const GameObject& o) {
    if (!o.ActiveInHierarchy() || engine::ui::EffectiveAlpha(o) < 0.5f) return false;
    for (const GameObject* a = &o; a; a = a->Parent())
        if (const auto* anim = a->Get<engine::Animator>()) {
            const engine::gl::Motion m = app::look::MotionOf(*a, *anim);
            if (m.hidden || m.alpha < 0.5f) return false;
        }
    return true;
}

bool Within(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

// A popup's box: the plate its contents stand on.
const GameObject* BoxOf(const GameObject& popup) {
    for (const GameObject* c : popup.Children())
        if (c->name == "box") return c;
    return nullptr;
}

// Something on screen that must keep to itself: a control, a picture, or a label's glyphs.
struct Piece {
    const GameObject* o;
    Box box;
    std::string what;
};

class PanelLayout : public ::testing::TestWithParam<Shape> {};

TEST_P(PanelLayout, EveryPanelKeepsItsLabelsInsideAndItsControlsApart) {
    const Shape& s = GetParam();
    const auto& font = GameFont();
    ASSERT_TRUE(font.Loaded());
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const float ref = engine::ui::ScaleFactor(w, h);
    // Read at arm's length: every label's letters at least 12 CSS px, every control at least 44
    // CSS px each way (the smallest of each is printed).
    const float css = static_cast<float>(s.pixelRatio);
    float smallestLabel = 1e9f, smallestControl = 1e9f;
    std::string smallestLabelName, smallestControlName;
    for (const State& st : kStates) {
        SCOPED_TRACE(std::string(s.name) + ", " + st.name);
        app::Driver::Options o;
        o.game.screenWidth = s.width;
        o.game.screenHeight = s.height;
        o.prefs = {{"CurrentLevel", st.level}, {"Coin", 1234}};
        app::Driver d(o);
        ASSERT_TRUE(d.Ok()) << d.Error();
        d.StepSeconds(3);
        st.reach(d);

        std::vector<Piece> pieces;
        const GameObject* modal = nullptr;  // the topmost modal popup shown: only it counts
        for (GameObject* g : engine::ui::DrawOrder(d.Engine().scene))
            if (const auto* p = g->Get<engine::Panel>(); p && p->modal && Shown(*g)) modal = g;
        for (GameObject* g : engine::ui::DrawOrder(d.Engine().scene)) {
            if (!Shown(*g) || (modal && !Within(g, modal))) continue;
            const auto* rt = g->Get<engine::RectTransform>();
            const Rect r = engine::ui::ScreenRect(*g, w, h);
            const std::string name = g->name + (g->Parent() ? " in " + g->Parent()->name : "");
            if (const auto* t = g->Get<engine::Text>(); t && t->enabled && !t->text.empty()) {
                const engine::gl::TextFit fit =
                    font.Fit(t->text, t->fontSize * ref, r, t->align, engine::gl::RimOf(*t));
                const Box ink = screen::BoxOf(fit.ink);
                EXPECT_GE(ink.x0, r.x - 1) << name << " \"" << t->text << "\" leaves its box";
                EXPECT_LE(ink.x1, r.x + r.w + 1) << name << " \"" << t->text << "\" leaves its box";
                EXPECT_GE(ink.x0, 0) << name << " leaves the screen";
                EXPECT_LE(ink.x1, w) << name << " leaves the screen";
                EXPECT_GE(ink.y0, 0) << name << " leaves the screen";
                EXPECT_LE(ink.y1, h) << name << " leaves the screen";
                // On a plate (a button, a badge, a pill) the glyphs keep inside it, a margin off
                // its rounded ends.
                for (const GameObject* a = g; a; a = a->Parent()) {
                    const auto* img = a->Get<engine::Image>();
                    const auto* art = a->Get<engine::RectTransform>();
                    if (!img || img->color.a < 0.5f || (art && art->stretch)) continue;
                    const Rect pr = engine::ui::ScreenRect(*a, w, h);
                    const float round = std::min(pr.w, pr.h) * img->cornerRadius * 0.6f;
                    EXPECT_GE(ink.x0, pr.x + round * 0.5f) << name << " \"" << t->text << "\" runs out of " << a->name;
                    EXPECT_LE(ink.x1, pr.x + pr.w - round * 0.5f)
                        << name << " \"" << t->text << "\" runs out of " << a->name;
                    EXPECT_GE(ink.y0, pr.y) << name << " \"" << t->text << "\" runs out of " << a->name;
                    EXPECT_LE(ink.y1, pr.y + pr.h) << name << " \"" << t->text << "\" runs out of " << a->name;
                    break;
                }
                pieces.push_back({g, ink, name + " \"" + t->text + "\""});
                if (g->name != "fpsText") {
                    EXPECT_GE(fit.size / css, 12.0f - 0.05f) << name << " \"" << t->text << "\" is too small to read";
                    if (fit.size / css < smallestLabel) smallestLabel = fit.size / css, smallestLabelName = name;
                }
                continue;
            }
            const auto* img = g->Get<engine::Image>();
            const auto* btn = g->Get<engine::Button>();
            if (btn && btn->invisibleHit) continue;
            if (btn && btn->enabled) {
                const float least = std::min(r.w, r.h) / css;
                EXPECT_GE(least, 44.0f - 0.05f) << name << " is too small to press";
                if (least < smallestControl) smallestControl = least, smallestControlName = name;
            }
            if ((img && img->enabled && img->color.a >= 0.5f && !(rt && rt->stretch)) || (btn && !(rt && rt->stretch)))
                pieces.push_back({g, screen::BoxOf(r), name});
            // A popup's controls and pictures stand on its box.
            if (const GameObject* box = modal ? BoxOf(*modal) : nullptr;
                box && g != box && Within(g, box) && (btn || (img && img->color.a >= 0.5f))) {
                const Rect b = engine::ui::ScreenRect(*box, w, h);
                EXPECT_TRUE(r.x >= b.x - 1 && r.y >= b.y - 1 && r.x + r.w <= b.x + b.w + 1 &&
                            r.y + r.h <= b.y + b.h + 1)
                    << name << " leaves its popup";
            }
        }
        for (size_t i = 0; i < pieces.size(); ++i)
            for (size_t j = i + 1; j < pieces.size(); ++j) {
                const Piece& a = pieces[i];
                const Piece& b = pieces[j];
                if (Within(a.o, b.o) || Within(b.o, a.o)) continue;
                EXPECT_FALSE(a.box.Overlaps(b.box)) << a.what << " overlaps " << b.what;
            }
        // The world's pieces lie clear of the interface, unless a menu or popup is over them
        // (the dock's cover lies over the dock on purpose).
        if (st.overlay) continue;
        const Box world = screen::WorldOnScreen(d.Engine());
        for (const Piece& p : pieces) {
            if (Within(p.o, d.Engine().scene.Find("dockCover"))) continue;
            if (Within(p.o, d.Engine().scene.Find("storageNoticeHolder"))) continue;
            EXPECT_FALSE(world.Overlaps(p.box, 2)) << p.what << " lies over the board, the boxes or the dock";
        }
    }
    std::printf("[ layout   ] %s: smallest label %.1f CSS px (%s), smallest control %.1f CSS px (%s)\n", s.name,
                smallestLabel, smallestLabelName.c_str(), smallestControl, smallestControlName.c_str());
}

// With a notch and a home bar (the page passes the screen's safe-area insets on), nothing the
// interface anchors, and none of the world's pieces, lies in them; backdrops still cover it all.
TEST(PanelLayoutSafeArea, NothingLiesUnderANotchOrAHomeBar) {
    const struct {
        Shape shape;
        engine::Insets safe;  // pixels
    } phones[] = {{screen::kPhone390, {0, 47 * 3, 0, 34 * 3}},
                  {{"844x390@3", 2532, 1170, 3}, {47 * 3, 0, 47 * 3, 21 * 3}}};
    const char* const states[] = {"play", "settings menu", "hammer waiting", "level won", "level lost"};
    for (const auto& phone : phones) {
        const float w = static_cast<float>(phone.shape.width), h = static_cast<float>(phone.shape.height);
        const engine::Insets& k = phone.safe;
        for (const State& st : kStates) {
            if (std::find_if(std::begin(states), std::end(states),
                             [&](const char* n) { return std::string(n) == st.name; }) == std::end(states))
                continue;
            SCOPED_TRACE(std::string(phone.shape.name) + ", " + st.name);
            app::Driver::Options o;
            o.game.screenWidth = phone.shape.width;
            o.game.screenHeight = phone.shape.height;
            o.prefs = {{"CurrentLevel", st.level}, {"Coin", 1234}};
            app::Driver d(o);
            ASSERT_TRUE(d.Ok()) << d.Error();
            d.Engine().scene.Find("canvas")->Get<engine::RectTransform>()->safeArea = k;
            d.StepSeconds(3);
            st.reach(d);
            for (GameObject* g : engine::ui::DrawOrder(d.Engine().scene)) {
                const auto* rt = g->Get<engine::RectTransform>();
                if (!Shown(*g) || !rt || rt->stretch) continue;
                const auto* img = g->Get<engine::Image>();
                const auto* btn = g->Get<engine::Button>();
                const auto* text = g->Get<engine::Text>();
                if (btn && btn->invisibleHit) continue;
                if (!(btn || (img && img->color.a >= 0.5f) || (text && !text->text.empty()))) continue;
                const Rect r = engine::ui::ScreenRect(*g, w, h);
                EXPECT_GE(r.x, k.left - 1) << g->name << " lies under the left edge's inset";
                EXPECT_GE(r.y, k.top - 1) << g->name << " lies under the notch";
                EXPECT_LE(r.x + r.w, w - k.right + 1) << g->name << " lies under the right edge's inset";
                EXPECT_LE(r.y + r.h, h - k.bottom + 1) << g->name << " lies under the home bar";
            }
            const Box world = screen::WorldOnScreen(d.Engine());
            EXPECT_GE(world.x0, k.left - 1);
            EXPECT_GE(world.y0, k.top - 1);
            EXPECT_LE(world.x1, w - k.right + 1);
            EXPECT_LE(world.y1, h - k.bottom + 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PanelLayout, ::testing::ValuesIn(screen::kShapes),
                         [](const ::testing::TestParamInfo<Shape>& shape) {
                             std::string n = shape.param.name;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

}  // namespace
