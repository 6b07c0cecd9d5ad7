// The registrations of the game's look and its per-frame part: which preference switches the
// colour-blind marks on, which materials carry marks, bands or a flatter finish, the board platform
// drawn under the tiles, a shoebox's trip to the shoe it packs, the hammer's strike, and the
// payout's coins.
#include "app/look/GameLook.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/look/BoxTrips.h"
#include "app/look/HammerStrike.h"
#include "app/look/Icons.h"
#include "app/look/Meshes.h"
#include "app/look/Motions.h"

namespace app::look {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Mat4;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;
using engine::gl::ContactShadow;
using engine::gl::Look;
using engine::gl::MeshLook;
using engine::gl::Painter;
using engine::gl::SurfaceParams;

// The lace's tube and the meshes whose materials carry the colour-blind marks.
constexpr const char* kLace = "lace";

// The colour id at the end of a material name made of a prefix and digits ("lace3" -> 3).
int ColorIdFromName(const std::string& name, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (name.size() <= n || name.compare(0, n, prefix) != 0) return -1;
    int v = 0;
    for (size_t i = n; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9' || v > 100000) return -1;
        v = v * 10 + (name[i] - '0');
    }
    return v;
}

Vec3 Column(const Mat4& m, int c) {
    return {m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]};
}

// The rainbow box's bands, in the confetti's cheerful colours.
constexpr Color kBands[6] = {Color::FromBytes(247, 160, 28), Color::FromBytes(246, 222, 62),
                             Color::FromBytes(24, 170, 122), Color::FromBytes(92, 186, 240),
                             Color::FromBytes(30, 104, 200), Color::FromBytes(212, 122, 182)};

// Colour-blind marks (one motif per colour id, on the laces along the tube and on the shoebox
// lid's liner as a disc) and the rainbow box's bands. The motifs are drawn on a plane of motif
// cells: x along a lace, y across it with the lace's top at 0.5; they stay apart seen small.
const char* const kSurfaceShader = R"(
uniform vec3 uBands[9];

float Motif(float id, vec2 p) {
    vec2 f = fract(p);
    int k = int(id + 0.5) % 9;
    if (k == 0) return 1.0 - smoothstep(0.28, 0.36, length((f - 0.5) * vec2(1.0, 1.4)));  // dots
    if (k == 1) return 1.0 - smoothstep(0.12, 0.2, abs(f.y - 0.5));                      // a line along
    if (k == 2) return 1.0 - smoothstep(0.09, 0.16, abs(f.y - 0.5 - (abs(f.x - 0.5) - 0.25) * 1.2)); // zigzag
    if (k == 3) return step(0.5, f.x);                                                    // bands across
    if (k == 4) return 1.0 - smoothstep(0.1, 0.17, abs(fract(p.x + abs(f.y - 0.5) * 0.8) - 0.5)); // chevrons
    if (k == 5) return step(0.3, abs(f.y - 0.5)) * step(abs(f.y - 0.5), 0.45);           // two lines along
    if (k == 6) return step(0.5, fract((floor(p.x * 2.0) + floor(p.y * 2.0)) * 0.5) * 2.0 - 0.5); // checks
    if (k == 7) return max(step(abs(f.x - 0.5), 0.1) * step(abs(f.y - 0.5), 0.32),
                           step(abs(f.y - 0.5), 0.1) * step(abs(f.x - 0.5), 0.32));         // crosses
    return 1.0 - smoothstep(0.08, 0.15, abs(f.y - 0.5 - 0.25 * sin(p.x * 6.2832)));       // waves
}

vec3 MarkColor(vec3 albedo) {
    float l = dot(albedo, vec3(0.299, 0.587, 0.114));
    return l > 0.55 ? albedo * 0.3 : mix(albedo, vec3(1.0), 0.8);
}

vec3 LookSurface(vec3 albedo) {
    // A rainbow box: soft diagonal bands of the palette over its main surfaces.
    if (vParams.z > 0.5 && vMain > 0.5) {
        float t = (vWorld.x * 1.6 + vWorld.y * 2.2 + vWorld.z * 0.4) * 1.3;
        float i = floor(t);
        float f = smoothstep(0.42, 0.58, fract(t));
        int a = int(mod(i, 6.0));
        int b = int(mod(i + 1.0, 6.0));
        albedo = mix(uBands[a], uBands[b], f);
    }
    float mark = vMark > 99.0 ? vParams.x : vMark;
    if (mark >= 0.0) {
        if (vMark > 99.0) {
            // The shoebox's liner: a disc carrying the colour's motif in ink.
            vec2 q = (vUv - 0.5) * vec2(1.35, 1.0);
            float disc = 1.0 - smoothstep(0.44, 0.46, length(q));
            float ring = smoothstep(0.4, 0.42, length(q)) * disc;
            float m = Motif(mark, vUv * vec2(4.0, 3.0));
            albedo = mix(albedo, vec3(0.3, 0.23, 0.21), max(disc * m, ring));
        } else {
            float m = Motif(mark, vUv);
            albedo = mix(albedo, MarkColor(albedo), m * 0.85);
        }
    }
    return albedo;
}
)";

class GameHooks final : public engine::gl::LookHooks {
public:
    void BeginFrame(const engine::Engine& e) override {
        colorBlind_ = e.prefs && e.prefs->GetInt("ColorBlind") == 1;
        sawBoard_ = false;
        tileMin_ = {1e9f, 0, 1e9f};
        tileMax_ = {-1e9f, 0, -1e9f};
        coins_.clear();
        payouts_.clear();
        trips_.BeginFrame(e);
        hammer_.BeginFrame(e);
    }

    engine::gl::Motion MotionOf(const GameObject& o, const engine::Animator& anim) override {
        const engine::gl::Motion m = look::MotionOf(o, anim);
        switch (MotionSetFor(o, anim)) {
            case MotionSet::Shoebox:
                return trips_.Box(o, anim, m);
            case MotionSet::Shoe:
                return trips_.Shoe(o, anim, m);
            default:
                return m;
        }
    }

    void Surface(const std::string& mesh, const engine::Material& m, SurfaceParams& out) override {
        if (mesh == kLace) {
            if (colorBlind_) {
                int id = ColorIdFromName(m.name, "laceFinished");
                if (id < 0) id = ColorIdFromName(m.name, "lace");
                out.mark = static_cast<float>(id);
            }
            return;
        }
        if (colorBlind_) out.mark = static_cast<float>(ColorIdFromName(m.name, "box"));
        if (m.name == "boxRainbow") out.variant = 1;
        if (!m.floats.count("_Flat") && m.name.find("Disabled") != std::string::npos) out.flat = 0.55f;
    }

    void MeshSeen(const std::string& mesh, const Mat4& m) override {
        if (mesh == "board") sawBoard_ = true;
        if (mesh == "tile") {
            const Vec3 p = Column(m, 3);
            if (std::fabs(p.x) < 40 && std::fabs(p.z) < 40) {  // parked tiles do not count
                tileMin_ = {std::min(tileMin_.x, p.x), 0, std::min(tileMin_.z, p.z)};
                tileMax_ = {std::max(tileMax_.x, p.x), 0, std::max(tileMax_.z, p.z)};
            }
        }
    }

    void WorldGathered(engine::gl::WorldPass& pass) override {
        hammer_.Draw(pass);
        // A scene without a board of its own still gets the platform under its tiles.
        if (sawBoard_ || tileMin_.x > tileMax_.x) return;
        const float margin = 0.5f + 0.32f;
        const Vec3 c{(tileMin_.x + tileMax_.x) * 0.5f, 0, (tileMin_.z + tileMax_.z) * 0.5f};
        const Vec3 size{tileMax_.x - tileMin_.x + 2 * margin, 1, tileMax_.z - tileMin_.z + 2 * margin};
        engine::MeshRenderer board;
        board.mesh = "board";
        board.materials.push_back(&boardMaterial_);
        pass.AddMesh(board, Mat4::TRS(c, {}, size));
    }

    void WidgetSeen(const GameObject& o, const Rect& r, float alpha) override {
        // Where coins are shown, and the counters taking a payout ("Add"), for the coins' flight.
        if (const auto* img = o.Get<engine::Image>(); img && img->enabled && img->sprite == "coin" && alpha > 0.5f)
            coins_.push_back({&o, r});
        if (const auto* anim = o.Get<engine::Animator>(); anim && anim->state == "Add")
            payouts_.push_back({&o, anim->stateTime});
    }

    void InterfaceDrawn(Painter& painter, float w, float h) override {
        DrawCoinFlights(painter, w, h);
        coins_.clear();
        payouts_.clear();
    }

private:
    struct CoinSpot {
        const GameObject* obj;
        Rect rect;
    };

    // A counter taking a payout draws a stream of coins flying into its coin from the other coin
    // on screen (the win panel's reward), or from the middle of the screen.
    void DrawCoinFlights(Painter& painter, float w, float h) const {
        auto within = [](const GameObject* o, const GameObject* ancestor) {
            for (; o; o = o->Parent())
                if (o == ancestor) return true;
            return false;
        };
        painter.SetAlpha(1);
        painter.SetTint(0, 0);
        for (const auto& [counter, t] : payouts_) {
            const CoinSpot* target = nullptr;
            const CoinSpot* source = nullptr;
            for (const CoinSpot& c : coins_) (within(c.obj, counter) ? target : source) = &c;
            if (!target) continue;
            const Vec2 to{target->rect.x + target->rect.w * 0.5f, target->rect.y + target->rect.h * 0.5f};
            const Vec2 from = source
                                  ? Vec2{source->rect.x + source->rect.w * 0.5f, source->rect.y + source->rect.h * 0.5f}
                                  : Vec2{w * 0.5f, h * 0.45f};
            const float size0 = (source ? source->rect.w : target->rect.w) * 0.8f, size1 = target->rect.w * 0.85f;
            const Vec2 d = to - from;
            const Vec2 side{-d.y, d.x};
            constexpr int kCoins = 8;
            for (int k = 0; k < kCoins; ++k) {
                const float u = (t - 0.07f * static_cast<float>(k)) / 0.5f;
                if (u <= 0 || u >= 1) continue;
                const float e = u * u * (3 - 2 * u);
                const float bulge = std::sin(u * 3.14159f) * (k % 2 == 0 ? 0.18f : -0.12f);
                const Vec2 p = from + d * e + side * bulge;
                const float sz = size0 + (size1 - size0) * e;
                DrawIcon(painter, "coin", {p.x - sz * 0.5f, p.y - sz * 0.5f, sz, sz}, {1, 1, 1, 1});
            }
        }
    }

    BoxTrips trips_;
    HammerStrike hammer_;
    bool colorBlind_ = false;
    bool sawBoard_ = false;   // the scene has a board of its own
    Vec3 tileMin_, tileMax_;  // where the tiles on the board are
    std::vector<CoinSpot> coins_;
    std::vector<std::pair<const GameObject*, float>> payouts_;
    engine::Material boardMaterial_{"board", Color::FromBytes(250, 205, 170), {}, {}, {}};
};

MeshLook Mesh(std::function<MeshData()> build, float gloss = 0.12f) {
    MeshLook m;
    m.build = std::move(build);
    m.gloss = gloss;
    return m;
}

ContactShadow Shadow(Vec2 half) {
    ContactShadow s;
    s.half = half;
    return s;
}

}  // namespace

Look MakeGameLook() {
    Look look;
    auto& meshes = look.meshes;
    meshes["tile"] = Mesh(Tile);
    meshes["tileForSale"] = Mesh([] { return CoverSlab(0.095f); });
    meshes["lockedTile"] = Mesh([] { return CoverSlab(0.095f); });
    for (const bool highTop : {false, true}) {
        MeshLook shoe = Mesh([highTop] { return Shoe(highTop, false); }, 0.35f);
        shoe.buildHull = [highTop] { return Shoe(highTop, true); };
        shoe.shadow = Shadow({0.38f, 0.54f});
        meshes[highTop ? "shoe6" : "shoe4"] = shoe;
    }
    meshes["eyelet"] = Mesh(Eyelet, 0.95f);
    meshes["border"] = Mesh(Border, 0.8f);
    meshes["shoebox"] = Mesh(Shoebox, 0.3f);
    meshes["shoebox"].shadow = Shadow({0.78f, 0.6f});
    meshes["shoeboxLid"] = Mesh(ShoeboxLid, 0.3f);
    meshes["shoeboxLid"].hinged = true;
    MeshLook& stand = meshes["dockStand"] = Mesh(DockStand);
    stand.shadow.half = {0.64f, 0.62f};
    stand.shadow.scaled = false;
    stand.shadow.strength = 0.2f;
    stand.shadow.ground = -0.12f;
    meshes["landingMarker"] = Mesh(LandingMarker);
    MeshLook& hand = meshes["hand"] = Mesh(Hand, 0.25f);
    hand.shadow = Shadow({0.22f, 0.3f});
    // The white glove keeps a soft ink line, so it reads on light tiles.
    hand.inkColor = {0.45f, 0.33f, 0.3f, 1};
    hand.inkWidth = 2.5f;
    meshes["hammer"] = Mesh(Hammer, 0.45f);
    meshes["hammer"].shadow = Shadow({0.5f, 0.3f});
    meshes["coin"] = Mesh(Coin, 0.95f);
    meshes["coin"].shadow = Shadow({0.3f, 0.12f});
    MeshLook& board = meshes["board"];
    board.buildSized = Board;
    board.shadow.half = {0.5f, 0.5f};
    board.shadow.margin = {0.5f, 0.55f};
    board.shadow.strength = 0.22f;
    board.shadow.ground = kBoardTop - 0.5f;
    // A lace is a flat strap along its spline, its marks repeating every 0.045 units.
    engine::gl::TubeShape strap;
    strap.halfWidth = 0.036f;
    strap.halfThickness = 0.02f;
    strap.sides = 10;
    strap.ringSpacing = 0.018f;
    strap.minRings = 8;
    strap.maxRings = 64;
    strap.markLength = 0.045f;
    strap.gloss = 0.4f;
    meshes[kLace].tube = strap;

    for (const IconName& icon : IconNames()) {
        const std::string name = icon.name;
        look.sprites[name] = {[name](Painter& p, const Rect& r, Color c) { DrawIcon(p, name, r, c); }, icon.glyph};
    }

    look.surfaceShader = kSurfaceShader;
    std::vector<Vec3> bands;
    for (int k = 0; k < 9; ++k) bands.push_back({kBands[k % 6].r, kBands[k % 6].g, kBands[k % 6].b});
    look.surfaceUniforms.emplace_back("uBands", bands);
    look.hooks = std::make_unique<GameHooks>();
    return look;
}

}  // namespace app::look
