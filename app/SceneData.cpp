// Reads the tuning values of scene.json into the managers and checks them. A bad file is
// refused with one message naming the file, the field and what is wrong.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <tuple>
#include <type_traits>
#include <variant>

#include "app/Game.h"
#include "app/SceneParts.h"
#include "engine/backend/core/Png.h"
#include "game/board/LevelManager.h"
#include "game/flow/CameraManager.h"
#include "game/flow/SceneManager.h"
#include "game/input/CharacterManager.h"
#include "game/play/ShoeManager.h"
#include "game/shoes/LaceManager.h"
#include "game/shoes/Shoes.h"

namespace app {

using engine::Json;

namespace {

// Prints up to ten significant digits without trailing zeros, so a limit of 0.5 reads "0.5" and
// 1000000 reads "1000000", not "1e+06". The longest result of this format fits well within the 32
// bytes.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// Collects one error while a whole scene is read. The Read overloads return nothing: a bad value
// records a failure and leaves its destination as it was, so the caller can run through all fields
// and ask Ok once at the end.
class Reader {
public:
    Reader(const Json& root, std::string file) : root_(root), file_(std::move(file)) {}
    [[nodiscard]] bool Ok() const { return error_.empty(); }
    [[nodiscard]] const std::string& Error() const { return error_; }

    // The first failure wins and later calls change nothing, so callers may go on reading after an
    // error. The text comes out like "scene.json: cameraManager.fovIpad: missing field" when file_
    // is "scene.json".
    void Fail(const std::string& field, const std::string& what) {
        if (error_.empty()) error_ = file_ + ": " + field + ": " + what;
    }

    // Returns null once the failure is recorded. That null may be handed straight to Read, because
    // Field accepts it.
    const Json* Section(const std::string& name) {
        const Json* sec = root_.Find(name);
        if (!sec) {
            Fail(name, "missing section");
            return nullptr;
        }
        if (!sec->IsObject()) {
            Fail(name, "must be an object");
            return nullptr;
        }
        return sec;
    }

    // `field` is "section.key"; sec the section it is in (null when that is missing).
    const Json* Field(const Json* sec, const std::string& field) {
        // Section has already recorded why the section is missing, so its fields are passed over
        // without a message of their own.
        if (!sec) return nullptr;
        // Takes what follows the first dot: in "cameraManager.fovIpad" the dot is at index 13, so
        // the key is "fovIpad". A name without a dot would be used whole, since npos + 1 wraps to
        // 0.
        const std::string key = field.substr(field.find('.') + 1);
        const Json* f = sec->Find(key);
        if (!f) Fail(field, "missing field");
        return f;
    }

    // A number within its field's range (a whole one for whole fields), checked as it is read:
    // false with the failure said, where `where` names the field or its entry.
    bool InRange(const Json& v, const SceneRange& r, const std::string& where, double& out) {
        // Built before the tests because both messages below quote it; for maxColorCountLimit it
        // is "3 to 9".
        const std::string range = Number(r.lo) + " to " + Number(r.hi);
        // The type is tested before AsDouble is called. For a whole field, 3.5 already fails here
        // with the "whole number" message and never reaches the range test.
        if (r.whole ? !v.IsInteger() : !v.IsNumber()) {
            Fail(where, r.whole ? "must be a whole number from " + range : "must be a number from " + range);
            return false;
        }
        // Compared as written, before any conversion: 2^31 is not -2^31, and 2^64 is not 0.
        const double d = v.AsDouble();
        // Both ends belong to the range. Written as a negated "inside" test, it also refuses a
        // NaN, for which every comparison is false.
        if (!(d >= r.lo && d <= r.hi)) {
            Fail(where, "must lie within " + range);
            return false;
        }
        // Set only after both tests have passed, so a caller's variable keeps its old value on
        // failure.
        out = d;
        return true;
    }

    // One field of a section into its place; `range` is the number's (each entry's for a list or
    // an array of three), unused for texts and switches.
    void Read(const Json* sec, const SceneRange& range, float& out) {
        double v = 0;
        if (const Json* f = Field(sec, range.field); f && InRange(*f, range, range.field, v))
            out = static_cast<float>(v);
    }
    // The cast loses nothing: InRange has let through only a whole number, and the widest bounds
    // of an int field in the table are 0 to 1000000.
    void Read(const Json* sec, const SceneRange& range, int& out) {
        double v = 0;
        if (const Json* f = Field(sec, range.field); f && InRange(*f, range, range.field, v)) out = static_cast<int>(v);
    }
    // Takes a JSON true or false and nothing else; a 0 or 1 in the file is refused. As in the
    // overloads below, a null from Field means the failure has already been recorded.
    void Read(const Json* sec, const SceneRange& range, bool& out) {
        const Json* f = Field(sec, range.field);
        if (!f) return;
        if (!f->IsBool()) return Fail(range.field, "must be true or false");
        out = f->AsBool();
    }
    void Read(const Json* sec, const SceneRange& range, std::string& out) {
        const Json* f = Field(sec, range.field);
        if (!f) return;
        if (!f->IsString()) return Fail(range.field, "must be a text");
        out = f->AsString();
    }
    // The one range applies to each of the three components, and a failure names the component, as
    // in "cameraManager.camPlayEuler[1]".
    void Read(const Json* sec, const SceneRange& range, engine::Vec3& out) {
        const Json* f = Field(sec, range.field);
        if (!f) return;
        if (!f->IsArray() || f->size() != 3) return Fail(range.field, "must be an array of three numbers");
        // Components are gathered here first, so a bad third entry does not leave `out` with two
        // new values and one old one.
        double v[3] = {};
        for (size_t i = 0; i < 3; ++i)
            if (!InRange((*f)[i], range, range.field + "[" + std::to_string(i) + "]", v[i])) return;
        out = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
    }
    // Serves lists of int, float and text. An empty list passes here; rules about length belong to
    // the section's done function, which sees the finished list.
    template <class T>
    void Read(const Json* sec, const SceneRange& range, std::vector<T>& out) {
        const Json* f = Field(sec, range.field);
        if (!f) return;
        if (!f->IsArray()) return Fail(range.field, "must be a list");
        // Filled on the side and moved into place at the end, so a list with one bad entry leaves
        // the destination untouched. A good list replaces the old contents and is not appended to
        // them.
        std::vector<T> v;
        for (size_t i = 0; i < f->size(); ++i) {
            const Json& x = (*f)[i];
            const std::string where = range.field + "[" + std::to_string(i) + "]";
            // Decided at compile time, because a text entry can be neither range-checked nor cast
            // from a double. Text fields carry the unused range 0 to 0.
            if constexpr (std::is_same_v<T, std::string>) {
                if (!x.IsString()) return Fail(where, "must be a text");
                v.push_back(x.AsString());
            } else {
                double d = 0;
                if (!InRange(x, range, where, d)) return;
                v.push_back(static_cast<T>(d));
            }
        }
        out = std::move(v);
    }

private:
    // Held by reference: the parsed document must outlive the reader.
    const Json& root_;
    std::string file_;
    // Empty means that nothing has failed; Ok tests exactly this.
    std::string error_;
};

// The most shoeboxes a goal may ask for: far more than a level holds, and small enough that the
// colour milestone (a share of the goal) stays a small int.
constexpr long long kMaxGoal = 100000;

// A whole decimal number from 1 to kMaxGoal.
bool GoalCount(const std::string& s) {
    // Six characters are enough for kMaxGoal (100000) and keep strtoll far from overflow. The
    // digit test then rules out signs and spaces, which strtoll would accept. "000012" passes as
    // 12, "0" fails the lower bound, and "999999" has the right length but fails the upper one.
    if (s.empty() || s.size() > 6) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    return v >= 1 && v <= kMaxGoal;
}

// A decimal number in the "0.45" form; false when it does not parse.
bool ParseDecimal(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a value left by an
    // earlier call would make a good number look bad.
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    // The whole text must have been used up: "0.45x" stops at the x and is refused.
    return errno == 0 && end && *end == '\0';
}

// Keeps empty parts, so n separators give n + 1 parts: "20_1" gives "20" and "1", "20_" gives "20"
// and "", and an empty text gives one empty part. The result therefore has at least one entry.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    parts.push_back(cur);
    return parts;
}

// Why the play camera does not show the whole board of a level image, or "" when it does. The
// field of view is chosen by the screen's shape; each is tried at the tallest screen it serves
// (the narrowest view), the last at a 21:9 phone.
std::string BoardOutOfView(const game::CameraManager& cam, const game::LevelManager& lm, int width, int height) {
    // Works from the play pose and the fields of view already stored in the managers, so
    // ApplySceneData has to have filled them before this is called.
    const engine::Camera* camera = cam.gameObject->Get<engine::Camera>();
    // Without a camera or a play pose there is nothing to measure against, and the board is let
    // through.
    if (!camera || !cam.camPlayPosTransform) return "";
    // The inverse of the play pose takes world points into the camera's space. The pose's own
    // transform is used, so the answer does not depend on where the camera stands at the moment.
    const engine::Mat4 view = cam.camPlayPosTransform->LocalToWorld().Inverse();
    // The board is taken as centred on the origin in the plane y = 0: 10 cells of unitWidth 1 give
    // halfW 5, so x runs from -5 to 5.
    const float halfW = static_cast<float>(width) * lm.unitWidth * 0.5f;
    const float halfH = static_cast<float>(height) * lm.unitHeight * 0.5f;
    const struct {
        float tallness;  // screen height over width
        const char* fov;
        float degrees;
    } shapes[] = {{1.3679f, "fovIpad", cam.fovIpad},
                  {1.6799f, "fovIphone4", cam.fovIphone4},
                  {1.7999f, "fovIphone6", cam.fovIphone6},
                  {21.0f / 9.0f, "fovIphoneX", cam.fovIphoneX}};
    // Each shape is tried with all four corners. That covers the whole board, because it is a flat
    // rectangle and the visible volume is convex: with the corners inside, everything between them
    // is inside too.
    for (const auto& shape : shapes) {
        const engine::Mat4 proj =
            engine::Mat4::Perspective(shape.degrees, 1.0f / shape.tallness, camera->nearClip, camera->farClip);
        for (const float x : {-halfW, halfW})
            for (const float z : {-halfH, halfH}) {
                // The camera looks along +z here. Depth is tested on this point as well as the
                // projected x and y, because a point behind the camera can still project to within
                // -1 to 1.
                const engine::Vec3 v = view.MultiplyPoint({x, 0, z});
                const engine::Vec3 ndc = proj.Project(v);
                if (v.z > camera->nearClip && v.z < camera->farClip && std::fabs(ndc.x) <= 1 && std::fabs(ndc.y) <= 1)
                    continue;
                // The first corner out of view ends the search, so the message names the first
                // shape that fails. Cutting the number to four characters turns 2.333... into
                // "2.33" and 1.3679 into "1.36".
                return "a board of " + std::to_string(width) + "x" + std::to_string(height) +
                       " cells (levelManager.unitWidth, unitHeight) is not all in view of the play camera " +
                       "(cameraManager.camPlayPosition, camPlayEuler, " + shape.fov + ") on a screen " +
                       Number(shape.tallness).substr(0, 4) + " times as tall as wide";
            }
    }
    return "";
}

// Where each section's values go. The camera's poses and pixel width pass through here on their
// way to its transforms and material, set once its section is read.
struct Places {
    // Made afresh for each ApplySceneData call. It keeps a reference to the scene's managers,
    // which must outlive it.
    explicit Places(SceneRefs& refs) : r(refs) {}
    SceneRefs& r;
    engine::Vec3 playPos, playEuler, finishPos, finishEuler;
    int widthPixel = 1080;
};

using Place = std::variant<float*, int*, bool*, std::string*, engine::Vec3*, std::vector<int>*, std::vector<float>*,
                           std::vector<std::string>*>;

// One value of scene.json: its name, its range when it is a number, and where it goes.
struct SceneField {
    // The full name does double duty: Read looks the value up by it, and error messages quote it.
    SceneRange range;  // range.field is "section.key"
    // False for texts and switches, whose range is a meaningless 0 to 0; SceneRanges leaves those
    // out.
    bool number;
    // A function rather than a pointer, because the table is built once and shared, while the
    // destination depends on the managers passed to each call.
    engine::Function<Place(Places&)> place;
};

// True for int and lists of int, where a fraction in the file must be refused and not rounded.
template <class T>
constexpr bool kWhole = std::is_same_v<T, int> || std::is_same_v<T, std::vector<int>>;
// Everything but switches, texts and lists of texts counts as a number, so a Vec3 does too. Num
// and Val assert on this, so that a field listed with the wrong one fails to compile.
template <class T>
constexpr bool kNumber =
    !std::is_same_v<T, bool> && !std::is_same_v<T, std::string> && !std::is_same_v<T, std::vector<std::string>>;

// The manager of a section's type.
template <class M>
M* Manager(SceneRefs& r) {
    // Picks by type at compile time, which works only while each manager type appears exactly once
    // in the tuple. &CameraManager::fovIpad makes M CameraManager and so yields r.cameraManager. A
    // section for a new manager type needs its pointer added here.
    return std::get<M*>(
        std::tuple{r.sceneManager, r.characterManager, r.cameraManager, r.levelManager, r.shoeManager, r.laceManager});
}

// A number (or a list of them, or an array of three) within lo..hi, read into a manager's field.
template <class M, class T>
SceneField Num(const char* field, T M::*member, double lo, double hi) {
    static_assert(kNumber<T>);
    // Binds the member, not an object: the address is taken when the field is read, so that
    // manager must be set by then. The pointer's type later selects the Read overload.
    return {{field, lo, hi, kWhole<T>}, true, [member](Places& p) -> Place { return &(Manager<M>(p.r)->*member); }};
}
// The same read into a place of its own.
template <class T>
SceneField Num(const char* field, T* (*place)(Places&), double lo, double hi) {
    // Takes a plain function pointer so that T can be deduced from it. A lambda is not converted
    // during deduction, which is why the table entries write a + in front of theirs.
    return {{field, lo, hi, kWhole<T>}, true, [place](Places& p) -> Place { return place(p); }};
}
// A text, a list of texts or a switch.
template <class M, class T>
SceneField Val(const char* field, T M::*member) {
    static_assert(!kNumber<T>);
    return {{field, 0, 0, false}, false, [member](Places& p) -> Place { return &(Manager<M>(p.r)->*member); }};
}

// A section of scene.json: its fields in the order they are read (a bad file is refused naming
// the first bad field in this order), then what is checked of them together.
struct SceneSection {
    const char* name;
    std::vector<SceneField> fields;
    // Null for a section whose fields need no further step. When set, it is called even if reading
    // has failed, so it must ask rd.Ok() before relying on the values.
    void (*done)(Reader& rd, Places& p) = nullptr;
};

// Moves the poses from Places to the two pose transforms and puts the camera itself at the play
// pose. This happens even after a failed read, when ApplySceneData returns false anyway; the
// comparison of the shake counts waits for a good read.
void CameraDone(Reader& rd, Places& p) {
    game::CameraManager* c = p.r.cameraManager;
    c->camPlayPosTransform->localPosition = p.playPos;
    c->camPlayPosTransform->SetEulerAngles(p.playEuler);
    c->camFinishPosTransform->localPosition = p.finishPos;
    c->camFinishPosTransform->SetEulerAngles(p.finishEuler);
    c->gameObject->localPosition = p.playPos;
    c->gameObject->SetEulerAngles(p.playEuler);
    // The pixelate component is optional; without it widthPixel is still checked but goes nowhere.
    if (auto* pix = c->gameObject->Get<game::PixelateCamera>()) pix->mat->SetInt("_WidthPixel", p.widthPixel);
    if (rd.Ok() && c->maxShakeCount < c->minShakeCount)
        rd.Fail("cameraManager.maxShakeCount", "must not be below minShakeCount");
}

// "20_1" splits into "20" and "1" and passes; "20" alone has too few parts, and "0_1" fails the
// count. Fields after the first are not examined here. The loop stops at the first failure.
void CheckGoals(Reader& rd, const game::LevelManager& lm) {
    if (lm.goals.empty()) rd.Fail("levelManager.goals", "needs at least one goal");
    for (size_t i = 0; i < lm.goals.size() && rd.Ok(); ++i) {
        const auto f = Split(lm.goals[i], '_');
        const std::string where = "levelManager.goals[" + std::to_string(i) + "]";
        if (f.size() < 2)
            rd.Fail(where, "\"" + lm.goals[i] + "\" needs at least two fields joined by _ (count_difficulty)");
        else if (!GoalCount(f[0]))
            rd.Fail(where, "\"" + lm.goals[i] + "\": the goal count must be a whole number from 1 to " +
                               std::to_string(kMaxGoal));
    }
}

// The entries "0_0.2" and "0.5_0.6" pass: the first threshold is 0 and the next is not below it.
// Equal neighbours pass too, since only a drop is refused.
void CheckPriorities(Reader& rd, const game::LevelManager& lm) {
    if (rd.Ok() && lm.priorities.size() < 2) rd.Fail("levelManager.priorities", "needs at least two entries");
    double lastT = -1;
    for (size_t i = 0; i < lm.priorities.size() && rd.Ok(); ++i) {
        const auto f = Split(lm.priorities[i], '_');
        const std::string where = "levelManager.priorities[" + std::to_string(i) + "]";
        double t = 0, p = 0;
        // Parsing comes first in the chain, as t and p mean something only after it succeeds. The
        // negated range tests that follow also refuse the "nan" and "inf" that strtod can return.
        if (f.size() != 2 || !ParseDecimal(f[0], t) || !ParseDecimal(f[1], p))
            rd.Fail(where, "\"" + lm.priorities[i] + "\" must be two decimal numbers joined by _ (threshold_chance)");
        else if (!(t >= 0 && t <= 10) || !(p >= 0 && p <= 1))
            rd.Fail(where,
                    "\"" + lm.priorities[i] + "\": the threshold must lie within 0 to 10, the chance within 0 to 1");
        else if (i == 0 && t != 0)
            rd.Fail(where, "the first threshold must be 0");
        else if (i > 0 && t < lastT)
            rd.Fail(where, "thresholds must be in ascending order");
        // Also runs after a failure, which does no harm because the loop condition then ends the
        // loop.
        lastT = t;
    }
}

void LevelDone(Reader& rd, Places& p) {
    // The checks below compare lists and numbers with each other; after a failed read, some of
    // them could still hold values from before this file.
    if (!rd.Ok()) return;
    const game::LevelManager& lm = *p.r.levelManager;
    CheckGoals(rd, lm);
    // Four is a minimum: extra entries are accepted, unlike in the booster tables below, which
    // need an exact count.
    if (rd.Ok() && lm.rainbowEveryColors.size() < 4)
        rd.Fail("levelManager.rainbowEveryColors", "needs four entries (easy, mid, hard, hard with 6-slot shoes)");
    CheckPriorities(rd, lm);
    // The palette is the shoe manager's list of materials, which is not read from this file, so it
    // must be filled before ApplySceneData runs. With 8 materials, a colour count of 9 passes its
    // own range of 3 to 9 and is refused here.
    const int palette = static_cast<int>(p.r.shoeManager->shoesMats.size());
    for (size_t i = 0; i < lm.maxColorCounts.size() && rd.Ok(); ++i)
        if (lm.maxColorCounts[i] > palette)
            rd.Fail("levelManager.maxColorCounts[" + std::to_string(i) + "]", "more colours than the palette has");
    if (rd.Ok() && lm.maxColorCountLimit > palette)
        rd.Fail("levelManager.maxColorCountLimit", "more colours than the palette has");
    // Gathered with their names so that one loop can check all five; the name completes the field
    // in the message. Too many entries are refused as well as too few.
    const std::pair<const char*, size_t> tables[] = {{"levelToUnlockBoosters", lm.levelToUnlockBoosters.size()},
                                                     {"boosterPrices", lm.boosterPrices.size()},
                                                     {"boosterCaptions", lm.boosterCaptions.size()},
                                                     {"boosterInfoStrings", lm.boosterInfoStrings.size()},
                                                     {"unlockBoosterInfo", lm.unlockBoosterInfo.size()}};
    for (const auto& [name, size] : tables)
        if (rd.Ok() && size != static_cast<size_t>(game::Booster::kCount))
            rd.Fail(std::string("levelManager.") + name,
                    "needs one entry per booster (" + std::to_string(game::Booster::kCount) + ")");
}

void ShoeDone(Reader& rd, Places& p) {
    if (!rd.Ok()) return;
    const game::ShoeManager& sh = *p.r.shoeManager;
    // The slot counts come from the two shoe templates, so both must be in place before the
    // section is read.
    const int s4 = static_cast<int>(sh.shoeTemplate4->slots.size());
    const int s6 = static_cast<int>(sh.shoeTemplate6->slots.size());
    // The smaller shoe sets the cap: with 3 and 6 slots a maxLace of 4 is within its range of 1 to
    // 4 but fails here. Equal minLace and maxLace are allowed.
    if (sh.maxLace > std::min(s4, s6))
        rd.Fail("shoeManager.maxLace",
                "must not exceed the slot count of either shoe (" + std::to_string(std::min(s4, s6)) + ")");
    else if (sh.maxLace < sh.minLace)
        rd.Fail("shoeManager.maxLace", "must not be below minLace");
}

// Every value of scene.json. Durations are seconds; a few seconds at most keep every wait of the
// game short. Sizes and offsets are world units (a cell is 1). Weights, prices and counts stay
// far enough below the int limit that the sums and products the game forms with them cannot
// overflow. A number's range is the one within which the game plays, stays defined and its
// camera shows the whole board.
const std::vector<SceneSection>& Sections() {
    using game::CameraManager, game::CharacterManager, game::LaceManager, game::LevelManager, game::SceneManager,
        game::ShoeManager;
    // Built on the first call and kept for the life of the program. ApplySceneData reads by this
    // table and SceneRanges lists from it, so the bounds reported are the ones enforced. To add a
    // value, put it in its section with the same "section." prefix: the key is looked up in the
    // enclosing section, while the prefix appears just in messages.
    static const std::vector<SceneSection> sections = {
        {"sceneManager",
         {
             Num("sceneManager.showHideUITime", &SceneManager::showHideUITime, 0, 5),
             Num("sceneManager.buttonAnimateScaleMult", &SceneManager::buttonAnimateScaleMult, 0.5, 2),
             Num("sceneManager.buttonAnimateTime", &SceneManager::buttonAnimateTime, 0, 2),
             Val("sceneManager.showFPS", &SceneManager::showFPS),
         }},
        {"characterManager",
         {
             Num("characterManager.blackScreenShowTime", &CharacterManager::blackScreenShowTime, 0, 5),
             Num("characterManager.blackScreenHideTime", &CharacterManager::blackScreenHideTime, 0, 5),
             Num("characterManager.shoesDragMult", &CharacterManager::shoesDragMult, 0.5, 2),
             Num("characterManager.shoesFollowSpeed", &CharacterManager::shoesFollowSpeed, 2, 100),
             Num(
                 "characterManager.liftOffset",
                 +[](Places& p) { return &p.r.characterManager->shoesSelectingOffset->localPosition; }, -3, 3),
         }},
        {"cameraManager",
         {
             Num("cameraManager.minShakeAmount", &CameraManager::minShakeAmount, 0, 2),
             Num("cameraManager.maxShakeAmount", &CameraManager::maxShakeAmount, 0, 2),
             Num("cameraManager.minShakeDuration", &CameraManager::minShakeDuration, 0, 1),
             Num("cameraManager.maxShakeDuration", &CameraManager::maxShakeDuration, 0, 1),
             Num("cameraManager.minShakeCount", &CameraManager::minShakeCount, 0, 50),
             Num("cameraManager.maxShakeCount", &CameraManager::maxShakeCount, 0, 50),
             Num("cameraManager.shakeAmountMult", &CameraManager::shakeAmountMult, 0, 1),
             Num("cameraManager.fovIpad", &CameraManager::fovIpad, 20, 100),
             Num("cameraManager.fovIphone4", &CameraManager::fovIphone4, 20, 100),
             Num("cameraManager.fovIphone6", &CameraManager::fovIphone6, 20, 100),
             Num("cameraManager.fovIphoneX", &CameraManager::fovIphoneX, 20, 100),
             Num(
                 "cameraManager.camPlayPosition", +[](Places& p) { return &p.playPos; }, -1000, 1000),
             Num(
                 "cameraManager.camPlayEuler", +[](Places& p) { return &p.playEuler; }, -720, 720),
             Num(
                 "cameraManager.camFinishPosition", +[](Places& p) { return &p.finishPos; }, -1000, 1000),
             Num(
                 "cameraManager.camFinishEuler", +[](Places& p) { return &p.finishEuler; }, -720, 720),
             Num("cameraManager.transformDelay", &CameraManager::transformDelay, 0, 5),
             Num("cameraManager.transformTime", &CameraManager::transformTime, 0, 5),
             Num("cameraManager.grayScaleDuration", &CameraManager::grayScaleDuration, 0, 5),
             Num(
                 "cameraManager.widthPixel", +[](Places& p) { return &p.widthPixel; }, 1, 8192),
         },
         CameraDone},
        {"levelManager",
         {
             Num("levelManager.unitWidth", &LevelManager::unitWidth, 0.5, 3),
             Num("levelManager.unitHeight", &LevelManager::unitHeight, 0.5, 3),
             Num("levelManager.tileForSalePrice", &LevelManager::tileForSalePrice, 0, 1000000),
             Val("levelManager.goals", &LevelManager::goals),
             Num("levelManager.rainbowEveryColors", &LevelManager::rainbowEveryColors, 0, 1000),
             Num("levelManager.maxColorCounts", &LevelManager::maxColorCounts, 3, 9),
             Num("levelManager.maxColorCountLimit", &LevelManager::maxColorCountLimit, 3, 9),
             Val("levelManager.priorities", &LevelManager::priorities),
             Num("levelManager.coinPerLevel", &LevelManager::coinPerLevel, 0, 1000000),
             Num("levelManager.coinHapticCount", &LevelManager::coinHapticCount, 1, 100),
             Num("levelManager.coinHapticDelay", &LevelManager::coinHapticDelay, 0, 5),
             Num("levelManager.coinHapticIntervalMin", &LevelManager::coinHapticIntervalMin, 0, 1),
             Num("levelManager.coinHapticIntervalMax", &LevelManager::coinHapticIntervalMax, 0, 1),
             Num("levelManager.levelToUnlockBoosters", &LevelManager::levelToUnlockBoosters, 1, 100000),
             Num("levelManager.boosterPrices", &LevelManager::boosterPrices, 0, 1000000),
             Val("levelManager.boosterCaptions", &LevelManager::boosterCaptions),
             Val("levelManager.boosterInfoStrings", &LevelManager::boosterInfoStrings),
             Val("levelManager.unlockBoosterInfo", &LevelManager::unlockBoosterInfo),
             Val("levelManager.cheatCode", &LevelManager::cheatCode),
         },
         LevelDone},
        {"shoeManager",
         {
             Num("shoeManager.minLace", &ShoeManager::minLace, 1, 4),
             Num("shoeManager.maxLace", &ShoeManager::maxLace, 1, 4),
             Num("shoeManager.maxSameColorCount", &ShoeManager::maxSameColorCount, 1, 6),
             Num("shoeManager.maxColorAtMilestone", &ShoeManager::maxColorAtMilestone, 0, 10),
             Num("shoeManager.shoesAppearDuration", &ShoeManager::shoesAppearDuration, 0, 5),
             Num("shoeManager.shoesAppearInterval", &ShoeManager::shoesAppearInterval, 0, 2),
             Num("shoeManager.shoeLandingDuration", &ShoeManager::shoeLandingDuration, 0, 2),
             Num("shoeManager.swapDuration", &ShoeManager::swapDuration, 0, 2),
             Num("shoeManager.shoeJumpingDuration", &ShoeManager::shoeJumpingDuration, 0, 5),
             Num("shoeManager.shoeJumpingMaxHeight", &ShoeManager::shoeJumpingMaxHeight, 0, 20),
             Num("shoeManager.shoesOutlineWidth", &ShoeManager::shoesOutlineWidth, 0, 50),
             Num("shoeManager.colorWeight", &ShoeManager::colorWeight, -10000, 10000),
             Num("shoeManager.freeSlotWeight", &ShoeManager::freeSlotWeight, -10000, 10000),
             Num("shoeManager.otherColorCountWeight", &ShoeManager::otherColorCountWeight, -10000, 10000),
             Num("shoeManager.colorCountWeight", &ShoeManager::colorCountWeight, -10000, 10000),
             Num("shoeManager.splineHandleLengthRatio", &ShoeManager::splineHandleLengthRatio, 0, 2),
             Num("shoeManager.tutSplineOffset", &ShoeManager::tutSplineOffset, -10, 10),
             Num("shoeManager.tutSplineHeight", &ShoeManager::tutSplineHeight, -10, 10),
             Num("shoeManager.tutHandMovingDuration", &ShoeManager::tutHandMovingDuration, 0, 10),
             Num("shoeManager.tutHandPause", &ShoeManager::tutHandPause, 0, 10),
             Num("shoeManager.tutHandStop", &ShoeManager::tutHandStop, 0, 10),
             Num("shoeManager.tutTrailTime", &ShoeManager::tutTrailTime, 0, 10),
         },
         ShoeDone},
        {"laceManager",
         {
             Num("laceManager.laceMiddlePointHeight", &LaceManager::laceMiddlePointHeight, -5, 5),
             Num("laceManager.laceMiddlePointZOffset", &LaceManager::laceMiddlePointZOffset, -5, 5),
             Num("laceManager.laceHandleLength", &LaceManager::laceHandleLength, 0, 5),
             Num("laceManager.laceHandleLength_Jumping", &LaceManager::laceHandleLength_Jumping, 0, 5),
             Num("laceManager.laceMovingHeight_Min", &LaceManager::laceMovingHeight_Min, 0, 10),
             Num("laceManager.laceMovingHeight_Max", &LaceManager::laceMovingHeight_Max, 0, 10),
             Num("laceManager.laceMovingOffset", &LaceManager::laceMovingOffset, -5, 5),
             Num("laceManager.laceMovingSpeed", &LaceManager::laceMovingSpeed, 0.1, 1000),
             Num("laceManager.laceMovingMaxDuration", &LaceManager::laceMovingMaxDuration, 0, 5),
             Num("laceManager.jumpingMaxStretch", &LaceManager::jumpingMaxStretch, 0, 10),
             Num("laceManager.movingDuration", &LaceManager::movingDuration, 0, 5),
         }},
    };
    return sections;
}

}  // namespace

const std::vector<SceneRange>& SceneRanges() {
    // The lambda runs once, at the first call; later calls return the same list, in the order of
    // the table.
    static const std::vector<SceneRange> ranges = [] {
        std::vector<SceneRange> v;
        for (const SceneSection& s : Sections())
            for (const SceneField& f : s.fields)
                if (f.number) v.push_back(f.range);
        return v;
    }();
    return ranges;
}

// Writes straight into the managers as it goes. When it returns false, good fields have already
// been stored and bad ones keep their old values, so the scene is then a mixture of the two.
bool ApplySceneData(const Json& data, const std::string& file, SceneRefs& r, std::string* error) {
    Reader rd(data, file);
    Places places{r};
    for (const SceneSection& s : Sections()) {
        // May be null; the fields are still visited, and each Read then does nothing.
        const Json* sec = rd.Section(s.name);
        // The visit turns the Place back into a typed pointer, and that type selects the overload:
        // a float* reads a number, a std::vector<int>* a list of whole numbers.
        for (const SceneField& f : s.fields)
            std::visit([&](auto* out) { rd.Read(sec, f.range, *out); }, f.place(places));
        // Runs before the next section is read, so it may rely on this section and earlier ones,
        // but not on later values from the file.
        if (s.done) s.done(rd, places);
    }
    if (!rd.Ok()) {
        // The caller may pass null when it does not want the reason.
        if (error) *error = rd.Error();
        return false;
    }
    return true;
}

// Needs ApplySceneData to have succeeded first, because each image is checked against the camera
// pose, fields of view and cell sizes read there. It stops at the first bad entry.
bool LoadLevels(const Json& data, const std::string& assetsDir, const std::string& file, SceneRefs& r,
                std::string* error) {
    const Json* levels = data.Find("levels");
    if (!levels || !levels->IsArray() || levels->empty()) {
        if (error) *error = file + ": levels: must be a list of at least one level image";
        return false;
    }
    auto& maps = r.levelManager->maps;
    // Cleared only once the list itself has proved usable, so a missing or empty one leaves the
    // earlier maps alone. A failure further down leaves the images loaded up to that point.
    maps.clear();
    const Json& list = *levels;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = file + ": levels[" + std::to_string(i) + "]: ";
        if (!list[i].IsString()) {
            if (error) *error = where + "must be a file name";
            return false;
        }
        // The test that follows looks for ".." anywhere in the name, not just between slashes, so
        // "a..b.png" is refused as well. Subfolders such as "levels/1.png" are allowed.
        const std::string name = list[i].AsString();
        // Level images live in the assets folder: no absolute paths, no climbing out of it.
        if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos) {
            if (error) *error = where + "\"" + name + "\" must be a path inside the assets folder";
            return false;
        }
        engine::backend::ImageRGBA img;
        std::string why;
        // A failed load puts its reason in `why`, which is passed on with the index and name of
        // the entry.
        if (!engine::backend::LoadPng(assetsDir + "/" + name, img, &why, kLevelImageLimits)) {
            if (error) *error = where + name + ": " + why;
            return false;
        }
        // One pixel of the image is one cell of the board, so the image's size is passed as the
        // board's size in cells.
        if (const std::string outOfView = BoardOutOfView(*r.cameraManager, *r.levelManager, img.width, img.height);
            !outOfView.empty()) {
            if (error) *error = where + name + ": " + outOfView;
            return false;
        }
        game::LevelImage li;
        li.name = name;
        li.width = img.width;
        li.height = img.height;
        // Moves the pixels out instead of copying them; img is not used again and is made anew for
        // the next entry.
        li.rgba = std::move(img.pixels);
        maps.push_back(std::move(li));
    }
    return true;
}

}  // namespace app
