// The scene as the game builds it, written out object by object (names, placement, every engine
// component's fields, the game's components by type) and compared with the record of it in
// tests/data/scene_tree.txt: a change to the scene's building code that changes what it builds
// shows here, line by line. After a change made on purpose, write the record again with
//   EYELET_WRITE_SCENE_TREE=1 build/tests/eyelet_tests --gtest_filter='SceneTree*'
#include <gtest/gtest.h>

#include <cxxabi.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>

#include "app/Game.h"
#include "app/SceneParts.h"
#include "app/UiArrange.h"
#include "engine/Engine.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// Turns an assembled scene into text and compares that text with a stored record. SceneTree builds
// the scene in a new engine for one screen size and hands each root to Write, which prints the
// object, then its components through Describe, then its children one level deeper. Num, Of and
// Quoted give floats, vectors, colours and strings one fixed form, so that equal values give equal
// text. The test joins the trees for two screen sizes and either stores the result or reports the
// first line that differs from the record.
std::string Num(float v) {
    char b[32];
    // Six significant digits hide float noise: 0.1f widened to double is about 0.1000000015 and
    // prints as 0.1. A change too small for those digits does not show in the tree.
    std::snprintf(b, sizeof b, "%.6g", static_cast<double>(v));
    return b;
}
std::string Of(Vec2 v) {
    return "(" + Num(v.x) + " " + Num(v.y) + ")";
}
std::string Of(Vec3 v) {
    return "(" + Num(v.x) + " " + Num(v.y) + " " + Num(v.z) + ")";
}
std::string Of(Color c) {
    return "rgba(" + Num(c.r) + " " + Num(c.g) + " " + Num(c.b) + " " + Num(c.a) + ")";
}
std::string Of(const app::UiPlace& p) {
    return Of(p.anchor) + Of(p.pos) + Of(p.size);
}
std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// typeid on a reference gives the type of the actual component, not of the base. The C++ ABI call
// turns its mangled name into a readable one; should that fail, the raw name stands in.
std::string TypeName(const engine::Component& c) {
    const char* raw = typeid(c).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it is released with free and not delete.
    // The returned string is copied from it before plain is destroyed.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? plain.get() : raw;
}

// One line per component: its type, and for the engine's own components every field the scene's
// code sets.
std::string Describe(const engine::Component& c) {
    // The types are tried in turn and the first match supplies the fields, so a type derived from
    // another one listed must come before it to show its own. A component that matches none keeps
    // just its type and enabled state. Flags such as modal or bold add a word when set.
    std::string d = TypeName(c) + (c.enabled ? "" : " disabled");
    if (const auto* rt = engine::ComponentAs<const engine::RectTransform>(&c))
        d += " anchor" + Of(rt->anchor) + " pivot" + Of(rt->pivot) + " pos" + Of(rt->pos) + " size" + Of(rt->size) +
             (rt->stretch ? " stretch" : "") + " order=" + std::to_string(rt->order);
    else if (const auto* p = engine::ComponentAs<const engine::Panel>(&c))
        d += " alpha=" + Num(p->alpha) + (p->modal ? " modal" : "");
    else if (const auto* i = engine::ComponentAs<const engine::Image>(&c))
        d += " sprite=" + Quoted(i->sprite) + " " + Of(i->color) + " radius=" + Num(i->cornerRadius);
    else if (const auto* t = engine::ComponentAs<const engine::Text>(&c))
        d += " text=" + Quoted(t->text) + " font=" + Num(t->fontSize) + " " + Of(t->color) +
             " align=" + std::to_string(static_cast<int>(t->align)) + (t->bold ? " bold" : "") + " outline" +
             Of(t->outline) + " width=" + Num(t->outlineWidth);
    else if (const auto* b = engine::ComponentAs<const engine::Button>(&c))
        d += std::string(b->onClick ? " action" : " no-action") + (b->invisibleHit ? " invisibleHit" : "");
    else if (const auto* f = engine::ComponentAs<const engine::InputField>(&c))
        d += " text=" + Quoted(f->text) + " max=" + std::to_string(f->maxLength);
    else if (const auto* m = engine::ComponentAs<const engine::MeshRenderer>(&c)) {
        d += " mesh=" + Quoted(m->mesh) + (m->visible ? "" : " hidden");
        // An empty material slot is written as null and not skipped, so the number and order of
        // the slots stay visible.
        for (const engine::Material* mat : m->materials)
            d += " material=" + (mat ? Quoted(mat->name) + Of(mat->color) : std::string("null"));
    } else if (const auto* col = engine::ComponentAs<const engine::Collider>(&c))
        d += " center" + Of(col->center) + " size" + Of(col->size);
    else if (const auto* a = engine::ComponentAs<const engine::Animator>(&c))
        d += " state=" + Quoted(a->state) + (a->hiddenAtRest ? " hiddenAtRest" : "");
    else if (const auto* pe = engine::ComponentAs<const engine::ParticleEffect>(&c))
        d += " kind=" + Quoted(pe->kind) + " " + Of(pe->color) + " duration=" + Num(pe->duration);
    else if (const auto* tr = engine::ComponentAs<const engine::Trail>(&c))
        d += " time=" + Num(tr->time);
    else if (const auto* o = engine::ComponentAs<const engine::Outline>(&c))
        d += std::string(o->enabled_ ? " on" : " off") + " width=" + Num(o->width) + " " + Of(o->color);
    else if (const auto* s = engine::ComponentAs<const engine::AudioSource>(&c))
        d += " clip=" + Quoted(s->clip) + " volume=" + Num(s->volume);
    else if (const auto* fx = engine::ComponentAs<const engine::ScreenEffect>(&c))
        d += " effect=" + Quoted(fx->effect) + " material=" + (fx->mat ? Quoted(fx->mat->name) : std::string("null"));
    else if (const auto* cam = engine::ComponentAs<const engine::Camera>(&c))
        d += " fov=" + Num(cam->fieldOfView) + " near=" + Num(cam->nearClip) + " far=" + Num(cam->farClip) + " " +
             Of(cam->background);
    else if (const auto* ar = engine::ComponentAs<const app::Arranged>(&c))
        d += " tall" + Of(ar->tall) + " wide" + Of(ar->wide);
    else if (const auto* all = engine::ComponentAs<const app::Arrangement>(&c))
        d += " widgets=" + std::to_string(all->widgets.size());
    return d;
}

// Indents two spaces a level. At depth 1 the object's line starts after 2 spaces and its
// components after 4, level with its children's lines; the plus sign tells the two apart.
void Write(const engine::GameObject& o, int depth, std::ostream& out) {
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    out << indent << Quoted(o.name) << " #" << o.Id() << (o.ActiveSelf() ? "" : " inactive") << " layer=" << o.layer
        << " at" << Of(o.localPosition) << " turn(" << Num(o.localRotation.x) << " " << Num(o.localRotation.y) << " "
        << Num(o.localRotation.z) << " " << Num(o.localRotation.w) << ") scale" << Of(o.localScale) << "\n";
    for (const auto& c : o.Components()) out << indent << "  + " << Describe(*c) << "\n";
    for (const engine::GameObject* child : o.Children()) Write(*child, depth + 1, out);
}

// The whole scene, roots in the order they were made (each object with its number: the order in
// which they were made, which the effects' patterns follow), as the game assembles it before it starts.
std::string SceneTree(int screenWidth, int screenHeight) {
    engine::Engine e;
    app::GameOptions options;
    options.assetsDir = std::string(EYELET_SOURCE_DIR) + "/assets";
    options.screenWidth = screenWidth;
    options.screenHeight = screenHeight;
    app::SceneRefs refs;
    std::string error;
    EXPECT_TRUE(app::AssembleScene(e, options, refs, &error)) << error;
    // Works on the scene and refs that AssembleScene has just been given, so it has to come after
    // that call.
    app::KeepLayout(e, refs);
    std::ostringstream out;
    out << "screen " << screenWidth << "x" << screenHeight << "\n";
    // Objects with a parent are passed over because Write reaches them through that parent;
    // without the test they would be printed again as roots.
    for (const auto& o : e.scene.Objects())
        if (!o->Parent()) Write(*o, 0, out);
    return out.str();
}

TEST(SceneTree, IsTheOneOnRecord) {
    // Upright and turned: the arranged widgets stand at each screen's places.
    const std::string tree = SceneTree(1080, 1920) + SceneTree(1920, 1080);
    const std::string record = std::string(EYELET_TEST_DATA) + "/scene_tree.txt";
    // The variable's presence is what counts, so setting it to 0 also rewrites the record. The run
    // then ends as skipped, since nothing was compared.
    if (std::getenv("EYELET_WRITE_SCENE_TREE")) {
        std::ofstream(record) << tree;
        GTEST_SKIP() << "wrote " << record;
    }
    std::ifstream in(record);
    ASSERT_TRUE(in) << record << " is missing";
    std::stringstream want;
    want << in.rdbuf();
    if (want.str() == tree) return;
    // The first line that differs, with its number.
    std::istringstream a(want.str()), b(tree);
    std::string wantLine, gotLine;
    for (int line = 1;; ++line) {
        // Both streams advance in each round before anything is compared, which keeps them on the
        // same line. If the record has 3 lines and the scene gives the same 3 and one more, round
        // 4 finds moreWant false and reports (end) against the extra line.
        const bool moreWant = static_cast<bool>(std::getline(a, wantLine));
        const bool moreGot = static_cast<bool>(std::getline(b, gotLine));
        if (!moreWant && !moreGot) break;
        if (moreWant != moreGot || wantLine != gotLine) {
            ADD_FAILURE() << "line " << line << ":\n  recorded: " << (moreWant ? wantLine : "(end)")
                          << "\n  built:    " << (moreGot ? gotLine : "(end)");
            // One inserted object shifts the lines after it, so going on would report many
            // differences with a single cause.
            break;
        }
    }
}

}  // namespace
