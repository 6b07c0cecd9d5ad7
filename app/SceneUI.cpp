// The user interface: top bar (settings, level, coins, progress), booster bar, dock cover,
// settings menu, popups, the play/next button with its badges, the win panel, the logo, the
// level-select field, the corner areas and the black screen. Laid out in reference units of a
// 1080 x 1920 portrait screen, each element anchored to the edge it sits against.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "app/Palette.h"
#include "app/SceneParts.h"
#include "app/ScreenFit.h"
#include "app/ShareWin.h"
#include "app/SharedLink.h"
#include "app/UiArrange.h"
#include "game/Daily.h"
#include "game/Narration.h"
#include "game/board/LevelManager.h"
#include "game/board/ProgressMenu.h"
#include "game/flow/SceneManager.h"
#include "game/flow/SoundManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/Tips.h"

namespace app {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

struct UIBuilder {
    engine::Scene& s;
    game::SceneManager* sm;
    const engine::Engine& e;

    GameObject* Node(GameObject* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size, int order = 0) {
        GameObject* o = s.Create(name, parent);
        auto* rt = o->Add<engine::RectTransform>();
        rt->anchor = anchor;
        rt->pos = pos;
        rt->size = size;
        rt->order = order;
        return o;
    }
    GameObject* Stretch(GameObject* parent, const char* name, int order = 0) {
        GameObject* o = Node(parent, name, {0.5f, 0.5f}, {0, 0}, {0, 0}, order);
        auto* rt = o->Get<engine::RectTransform>();
        rt->stretch = true;
        return o;
    }
    engine::Panel* Panel(GameObject* o, float alpha, bool active) {
        auto* p = o->Add<engine::Panel>();
        p->alpha = alpha;
        o->SetActive(active);
        return p;
    }
    engine::Image* Img(GameObject* o, const char* sprite, const Color& c, float radius = 0.25f) {
        auto* i = o->Add<engine::Image>();
        i->sprite = sprite;
        i->color = c;
        i->cornerRadius = radius;
        return i;
    }
    engine::Text* Label(GameObject* parent, const char* name, const char* text, float size, Vec2 anchor, Vec2 pos,
                        Vec2 box, const Color& c = palette::kInk, engine::TextAlign align = engine::TextAlign::Center) {
        GameObject* o = Node(parent, name, anchor, pos, box);
        auto* t = o->Add<engine::Text>();
        t->text = text;
        t->fontSize = size;
        t->color = c;
        t->align = align;
        // A light label on a coloured plate (a button, a badge) takes a rim of the plate's tone.
        const auto* plate = parent ? parent->Get<engine::Image>() : nullptr;
        if (plate && c.r + c.g + c.b > 2.7f && plate->color.a > 0.9f &&
            std::max({plate->color.r, plate->color.g, plate->color.b}) -
                    std::min({plate->color.r, plate->color.g, plate->color.b}) >
                0.15f)
            t->outline = palette::Rim(plate->color);
        return t;
    }
    // A button whose tap pulses it and clicks (AnimateButton), then runs the action.
    GameObject* Btn(GameObject* parent, const char* name, const char* sprite, Vec2 anchor, Vec2 pos, Vec2 size,
                    const Color& c, engine::Function<void()> action, bool pulse = true) {
        GameObject* o = Node(parent, name, anchor, pos, size);
        Img(o, sprite, c, *sprite ? 0.5f : 0.35f);
        auto* b = o->Add<engine::Button>();
        game::SceneManager* sceneManager = sm;
        b->onClick = [sceneManager, action = std::move(action), pulse] {
            if (pulse) sceneManager->AnimateButton();
            if (action) action();
        };
        return o;
    }
    // A button with a label over the whole of it but a margin: a long label shrinks before it
    // would reach the button's edges.
    GameObject* LabelledBtn(GameObject* parent, const char* name, const char* label, float fontSize, Vec2 anchor,
                            Vec2 pos, Vec2 size, const Color& c, engine::Function<void()> action) {
        GameObject* b = Btn(parent, name, "", anchor, pos, size, c, std::move(action));
        Label(b, "label", label, fontSize, {0.5f, 0.5f}, {0, 0}, LabelArea(size), Color(1, 1, 1, 1));
        return b;
    }
    static Vec2 LabelArea(Vec2 button) { return {button.x - std::max(36.0f, button.x * 0.1f), button.y * 0.78f}; }
    // Places a widget where it was made on tall screens and at `wide` on wide ones: at once for
    // the screen of now, and by the interface root's Arrangement whenever the screen turns.
    void Arrange(GameObject* o, const UiPlace& wide) const {
        const auto* rt = o->Get<engine::RectTransform>();
        auto* a = o->Add<Arranged>();
        a->tall = {rt->anchor, rt->pos, rt->size};
        a->wide = wide;
        GameObject* root = o;
        while (root->Parent()) root = root->Parent();
        auto* all = root->Get<Arrangement>();
        if (!all) all = root->Add<Arrangement>();
        all->widgets.push_back(a);
        a->Apply(static_cast<float>(e.screenWidth), static_cast<float>(e.screenHeight));
    }
};

// The end screen's daily parts: the streak line after a daily, the share button after a win.
class EndScreenDaily : public engine::ComponentT<EndScreenDaily> {
public:
    engine::Text* streak = nullptr;
    GameObject* share = nullptr;
    [[nodiscard]] bool WantsUpdate() const override { return true; }
    void Update() override {
        const bool daily = game::Daily::active;
        if (streak) {
            std::string line;
            if (daily) {
                const game::Streak s = game::StreakOn(game::ReadStreak(), game::Daily::level.day);
                line = "STREAK " + std::to_string(s.current) + "   BEST " + std::to_string(s.best) + "   DAYS " +
                       std::to_string(s.daysPlayed);
            }
            if (streak->text != line) streak->text = line;
        }
        if (share && share->ActiveSelf() != game::LevelManager::finished)
            share->SetActive(game::LevelManager::finished);
    }
};

// Shows the "content" child of a menu exactly while its animator's state is "Appear", so the
// settings menu's buttons take presses only while the menu is open.
class MenuVisibility : public engine::ComponentT<MenuVisibility> {
public:
    engine::Animator* anim = nullptr;
    GameObject* content = nullptr;
    [[nodiscard]] bool WantsUpdate() const override { return true; }
    void Update() override {
        if (anim && content) content->SetActive(anim->state == "Appear");
    }
};

// Shows a switch's state, whoever changed it: on, the button in its colour and its name with
// "ON"; off, the button grey, crossed out, and its name with "OFF".
class SwitchShown : public engine::ComponentT<SwitchShown> {
public:
    engine::Function<bool()> on;
    engine::Image* plate = nullptr;
    Color onColor;
    GameObject* offMark = nullptr;
    engine::Text* label = nullptr;
    std::string name;
    [[nodiscard]] bool WantsUpdate() const override { return true; }
    void Update() override {
        if (!on) return;
        const bool isOn = on();
        if (plate) plate->color = isOn ? onColor : palette::kSwitchOff;
        if (offMark) offMark->SetActive(!isOn);
        if (label) label->text = name + (isOn ? " ON" : " OFF");
    }
};

// Keeps a light label's rim in the tone of its plate when the game recolours the plate (the
// play button is green for the next level, orange to try again).
class RimFollowsPlate : public engine::ComponentT<RimFollowsPlate> {
public:
    engine::Text* text = nullptr;
    const engine::Image* plate = nullptr;
    [[nodiscard]] bool WantsUpdate() const override { return true; }
    void Update() override {
        if (text && plate) text->outline = palette::Rim(plate->color);
    }
};

// Tells the player of a storage problem the preferences report (a save that failed, a saved
// file that could not be read, a browser that keeps nothing): a plate over everything, in from
// the top for a few seconds of play, one notice after the other. It takes no presses.
class StorageNotice : public engine::ComponentT<StorageNotice> {
public:
    static constexpr float kShownSeconds = 7.0f, kFadeSeconds = 0.3f;
    engine::Panel* panel = nullptr;
    engine::Text* text = nullptr;
    [[nodiscard]] bool WantsUpdate() const override { return true; }
    void Update() override {
        auto& e = engine::Engine::Current();
        if (!panel || !text) return;
        // Notices are taken as they come; one that says what the plate says now, or what already
        // waits its turn, is told once.
        if (std::string n = TakeLinkNotice(); !n.empty()) waiting_.push_back(std::move(n));
        for (std::string n = e.prefs ? e.prefs->TakeNotice() : std::string(); !n.empty(); n = e.prefs->TakeNotice())
            if (!(shown_ >= 0 && n == text->text) && std::find(waiting_.begin(), waiting_.end(), n) == waiting_.end())
                waiting_.push_back(std::move(n));
        if (shown_ < 0) {
            if (waiting_.empty()) return;
            text->text = std::move(waiting_.front());
            waiting_.erase(waiting_.begin());
            game::Narration::Tell(text->text);
            shownAt_ = e.time;
            shown_ = 0;
            panel->gameObject->SetActive(true);
        }
        // By the game's clock, which also moves across the steps a sleeping loop only counts.
        shown_ = static_cast<float>(e.time - shownAt_) + e.deltaTime;
        const float in = shown_ / kFadeSeconds, out = (kShownSeconds - shown_) / kFadeSeconds;
        panel->alpha = engine::Clamp01(std::min(in, out));
        if (shown_ >= kShownSeconds) {
            shown_ = -1;
            panel->gameObject->SetActive(false);
        }
    }

private:
    float shown_ = -1;  // seconds the current notice has been up; -1 while none is
    double shownAt_ = 0;
    std::vector<std::string> waiting_;
};

}  // namespace

namespace {

// The parts of the interface, each under the canvas, in the order they are created (later ones
// draw over earlier ones at the same order).
struct UIParts {
    engine::Engine& e;
    SceneRefs& r;
    UIBuilder u;
    GameObject* canvas;

    static constexpr Color kWhite{1, 1, 1, 1};

    // A press that runs one of the level manager's steps (one kind of callable for them all).
    [[nodiscard]] engine::Function<void()> Step(void (game::LevelManager::*step)()) const {
        return [lm = r.levelManager, step] { (lm->*step)(); };
    }

    // Corner areas of the level-select code (drawn first, so any control above them wins).
    void Corners() {
        const float kCorner = 110;
        const struct {
            const char* name;
            Vec2 anchor, sign;
            void (game::LevelManager::*tap)();
        } corners[] = {{"cornerTL", {0, 1}, {1, -1}, &game::LevelManager::TL},
                       {"cornerTR", {1, 1}, {-1, -1}, &game::LevelManager::TR},
                       {"cornerBR", {1, 0}, {-1, 1}, &game::LevelManager::BR},
                       {"cornerBL", {0, 0}, {1, 1}, &game::LevelManager::BL}};
        for (const auto& c : corners) {
            GameObject* o = u.Btn(canvas, c.name, "", c.anchor, {c.sign.x * kCorner / 2, c.sign.y * kCorner / 2},
                                  {kCorner, kCorner}, Color(0, 0, 0, 0), Step(c.tap), false);
            o->Get<engine::Button>()->invisibleHit = true;
        }
    }

    // Settings gear, level label, coin counter and the level's progress bar.
    void TopBar() {
        auto* sm = r.sceneManager;
        auto* lm = r.levelManager;
        GameObject* settingsModule = u.Node(canvas, "settingsModule", {0, 1}, {120, -130}, {150, 150}, 1);
        sm->settingsCanvasGroup = u.Panel(settingsModule, 0, false);
        u.Btn(settingsModule, "btnSettings", "gear", {0.5f, 0.5f}, {0, 0}, {136, 136}, palette::kPanel,
              Step(&game::LevelManager::ToggleSettings));

        lm->levelText = u.Label(canvas, "levelText", "", 70, {0.5f, 1}, {0, -130}, {400, 100});
        // On a wide screen the level, its progress and the line for a new thing stand in the left
        // column under the gear.
        constexpr float kLeft = UiBands::kLeftColumn / 2;
        u.Arrange(lm->levelText->gameObject, {{0, 1}, {kLeft, -265}, {UiBands::kLeftColumn - 20, 90}});

        // The coin counter grows leftwards with its balance, up to the level label's box.
        GameObject* coinModule = u.Node(canvas, "coinModule", {1, 1}, {-140, -130}, {200, 110}, 1);
        sm->coinModuleCanvasGroup = u.Panel(coinModule, 0, false);
        u.Img(coinModule, "", palette::kPanel, 0.5f);
        GameObject* coinIcon = u.Node(coinModule, "coinIcon", {0, 0.5f}, {55, 0}, {86, 86});
        u.Img(coinIcon, "coin", kWhite);
        lm->coinText = u.Label(coinModule, "coinText", "0", 56, {0, 0.5f}, {150, 0}, {90, 90});
        auto* pill = coinModule->Add<CoinPill>();
        pill->number = lm->coinText;
        pill->Update();
        lm->coinAnim = coinModule->Add<engine::Animator>();
        lm->notEnoughCoinWarningAnim =
            u.Node(coinModule, "coinWarning", {0.5f, 0.5f}, {0, 0}, {280, 110})->Add<engine::Animator>();
        lm->coinAttractorMin = e.scene.Create("coinAttractorMin");
        lm->coinAttractorMin->localPosition = {3.0f, 6.0f, 8.0f};
        lm->coinAttractorMax = e.scene.Create("coinAttractorMax");
        lm->coinAttractorMax->localPosition = {4.0f, 6.0f, 8.0f};
        lm->coinAttractor = e.scene.Create("coinAttractor");

        GameObject* progress = u.Node(canvas, "progressModule", {0.5f, 1}, {0, -240}, {620, 64}, 1);
        u.Arrange(progress, {{0, 1}, {kLeft, -355}, {UiBands::kLeftColumn - 20, 64}});
        lm->progressModuleAnim = progress->Add<engine::Animator>();
        // The bar and the count beside it, a gap between them.
        GameObject* barBack = u.Node(progress, "progressBack", {0.5f, 0.5f}, {-60, 0}, {440, 40});
        u.Arrange(barBack, {{0.5f, 0.5f}, {-65, 0}, {170, 40}});
        u.Img(barBack, "bar", Color::FromBytes(236, 214, 196), 0.5f);
        GameObject* bar = u.Node(barBack, "progressBar", {0, 0.5f}, {0, 0}, {440, 40});
        u.Arrange(bar, {{0, 0.5f}, {0, 0}, {170, 40}});
        bar->Get<engine::RectTransform>()->pivot = {0, 0.5f};
        bar->localScale = {0, 1, 1};
        u.Img(bar, "bar", palette::kGreenButton, 0.5f);
        lm->progressBarTransform = bar;
        GameObject* goal = u.Node(progress, "goal", {1, 0.5f}, {-65, 0}, {130, 64});
        lm->goalAnim = goal->Add<engine::Animator>();
        lm->progressText = u.Label(goal, "progressText", "", 44, {0.5f, 0.5f}, {0, 0}, {130, 64});
    }

    // The line that tells a new thing the first time it shows, in the level label's place at the
    // top (the label steps aside while it is up): two lines between the gear and the coins on a
    // tall screen; on a wide one a few lines in the left column, under the level's progress. It
    // takes no presses.
    void TipLine() {
        const UiPlace tall{{0.5f, 1}, {-62, -125}, {530, 150}},
            wide{{0, 1}, {UiBands::kLeftColumn / 2, -560}, {UiBands::kLeftColumn - 20, 260}};
        GameObject* plate = u.Node(canvas, "tipLine", tall.anchor, tall.pos, tall.size, 1);
        u.Arrange(plate, wide);
        engine::Panel* panel = u.Panel(plate, 0, false);
        u.Img(plate, "", palette::kPanel, 0.3f);
        const Vec2 inside{-40, -24}, wideInside{-70, -40};  // the narrow plate's corners round further in
        engine::Text* text =
            u.Label(plate, "tipText", "", 40, {0.5f, 0.5f}, {0, 0}, {tall.size.x + inside.x, tall.size.y + inside.y});
        u.Arrange(text->gameObject, {{0.5f, 0.5f}, {0, 0}, {wide.size.x + wideInside.x, wide.size.y + wideInside.y}});
        auto* tips = canvas->Add<game::Tips>();
        tips->panel = panel;
        tips->text = text;
        tips->stepsAside = r.levelManager->levelText ? r.levelManager->levelText->gameObject : nullptr;
        // On a wide screen the line has a place of its own, under the level.
        tips->inTheWay = [eng = &e] {
            return !SideBySide(static_cast<float>(eng->screenWidth), static_cast<float>(eng->screenHeight));
        };
    }

    // The booster buttons with their badges and captions (along the bottom of a tall screen,
    // down a wide one's right column, under the coins), the waiting booster's hint and cancel
    // button, and the cover over the dock.
    void BoosterBar() {
        auto* sm = r.sceneManager;
        auto* lm = r.levelManager;
        GameObject* boosters = u.Node(canvas, "boosterBar", {0.5f, 0}, {0, 175}, {900, 260}, 1);
        u.Arrange(boosters, {{1, 0.5f}, {-UiBands::kRightColumn / 2, -75}, {UiBands::kRightColumn, 920}});
        sm->boosterCanvasGroup = u.Panel(boosters, 0, false);
        // Four across a tall screen 225 apart, four down a wide one's column 230 apart (the bar
        // holds four at these steps; at three buttons' wider steps the outer ones would leave it).
        const float middle = static_cast<float>(game::Booster::kCount - 1) / 2;
        for (int i = 0; i < game::Booster::kCount; ++i) {
            const game::BoosterKind& kind = game::kBoosters[static_cast<size_t>(i)];
            const float x = (static_cast<float>(i) - middle) * 225, y = (middle - static_cast<float>(i)) * 230;
            auto action = [lm, i] { lm->PressBooster(i); };
            GameObject* b = u.Btn(boosters, std::to_string(i).c_str(), "circle", {0.5f, 0.5f}, {x, 25}, {180, 180},
                                  palette::kPanel, action);
            u.Arrange(b, {{0.5f, 0.5f}, {0, y + 25}, {150, 150}});
            lm->boosterAnims.push_back(b->Add<engine::Animator>());
            // The picture above the price, clear of the count's badge at the corner.
            GameObject* icon = u.Node(b, "icon", {0.5f, 0.5f}, {0, 22}, {80, 80});
            u.Img(icon, kind.icon, kWhite);
            lm->boosterIconAnims.push_back(icon->Add<engine::Animator>());
            GameObject* countBadge = u.Node(b, "countBadge", {1, 1}, {-14, -14}, {70, 70});
            u.Img(countBadge, "badge", palette::kAccent, 0.5f);
            lm->boosterCountTexts.push_back(
                u.Label(countBadge, "count", "0", 40, {0.5f, 0.5f}, {0, 0}, {70, 70}, kWhite));
            // A price reads as a price: a coin before the number.
            GameObject* priceBadge = u.Node(b, "priceBadge", {0.5f, 0}, {0, 30}, {140, 50});
            u.Img(priceBadge, "", palette::kGreenButton, 0.5f);
            u.Img(u.Node(priceBadge, "coinIcon", {0, 0.5f}, {26, 0}, {40, 40}), "coin", kWhite);
            lm->boosterPriceTexts.push_back(
                u.Label(priceBadge, "price", "", 36, {0.5f, 0.5f}, {18, 0}, {92, 50}, kWhite));
            engine::Text* caption =
                u.Label(boosters, ("caption" + std::to_string(i)).c_str(), "", 38, {0.5f, 0.5f}, {x, -95}, {220, 56});
            u.Arrange(caption->gameObject, {{0.5f, 0.5f}, {0, y - 78}, {220, 50}});
            lm->btnBoosterCaptions.push_back(caption);
        }
        // A press that can be neither used nor paid: the game puts this on the pressed button, where
        // it shows for a moment: above it on a tall screen, beside it (toward the board) on a wide one,
        // where the buttons stand in a column at the screen's edge.
        GameObject* warning = u.Node(boosters, "boosterWarning", {0.5f, 0.5f}, {0, 160}, {420, 76}, 2);
        u.Arrange(warning, {{0.5f, 0.5f}, {-310, 0}, {420, 76}});
        u.Img(warning, "", Color(0.16f, 0.11f, 0.1f, 0.92f), 0.5f);
        u.Img(u.Node(warning, "coinIcon", {0, 0.5f}, {40, 0}, {50, 50}), "coin", kWhite);
        u.Label(warning, "notEnoughCoins", "NOT ENOUGH COINS", 34, {0.5f, 0.5f}, {26, 0}, {340, 60}, kWhite);
        lm->booserWarningAnim = warning->Add<engine::Animator>();
        lm->booserWarningAnim->hiddenAtRest = true;

        // While a booster waits, the cancel button takes the coin counter's place (the coin and
        // settings panels are hidden then) and its hint lies on the cover over the dock, which
        // the shoes there cannot be picked from.
        GameObject* cancel = u.Node(canvas, "cancelBooster", {1, 1}, {-180, -130}, {300, 140}, 2);
        u.Arrange(cancel, {{1, 1}, {-165, -130}, {300, 140}});
        sm->btnDeactivateBoosterCanvasGroup = u.Panel(cancel, 0, false);
        u.LabelledBtn(cancel, "btnCancelBooster", "CANCEL", 44, {0.5f, 0.5f}, {0, 0}, {290, 136},
                      palette::kOrangeButton, [lm] { lm->DeactivateBooster(true); });

        GameObject* dockCover = u.Stretch(canvas, "dockCover", 0);
        lm->dockShoesCoverCanvasGroup = u.Panel(dockCover, 0, false);
        auto* cover = dockCover->Add<DockCover>();
        const Color veil(1, 1, 1, 0.82f);
        cover->row = u.Node(dockCover, "dockRowCover", {0, 1}, {0, 0}, {100, 100});
        u.Img(cover->row, "", veil, 0.16f);
        for (size_t k = 0; k < 3; ++k) {
            cover->slots[k] = e.scene.Find("dockSlot" + std::to_string(k));
            cover->stands[k] =
                u.Node(dockCover, ("dockStandCover" + std::to_string(k)).c_str(), {0, 1}, {0, 0}, {100, 100});
            u.Img(cover->stands[k], "", veil, 0.3f);
        }
        GameObject* hint = u.Stretch(cover->row, "boosterHint");
        hint->Get<engine::RectTransform>()->pos = {20, 14};
        hint->Get<engine::RectTransform>()->size = {20, 14};
        lm->boosterInfoText = hint->Add<engine::Text>();
        lm->boosterInfoText->fontSize = 42;
        lm->boosterInfoText->color = palette::kInk;
    }

    // The settings menu the gear opens: a column of rows under the gear, each a round button with
    // its name under it; a switch's name says its state ("SOUND ON", "SOUND OFF"), and a switch
    // that is off turns grey and crossed out. Rows are added to the table below; the panel grows
    // with them.
    void SettingsMenu() {
        auto* sm = r.sceneManager;
        auto* lm = r.levelManager;
        auto* snd = r.soundManager;
        // What the rows' presses and switches act on.
        struct Acts {
            game::LevelManager* lm;
            game::SoundManager* snd;
            game::SceneManager* sm;
            engine::Engine* engine;
            game::ProgressMenu* progress;
        };
        const Acts acts{lm, snd, sm, &e, progressMenu};
        struct Row {
            const char* name;
            const char* sprite;
            const char* label;  // a switch: its name before " ON" / " OFF"
            Color color;
            void (*press)(const Acts&);
            bool pulse;
            bool (*on)(const Acts&);   // none for a button that is not a switch
            const char* offMark = "";  // the cross over a switch that is off
        };
        static constexpr Row rows[] = {
            {"btnRestart", "restart", "RESTART", palette::kOrangeButton,
             [](const Acts& a) { a.lm->ShowRestartPopup(); }, true, nullptr},
            {"btnSound", "sound", "SOUND", palette::kGreenButton, [](const Acts& a) { a.snd->ToggleSound(); }, false,
             [](const Acts&) { return game::SoundManager::soundOff != 1; }, "noSound"},
            {"btnHaptic", "haptic", "HAPTICS", palette::kGreenButton, [](const Acts& a) { a.sm->ToggleHaptic(); },
             false, [](const Acts&) { return game::SceneManager::hapticOff == 0; }, "noHaptic"},
            {"btnColorBlind", "colorblind", "MARKS", palette::kGreenButton,
             [](const Acts& a) {
                 auto& p = *a.engine->prefs;
                 p.SetInt("ColorBlind", p.GetInt("ColorBlind") == 1 ? 0 : 1);
                 p.Save();
                 if (a.engine->onPrefsWritten) a.engine->onPrefsWritten();
             },
             true, [](const Acts& a) { return a.engine->prefs && a.engine->prefs->GetInt("ColorBlind") == 1; },
             "noColorBlind"},
            // Motion: off while it is kept small. Until it is first pressed it follows what the
            // system asks for; a press saves the opposite of what is seen now.
            {"btnMotion", "motion", "MOTION", palette::kGreenButton,
             [](const Acts& a) {
                 auto& p = *a.engine->prefs;
                 p.SetInt("ReduceMotion", engine::ReduceMotion(*a.engine) ? -1 : 1);
                 p.Save();
                 if (a.engine->onPrefsWritten) a.engine->onPrefsWritten();
             },
             true, [](const Acts& a) { return !engine::ReduceMotion(*a.engine); }, "noMotion"},
            {"btnProgress", "star", "PROGRESS", palette::kGreenButton, [](const Acts& a) { a.progress->Open(); }, true,
             nullptr},
        };
        // Below the top bar's rows (the progress bar ends at 272), from the gear's left edge; the
        // rows apart and inside the panel.
        constexpr float kButton = 136, kLabel = 46, kGap = 26, kEnd = 22, kWidth = 270;
        constexpr float kStep = kButton + kLabel + kGap;
        const int count = static_cast<int>(std::size(rows));
        const float height = static_cast<float>(count) * kStep - kGap + 2 * kEnd;
        const auto rowY = [&](int i) { return -(kEnd + kButton / 2 + static_cast<float>(i) * kStep); };
        GameObject* menu =
            u.Node(canvas, "settingsMenu", {0, 1}, {45 + kWidth / 2, -285 - height / 2}, {kWidth, height}, 3);
        // On a wide screen the rows stand in two columns beside the gear, over the world (the left
        // column under the gear holds the level and its progress).
        const int wideRows = (count + 1) / 2;
        const float wideHeight = static_cast<float>(wideRows) * kStep - kGap + 2 * kEnd, wideWidth = 2 * kWidth;
        const UiPlace wideMenu{
            {0, 1}, {UiBands::kLeftColumn + 10 + wideWidth / 2, -45 - wideHeight / 2}, {wideWidth, wideHeight}};
        u.Arrange(menu, wideMenu);
        lm->settingsAnim = menu->Add<engine::Animator>();
        GameObject* content = u.Node(menu, "content", {0.5f, 0.5f}, {0, 0}, {kWidth, height});
        u.Arrange(content, {{0.5f, 0.5f}, {0, 0}, wideMenu.size});
        content->SetActive(false);
        auto* vis = menu->Add<MenuVisibility>();
        vis->anim = lm->settingsAnim;
        vis->content = content;
        u.Img(content, "", palette::kPanel, 0.15f);
        for (int i = 0; i < count; ++i) {
            const Row& row = rows[i];
            GameObject* b = u.Btn(
                content, row.name, row.sprite, {0.5f, 1}, {0, rowY(i)}, {kButton, kButton}, row.color,
                [acts, press = row.press] { press(acts); }, row.pulse);
            // Two across, read row by row.
            const float wideX = (static_cast<float>(i % 2) - 0.5f) * kWidth;
            const float wideY = rowY(i / 2);
            u.Arrange(b, {{0.5f, 1}, {wideX, wideY}, {kButton, kButton}});
            engine::Text* label = u.Label(content, (std::string(row.name) + "Label").c_str(), row.label, 36, {0.5f, 1},
                                          {0, rowY(i) - kButton / 2 - kLabel / 2}, {kWidth - 20, kLabel});
            u.Arrange(label->gameObject, {{0.5f, 1}, {wideX, wideY - kButton / 2 - kLabel / 2}, {kWidth - 20, kLabel}});
            if (!row.on) continue;
            GameObject* off = u.Node(b, row.offMark, {0.5f, 0.5f}, {0, 0}, {kButton, kButton});
            u.Img(off, "cross", kWhite);
            auto* shown = b->Add<SwitchShown>();
            shown->on = [acts, on = row.on] { return on(acts); };
            shown->plate = b->Get<engine::Image>();
            shown->onColor = row.color;
            shown->offMark = off;
            shown->label = label;
            shown->name = row.label;
            if (row.name == std::string("btnSound")) {
                snd->soundBtnImg = shown->plate;
                snd->btnSoundAnim = b->Add<engine::Animator>();
                snd->noSoundSymbol = off;
            } else if (row.name == std::string("btnHaptic")) {
                sm->hapticBtnImg = shown->plate;
                sm->btnHapticAnim = b->Add<engine::Animator>();
                sm->noHapticSymbol = off;
            }
            shown->Update();
        }
    }

    // The record of play, the storage's answer and the save code, opened from the settings menu.
    game::ProgressMenu* progressMenu = nullptr;
    void ProgressPopup() {
        engine::Panel* panel = nullptr;
        GameObject* box = Popup("progressPopup", 7, panel, {900, 1300});
        // On a wide screen in two columns, the record at the left, the save code at the right.
        u.Arrange(box, {{0.5f, 0.5f}, {0, 0}, {1700, 1000}});
        constexpr float kRight = 425;  // the right column's middle, wide
        auto* pm = box->Add<game::ProgressMenu>();
        progressMenu = pm;
        pm->panel = panel;
        // Its texts, each at the top of the box: upright in one column, on a wide screen the record
        // on the left and the rest on the right.
        using PM = game::ProgressMenu;
        static constexpr struct {
            const char *name, *text;
            float fontSize;
            Color color;
            Vec2 pos, size, widePos, wideSize;
            engine::Text* PM::*shows;  // none for the title
        } texts[] = {
            {"title", "YOUR PROGRESS", 72, palette::kAccentDeep, {0, -95}, {820, 110}, {0, -95}, {1500, 110}, nullptr},
            {"record", "", 44, palette::kInk, {0, -390}, {800, 440}, {-kRight, -470}, {760, 560}, &PM::recordText},
            {"keep", "", 32, palette::kInk, {0, -645}, {820, 60}, {kRight, -220}, {760, 60}, &PM::keepText},
            {"status", "", 36, palette::kAccentDeep, {0, -720}, {840, 70}, {kRight, -295}, {760, 70}, &PM::statusText},
            {"changes", "", 36, palette::kInk, {0, -850}, {820, 170}, {kRight, -420}, {760, 170}, &PM::changesText}};
        for (const auto& t : texts) {
            engine::Text* text = u.Label(box, t.name, t.text, t.fontSize, {0.5f, 1}, t.pos, t.size, t.color);
            u.Arrange(text->gameObject, {{0.5f, 1}, t.widePos, t.wideSize});
            if (t.shows) pm->*t.shows = text;
        }
        // Two rows of buttons in the same place, the save code's and the question before a load;
        // each button a finger's height on the smallest phone upright and on a wide screen (its
        // rows there are further apart).
        struct Button {
            const char *name, *label;
            float fontSize;
            Vec2 at;
            float width;
            Color color;
            void (PM::*press)();
        };
        static constexpr Button save[] = {
            {"btnCopySaveCode", "COPY SAVE CODE", 44, {-205, -65}, 390, palette::kGreenButton, &PM::CopyCode},
            {"btnLoadSaveCode", "LOAD SAVE CODE", 44, {205, -65}, 390, palette::kOrangeButton, &PM::LoadCode},
            {"btnCloseProgress", "CLOSE", 50, {0, -225}, 360, palette::kAccent, &PM::Close}};
        static constexpr Button confirm[] = {
            {"btnConfirmLoad", "LOAD", 50, {-190, -65}, 330, palette::kOrangeButton, &PM::ConfirmLoad},
            {"btnCancelLoad", "KEEP MINE", 44, {190, -65}, 330, palette::kGreenButton, &PM::CancelLoad}};
        const auto row = [&](const char* name, std::span<const Button> buttons) {
            GameObject* o = u.Node(box, name, {0.5f, 0}, {0, 130}, {820, 420});
            u.Arrange(o, {{0.5f, 0}, {kRight, 270}, {820, 420}});
            for (const Button& b : buttons) {
                GameObject* button = u.LabelledBtn(o, b.name, b.label, b.fontSize, {0.5f, 1}, b.at, {b.width, 135},
                                                   b.color, [pm, press = b.press] { (pm->*press)(); });
                u.Arrange(button, {{0.5f, 1}, {b.at.x, b.at.y * 1.1f - 10}, {b.width, 140}});
            }
            return o;
        };
        pm->mainButtons = row("saveButtons", save);
        pm->confirmButtons = row("confirmButtons", confirm);
        pm->confirmButtons->SetActive(false);
    }

    // The end of a level, clear of the boxes and the dock: the star, the title and the reward in
    // the top bar's rows (its level label, progress and settings are gone by then; the coin
    // counter stays to take the payout), the buttons panel with a light veil (the board stays
    // visible behind it) and the play/next button where the booster bar was; on a wide screen
    // all of it in the left column, the title at the top and the buttons under it.
    void LevelEnd() {
        auto* sm = r.sceneManager;
        auto* lm = r.levelManager;
        // The column's buttons keep a margin from the screen's edge; the play button is tall
        // enough for its label in two lines at full size.
        constexpr float kLeft = UiBands::kLeftColumn / 2, kInside = UiBands::kLeftColumn - 40,
                        kButtonWidth = UiBands::kLeftColumn - 60;
        constexpr Vec2 kWidePlay{kButtonWidth, 180};
        GameObject* finishModule = u.Node(canvas, "finishModule", {0.5f, 1}, {0, -182}, {760, 250}, 6);
        u.Arrange(finishModule, {{0, 1}, {kLeft, -245}, {UiBands::kLeftColumn, 250}});
        lm->finishModuleAnim = finishModule->Add<engine::Animator>();
        lm->finishModuleAnim->hiddenAtRest = true;  // shown only from "Appear" on
        engine::Text* wellDone =
            u.Label(finishModule, "wellDone", "WELL DONE!", 72, {0.5f, 1}, {0, -55}, {430, 100}, palette::kTitle);
        wellDone->outline = palette::kAccentDeep;
        u.Arrange(wellDone->gameObject, {{0.5f, 1}, {0, -55}, {kInside, 100}});
        GameObject* reward = u.Node(finishModule, "reward", {0.5f, 0}, {0, 49}, {230, 76});
        u.Img(reward, "", palette::kPanel, 0.5f);
        u.Img(u.Node(reward, "coinIcon", {0, 0.5f}, {42, 0}, {62, 62}), "coin", kWhite);
        lm->finishModuleCoinText = u.Label(reward, "finishModuleCoinText", "", 48, {0, 0.5f}, {148, 0}, {120, 64});

        GameObject* btns = u.Stretch(canvas, "btnsPanel", 5);
        sm->btnsCanvanGroup = u.Panel(btns, 0, false);
        // A light, neutral veil: a won level keeps its colours and a grey game over stays grey.
        u.Img(btns, "", Color(1, 1, 1, 0.2f), 0);
        GameObject* play = u.Btn(btns, "btnPlay", "", {0.5f, 0}, {0, 175}, {560, 150}, palette::kGreenButton,
                                 [sm] { sm->LoadScene(); });
        u.Arrange(play, {{0, 0}, {kLeft, 525}, kWidePlay});
        sm->btnPlayObj = play;
        lm->btnPlayImg = play->Get<engine::Image>();
        lm->btnPlayText = u.Label(play, "btnPlayText", "NEXT LEVEL", 64, {0.5f, 0.5f}, {0, 0},
                                  UIBuilder::LabelArea({560, 150}), kWhite);
        u.Arrange(lm->btnPlayText->gameObject, {{0.5f, 0.5f}, {0, 0}, UIBuilder::LabelArea(kWidePlay)});
        auto* playRim = play->Add<RimFollowsPlate>();
        playRim->text = lm->btnPlayText;
        playRim->plate = lm->btnPlayImg;
        // The daily is one tap away whenever a level has ended, beside the play button; a win can
        // be shared from its other side; the streak line sits under them after a daily.
        constexpr Vec2 kSideButton{220, 140};
        GameObject* daily = u.LabelledBtn(btns, "btnDaily", "DAILY", 46, {0.5f, 0}, {-405, 175}, kSideButton,
                                          palette::kOrangeButton, [sm] {
                                              game::Daily::Open();
                                              sm->LoadScene();
                                          });
        u.Arrange(daily, {{0, 0}, {kLeft, 345}, {kButtonWidth, 140}});
        GameObject* share = u.LabelledBtn(btns, "btnShare", "SHARE", 46, {0.5f, 0}, {405, 175}, kSideButton,
                                          palette::kGreenButton, [eng = &e] { ShareWin(*eng); });
        u.Arrange(share, {{0, 0}, {kLeft, 190}, {kButtonWidth, 140}});
        auto* endDaily = btns->Add<EndScreenDaily>();
        endDaily->share = share;
        endDaily->streak = u.Label(btns, "dailyStreak", "", 40, {0.5f, 0}, {0, 55}, {900, 56}, palette::kInk);
        // Two lines in the narrow column.
        u.Arrange(endDaily->streak->gameObject, {{0, 0}, {kLeft, 60}, {kInside, 100}});
        GameObject* winBadge = u.Node(canvas, "winBadge", {0.5f, 1}, {-290, -130}, {110, 110}, 6);
        u.Arrange(winBadge, {{0, 1}, {kLeft, -68}, {100, 100}});
        u.Img(winBadge, "star", Color::FromBytes(255, 206, 64));
        lm->winningBadgeAnim = winBadge->Add<engine::Animator>();
        lm->winningBadgeAnim->hiddenAtRest = true;  // shown only from "Appear" on
        GameObject* loseBadge = u.Node(canvas, "loseBadge", {0.5f, 1}, {0, -150}, {900, 140}, 6);
        engine::Text* outOfSpace =
            u.Label(loseBadge, "outOfSpace", "OUT OF SPACE", 96, {0.5f, 0.5f}, {0, 0}, {900, 130}, palette::kTitle);
        outOfSpace->outline = palette::kLossRim;
        // On a wide screen in two lines at the top of the left column.
        u.Arrange(loseBadge, {{0, 1}, {kLeft, -150}, {UiBands::kLeftColumn, 220}});
        u.Arrange(outOfSpace->gameObject, {{0.5f, 0.5f}, {0, 0}, {kInside, 210}});
        lm->losingBadgeAnim = loseBadge->Add<engine::Animator>();
        lm->losingBadgeAnim->hiddenAtRest = true;  // shown only from "Appear" on
    }

    // A modal popup: a dimmed backdrop over the whole screen and a box in the middle.
    GameObject* Popup(const char* name, int order, engine::Panel*& panel, Vec2 boxSize) {
        GameObject* popup = u.Stretch(canvas, name, order);
        panel = u.Panel(popup, 0, false);
        panel->modal = true;
        u.Img(popup, "", Color(0.2f, 0.12f, 0.1f, 0.45f), 0);
        GameObject* box = u.Node(popup, "box", {0.5f, 0.5f}, {0, 0}, boxSize);
        u.Img(box, "", palette::kPanel, 0.12f);
        return box;
    }

    // The restart question and the booster that has just been unlocked.
    void Popups() {
        auto* sm = r.sceneManager;
        auto* lm = r.levelManager;
        GameObject* rbox = Popup("restartPopup", 6, sm->popupRestartCanvasGroup, {820, 520});
        u.Label(rbox, "title", "RESTART LEVEL?", 72, {0.5f, 1}, {0, -110}, {760, 110});
        u.Label(rbox, "info", "Your progress on this level will be lost", 38, {0.5f, 1}, {0, -210}, {760, 80});
        u.LabelledBtn(rbox, "btnConfirmRestart", "RESTART", 50, {0.5f, 0}, {-190, 110}, {330, 136},
                      palette::kOrangeButton, Step(&game::LevelManager::Restart));
        u.LabelledBtn(rbox, "btnCancelRestart", "KEEP PLAYING", 40, {0.5f, 0}, {190, 110}, {330, 136},
                      palette::kGreenButton, Step(&game::LevelManager::HideRestartPopup));

        GameObject* ubox = Popup("unlockPopup", 7, sm->unlockBoosterCanvasGroup, {820, 720});
        u.Label(ubox, "title", "NEW BOOSTER!", 76, {0.5f, 1}, {0, -100}, {760, 110}, palette::kAccentDeep);
        lm->unlockBoosterIcon = u.Img(u.Node(ubox, "icon", {0.5f, 0.5f}, {0, 60}, {220, 220}), "hammer", kWhite);
        lm->unlockBoosterInfoText = u.Label(ubox, "info", "", 38, {0.5f, 0.5f}, {0, -120}, {760, 120});
        u.LabelledBtn(ubox, "btnCloseUnlock", "GOT IT", 52, {0.5f, 0}, {0, 100}, {360, 136}, palette::kGreenButton,
                      Step(&game::LevelManager::HideUnlockBooster));
        lm->boosterIconSprites.clear();
        for (const game::BoosterKind& kind : game::kBoosters) lm->boosterIconSprites.push_back(kind.icon);
    }

    // The review dialog, shown by the review service after certain won levels (its buttons get
    // their actions from the service).
    void ReviewPopup() {
        engine::Panel* panel = nullptr;
        GameObject* vbox = Popup("reviewPopup", 9, panel, {820, 560});
        panel->alpha = 1;
        u.Label(vbox, "title", "ENJOYING EYELET?", 70, {0.5f, 1}, {0, -100}, {760, 110}, palette::kAccentDeep);
        u.Img(u.Node(vbox, "stars", {0.5f, 0.5f}, {0, 40}, {120, 120}), "star", Color::FromBytes(255, 206, 64));
        u.Label(vbox, "info", "A quick rating helps us a lot", 36, {0.5f, 0.5f}, {0, -60}, {760, 70});
        u.LabelledBtn(vbox, "btnRateYes", "RATE IT", 50, {0.5f, 0}, {-190, 100}, {330, 136}, palette::kGreenButton,
                      nullptr);
        u.LabelledBtn(vbox, "btnRateLater", "NOT NOW", 50, {0.5f, 0}, {190, 100}, {330, 136}, palette::kOrangeButton,
                      nullptr);
    }

    // The developer's level select: a field the corner code shows.
    void LevelSelect() {
        auto* lm = r.levelManager;
        GameObject* cheat = u.Node(canvas, "cheatPanel", {0.5f, 0.5f}, {0, 0}, {700, 200}, 8);
        lm->cheatCanvasGroup = u.Panel(cheat, 0, true);
        GameObject* fieldParent = u.Node(cheat, "inputFieldParent", {0.5f, 0.5f}, {0, 0}, {600, 140});
        fieldParent->SetActive(false);
        GameObject* field = u.Node(fieldParent, "inputField", {0.5f, 0.5f}, {0, 0}, {600, 140});
        u.Img(field, "", kWhite, 0.2f);
        lm->inputField = field->Add<engine::InputField>();
        lm->inputField->maxLength = 12;
    }

    // The logo, the frame counter, the black screen and, above everything (the black screen
    // too: a notice may come before the first level shows), the storage notice.
    void Overlays() {
        auto* sm = r.sceneManager;
        GameObject* logo = u.Stretch(canvas, "logo", 20);
        sm->logoCanvasGroup = u.Panel(logo, 1, true);
        u.Img(logo, "", palette::kBackgroundTop, 0);
        u.Img(u.Node(logo, "mark", {0.5f, 0.5f}, {0, 160}, {360, 360}), "logo", kWhite);
        u.Label(logo, "title", "EYELET", 150, {0.5f, 0.5f}, {0, -120}, {900, 200}, palette::kTitle)->outline =
            palette::kAccentDeep;
        sm->fpsText =
            u.Label(canvas, "fpsText", "", 32, {0, 0}, {120, 40}, {200, 50}, palette::kInk, engine::TextAlign::Left);

        GameObject* black = u.Stretch(canvas, "blackScreen", 30);
        r.characterManager->blackScreenCanvasGroup = u.Panel(black, 1, true);
        u.Img(black, "", Color(0.05f, 0.03f, 0.03f, 1), 0);

        GameObject* noticeHolder = u.Stretch(canvas, "storageNoticeHolder", 40);
        auto* notice = noticeHolder->Add<StorageNotice>();
        GameObject* plate = u.Node(noticeHolder, "storageNotice", {0.5f, 1}, {0, -375}, {1000, 150});
        // On a wide screen at the foot of the left column, clear of the board.
        u.Arrange(plate, {{0, 0}, {UiBands::kLeftColumn / 2, 170}, {UiBands::kLeftColumn - 20, 300}});
        notice->panel = u.Panel(plate, 0, false);
        u.Img(plate, "", Color(0.16f, 0.11f, 0.1f, 0.92f), 0.3f);
        notice->text = u.Label(plate, "storageNoticeText", "", 40, {0.5f, 0.5f}, {0, 0}, {960, 130}, kWhite);
        u.Arrange(notice->text->gameObject, {{0.5f, 0.5f}, {0, 0}, {UiBands::kLeftColumn - 76, 280}});
    }
};

}  // namespace

void BuildUI(engine::Engine& e, SceneRefs& r) {
    UIBuilder u{e.scene, r.sceneManager, e};
    UIParts parts{e, r, u, u.Stretch(nullptr, "canvas", 10)};
    parts.Corners();
    parts.TopBar();
    parts.TipLine();
    parts.BoosterBar();
    parts.ProgressPopup();
    parts.SettingsMenu();
    parts.LevelEnd();
    parts.Popups();
    parts.ReviewPopup();
    parts.LevelSelect();
    parts.Overlays();
}

engine::GameObject* FindControl(const engine::Scene& scene, const std::string& name) {
    for (const auto& o : scene.Objects()) {
        if (o->Destroyed() || o->name != name) continue;
        if (o->Get<engine::Button>() || o->Get<engine::InputField>()) return o.get();
    }
    return nullptr;
}

}  // namespace app
