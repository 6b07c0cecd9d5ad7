// The world pass: walking the scene into draw items (with animator motions applied), tubes along
// splines, contact shadows, particles, trails and labels, and drawing them in batches.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/backend/gl/GlRenderer.h"

namespace engine::gl {

namespace {

constexpr float kPi = 3.14159265358979f;

// Writes red, green, blue and alpha in that order, so dst needs room for four floats, as an
// instance's two colours have.
void Store(float* dst, Color c) {
    dst[0] = c.r, dst[1] = c.g, dst[2] = c.b, dst[3] = c.a;
}

// The matrix is stored column by column: columns 0 to 2 are the object's axes in world space,
// whose lengths are its scales, and column 3 is its position.
Vec3 Column(const Mat4& m, int c) {
    return {m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]};
}

// Clamping comes first, so an alpha above 1 cannot wrap round to a small byte; the added half
// rounds to nearest, so 0.5 gives 128.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

// A small integer hash giving a float in [0, 1) for particle k of an effect.
float Hash(uint64_t seed, uint32_t k, uint32_t salt) {
    // The result depends on nothing but the three arguments. A particle therefore gets the same
    // random values every frame without being stored, and a different salt gives it another,
    // unrelated value.
    uint64_t x = seed * 0x9E3779B97F4A7C15ull + k * 0xBF58476D1CE4E5B9ull + salt * 0x94D049BB133111EBull;
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    // The top 24 bits are kept because a float holds every 24-bit integer exactly; the largest
    // result is (2^24 - 1) / 2^24, so 1 is never reached.
    return static_cast<float>(x >> 40) / static_cast<float>(1ull << 24);
}

// The cheerful colours of confetti.
constexpr Color kFestive[6] = {Color::FromBytes(247, 160, 28), Color::FromBytes(246, 222, 62),
                               Color::FromBytes(24, 170, 122), Color::FromBytes(92, 186, 240),
                               Color::FromBytes(30, 104, 200), Color::FromBytes(212, 122, 182)};

}  // namespace

// What a look may add once the scene has been walked.
class GlRenderer::Pass final : public WorldPass {
public:
    // Keeps references, the view matrix included, so a Pass must not outlive the CollectWorld call
    // that makes it.
    Pass(GlRenderer& r, Engine& e, const Mat4& view) : r_(r), e_(e), view_(view) {}
    // A mesh added here has no Outline and full opacity, but otherwise goes the same way as one
    // found in the scene: a tube look or a missing look still adds no item.
    void AddMesh(const MeshRenderer& renderer, const Mat4& world) override {
        r_.AddMeshItem(e_, nullptr, renderer, world, 1.0f, view_);
    }

private:
    GlRenderer& r_;
    Engine& e_;
    const Mat4& view_;
};

// Fills frame_ for DrawWorld in a fixed order: clear the last frame, walk the scene, build the
// tubes, then let the look add its own meshes.
void GlRenderer::CollectWorld(Engine& e, const Mat4& view) {
    WorldFrame& f = frame_;
    f.Clear();
    const Mat4 identity;
    // The walk starts at the roots alone, since Visit goes down into the children itself; starting
    // at a child too would draw it twice.
    for (const auto& o : e.scene.Objects())
        if (!o->Destroyed() && !o->Parent()) Visit(e, *o, identity, 1.0f, nullptr, view);
    const Mat4 cameraWorld = view.Inverse();
    // Tubes wait until the walk is over, because a bender may be visited before the object that
    // carries its spline, whose matrix must be in frame_.world by then.
    for (const auto& bent : f.benders) AddTube(*bent.bender, *bent.look, cameraWorld);
    if (look_.hooks) {
        Pass pass(*this, e, view);
        look_.hooks->WorldGathered(pass);
    }
}

// Walks one object and its children depth first, handing down the world matrix, the product of the
// opacities and the motion that turns hinged meshes. The hinge pointer refers to a local variable
// of an ancestor's call, so it is good during the recursion and must not be kept.
void GlRenderer::Visit(Engine& e, const GameObject& o, const Mat4& parent, float alpha, const Motion* hinge,
                       const Mat4& view) {
    // Returning here drops the whole subtree. Anything with a RectTransform is left to the
    // interface pass.
    if (!o.ActiveSelf() || o.Destroyed() || o.Get<RectTransform>()) return;
    Mat4 local = Mat4::TRS(o.localPosition, o.localRotation, o.localScale);
    const auto* renderer = o.Get<MeshRenderer>();
    const MeshLook* look = renderer ? Slot(renderer->mesh).look : nullptr;
    // Multiplied on the right, the turn is about the mesh's own origin and its own x axis,
    // whatever way the object itself is placed.
    if (hinge && look && look->hinged)
        local = local * Mat4::TRS({}, Quat::AxisAngle(Vec3::Right(), hinge->hingeAngle), Vec3::One());
    Motion motion;
    bool hasMotion = false;
    if (const auto* anim = o.Get<Animator>()) {
        if (look_.hooks) motion = look_.hooks->MotionOf(o, *anim);
        hasMotion = true;
        // A hidden object takes its children with it, and its spline is not recorded in
        // frame_.world.
        if (motion.hidden) return;
    }
    Mat4 m = parent * local;
    // The motion also goes on the right, so its offset is measured in the object's own scaled
    // axes: with a local scale of 2, an offset of 0.5 moves it by 1 in its parent's space. The
    // children inherit this through m.
    if (hasMotion) m = m * Mat4::TRS(motion.offset, Quat::Euler(motion.euler), motion.scale);
    // Opacities multiply down the tree: a child at 0.5 under a parent at 0.5 is drawn at 0.25.
    alpha *= motion.alpha;
    // Kept for the tubes bent along this object's spline (drawn where its motion puts it).
    if (o.Get<Spline>()) frame_.world[&o] = m;

    if (renderer && renderer->enabled && renderer->visible) AddMeshItem(e, o.Get<Outline>(), *renderer, m, alpha, view);
    // This is the counterpart of the early return in AddMeshItem: a mesh with a tube look makes no
    // item there and is queued here to be bent along its spline.
    if (const auto* b = o.Get<Bender>();
        b && b->enabled && b->spline && renderer && renderer->enabled && renderer->visible && look && look->tube)
        frame_.benders.push_back({b, look});
    if (const auto* t = o.Get<Text>(); t && t->enabled && !t->text.empty()) AddWorldText(*t, m, alpha);
    if (const auto* p = o.Get<ParticleEffect>(); p && p->enabled && p->playing) AddParticles(o, *p, m, view);
    // A trail gets no matrix, as its points are used as world positions already.
    if (const auto* t = o.Get<Trail>(); t && t->enabled) AddTrail(*t, view);

    // A motion that drives hinges takes over for everything below this object, not for the object
    // itself, which was turned by the motion handed down from above.
    const Motion* childHinge = hasMotion && motion.drivesHinges ? &motion : hinge;
    for (const GameObject* c : o.Children()) Visit(e, *c, m, alpha, childHinge, view);
}

// Turns one mesh into an instance in frame_.items, with up to two outline hulls and a contact
// shadow. World is m, while model may differ from it for meshes built at their size.
void GlRenderer::AddMeshItem(Engine& e, const Outline* outline, const MeshRenderer& r, const Mat4& m, float alpha,
                             const Mat4& view) {
    MeshSlot& slot = Slot(r.mesh);
    if (slot.look && slot.look->tube) return;  // drawn along its spline
    // The hook hears of the mesh before the look is checked, so it is told even of meshes that
    // have no look and are not drawn.
    if (look_.hooks) look_.hooks->MeshSeen(r.mesh, m);
    if (!slot.look) return;
    const MeshLook& look = *slot.look;
    Item item;
    Mat4 model = m;
    // For such a look the x and z scales go into the mesh itself instead of the matrix.
    if (look.buildSized) {
        // Built at its size, so its rounded corners keep their radius.
        const float sx = Column(m, 0).Length(), sz = Column(m, 2).Length();
        item.mesh = SizedMeshId(look, sx, sz);
        // Takes the scale out of the matrix again so that it does not count twice: at sx = 3 the
        // mesh is built 3 wide and its x axis is shrunk by a third to length 1. The y scale stays
        // in the matrix, and the floor of 1e-4 prevents a division by zero.
        model = m * Mat4::TRS({}, {}, {1 / std::max(sx, 1e-4f), 1, 1 / std::max(sz, 1e-4f)});
    } else {
        item.mesh = MeshId(slot);
    }
    // A negative id means there is no mesh to draw, and then neither outline nor shadow is added.
    if (item.mesh < 0) return;
    const Material* m0 = r.materials.empty() ? nullptr : r.materials[0];
    // A missing second material falls back to the first, and with no material at all both colours
    // are white.
    const Material* m1 = r.materials.size() > 1 ? r.materials[1] : m0;
    const Color c0 = m0 ? m0->color : Color{1, 1, 1, 1};
    const Color c1 = m1 ? m1->color : c0;
    std::copy(model.m, model.m + 16, item.inst.model);
    // The inherited opacity goes into the first colour alone, and that colour's alpha decides
    // below whether the item is transparent.
    Store(item.inst.color0, {c0.r, c0.g, c0.b, c0.a * alpha});
    Store(item.inst.color1, c1);
    SurfaceParams surface;
    if (m0) {
        // The material's own flatness is read before the hook runs, so the hook starts from it.
        if (m0->floats.count("_Flat")) surface.flat = Clamp01(m0->GetFloat("_Flat"));
        if (look_.hooks) look_.hooks->Surface(r.mesh, *m0, surface);
    }
    item.inst.params[0] = surface.mark;
    // A gloss set on the material goes before the look's default.
    item.inst.params[1] = m0 && m0->floats.count("_Gloss") ? m0->GetFloat("_Gloss") : look.gloss;
    item.inst.params[2] = surface.variant;
    item.inst.params[3] = surface.flat;
    // Chooses between the two lit programs in DrawWorld; it is also part of the batching key, so
    // two items of one mesh may fall into separate batches.
    item.lookSurface = surface.mark >= 0 || surface.variant > 0;
    // Tested after the fade, so an opaque material at a motion alpha of 0.5 moves to the blended
    // list for as long as it fades.
    item.transparent = item.inst.color0[3] < 0.999f;
    // The view-space z of the object's origin, larger being farther away; it is what orders the
    // transparent items.
    item.depth = view.MultiplyPoint(Column(m, 3)).z;
    // The hull is a copy with the same mesh and matrix, but its first parameter now holds a width
    // in pixels in place of the surface mark. Widths are given for a screen 1080 wide: 4 becomes 2
    // at 540.
    if (look.inkWidth > 0) {
        Item hull = item;
        Store(hull.inst.color0, look.inkColor);
        hull.inst.params[0] = look.inkWidth * static_cast<float>(e.screenWidth) / 1080.0f;
        frame_.outlines.push_back(hull);
    }
    if (outline && outline->enabled && outline->enabled_) {
        Item hull = item;
        // Uses the separate hull mesh when there is one; otherwise the outline is drawn with the
        // item's own mesh.
        if (const int own = HullId(slot); own >= 0) hull.mesh = own;
        Store(hull.inst.color0, outline->color);
        hull.inst.params[0] = outline->width * static_cast<float>(e.screenWidth) / 1080.0f;
        frame_.outlines.push_back(hull);
    }
    frame_.items.push_back(item);
    // Passes m and not model, since a sized mesh has had its scale taken out of model and a scaled
    // shadow reads its size from the column lengths.
    AddShadow(look.shadow, m, alpha);
}

// Lays one blended quad on the ground under the object; the higher the object, the wider and
// fainter the quad.
void GlRenderer::AddShadow(const ContactShadow& shadow, const Mat4& m, float alpha) {
    const Vec2 half = shadow.scaled ? Vec2{shadow.half.x * Column(m, 0).Length(), shadow.half.y * Column(m, 2).Length()}
                                    : shadow.half;
    const Vec2 foot{half.x + shadow.margin.x, half.y + shadow.margin.y};
    const float strength = shadow.strength, ground = shadow.ground;
    // A footprint without width is how a look goes without a shadow; a nearly invisible object
    // casts none either.
    if (foot.x <= 0 || alpha <= 0.01f) return;
    const Vec3 pos = Column(m, 3);
    // An object below the ground counts as standing on it, which keeps the two formulas below from
    // shrinking or strengthening the shadow. At a height of 1 the quad is 1.3 times as wide and
    // its strength is divided by 2.1.
    const float h = std::max(0.0f, pos.y - ground);
    const float spread = 1 + 0.3f * h;
    const float a = strength * alpha / (1 + 1.1f * h);
    // Footprint axes follow the object's turn on the ground.
    Vec3 ax = Column(m, 0), az = Column(m, 2);
    ax = Vec3{ax.x, 0, ax.z}.Normalized();
    az = Vec3{az.x, 0, az.z}.Normalized();
    // An axis that pointed straight up has nothing left once its y is dropped. A unit vector has a
    // squared length of 1, so 0.5 tells the two cases apart, and a world axis steps in.
    if (ax.SqrLength() < 0.5f) ax = Vec3::Right();
    if (az.SqrLength() < 0.5f) az = Vec3::Forward();
    // Cast a little away from the key light.
    const Vec3 c{pos.x + 0.05f + 0.06f * h, ground, pos.z + 0.06f + 0.08f * h};
    const Vec3 dx = ax * (foot.x * spread), dz = az * (foot.y * spread);
    const Vec3 corners[4] = {c - dx - dz, c + dx - dz, c + dx + dz, c - dx + dz};
    const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Sprites are drawn without an index buffer, so each quad is written out as two triangles, six
    // vertices in all.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int k : order) {
        SpriteVertex v{};
        v.pos[0] = corners[k].x, v.pos[1] = corners[k].y, v.pos[2] = corners[k].z;
        v.uv[0] = uvs[k][0], v.uv[1] = uvs[k][1];
        v.color[0] = 60, v.color[1] = 38, v.color[2] = 30, v.color[3] = Byte(a);
        v.shape[0] = 0;
        frame_.shadows.push_back(v);
    }
}

// Sweeps a flattened, elliptical cross-section along part of a spline and appends it, in world
// space, to the one mesh shared by all tubes.
void GlRenderer::AddTube(const Bender& b, const MeshLook& look, const Mat4& cameraWorld) {
    const TubeShape& shape = *look.tube;
    const Spline& s = *b.spline;
    if (s.NodeCount() < 2) return;
    // The wanted interval is cut to the curve's real length; an interval left empty by that draws
    // nothing.
    const float d0 = std::max(0.0f, b.intervalStart), d1 = std::min(s.Length(), b.intervalEnd);
    if (d1 - d0 < 1e-4f) return;
    const auto* r = b.gameObject->Get<MeshRenderer>();
    const Material* mat = r ? r->material() : nullptr;
    const Color col = mat ? mat->color : Color{1, 1, 1, 1};
    SurfaceParams surface;
    // mat is null whenever r is, so testing mat also covers the use of r.
    if (mat && look_.hooks) look_.hooks->TubeSurface(*b.gameObject, r->mesh, *mat, surface);
    const GameObject* so = s.gameObject;
    // The matrix from this frame's walk comes first because it contains the animator motions; the
    // object's plain transform is the fallback, and a spline without an object keeps the identity.
    Mat4 sm;
    if (auto it = frame_.world.find(so); it != frame_.world.end())
        sm = it->second;
    else if (so)
        sm = so->LocalToWorld();
    // Taken from the x axis alone and kept at 0.2 or more, so a spline object shrunk to nothing
    // still leaves radii to divide by, provided the shape's own are above zero.
    const float scale = std::max(0.2f, Column(sm, 0).Length());

    // This counts the segments, and there is one more cross-section than that: a length of 3 at a
    // spacing of 0.25 gives 12 segments and 13 sections, if the limits allow it.
    const int rings = std::clamp(static_cast<int>((d1 - d0) / shape.ringSpacing), shape.minRings, shape.maxRings);
    const int sides = shape.sides;
    const float halfWidth = shape.halfWidth * scale, halfThick = shape.halfThickness * scale;
    MeshData& m = frame_.tubes;
    // Earlier tubes are already in the buffer, so the side and cap indices must start from here.
    const auto base = static_cast<uint32_t>(m.vertices.size());
    VertexStyle st = Fixed(col);
    st.mark = surface.mark;
    Vec3 normal;  // the tube's flat side faces it; carried along the curve
    std::vector<Vec3> centres(static_cast<size_t>(rings + 1));
    std::vector<Vec3> tangents(static_cast<size_t>(rings + 1));
    for (int i = 0; i <= rings; ++i) {
        const float d = d0 + (d1 - d0) * static_cast<float>(i) / static_cast<float>(rings);
        centres[static_cast<size_t>(i)] = sm.MultiplyPoint(s.PointAtDistance(d));
        tangents[static_cast<size_t>(i)] = sm.MultiplyVector(s.TangentAtDistance(d)).Normalized();
    }
    for (int i = 0; i <= rings; ++i) {
        // Where the curve gives no usable tangent, a fixed direction keeps the frame below from
        // collapsing.
        const Vec3 t =
            tangents[static_cast<size_t>(i)].SqrLength() > 0.5f ? tangents[static_cast<size_t>(i)] : Vec3::Right();
        if (i == 0) {
            // The first normal is world up with its part along the tube removed; for a tube that
            // starts almost vertical nothing remains of it, and the back direction is used
            // instead.
            normal = Vec3::Up() - t * Dot(Vec3::Up(), t);
            if (normal.SqrLength() < 1e-4f) normal = Vec3::Back() - t * Dot(Vec3::Back(), t);
        } else {
            // Later rings take the previous normal and remove its part along the new tangent.
            // Starting from world up at each ring could make the tube flip or twist where the
            // curve turns steep.
            normal = normal - t * Dot(normal, t);
        }
        normal = normal.Normalized();
        const Vec3 side = Cross(t, normal).Normalized();
        // Measured from the start of the spline, not of the drawn interval, so marks keep their
        // place when the interval changes: distance 1 with a mark length of 0.5 gives 2.
        const float along = (d0 + (d1 - d0) * static_cast<float>(i) / static_cast<float>(rings)) / shape.markLength;
        // The last vertex repeats the first one's position but has 2 as its round-the-tube
        // coordinate instead of 0, so the seam does not squeeze the whole pattern backwards into
        // one strip.
        for (int k = 0; k <= sides; ++k) {
            const float a = static_cast<float>(k) / static_cast<float>(sides) * 2 * kPi;
            const float ca = std::cos(a), sa = std::sin(a);
            const Vec3 off = side * (ca * halfWidth) + normal * (sa * halfThick);
            // An ellipse's normal divides by the radii where the position multiplies by them. With
            // radii 0.2 and 0.1 at 45 degrees the offset leans 2 to 1 sideways, while the normal
            // leans 2 to 1 toward the flat side.
            const Vec3 n = (side * (ca / halfWidth) + normal * (sa / halfThick)).Normalized();
            m.Add(centres[static_cast<size_t>(i)] + off, n, st, along, static_cast<float>(k) / sides * 2);
        }
    }
    // Vertices per ring, the repeated seam vertex included; adding cols to an index gives the same
    // corner on the next ring.
    const uint32_t cols = sides + 1;
    for (uint32_t i = 0; i < static_cast<uint32_t>(rings); ++i)
        for (uint32_t k = 0; k < static_cast<uint32_t>(sides); ++k) {
            const uint32_t a = base + i * cols + k;
            m.Quad(a, a + 1, a + cols + 1, a + cols);
        }
    // Close both ends.
    for (int end = 0; end < 2; ++end) {
        const size_t ci = end == 0 ? 0 : static_cast<size_t>(rings);
        const Vec3 n = tangents[ci] * (end == 0 ? -1.0f : 1.0f);
        // The caps get vertices of their own, because the rim needs the end's flat normal here and
        // the rounded side normal on the tube.
        const uint32_t c = m.Add(centres[ci], n, st);
        const uint32_t ring = base + static_cast<uint32_t>(ci) * cols;
        for (uint32_t k = 0; k < static_cast<uint32_t>(sides); ++k) {
            // Positions, not references: adding a vertex may move them all.
            const Vec3 p0 = m.Pos(ring + k), p1 = m.Pos(ring + k + 1);
            const uint32_t a0 = m.Add(p0, n, st);
            const uint32_t a1 = m.Add(p1, n, st);
            m.Tri(c, a0, a1);
        }
    }
    // The tag: a square facing the camera (the look's surface code cuts its disc), carried with
    // the tube's object and lifted toward the camera along the line of sight, so that it stays
    // where it is on screen.
    const bool tagged = surface.tagMark >= 0 && shape.tagRadius > 0;
    if (tagged) {
        const Vec3 camPos = Column(cameraWorld, 3);
        const Vec3 right = Column(cameraWorld, 0).Normalized(), up = Column(cameraWorld, 1).Normalized();
        Vec3 c = sm.MultiplyPoint(surface.tagAt);
        const Vec3 toCamera = (camPos - c).Normalized();
        // The lift grows with the spline object's scale, like the tag's radius, so the tag clears
        // a larger tube as well.
        c = c + toCamera * (shape.tagLift * scale);
        const float radius = shape.tagRadius * scale;
        VertexStyle ts = st;
        ts.mark = surface.tagMark;
        const uint32_t q0 = m.Add(c - right * radius - up * radius, toCamera, ts, 0, 0);
        const uint32_t q1 = m.Add(c + right * radius - up * radius, toCamera, ts, 1, 0);
        const uint32_t q2 = m.Add(c + right * radius + up * radius, toCamera, ts, 1, 1);
        const uint32_t q3 = m.Add(c - right * radius + up * radius, toCamera, ts, 0, 1);
        m.Quad(q0, q1, q2, q3);
    }
    // The tubes go out in one draw call, so they share one gloss, that of the last tube added.
    frame_.tubeGloss = shape.gloss;
    // For the same reason a single tube that needs the look's surface code moves the whole buffer
    // to that program.
    frame_.tubesLookSurface = frame_.tubesLookSurface || surface.mark >= 0 || surface.variant > 0 || tagged;
    ++stats_.tubes;
}

void GlRenderer::AddWorldText(const Text& t, const Mat4& m, float alpha) {
    // A label in its object's x-y plane, facing the object's -z: laid flat it reads from a camera
    // above. The font size is in world units per em.
    const float size = t.fontSize;
    // The glyphs are laid out once at size 1 and scaled when the corners are placed, so both
    // passes below share them.
    std::vector<GlyphQuad> quads;
    const float width = font_.Measure(t.text, 1);
    // Left-aligned text starts at the object's origin, right-aligned text ends there, and other
    // text is centred on it.
    const float x0 = t.align == TextAlign::Left ? 0 : t.align == TextAlign::Right ? -width : -width * 0.5f;
    // Putting the baseline half a capital's height below the origin centres capitals on it. Layout
    // has y growing downward, which is why the corners negate it.
    font_.Layout(t.text, 1, x0, font_.CapHeight(1) * 0.5f, quads);
    const Color c = t.color;
    const float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    // Light text gets two passes, the shadow first so that the glyphs blend over it; dark text
    // starts at pass 1 and has no shadow.
    for (int pass = lum > 0.6f ? 0 : 1; pass < 2; ++pass) {
        const bool shadow = pass == 0;
        // The shadow is shifted down by a twentieth of the font size and slightly along +z, which
        // is away from the reader.
        const float dy = shadow ? -0.05f : 0, dz = shadow ? 0.006f : 0;
        for (const GlyphQuad& q : quads) {
            const float xs[4] = {q.x0, q.x1, q.x1, q.x0}, ys[4] = {q.y0, q.y0, q.y1, q.y1};
            const float us[4] = {q.u0, q.u1, q.u1, q.u0}, vs[4] = {q.v0, q.v0, q.v1, q.v1};
            const int order[6] = {0, 1, 2, 0, 2, 3};
            for (int k : order) {
                const Vec3 p = m.MultiplyPoint({xs[k] * size, (-ys[k] + dy) * size, dz});
                SpriteVertex v{};
                v.pos[0] = p.x, v.pos[1] = p.y, v.pos[2] = p.z;
                v.uv[0] = us[k], v.uv[1] = vs[k];
                if (shadow) {
                    v.color[0] = 40, v.color[1] = 60, v.color[2] = 50, v.color[3] = Byte(0.45f * alpha * c.a);
                } else {
                    v.color[0] = Byte(c.r), v.color[1] = Byte(c.g), v.color[2] = Byte(c.b),
                    v.color[3] = Byte(c.a * alpha);
                }
                v.shape[0] = shadow ? 5.0f : 4.0f;
                v.shape[1] = 0.06f;
                frame_.labels.push_back(v);
            }
        }
    }
}

// Computes every particle directly from the effect's time and Hash, with no state kept between
// frames, and appends camera-facing or ground-flat quads to frame_.sprites.
void GlRenderer::AddParticles(const GameObject& o, const ParticleEffect& p, const Mat4& m, const Mat4& view) {
    const float t = p.time;
    // The floor keeps the progress t / life finite for an effect with no duration.
    const float life = std::max(0.05f, p.duration);
    if (t >= life) return;
    const Vec3 origin = Column(m, 3);
    // The rows of the view's rotation are the camera's axes in world space, so quads spanned by
    // them face the camera.
    const Vec3 right{view.At(0, 0), view.At(0, 1), view.At(0, 2)};
    const Vec3 up{view.At(1, 0), view.At(1, 1), view.At(1, 2)};
    // The play count makes each replay scatter differently, while the seed stays the same
    // throughout one play.
    const uint64_t seed = o.Id() * 1315423911ull + static_cast<uint64_t>(p.playCount);
    std::vector<SpriteVertex>& out = frame_.sprites;
    // With motion kept small a burst is a few bits, not a spray: one quad in four is drawn.
    const uint32_t keepEvery = reduceMotion_ ? 4 : 1;
    uint32_t made = 0;
    // ax and ay reach from the centre to the edges, so a quad is twice as wide and high as the
    // sizes passed in.
    auto quad = [&](Vec3 c, Vec3 ax, Vec3 ay, Color col, float shape) {
        // The counter also runs for quads left out, so with reduced motion a full burst of 110
        // confetti pieces draws 28.
        if (made++ % keepEvery != 0) return;
        const Vec3 corners[4] = {c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay};
        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int k : order) {
            SpriteVertex v{};
            v.pos[0] = corners[k].x, v.pos[1] = corners[k].y, v.pos[2] = corners[k].z;
            v.uv[0] = uvs[k][0], v.uv[1] = uvs[k][1];
            v.color[0] = Byte(col.r), v.color[1] = Byte(col.g), v.color[2] = Byte(col.b), v.color[3] = Byte(col.a);
            v.shape[0] = shape;
            out.push_back(v);
        }
        ++stats_.particles;
    };
    auto billboard = [&](Vec3 c, float size, float angle, Color col, float shape, float squash = 1) {
        const float cs = std::cos(angle), sn = std::sin(angle);
        quad(c, (right * cs + up * sn) * size, (up * cs - right * sn) * (size * squash), col, shape);
    };
    auto flat = [&](Vec3 c, float size, Color col, float shape) {
        quad(c, Vec3::Right() * size, Vec3::Forward() * size, col, shape);
    };
    const float x = t / life;
    const Color base = p.color;
    // Because of the clamp, a value above 1 holds full opacity for a while: 1.2 - x does not begin
    // to fade until x passes 0.2.
    auto faded = [](Color c, float a) { return Color{c.r, c.g, c.b, c.a * Clamp01(a)}; };
    const std::string& kind = p.kind;
    if (kind == "confetti") {
        for (uint32_t k = 0; k < 110; ++k) {
            const float h0 = Hash(seed, k, 1), h1 = Hash(seed, k, 2), h2 = Hash(seed, k, 3), h3 = Hash(seed, k, 4);
            const float delay = h3 * 0.25f;
            // Each piece has its own clock, starting up to a quarter of a second late, and is not
            // drawn before it starts.
            const float tt = t - delay;
            if (tt <= 0) continue;
            const float ang = h0 * 2 * kPi;
            const float speed = 3.5f + h1 * 4.5f;
            // Air drag on the burst, then a slow flutter down.
            const float k1 = 2.2f;
            // The distance covered under drag, as a factor on the starting speed. It levels off at
            // 1 / 2.2, about 0.45, so even a speed near 8 carries a piece less than 3.7 units.
            const float spread = (1 - std::exp(-k1 * tt)) / k1;
            const Vec3 v0{std::cos(ang) * speed, 3.0f + h2 * 5.0f, std::sin(ang) * speed * 0.6f};
            const Vec3 pos =
                origin + Vec3{v0.x * spread, v0.y * spread - 1.6f * tt * tt * 0.5f - 0.6f * tt, v0.z * spread};
            const Color c = kFestive[k % 6];
            // Squeezing one side of the quad between 0.35 and 1 makes a flat piece seem to tumble.
            const float flutter = std::fabs(std::cos(tt * (6 + h1 * 6) + h0 * 6));
            // Full opacity until the last quarter of the life: with a life of 2, fading starts at
            // 1.5 and is at one half at 1.75.
            const float fade = std::min(1.0f, (life - t) / (life * 0.25f));
            billboard(pos, 0.11f, tt * (3 + h2 * 5) + h0 * 6, faded(c, fade), 2, 0.35f + 0.65f * flutter);
        }
    } else if (kind == "ring") {
        // Grows fast, then slows: 0.35 at the start, 0.875 halfway and 1.05 at the end.
        const float r = 0.35f + 0.7f * (1 - (1 - x) * (1 - x));
        flat({origin.x, origin.y + 0.06f, origin.z}, r, faded(base, (1 - x) * 0.9f), 3);
        for (uint32_t k = 0; k < 10; ++k) {
            const float a = Hash(seed, k, 1) * 2 * kPi;
            const float rr = 0.3f + x * (0.6f + Hash(seed, k, 2) * 0.5f);
            const Vec3 pos = origin + Vec3{std::cos(a) * rr, 0.3f + x * 0.9f * Hash(seed, k, 3), std::sin(a) * rr};
            billboard(pos, 0.09f * (1 - x) + 0.02f, 0, faded(Color::FromBytes(255, 240, 170), 1 - x), 7);
        }
    } else if (kind == "sparkle") {
        for (uint32_t k = 0; k < 22; ++k) {
            const float a = Hash(seed, k, 1) * 2 * kPi;
            const float sp = 0.8f + Hash(seed, k, 2) * 1.6f;
            const float e = 1 - std::exp(-3.5f * t);
            const Vec3 pos =
                origin + Vec3{std::cos(a) * sp * e * 0.6f, 0.5f + (1.2f + Hash(seed, k, 3)) * e - 0.6f * t * t,
                              std::sin(a) * sp * e * 0.5f};
            const float s = (0.09f + 0.1f * Hash(seed, k, 4)) * (1 - x * 0.8f);
            billboard(pos, s, t * 3 * (Hash(seed, k, 5) - 0.5f), faded(base, 1.2f - x), k % 3 == 0 ? 7 : 1);
        }
    } else if (kind == "dust") {
        for (uint32_t k = 0; k < 12; ++k) {
            // Each of the 12 puffs stays within its own 30-degree sector, so the jitter cannot
            // leave one side of the cloud bare.
            const float a = (static_cast<float>(k) + Hash(seed, k, 1)) / 12 * 2 * kPi;
            const float e = 1 - std::exp(-4 * t);
            const Vec3 pos =
                origin + Vec3{std::cos(a) * (0.3f + 0.35f * e), 0.12f + 0.25f * e, std::sin(a) * (0.3f + 0.35f * e)};
            billboard(pos, 0.12f + 0.16f * e, 0, faded(base, (1 - x) * 0.75f), 0);
        }
        for (uint32_t k = 0; k < 6; ++k) {
            const float a = Hash(seed, k, 7) * 2 * kPi;
            const Vec3 pos = origin + Vec3{std::cos(a) * 0.4f, 0.2f + x * 0.8f, std::sin(a) * 0.4f};
            billboard(pos, 0.07f * (1 - x), 0, faded({1, 1, 1, 1}, 1 - x), 7);
        }
    } else if (kind == "smash") {
        for (uint32_t k = 0; k < 18; ++k) {
            const float a = Hash(seed, k, 1) * 2 * kPi;
            const float sp = 1.5f + Hash(seed, k, 2) * 2.0f;
            const float up0 = 2.0f + Hash(seed, k, 3) * 2.5f;
            // Thrown up and pulled down again: with up0 = 3 a chunk peaks at t = 1/6, a quarter of
            // a unit above its start.
            const Vec3 pos = origin + Vec3{std::cos(a) * sp * t, 0.25f + up0 * t - 9.0f * t * t, std::sin(a) * sp * t};
            // Compares the world height, not the height above the origin, and drops chunks that
            // have sunk below the ground plane at zero.
            if (pos.y < -0.05f) continue;
            const Color chunk = k % 3 == 0 ? Color::FromBytes(200, 200, 206) : base;
            billboard(pos, 0.07f + 0.05f * Hash(seed, k, 4), t * 9 * (Hash(seed, k, 5) - 0.5f), faded(chunk, 1.4f - x),
                      2);
        }
        for (uint32_t k = 0; k < 8; ++k) {
            const float a = static_cast<float>(k) / 8 * 2 * kPi;
            const float e = 1 - std::exp(-5 * t);
            billboard(origin + Vec3{std::cos(a) * 0.45f * e, 0.15f + 0.2f * e, std::sin(a) * 0.45f * e},
                      0.18f + 0.2f * e, 0, faded(Color::FromBytes(236, 228, 220), (1 - x) * 0.7f), 0);
        }
        flat({origin.x, origin.y + 0.05f, origin.z}, 0.3f + 0.8f * x, faded({1, 1, 1, 1}, (1 - x) * 0.8f), 3);
    } else {
        // Any kind not named above, an empty one included, ends up with this plain burst.
        for (uint32_t k = 0; k < 16; ++k) {
            const float a = Hash(seed, k, 1) * 2 * kPi;
            const float e = 1 - std::exp(-4 * t);
            const Vec3 pos = origin + Vec3{std::cos(a) * e * 0.9f, 0.3f + e * 0.6f, std::sin(a) * e * 0.9f};
            billboard(pos, 0.12f * (1 - x) + 0.03f, 0, faded(base, 1 - x), 1);
        }
    }
}

// Builds a ribbon from separate quads between neighbouring points, narrowing with age and turned
// toward the camera.
void GlRenderer::AddTrail(const Trail& t, const Mat4& view) {
    // One point makes no segment, and the ages are divided by time below.
    if (t.points.size() < 2 || t.time <= 0) return;
    const Vec3 forward{view.At(2, 0), view.At(2, 1), view.At(2, 2)};
    std::vector<SpriteVertex>& out = frame_.sprites;
    for (size_t i = 0; i + 1 < t.points.size(); ++i) {
        const Trail::Point& a = t.points[i];
        const Trail::Point& b = t.points[i + 1];
        const Vec3 dir = (b.pos - a.pos).Normalized();
        Vec3 side = Cross(dir, forward).Normalized();
        // Two points in the same place, or a segment running straight along the view, have no
        // sideways direction, so that piece is left out.
        if (side.SqrLength() < 0.5f) continue;
        // The share of life left, 1 for a new point and 0 for an expired one. It sets the half
        // width, from 0.16 down to 0.05, and is passed on as the u coordinate.
        const float la = Clamp01(1 - a.age / t.time), lb = Clamp01(1 - b.age / t.time);
        const float wa = 0.05f + 0.11f * la, wb = 0.05f + 0.11f * lb;
        const Vec3 c[4] = {a.pos - side * wa, a.pos + side * wa, b.pos + side * wb, b.pos - side * wb};
        const float uvs[4][2] = {{la, 0}, {la, 1}, {lb, 1}, {lb, 0}};
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int k : order) {
            SpriteVertex v{};
            v.pos[0] = c[k].x, v.pos[1] = c[k].y, v.pos[2] = c[k].z;
            v.uv[0] = uvs[k][0], v.uv[1] = uvs[k][1];
            v.color[0] = 255, v.color[1] = 255, v.color[2] = 255, v.color[3] = 190;
            v.shape[0] = 6;
            out.push_back(v);
        }
    }
}

// Uploads and draws one list of loose triangles. Blending, depth and culling are left as the
// caller set them, so DrawWorld must set those first.
void GlRenderer::DrawSprites(GLuint program, const std::vector<SpriteVertex>& v, const Mat4& viewProj) {
    if (v.empty()) return;
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "uViewProj"), 1, GL_FALSE, viewProj.m);
    glUniform1i(glGetUniformLocation(program, "uFont"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(SpriteVertex)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
    ++stats_.drawCalls;
}

void GlRenderer::DrawWorld(Engine& e, const Mat4& viewProj, Vec3 camPos, int w, int h) {
    WorldFrame& f = frame_;
    // Opaque items grouped by mesh; transparent ones far to near; outlines last.
    std::vector<Item*> opaque, transparent;
    // These lists point into f.items, which must not grow until drawing is done.
    for (Item& it : f.items) (it.transparent ? transparent : opaque).push_back(&it);
    // Both orders go through one comparison type, so that the page carries one stable sort, not
    // a copy of the algorithm for each.
    using ItemLess = bool (*)(const Item*, const Item*);
    // Sorts by exactly the two things drawRun compares, so equal items lie side by side and make
    // one batch.
    const ItemLess byMesh = [](const Item* a, const Item* b) {
        return a->mesh != b->mesh ? a->mesh < b->mesh : a->lookSurface < b->lookSurface;
    };
    const ItemLess farToNear = [](const Item* a, const Item* b) { return a->depth > b->depth; };
    std::stable_sort(opaque.begin(), opaque.end(), byMesh);
    std::stable_sort(transparent.begin(), transparent.end(), farToNear);
    // The instance buffer holds the opaque items, then the transparent ones, then the outlines.
    // The offsets given to drawRun and used by the outline loop rely on this order.
    instanceScratch_.clear();
    for (const Item* it : opaque) instanceScratch_.push_back(it->inst);
    for (const Item* it : transparent) instanceScratch_.push_back(it->inst);
    for (const Item& it : f.outlines) instanceScratch_.push_back(it.inst);
    stats_.meshInstances = static_cast<int>(f.items.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceScratch_.size() * sizeof(Instance)),
                 instanceScratch_.data(), GL_STREAM_DRAW);

    // The two lit programs share the camera and the light; the look's has its uniforms too.
    bool litReady[2] = {};
    const auto useLit = [&](bool lookSurface) {
        const GLuint program = lookSurface ? litLookProgram_ : litProgram_;
        glUseProgram(program);
        // Uniforms stay with their program, so each of the two is set up once per call, when first
        // used.
        if (litReady[lookSurface]) return;
        litReady[lookSurface] = true;
        glUniformMatrix4fv(glGetUniformLocation(program, "uViewProj"), 1, GL_FALSE, viewProj.m);
        glUniform3f(glGetUniformLocation(program, "uCamPos"), camPos.x, camPos.y, camPos.z);
        const Vec3 light = Vec3{-0.45f, 1.0f, -0.55f}.Normalized();
        glUniform3f(glGetUniformLocation(program, "uLightDir"), light.x, light.y, light.z);
        glUniform3f(glGetUniformLocation(program, "uLightColor"), 0.5f, 0.47f, 0.42f);
        glUniform3f(glGetUniformLocation(program, "uSky"), 0.52f, 0.52f, 0.56f);
        glUniform3f(glGetUniformLocation(program, "uGround"), 0.36f, 0.31f, 0.3f);
        if (!lookSurface) return;
        for (const auto& [name, values] : look_.surfaceUniforms) {
            // The vectors are unpacked into plain consecutive floats, while the count passed to GL
            // is in vectors, not floats.
            std::vector<float> flat;
            for (const Vec3& v : values) flat.insert(flat.end(), {v.x, v.y, v.z});
            glUniform3fv(glGetUniformLocation(program, name.c_str()), static_cast<GLsizei>(values.size()), flat.data());
        }
    };

    if (backgroundFirst_ && e.mainCamera) {
        DrawBackground(*e.mainCamera, w, h);
        Lap(FramePass::Background);
    }
    // Set after the early background, so the solid passes do not depend on the depth, blend and
    // cull state it leaves.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);

    // Draws a sorted list as instanced batches: meshes 2, 2, 5 of one surface kind give two calls,
    // of two instances and one. firstInstance is where the list starts in the instance buffer.
    auto drawRun = [&](const std::vector<Item*>& list, size_t firstInstance) {
        size_t i = 0;
        while (i < list.size()) {
            size_t j = i + 1;
            while (j < list.size() && list[j]->mesh == list[i]->mesh && list[j]->lookSurface == list[i]->lookSurface)
                ++j;
            useLit(list[i]->lookSurface);
            const GpuMesh& g = meshes_[static_cast<size_t>(list[i]->mesh)];
            glBindVertexArray(g.vao);
            // An instanced draw counts from zero, so the attributes are pointed at the batch's
            // first instance instead.
            BindInstanceAttributes(firstInstance + i);
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
            ++stats_.drawCalls;
            stats_.triangles += g.indexCount / 3 * static_cast<int>(j - i);
            i = j;
        }
    };
    drawRun(opaque, 0);
    Lap(FramePass::Opaque);

    // Tubes: one buffer for all of them.
    if (!f.tubes.indices.empty()) {
        useLit(f.tubesLookSurface);
        glBindVertexArray(tubeVao_);
        glBindBuffer(GL_ARRAY_BUFFER, tubeVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.tubes.vertices.size() * sizeof(Vertex)),
                     f.tubes.vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, tubeIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.tubes.indices.size() * sizeof(uint32_t)),
                     f.tubes.indices.data(), GL_STREAM_DRAW);
        // Tubes have no instance data. With the arrays off, the shader reads the constants below:
        // an identity matrix, as the vertices are in world space already, two white colours, and
        // parameters with no mark and the shared gloss.
        for (GLuint a = 5; a <= 11; ++a) glDisableVertexAttribArray(a);
        glVertexAttrib4f(5, 1, 0, 0, 0);
        glVertexAttrib4f(6, 0, 1, 0, 0);
        glVertexAttrib4f(7, 0, 0, 1, 0);
        glVertexAttrib4f(8, 0, 0, 0, 1);
        glVertexAttrib4f(9, 1, 1, 1, 1);
        glVertexAttrib4f(10, 1, 1, 1, 1);
        glVertexAttrib4f(11, -1, f.tubeGloss, 0, 0);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(f.tubes.indices.size()), GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(f.tubes.indices.size() / 3);
    }

    Lap(FramePass::Tubes);
    // Outlines: the hulls' back faces, which only show round the silhouettes.
    if (!f.outlines.empty()) {
        glUseProgram(outlineProgram_);
        glUniformMatrix4fv(glGetUniformLocation(outlineProgram_, "uViewProj"), 1, GL_FALSE, viewProj.m);
        glUniform2f(glGetUniformLocation(outlineProgram_, "uScreen"), static_cast<float>(w), static_cast<float>(h));
        // With the front faces culled, what remains of a hull is its far side, which the mesh's
        // own depth hides except round the edge.
        glCullFace(GL_FRONT);
        const size_t first = opaque.size() + transparent.size();
        for (size_t i = 0; i < f.outlines.size(); ++i) {
            const GpuMesh& g = meshes_[static_cast<size_t>(f.outlines[i].mesh)];
            glBindVertexArray(g.vao);
            BindInstanceAttributes(first + i);
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, 1);
            ++stats_.drawCalls;
            stats_.triangles += g.indexCount / 3;
        }
        // Put back because the transparent meshes below are culled by their back faces.
        glCullFace(GL_BACK);
    }

    // The late background still comes before the blended passes, which need it in place to blend
    // over it.
    if (!backgroundFirst_ && e.mainCamera) {
        DrawBackground(*e.mainCamera, w, h);
        Lap(FramePass::Background);
    }

    // Everything blended from here: shadows, see-through meshes, labels, particles.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that blending does not thin the target: alpha 0.5 over an
    // opaque pixel leaves 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested but no longer written, so solid things hide blended ones, and blended
    // ones do not cut holes in each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    Lap(FramePass::Outlines);
    DrawSprites(blobProgram_, f.shadows, viewProj);
    Lap(FramePass::Shadows);
    // Culling returns just for the meshes, whose inner back faces would show through; the sprite
    // quads may be seen from either side.
    if (!transparent.empty()) {
        glEnable(GL_CULL_FACE);
        drawRun(transparent, opaque.size());
        glDisable(GL_CULL_FACE);
    }
    Lap(FramePass::Transparent);
    DrawSprites(labelProgram_, f.labels, viewProj);
    Lap(FramePass::Labels);
    DrawSprites(spriteProgram_, f.sprites, viewProj);
    Lap(FramePass::Particles);
    // Clearing the depth buffer obeys this mask, so leaving it off would make a later clear do
    // nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine::gl
