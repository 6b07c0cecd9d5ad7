// Screenshots of the real game: `eyelet-render --screenshot` under a virtual display, checked for what can
// be told without comparing pictures pixel for pixel (the board is drawn where the camera shows it,
// a game over turns the scene grey, labels are on screen and not empty).
//
// Each case plans its moves on a headless twin of the game (same seed, screen and preferences);
// the moves become the script the game replays, so the twin knows where every cell, shoe and label
// of the screenshot is. Runs when EYELET_BIN names eyelet-render (the render_screenshots test of the
// windowed build sets it); the pictures and scripts stay in EYELET_ARTIFACTS.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/Game.h"
#include "app/look/BoxTrips.h"
#include "app/look/LaceTags.h"
#include "engine/backend/core/Png.h"
#include "game/CellView.h"
#include "game/GameCommon.h"
#include "game/board/LevelManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/play/Shoebox.h"
#include "game/play/Tips.h"
#include "game/shoes/Lace.h"
#include "game/shoes/Shoes.h"
#include "game/shoes/Slot.h"
#include "tests/app/ColorMath.h"
#include "tools/SimScript.h"
#include "tools/bot/Player.h"
#include "tools/bot/Policy.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;
using game::LevelManager;
using game::ShoeManager;

struct Picture {
    engine::backend::ImageRGBA img;
    [[nodiscard]] Color At(int x, int y) const {
        x = std::clamp(x, 0, img.width - 1);
        y = std::clamp(y, 0, img.height - 1);
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
        return Color::FromBytes(img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]);
    }
    // The mean colour of a small square around a point.
    [[nodiscard]] Color Patch(Vec2 p, int r = 3) const {
        float cr = 0, cg = 0, cb = 0;
        int n = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const Color c = At(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy);
                cr += c.r, cg += c.g, cb += c.b, ++n;
            }
        return {cr / static_cast<float>(n), cg / static_cast<float>(n), cb / static_cast<float>(n)};
    }
};

float Chroma(Color c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}
float Luma(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}
float Distance(Color a, Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

struct Case {
    std::string name;
    int width = 1080, height = 1920;
    std::map<std::string, int> prefs;
    bool testAssets = false;
    // Plays the twin and writes the script lines that take the game to the same moment.
    std::function<void(app::Driver&, std::vector<std::string>&)> plan;
    // Saves go to a file that cannot be written (a directory where its temporary file goes).
    bool saveBlocked = false;
    // A sequence instead of one picture: this many, `every` game frames apart after the script.
    int frames = 0, every = 1;
    // Device pixels per CSS pixel of the phone or window the picture stands for.
    float pixelRatio = 3;
};

void Wait(app::Driver& d, std::vector<std::string>& lines, float seconds) {
    d.StepSeconds(seconds);
    std::ostringstream s;
    s << "wait " << seconds << "s";
    lines.push_back(s.str());
}

void Drag(app::Driver& d, std::vector<std::string>& lines, int slot, int cell) {
    d.DragDockToCell(slot, cell);
    lines.push_back("drag dock " + std::to_string(slot) + " cell " + std::to_string(cell));
    d.Step(12);
    lines.push_back("wait 12f");
}

bool FreePlainCell(int i) {
    return game::ViewCell(i).TakesShoe();
}

int PickableDockSlot() {
    for (const game::Shoes* s : ShoeManager::dockShoes)
        if (s && s->collider && s->collider->enabled) return s->dockIndex;
    return -1;
}

// Places shoes where they touch the fewest others, so colours rarely meet: the board fills up.
void PlayToAFullBoard(app::Driver& d, std::vector<std::string>& lines) {
    Wait(d, lines, 3.0f);
    for (int move = 0; move < 80 && game::SceneManager::gameState != "GameOver"; ++move) {
        const int slot = PickableDockSlot();
        int best = -1, bestNeighbours = 5;
        const int w = LevelManager::width, h = LevelManager::height;
        for (int i = 0; i < w * h; ++i) {
            if (!FreePlainCell(i)) continue;
            int n = 0;
            const int r = i / w, c = i % w;
            const int nb[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
            for (const auto& q : nb)
                if (q[0] >= 0 && q[0] < h && q[1] >= 0 && q[1] < w &&
                    ShoeManager::activeShoes[static_cast<size_t>(q[0] * w + q[1])])
                    ++n;
            if (n < bestNeighbours) best = i, bestNeighbours = n;
        }
        if (slot < 0 || best < 0) {
            d.Step(10);
            lines.push_back("wait 10f");
            continue;
        }
        Drag(d, lines, slot, best);
    }
    // Past the grey-scale fade and the buttons panel's fade-in.
    Wait(d, lines, 2.0f);
}

// The greedy bot plays the level to its end on the twin; every frame becomes a script line of
// the pointer as it was, so the game replays the same moves. Then past the win panel's payout.
void PlayToTheEnd(app::Driver& d, std::vector<std::string>& lines) {
    auto policy = bot::MakePolicy("greedy");
    bot::Player player(d, *policy, 7);
    player.SetFrameCheck([&] {
        const engine::Input& in = d.Engine().input;
        std::ostringstream line;
        if (in.pressed || in.released || in.held)
            line << (in.pressed    ? "press "
                     : in.released ? "release "
                                   : "move ")
                 << in.position.x << " " << in.position.y;
        else
            line << "wait 1f";
        lines.push_back(line.str());
    });
    player.PlayLevel(600);
    Wait(d, lines, 3.0f);
}

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

class RenderScreenshots : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        const char* bin = std::getenv("EYELET_BIN");
        if (!bin || !*bin)
            GTEST_SKIP() << "EYELET_BIN is not set (the windowed build's render_screenshots test sets it to "
                            "eyelet-render)";
        bin_ = bin;
        const char* art = std::getenv("EYELET_ARTIFACTS");
        artifacts_ = art && *art ? art : std::filesystem::temp_directory_path().string() + "/eyelet-artifacts";
        std::filesystem::create_directories(artifacts_);
    }

    // Runs the twin and the game; false when the game did not write its picture.
    bool Shoot(const Case& c) {
        // Past level 1 the cases play as a returning player, who has seen every line for new
        // things: the pictures then show the level label where a line would stand at first.
        std::map<std::string, int> prefs = c.prefs;
        if (prefs.count("CurrentLevel") && prefs["CurrentLevel"] > 1 && !prefs.count(game::Tips::kSeenKey))
            prefs[game::Tips::kSeenKey] = (1 << game::Tips::kCount) - 1;
        app::Driver::Options o;
        o.game.screenWidth = c.width;
        o.game.screenHeight = c.height;
        o.game.seed = 1;
        if (c.testAssets) o.game.assetsDir = std::string(EYELET_TEST_DATA) + "/assets";
        o.prefs = prefs;
        const auto blockedFile = [&](const std::string& who) {
            const std::filesystem::path d = artifacts_ + "/" + c.name + "-" + who;
            std::filesystem::remove_all(d);
            // A file where the save's folder should be: every save fails, for root too.
            std::filesystem::create_directories(d);
            std::ofstream(d / "data") << "x";
            return (d / "data" / "prefs.txt").string();
        };
        if (c.saveBlocked) o.prefsFile = blockedFile("twin");
        twin_ = std::make_unique<app::Driver>(o);
        EXPECT_TRUE(twin_->Ok()) << twin_->Error();
        std::vector<std::string> lines;
        c.plan(*twin_, lines);
        const std::string script = artifacts_ + "/" + c.name + ".txt", png = artifacts_ + "/" + c.name + ".png";
        std::ofstream(script) << [&] {
            std::string all;
            for (const auto& l : lines) all += l + "\n";
            return all;
        }();
        std::filesystem::remove(png);
        // Mesa keeps allocations alive to the end; a sanitizer build must not call them leaks.
        std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + Quote(bin_) + " --screenshot " + Quote(png) + " --script " +
                          Quote(script) + " --screen " + std::to_string(c.width) + "x" + std::to_string(c.height);
        for (const auto& [k, v] : prefs) cmd += " --pref " + k + "=" + std::to_string(v);
        if (c.testAssets) cmd += " --assets " + Quote(o.game.assetsDir);
        if (c.saveBlocked) cmd += " --prefs-file " + Quote(blockedFile("game"));
        if (c.frames > 0) cmd += " --frames " + std::to_string(c.frames) + " --every " + std::to_string(c.every);
        cmd += " > " + Quote(artifacts_ + "/" + c.name + ".log") + " 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        sequence_.clear();
        for (int i = 0; i < std::max(1, c.frames); ++i) {
            std::string file = png;
            if (c.frames > 0) {
                const std::string n = std::to_string(i);
                file = artifacts_ + "/" + c.name + "-" + (n.size() < 2 ? "0" + n : n) + ".png";
            }
            Picture p;
            std::string error;
            if (!engine::backend::LoadPng(file, p.img, &error)) {
                ADD_FAILURE() << file << ": " << error;
                return false;
            }
            EXPECT_EQ(p.img.width, c.width);
            EXPECT_EQ(p.img.height, c.height);
            sequence_.push_back(std::move(p));
        }
        pic_ = sequence_.front();
        return true;
    }

    // Every free plain tile shows at its cell: bright, and unlike the backdrop at that height.
    void ExpectBoardDrawn() {
        int checked = 0;
        for (int i = 0; i < LevelManager::width * LevelManager::height; ++i) {
            if (!FreePlainCell(i)) continue;
            const Vec2 p = twin_->CellPoint(i);
            const Color tile = pic_.Patch(p);
            const Color backdrop = pic_.Patch({4, p.y});
            EXPECT_GT(Luma(tile), 0.45f) << "cell " << i;
            EXPECT_GT(Distance(tile, backdrop), 0.06f) << "cell " << i << " looks like the backdrop";
            ++checked;
        }
        EXPECT_GT(checked, 0) << "no free tile to look at";
    }

    // Shoes stand where the twin has them: their cells do not look like the empty tiles.
    void ExpectShoesDrawn() {
        Color emptyTile{};
        bool haveEmpty = false;
        for (int i = 0; i < LevelManager::width * LevelManager::height && !haveEmpty; ++i)
            if (FreePlainCell(i)) emptyTile = pic_.Patch(twin_->CellPoint(i)), haveEmpty = true;
        ASSERT_TRUE(haveEmpty);
        int shoes = 0;
        for (size_t i = 0; i < ShoeManager::activeShoes.size(); ++i) {
            if (!ShoeManager::activeShoes[i]) continue;
            // The shoe's top, a little above the cell centre on screen.
            const engine::Vec3 top = twin_->Engine().WorldToScreenPoint(
                game::Managers::levelManager->CellCenter(static_cast<int>(i)) + engine::Vec3{0, 0.45f, 0});
            EXPECT_GT(Distance(pic_.Patch({top.x, top.y}, 6), emptyTile), 0.04f) << "no shoe seen at cell " << i;
            ++shoes;
        }
        EXPECT_GT(shoes, 0);
    }

    // A visible label sits inside the screen and shows glyphs in its colour.
    void ExpectTextShown(const std::string& object) {
        const engine::GameObject* o = twin_->Engine().scene.Find(object);
        ASSERT_NE(o, nullptr) << object;
        const auto* t = o->Get<engine::Text>();
        ASSERT_NE(t, nullptr) << object;
        ASSERT_TRUE(o->ActiveInHierarchy() && !t->text.empty()) << object << " is not shown";
        const float w = static_cast<float>(pic_.img.width), h = static_cast<float>(pic_.img.height);
        const Rect r = engine::ui::ScreenRect(*o, w, h);
        EXPECT_GE(r.x, 0) << object;
        EXPECT_GE(r.y, 0) << object;
        EXPECT_LE(r.x + r.w, w) << object;
        EXPECT_LE(r.y + r.h, h) << object;
        int ink = 0, all = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); y += 2)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); x += 2, ++all)
                if (Distance(pic_.At(x, y), t->color) < 0.12f) ++ink;
        EXPECT_GT(ink, all / 100) << object << " (\"" << t->text << "\") shows no glyphs";
        ExpectReadable(*o, *t, r);
    }

    // A label reads at arm's length: a rim, when it has one, is drawn round its glyphs (whose
    // contrast with it the text contrast test checks); else the backdrop seen in its box away
    // from the glyphs has 4.5:1 against its colour almost everywhere (all but a tenth).
    void ExpectReadable(const engine::GameObject& o, const engine::Text& t, const Rect& r) {
        const int x0 = std::max(0, static_cast<int>(r.x)), y0 = std::max(0, static_cast<int>(r.y));
        const int x1 = std::min(pic_.img.width, static_cast<int>(r.x + r.w));
        const int y1 = std::min(pic_.img.height, static_cast<int>(r.y + r.h));
        if (t.outline.a > 0.5f) {
            int rim = 0, all = 0;
            for (int y = y0; y < y1; y += 2)
                for (int x = x0; x < x1; x += 2, ++all)
                    if (Distance(pic_.At(x, y), t.outline) < 0.12f) ++rim;
            EXPECT_GT(rim, all / 200) << o.name << " (\"" << t.text << "\") shows no rim";
            return;
        }
        const float em = t.fontSize * engine::ui::ScaleFactor(static_cast<float>(pic_.img.width),
                                                              static_cast<float>(pic_.img.height));
        const int reach = std::max(3, static_cast<int>(em * 0.12f));
        const int bw = x1 - x0, bh = y1 - y0;
        if (bw <= 0 || bh <= 0) return;
        std::vector<char> nearGlyph(static_cast<size_t>(bw) * static_cast<size_t>(bh), 0);
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x) {
                if (Distance(pic_.At(x0 + x, y0 + y), t.color) >= 0.3f) continue;
                for (int dy = std::max(0, y - reach); dy <= std::min(bh - 1, y + reach); ++dy)
                    for (int dx = std::max(0, x - reach); dx <= std::min(bw - 1, x + reach); ++dx)
                        nearGlyph[static_cast<size_t>(dy) * static_cast<size_t>(bw) + static_cast<size_t>(dx)] = 1;
            }
        std::vector<float> contrast;
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x)
                if (!nearGlyph[static_cast<size_t>(y) * static_cast<size_t>(bw) + static_cast<size_t>(x)])
                    contrast.push_back(colormath::Contrast(t.color, pic_.At(x0 + x, y0 + y)));
        ASSERT_FALSE(contrast.empty()) << o.name << ": no backdrop seen round the glyphs";
        std::nth_element(contrast.begin(), contrast.begin() + static_cast<long>(contrast.size() / 10), contrast.end());
        EXPECT_GE(contrast[contrast.size() / 10], 4.5f) << o.name << " (\"" << t.text << "\") on what lies behind it";
    }

    // A label whose animator rests hidden (a badge before it is called) leaves no glyphs: none of
    // its colour, or for a rimmed label, none of its colour beside its rim's.
    void ExpectTextHidden(const std::string& object) {
        const engine::GameObject* o = twin_->Engine().scene.Find(object);
        ASSERT_NE(o, nullptr) << object;
        const auto* t = o->Get<engine::Text>();
        ASSERT_NE(t, nullptr) << object;
        const Rect r = RectOf(object);
        const bool rimmed = t->outline.a > 0.5f;
        const auto besideRim = [&](int x, int y) {
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (Distance(pic_.At(x + dx, y + dy), t->outline) < 0.1f) return true;
            return false;
        };
        int ink = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); y += 2)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); x += 2)
                if (Distance(pic_.At(x, y), t->color) < 0.08f && (!rimmed || besideRim(x, y))) ++ink;
        EXPECT_LT(ink, 10) << object << " (\"" << t->text << "\") is drawn though its badge rests hidden";
    }

    // A lace's tag as the picture shows it: where the look hangs it, its symbol's pixels told
    // from the tag's face by their lightness (the symbol is the darker where the lace's colour is
    // light, else the lighter), the symbol's size (the longer side of the box round its pixels)
    // and its shape on a grid of 8 x 8 over the tag's face.
    struct SeenTag {
        int color = -1;
        bool docked = false;
        float size = 0, radius = 0, contrast = 0, inkShare = 0;
        Vec2 at;
        std::vector<float> shape;  // the share of each cell that is the symbol's
    };
    [[nodiscard]] std::vector<SeenTag> SeeLaceTags() const {
        const engine::Engine& e = twin_->Engine();
        const engine::Mat4 camera = e.mainCamera->gameObject->LocalToWorld();
        const engine::Vec3 camRight{camera.m[0], camera.m[1], camera.m[2]};
        const engine::Vec3 camPos = e.mainCamera->gameObject->Position();
        std::vector<const game::Shoes*> shoes;
        for (const game::Shoes* s : ShoeManager::activeShoes)
            if (s) shoes.push_back(s);
        for (const game::Shoes* s : ShoeManager::dockShoes)
            if (s) shoes.push_back(s);
        std::vector<SeenTag> seen;
        for (const game::Shoes* shoe : shoes) {
            if (shoe->finished || !shoe->gameObject->ActiveInHierarchy()) continue;
            for (const game::Lace* lace : shoe->laces) {
                if (!lace->slot || lace->colorID < 0) continue;
                const auto at = app::look::LaceTagPoint(*lace->bender, lace->slot->slotID);
                if (!at) continue;
                const engine::Mat4 m = lace->bender->spline->gameObject->LocalToWorld();
                const float scale = std::max(0.2f, engine::Vec3{m.m[0], m.m[1], m.m[2]}.Length());
                const engine::Vec3 w = m.MultiplyPoint(*at);
                const engine::Vec3 lifted = w + (camPos - w).Normalized() * (app::look::kLaceTagLift * scale);
                const engine::Vec3 c = e.WorldToScreenPoint(lifted);
                const engine::Vec3 edge = e.WorldToScreenPoint(lifted + camRight * (app::look::kLaceTagRadius * scale));
                SeenTag tag;
                tag.color = lace->colorID;
                tag.docked = shoe->index < 0;
                tag.radius = std::hypot(edge.x - c.x, edge.y - c.y);
                tag.at = {c.x, c.y};
                // The face inside its paper edge, where the symbol lies.
                const float reach = tag.radius * 0.86f;
                std::vector<std::pair<Vec2, float>> face;
                for (int y = static_cast<int>(c.y - reach); y <= static_cast<int>(c.y + reach); ++y)
                    for (int x = static_cast<int>(c.x - reach); x <= static_cast<int>(c.x + reach); ++x)
                        if (std::hypot(static_cast<float>(x) - c.x, static_cast<float>(y) - c.y) <= reach)
                            face.push_back({{static_cast<float>(x), static_cast<float>(y)}, Luma(pic_.At(x, y))});
                // Two groups by lightness, from the darkest and the lightest.
                float dark = 1, light = 0;
                for (const auto& [p, l] : face) dark = std::min(dark, l), light = std::max(light, l);
                for (int round = 0; round < 8; ++round) {
                    float sd = 0, sl = 0;
                    int nd = 0, nl = 0;
                    for (const auto& [p, l] : face)
                        if (std::abs(l - dark) < std::abs(l - light))
                            sd += l, ++nd;
                        else
                            sl += l, ++nl;
                    if (nd) dark = sd / static_cast<float>(nd);
                    if (nl) light = sl / static_cast<float>(nl);
                }
                tag.contrast = light - dark;
                const Color lc = lace->meshRenderer->material()->color;
                const bool inkIsDark = 0.299f * lc.r + 0.587f * lc.g + 0.114f * lc.b > 0.5f;
                float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
                std::vector<Vec2> inkAt;
                for (const auto& [p, l] : face) {
                    if ((std::abs(l - dark) < std::abs(l - light)) != inkIsDark) continue;
                    inkAt.push_back(p);
                    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
                }
                tag.inkShare = face.empty() ? 0 : static_cast<float>(inkAt.size()) / static_cast<float>(face.size());
                tag.size = inkAt.empty() ? 0 : std::max(x1 - x0, y1 - y0) + 1;
                // The shape about the middle of the symbol's box, each pixel shared among the four
                // cells nearest it, so that where a tag falls among the pixels does not change it.
                constexpr int kGrid = 8;
                const float cell = 2 * reach / kGrid;
                std::vector<float> ink(kGrid * kGrid, 0);
                for (const Vec2 p : inkAt) {
                    const float u = (p.x - (x0 + x1) * 0.5f + reach) / cell - 0.5f;
                    const float v = (p.y - (y0 + y1) * 0.5f + reach) / cell - 0.5f;
                    const int gu = static_cast<int>(std::floor(u)), gv = static_cast<int>(std::floor(v));
                    for (int dv = 0; dv < 2; ++dv)
                        for (int du = 0; du < 2; ++du) {
                            const int x = gu + du, y = gv + dv;
                            if (x < 0 || x >= kGrid || y < 0 || y >= kGrid) continue;
                            const float wu = du ? u - static_cast<float>(gu) : 1 - (u - static_cast<float>(gu));
                            const float wv = dv ? v - static_cast<float>(gv) : 1 - (v - static_cast<float>(gv));
                            ink[static_cast<size_t>(y * kGrid + x)] += wu * wv / (cell * cell);
                        }
                }
                for (const float share : ink) tag.shape.push_back(std::min(1.0f, share));
                seen.push_back(std::move(tag));
            }
        }
        return seen;
    }

    // With the colour marks on, every lace of a shoe being filled, on the board and in the dock,
    // shows a tag whose symbol stands out from its face and is at least 8 CSS pixels across;
    // tags of one colour show one symbol, tags of two colours two symbols.
    void ExpectLaceTagsRead(const Case& c) const {
        const std::vector<SeenTag> tags = SeeLaceTags();
        ASSERT_FALSE(tags.empty()) << "no lace to look at";
        bool board = false, dock = false;
        float smallest = 1e9f;
        for (size_t i = 0; i < tags.size(); ++i) {
            const SeenTag& t = tags[i];
            (t.docked ? dock : board) = true;
            smallest = std::min(smallest, t.size);
            EXPECT_GT(t.contrast, 0.2f) << "tag " << i << " (colour " << t.color << ") at " << t.at.x << ", " << t.at.y
                                        << " shows no symbol";
            EXPECT_GT(t.inkShare, 0.08f) << "tag " << i << " (colour " << t.color << ")";
            EXPECT_LT(t.inkShare, 0.9f) << "tag " << i << " (colour " << t.color << ")";
            EXPECT_GE(t.size, 8 * c.pixelRatio)
                << "tag " << i << " (colour " << t.color << ") of " << t.radius << " px radius";
        }
        EXPECT_TRUE(board && dock) << "tags seen on the board: " << board << ", in the dock: " << dock;
        // Tags may touch at their edges, never over a symbol.
        float apart = 1e9f;
        for (size_t i = 0; i < tags.size(); ++i)
            for (size_t j = i + 1; j < tags.size(); ++j) {
                const float d = std::hypot(tags[i].at.x - tags[j].at.x, tags[i].at.y - tags[j].at.y) /
                                std::max(tags[i].radius, tags[j].radius);
                apart = std::min(apart, d);
                EXPECT_GE(d, 1.85f) << "tags " << i << " and " << j << " lie over each other's symbols";
            }
        // How much of two symbols' ink lies where the other has none.
        const auto unlike = [](const SeenTag& a, const SeenTag& b) {
            float either = 0, one = 0;
            for (size_t k = 0; k < a.shape.size(); ++k)
                either += std::max(a.shape[k], b.shape[k]), one += std::abs(a.shape[k] - b.shape[k]);
            return either > 0 ? one / either : 0.0f;
        };
        // Each tag's symbol is nearer to those of its colour than to any of another colour, and
        // clearly unlike those.
        float sameWorst = 0, otherBest = 1;
        for (size_t i = 0; i < tags.size(); ++i) {
            float same = 0, other = 1;
            for (size_t j = 0; j < tags.size(); ++j) {
                if (j == i) continue;
                const float d = unlike(tags[i], tags[j]);
                if (tags[i].color == tags[j].color)
                    same = std::max(same, d);
                else
                    other = std::min(other, d);
            }
            EXPECT_LT(same, other) << "tag " << i << " (colour " << tags[i].color
                                   << ") looks more like another colour's than like its own";
            EXPECT_GT(other, 0.3f) << "tag " << i << " (colour " << tags[i].color << ") looks like another colour's";
            sameWorst = std::max(sameWorst, same);
            otherBest = std::min(otherBest, other);
        }
        std::cout << c.name << ": " << tags.size() << " lace tags, smallest symbol " << smallest
                  << " px = " << smallest / c.pixelRatio << " CSS px; shapes of one colour differ by at most "
                  << sameWorst << ", of two colours by at least " << otherBest << "; tags at least " << apart
                  << " radii apart\n";
    }

    [[nodiscard]] Rect RectOf(const std::string& object) const {
        const engine::GameObject* o = twin_->Engine().scene.Find(object);
        return o ? engine::ui::ScreenRect(*o, static_cast<float>(pic_.img.width), static_cast<float>(pic_.img.height))
                 : Rect{};
    }

    std::string bin_, artifacts_;
    std::unique_ptr<app::Driver> twin_;
    Picture pic_;                    // the picture, or a sequence's first
    std::vector<Picture> sequence_;  // a sequence's pictures in order
};

void LevelStart(app::Driver& d, std::vector<std::string>& lines) {
    Wait(d, lines, 4.0f);
}

void ThreeShoes(app::Driver& d, std::vector<std::string>& lines) {
    Wait(d, lines, 3.0f);
    int placed = 0;
    for (int i = 0; i < LevelManager::width * LevelManager::height && placed < 3; i += 3)
        if (FreePlainCell(i) && PickableDockSlot() >= 0) Drag(d, lines, PickableDockSlot(), i), ++placed;
    Wait(d, lines, 1.0f);
}

void HammerMode(app::Driver& d, std::vector<std::string>& lines) {
    ThreeShoes(d, lines);
    d.PressButton("0");
    lines.push_back("button hammer");
    Wait(d, lines, 0.6f);
}

// A notice is up for some seconds from the first failed save (at the level's start).
void NoticeUp(app::Driver& d, std::vector<std::string>& lines) {
    Wait(d, lines, 3.0f);
}

const Case kCases[] = {
    {"level1_1080x1920", 1080, 1920, {}, false, LevelStart},
    {"level1_1536x2048", 1536, 2048, {}, false, LevelStart},
    {"level5_1080x1920", 1080, 1920, {{"CurrentLevel", 5}}, false, ThreeShoes},
    {"level5_1536x2048", 1536, 2048, {{"CurrentLevel", 5}}, false, ThreeShoes},
    {"level5_1125x2436", 1125, 2436, {{"CurrentLevel", 5}, {"ColorBlind", 1}}, false, ThreeShoes},
    {"gameover_1080x1920", 1080, 1920, {{"CurrentLevel", 7}}, true, PlayToAFullBoard},
    {"win_1080x1920", 1080, 1920, {}, false, PlayToTheEnd},
    {"hammer_1080x1920", 1080, 1920, {{"CurrentLevel", 5}, {"Coin", 500}}, false, HammerMode},
    {"savefailed_1080x1920", 1080, 1920, {{"CurrentLevel", 5}}, false, NoticeUp, true},
    // The shapes the screen is laid out for: the 390 x 844 phone upright and on its side, a
    // small phone, a desktop window.
    {"level5_1170x2532", 1170, 2532, {{"CurrentLevel", 5}}, false, ThreeShoes},
    {"level5_720x1280", 720, 1280, {{"CurrentLevel", 5}}, false, ThreeShoes},
    {"level5_2532x1170", 2532, 1170, {{"CurrentLevel", 5}, {"ColorBlind", 1}}, false, ThreeShoes},
    {"level5_1600x900", 1600, 900, {{"CurrentLevel", 5}}, false, ThreeShoes},
    // The colour marks on four-slot and six-slot shoes, on the 390 x 844 phone, a small one and a
    // desktop window.
    {"marks4_1170x2532", 1170, 2532, {{"CurrentLevel", 5}, {"ColorBlind", 1}}, false, ThreeShoes},
    {"marks6_1170x2532", 1170, 2532, {{"CurrentLevel", 16}, {"ColorBlind", 1}}, false, ThreeShoes},
    {"marks6_720x1280", 720, 1280, {{"CurrentLevel", 16}, {"ColorBlind", 1}}, false, ThreeShoes, false, 0, 1, 2},
    {"marks4_1600x900", 1600, 900, {{"CurrentLevel", 5}, {"ColorBlind", 1}}, false, ThreeShoes, false, 0, 1, 1},
    {"win_1170x2532", 1170, 2532, {}, false, PlayToTheEnd},
    {"win_2532x1170", 2532, 1170, {}, false, PlayToTheEnd},
    {"gameover_2532x1170", 2532, 1170, {{"CurrentLevel", 7}}, true, PlayToAFullBoard},
    {"hammer_2532x1170", 2532, 1170, {{"CurrentLevel", 5}, {"Coin", 500}}, false, HammerMode},
};

TEST_P(RenderScreenshots, Picture) {
    const Case& c = GetParam();
    ASSERT_TRUE(Shoot(c));
    const std::string& n = c.name;
    if (n.rfind("gameover", 0) == 0) {
        ASSERT_EQ(game::SceneManager::gameState, "GameOver");
        ASSERT_FALSE(LevelManager::finished);
        // The scene is grey: every cell of the board, shoes and tiles alike.
        for (int i = 0; i < game::CellCount(); ++i) {
            if (game::ViewCell(i).kind == game::CellKind::Hole) continue;
            EXPECT_LT(Chroma(pic_.Patch(twin_->CellPoint(i))), 0.03f) << "cell " << i << " keeps its colour";
        }
        // The interface is not: the try-again button keeps its colour and its label.
        const Rect play = RectOf("btnPlay");
        EXPECT_GT(Chroma(pic_.Patch({play.x + play.w * 0.15f, play.y + play.h * 0.5f})), 0.2f);
        ExpectTextShown("btnPlayText");
        ExpectTextShown("outOfSpace");
        return;
    }
    if (n.rfind("win", 0) == 0) {
        ASSERT_TRUE(LevelManager::finished);
        ExpectTextShown("wellDone");
        ExpectTextShown("finishModuleCoinText");
        ExpectTextShown("btnPlayText");
        // The scene keeps its colours: beside the board the backdrop stays light and warm.
        for (const float y : {0.3f, 0.5f, 0.7f}) {
            const Color backdrop = pic_.Patch({6, y * static_cast<float>(c.height)}, 4);
            EXPECT_GT(Luma(backdrop), 0.75f) << "the backdrop is dimmed at " << y;
            EXPECT_GT(Chroma(backdrop), 0.08f) << "the backdrop lost its colour at " << y;
        }
        return;
    }
    ExpectBoardDrawn();
    // The level label, or the line telling a new thing that stands in its place for a while.
    if (const engine::GameObject* tip = twin_->Engine().scene.Find("tipLine"); tip && tip->ActiveInHierarchy())
        ExpectTextShown("tipText");
    else
        ExpectTextShown("levelText");
    if (n.rfind("level1_", 0) == 0) {
        // A first level played from fresh storage says what to do from its first frames.
        const engine::GameObject* tip = twin_->Engine().scene.Find("tipText");
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->Get<engine::Text>()->text, "Drag a shoe onto the lit tile");
    }
    ExpectTextShown("progressText");
    if (const auto marks = c.prefs.find("ColorBlind"); marks != c.prefs.end() && marks->second == 1)
        ExpectLaceTagsRead(c);
    ExpectTextHidden("outOfSpace");
    ExpectTextHidden("wellDone");
    if (n.rfind("level5", 0) == 0 || n.rfind("hammer", 0) == 0) ExpectShoesDrawn();
    if (c.saveBlocked) {
        ExpectTextShown("storageNoticeText");
        const Rect plate = RectOf("storageNotice");
        EXPECT_LT(Luma(pic_.Patch({plate.x + 12, plate.y + plate.h * 0.5f})), 0.3f)
            << "the notice's plate is not drawn";
    } else {
        ExpectTextHidden("storageNoticeText");
    }
    if (n.rfind("hammer", 0) == 0) {
        ASSERT_EQ(LevelManager::activatingBoosterIndex, game::Booster::kHammer);
        ExpectTextShown("boosterHint");
        const Rect cancel = RectOf("btnCancelBooster");
        const Color face = pic_.Patch({cancel.x + cancel.w * 0.1f, cancel.y + cancel.h * 0.5f});
        EXPECT_GT(Chroma(face), 0.25f) << "the cancel button is not drawn";
    }
    // Dock shoes stand on their stands, and the boxes on their shelves, where the layout put
    // them: a dock slot's middle is not the backdrop, a box's front shows its colour.
    for (int k = 0; k < 3 && n.rfind("hammer", 0) != 0; ++k) {
        const Vec2 p = twin_->DockPoint(k);
        EXPECT_GT(Distance(pic_.Patch(p, 5), pic_.Patch({4, p.y}, 2)), 0.06f) << "dock " << k;
    }
    for (const game::Shoebox* box : game::Managers::shoeManager->shoeboxes) {
        if (box->colorID < 0 || box->colorID == game::kRainbowColorID) continue;
        const engine::Vec3 front =
            twin_->Engine().WorldToScreenPoint(box->gameObject->Position() + engine::Vec3{0, 0.25f, -0.5f});
        EXPECT_GT(Chroma(pic_.Patch({front.x, front.y}, 4)), 0.2f) << "box " << box->index << " is not seen";
    }
}

INSTANTIATE_TEST_SUITE_P(Shots, RenderScreenshots, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& shot) { return shot.param.name; });

// Sequences: a motion seen a few frames apart. The twin steps alongside the pictures, so for each
// one it knows what the game holds at that moment.
class RenderScreenshotsInMotion : public RenderScreenshots {
protected:
    // The share of a cell's middle on screen (a rectangle reaching most of the way to the
    // neighbouring cells' middles) where `seen` holds of the pixel.
    template <class Seen>
    [[nodiscard]] float ShareOfCell(int cell, Seen seen) const {
        const int w = LevelManager::width, h = LevelManager::height;
        const Vec2 m = twin_->CellPoint(cell);
        const Vec2 across = twin_->CellPoint(cell % w + 1 < w ? cell + 1 : cell - 1);
        const Vec2 along = twin_->CellPoint(cell / w + 1 < h ? cell + w : cell - w);
        const int hx = static_cast<int>(std::abs(across.x - m.x) * 0.35f);
        const int hy = static_cast<int>(std::abs(along.y - m.y) * 0.35f);
        int yes = 0, all = 0;
        for (int y = -hy; y <= hy; y += 2)
            for (int x = -hx; x <= hx; x += 2, ++all)
                if (seen(static_cast<int>(m.x) + x, static_cast<int>(m.y) + y)) ++yes;
        return all ? static_cast<float>(yes) / static_cast<float>(all) : 0;
    }
};

// The first move of level 1 finishes the shoe at once, and its box comes down onto the shoe's
// cell to pack it. From the end of its trip until it vanishes it is drawn on that cell, and on
// none of the cells beside or in front of it, nor, once the shoe is in and the lid shut, on the
// cell behind it (a box drawn at its shelf's size stood two cells tall over that one; before the
// lid shuts, the shoe of the box's colour drops in over it).
TEST_F(RenderScreenshotsInMotion, APackingBoxStandsOnItsCellAlone) {
    constexpr int kCell = 5;
    Case c{"pack_720x1280", 720, 1280, {}, false, [](app::Driver& d, std::vector<std::string>& lines) {
               Wait(d, lines, 3.0f);
               Drag(d, lines, 2, kCell);
           }};
    c.frames = 50;
    c.every = 2;
    ASSERT_TRUE(Shoot(c));
    const game::Shoebox* box = nullptr;
    for (const game::Shoebox* b : game::Managers::shoeManager->shoeboxes)
        if (b->colorID == 0) box = b;
    ASSERT_TRUE(box && box->anim);
    ASSERT_EQ(box->anim->state, "Open") << "the box left its shelf before the first picture";
    const engine::Vec3 front =
        twin_->Engine().WorldToScreenPoint(box->gameObject->Position() + engine::Vec3{0, 0.25f, -0.5f});
    const Color boxColor = pic_.Patch({front.x, front.y}, 4);
    ASSERT_GT(Chroma(boxColor), 0.2f) << "the box is not seen on its shelf";
    const int w = LevelManager::width;
    int standing = 0;
    for (size_t i = 0; i < sequence_.size(); ++i) {
        if (i > 0) twin_->Step(c.every);
        const engine::Animator& a = *box->anim;
        if (!((a.state == "Pack" && a.stateTime > app::look::BoxTrips::kSeconds + 0.05f) || a.state == "Close"))
            continue;
        ++standing;
        const Picture& p = sequence_[i];
        const auto boxSeen = [&](int x, int y) { return Distance(p.At(x, y), boxColor) < 0.2f; };
        // Seen from above, an open box is mostly its light liner; a shut one is its lid. While the
        // lid swings shut its front and the vanish's sparkles hide part of the cell (a fifth of it
        // or more shows the box's colour; a box drawn elsewhere shows none).
        if (a.state == "Close") {
            EXPECT_GT(ShareOfCell(kCell, boxSeen), 0.2f) << "picture " << i << ": the box is not seen on its cell";
        }
        for (const int n : {kCell - 1, kCell + 1, kCell - w, kCell + w}) {
            if (n == kCell + w && a.state != "Close") continue;
            EXPECT_LT(ShareOfCell(n, boxSeen), 0.04f)
                << "picture " << i << " (" << a.state << "): the box stands over cell " << n;
        }
    }
    EXPECT_GE(standing, 8) << "too few pictures of the box on the board";
}

// Level 1's first hand: waits for its sweep to begin, then follows it to its end, one script line
// a frame. Returns the fingertip's screen point at every frame of the sweep, the last at its end.
std::vector<Vec2> WatchTheHand(app::Driver& d, std::vector<std::string>& lines) {
    const ShoeManager* sm = game::Managers::shoeManager;
    const engine::GameObject* hand = sm->tutHandTransform;
    const auto& path = sm->tutHandSpline->Nodes();
    const auto shown = [&] { return hand->Parent()->ActiveSelf() && path.size() == 3; };
    std::vector<Vec2> points;
    for (int f = 0; f < 600; ++f) {
        if (shown() && (hand->Position() == path[0].position || !points.empty())) {
            const engine::Vec3 p = d.Engine().WorldToScreenPoint(hand->Position());
            points.push_back({p.x, p.y});
            if (hand->Position() == path[2].position) break;
        }
        d.Step();
        lines.emplace_back("wait 1f");
    }
    return points;
}

// The hand as the picture shows it: while it rests at the end of its sweep, its glove's ink lies
// round the fingertip's point and the see-through shoe it carries stands over the lit cell; while
// it hides, neither is there. Then a finger that follows it frame by frame, from its first point
// to its last, drops the shoe on that cell.
TEST_F(RenderScreenshotsInMotion, FollowingTheHandLandsTheShoe) {
    constexpr int kCell = 5;
    static Vec2 end;
    Case watch{"hand_720x1280", 720, 1280, {}, false, [](app::Driver& d, std::vector<std::string>& lines) {
                   Wait(d, lines, 0.5f);
                   const std::vector<Vec2> sweep = WatchTheHand(d, lines);
                   ASSERT_GT(sweep.size(), 10u) << "the hand never swept";
                   end = sweep.back();
               }};
    watch.frames = 12;
    watch.every = 4;
    ASSERT_TRUE(Shoot(watch));
    const engine::GameObject* hand = game::Managers::shoeManager->tutHandTransform;
    // The glove points down at its fingertip: it lies just above the fingertip's point.
    const int reach = static_cast<int>(0.05f * static_cast<float>(watch.width));
    const auto gloveAtTheEnd = [&](const Picture& p, const Picture& without) {
        int glove = 0, all = 0;
        for (int y = -2 * reach; y <= 0; y += 2)
            for (int x = -reach; x <= reach; x += 2, ++all) {
                const int px = static_cast<int>(end.x) + x, py = static_cast<int>(end.y) + y;
                const Color c = p.At(px, py);
                if (Luma(c) > 0.8f && Chroma(c) < 0.08f && Distance(c, without.At(px, py)) > 0.1f) ++glove;
            }
        return static_cast<float>(glove) / static_cast<float>(all);
    };
    std::vector<size_t> resting, hidden;
    for (size_t i = 0; i < sequence_.size(); ++i) {
        if (i > 0) twin_->Step(watch.every);
        const engine::Vec3 at = twin_->Engine().WorldToScreenPoint(hand->Position());
        if (hand->Position() == game::kParkingPosition) {
            hidden.push_back(i);
        } else {
            ASSERT_LT(std::hypot(at.x - end.x, at.y - end.y), 1.0f) << "picture " << i << ": the hand moved on";
            resting.push_back(i);
        }
    }
    ASSERT_GE(resting.size(), 3u);
    ASSERT_GE(hidden.size(), 3u);
    const Picture& away = sequence_[hidden.back()];
    for (const size_t i : resting) {
        const Picture& p = sequence_[i];
        EXPECT_GT(gloveAtTheEnd(p, away), 0.2f) << "picture " << i << ": no glove at the hand's end";
        const auto ghost = [&](int x, int y) { return Distance(p.At(x, y), away.At(x, y)) > 0.1f; };
        EXPECT_GT(ShareOfCell(kCell, ghost), 0.6f) << "picture " << i << ": no shoe carried over the lit cell";
    }

    Case follow{"hand_followed_720x1280", 720, 1280, {}, false, [](app::Driver& d, std::vector<std::string>& lines) {
                    Wait(d, lines, 0.5f);
                    const std::vector<Vec2> sweep = WatchTheHand(d, lines);
                    ASSERT_GT(sweep.size(), 10u) << "the hand never swept";
                    const auto line = [&](const char* what, Vec2 p) {
                        std::ostringstream l;
                        l << what << " " << p.x << " " << p.y;
                        lines.push_back(l.str());
                    };
                    d.Press(sweep.front());
                    line("press", sweep.front());
                    for (size_t k = 1; k < sweep.size(); ++k) {
                        d.Move(sweep[k]);
                        line("move", sweep[k]);
                    }
                    d.Release(sweep.back());
                    line("release", sweep.back());
                    Wait(d, lines, 0.3f);
                }};
    ASSERT_TRUE(Shoot(follow));
    ASSERT_EQ(ShoeManager::landedShoeCount, 1) << "the shoe flew back to the dock";
    ASSERT_NE(ShoeManager::activeShoes[kCell], nullptr);
    ExpectShoesDrawn();
}

}  // namespace
