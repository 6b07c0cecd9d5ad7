// The registrations of the game's look and its per-frame part: which preference switches the
// colour-blind marks on, which materials carry marks, bands or a flatter finish, the board platform
// drawn under the tiles, a shoebox's trip to the shoe it packs, the hammer's strike, and the
// payout's coins.
#include "app/look/GameLook.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "app/Palette.h"
#include "app/look/BoxTrips.h"
#include "app/look/HammerStrike.h"
#include "app/look/Icons.h"
#include "app/look/LaceTags.h"
#include "app/look/Meshes.h"
#include "app/look/Motions.h"
#include "engine/backend/gl/ShaderText.h"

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

// Colour marks: one symbol per colour id (dot, ring, bar, two bars, triangle, cross, plus,
// diamond, two dots), shapes that stay apart when small. With the colour-blind setting on, a lace
// carries its symbol over and over along its top, as large as the lace is wide, and a finished
// shoe shows it on a hang tag at its heel. A shoebox always shows it on the card under its lid,
// so the card is never blank and says which laces it takes.
SHADER_TEXT(kSurfaceShader, R"(
uniform vec3 uBands[9];

float Box(vec2 p, vec2 h) {
    vec2 d = abs(p) - h;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float Stroke(vec2 p, vec2 a, vec2 b, float w) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - w;
}
// Signed distance to colour id's symbol, centred at 0 with a radius of about 0.4; x runs along
// a lace.
float Symbol(float id, vec2 p) {
    int k = int(id + 0.5) % 9;
    if (k == 0) return length(p) - 0.36;                                          // dot
    if (k == 1) return abs(length(p) - 0.29) - 0.07;                              // ring
    if (k == 2) return Box(p, vec2(0.1, 0.38));                                   // bar across
    if (k == 3) return Box(vec2(abs(p.x) - 0.2, p.y), vec2(0.08, 0.38));          // two bars
    if (k == 4) {                                                                 // triangle
        vec2 q = vec2(p.x + 0.08, abs(p.y)) * 1.12;
        return max(-q.x - 0.26, dot(q - vec2(0.34, 0.0), normalize(vec2(0.72, 1.0))));
    }
    if (k == 5) return min(Stroke(p, vec2(-0.28, -0.28), vec2(0.28, 0.28), 0.085),
                           Stroke(p, vec2(-0.28, 0.28), vec2(0.28, -0.28), 0.085));  // cross
    if (k == 6) return min(Box(p, vec2(0.38, 0.085)), Box(p, vec2(0.085, 0.38)));  // plus
    if (k == 7) return (abs(p.x) + abs(p.y) - 0.38) * 0.7071;                      // diamond
    return length(vec2(p.x, abs(p.y) - 0.21)) - 0.16;                              // two dots
}
float Cover(float d) {
    float w = max(fwidth(d), 1e-4);
    return 1.0 - smoothstep(-w, w, d);
}

vec3 MarkColor(vec3 albedo) {
    float l = dot(albedo, vec3(0.299, 0.587, 0.114));
    return l > 0.5 ? albedo * 0.22 : mix(albedo, vec3(1.0), 0.9);
}

// A paper disc in a rim of ink, with the symbol in ink, on a card (q: -0.5..0.5 across it).
vec3 Card(vec3 albedo, float mark, vec2 q) {
    float r = length(q);
    float disc = Cover(r - 0.44);
    float ring = disc * (1.0 - Cover(r - 0.4));
    float symbol = Cover(Symbol(mark, q / 0.36 * 0.42));
    albedo = mix(albedo, vec3(0.99, 0.97, 0.93), disc);
    return mix(albedo, vec3(0.2, 0.15, 0.14), max(ring, symbol * disc));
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
    if (vMark > kMarkTag - 0.5) {
        // A finished shoe's hang tag: a paper disc with the symbol, only while there is one to
        // show.
        vec2 q = vUv - 0.5;
        if (mark < 0.0 || length(q) > 0.5) discard;
        albedo = Card(albedo, mark, q);
    } else if (vMark > kMarkLaceTag - 0.5) {
        // A lace's tag: a disc of its colour edged in paper, like a sticker, so that it stands
        // apart from the shoe and from a tag it touches; the symbol across four fifths of it in
        // the lace's mark colour.
        vec2 q = vUv - 0.5;
        float r = length(q);
        if (r > 0.5) discard;
        vec3 face = mix(albedo * (1.0 + 0.1 * q.y), vec3(0.98, 0.96, 0.92), 1.0 - Cover(r - 0.455));
        albedo = mix(face, MarkColor(albedo), Cover(Symbol(vMark - kMarkLaceTag, q * 0.92)));
    } else if (vMark > 99.0) {
        // The box's card (1.35 times as wide as it is tall): the symbol on a disc, large.
        if (mark >= 0.0) albedo = Card(albedo, mark, (vUv - 0.5) * vec2(1.35, 1.0));
    } else if (mark >= 0.0) {
        // Along a lace: u counts cells of the strap's markLength, v runs from side to side
        // over its top (0.5 the middle); kMarkAspect makes a cell's units alike both ways.
        vec2 q = vec2((fract(vUv.x) - 0.5) * kMarkAspect, vUv.y - 0.5);
        float m = vUv.y < 1.0 ? Cover(Symbol(mark, q * 1.12)) : 0.0;
        albedo = mix(albedo, MarkColor(albedo), m);
    }
    return albedo;
}
)");

class GameHooks final : public engine::gl::LookHooks {
public:
    void BeginFrame(const engine::Engine& e) override {
        colorBlind_ = e.prefs && e.prefs->GetInt("ColorBlind") == 1;
        reduceMotion_ = engine::ReduceMotion(e);
        sawBoard_ = false;
        tileMin_ = {1e9f, 0, 1e9f};
        tileMax_ = {-1e9f, 0, -1e9f};
        coins_.clear();
        payouts_.clear();
        trips_.BeginFrame(e);
        hammer_.BeginFrame(e);
    }

    engine::gl::Motion MotionOf(const GameObject& o, const engine::Animator& anim) override {
        const MotionSet set = MotionSetFor(o, anim);
        engine::gl::Motion m = look::MotionOf(o, anim);
        if (reduceMotion_) m = look::Calm(set, anim.state, m);
        switch (set) {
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
        // A box says its colour always; a shoe only once it has one, and only for the setting.
        out.mark = static_cast<float>(ColorIdFromName(m.name, "box"));
        if (colorBlind_ && out.mark < 0) out.mark = static_cast<float>(ColorIdFromName(m.name, "shoe"));
        if (m.name == "boxRainbow") out.variant = 1;
        if (!m.floats.count("_Flat") && m.name.find("Disabled") != std::string::npos) out.flat = 0.55f;
    }

    // A lace of a shoe still being filled carries a tag with its symbol; a finished shoe's laces
    // do not (its hang tag says its colour).
    void TubeSurface(const GameObject& tube, const std::string& mesh, const engine::Material& m,
                     SurfaceParams& out) override {
        Surface(mesh, m, out);
        if (mesh != kLace || !colorBlind_) return;
        const int id = ColorIdFromName(m.name, "lace");
        const auto* bender = tube.Get<engine::Bender>();
        if (id < 0 || !bender || !tube.Parent()) return;
        if (const auto at = LaceTagPoint(*bender, ColorIdFromName(tube.Parent()->name, "slot"))) {
            out.tagMark = kMarkLaceTag + static_cast<float>(id);
            out.tagAt = *at;
        }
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
        const float margin = 0.5f + kPlatformRim;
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
    bool reduceMotion_ = false;
    bool sawBoard_ = false;   // the scene has a board of its own
    Vec3 tileMin_, tileMax_;  // where the tiles on the board are
    std::vector<CoinSpot> coins_;
    std::vector<std::pair<const GameObject*, float>> payouts_;
    engine::Material boardMaterial_{"board", palette::kBoard, {}, {}, {}};
};

MeshLook Mesh(engine::Function<MeshData()> build, float gloss = 0.12f) {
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
    meshes["padlock"] = Mesh(Padlock, 0.5f);
    MeshLook& board = meshes["board"];
    board.buildSized = Board;
    board.shadow.half = {0.5f, 0.5f};
    board.shadow.margin = {0.5f, 0.55f};
    board.shadow.strength = 0.22f;
    board.shadow.ground = kBoardTop - 0.5f;
    // A lace is a flat strap along its spline; its colour's symbol repeats every 0.16 units.
    engine::gl::TubeShape strap;
    strap.halfWidth = 0.045f;
    strap.halfThickness = 0.02f;
    // A strap is some ten pixels wide on a phone: six sides and a ring every 0.04 units (a lace
    // in a shoe is six rings, a flying one up to 32) keep it round and its curves smooth.
    strap.sides = 6;
    strap.ringSpacing = 0.04f;
    strap.minRings = 6;
    strap.maxRings = 32;
    strap.markLength = 0.16f;
    strap.gloss = 0.4f;
    strap.tagRadius = kLaceTagRadius;
    strap.tagLift = kLaceTagLift;
    meshes[kLace].tube = strap;

    for (const IconName& icon : IconNames()) {
        const std::string name = icon.name;
        look.sprites[name] = {[name](Painter& p, const Rect& r, Color c) { DrawIcon(p, name, r, c); }, icon.glyph};
    }

    // Around the top of the strap, v = 1 is half its girth, about pi x halfWidth.
    look.surfaceShader =
        "const float kMarkAspect = " + std::to_string(strap.markLength / (3.14159265f * strap.halfWidth)) + ";\n" +
        "const float kMarkLaceTag = " + std::to_string(kMarkLaceTag) + ";\n" +
        "const float kMarkTag = " + std::to_string(kMarkTag) + ";\n" + kSurfaceShader;
    std::vector<Vec3> bands;
    for (int k = 0; k < 9; ++k) bands.push_back({kBands[k % 6].r, kBands[k % 6].g, kBands[k % 6].b});
    look.surfaceUniforms.emplace_back("uBands", bands);
    look.hooks = std::make_unique<GameHooks>();
    return look;
}

}  // namespace app::look
