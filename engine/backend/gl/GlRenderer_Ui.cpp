// The user-interface pass: every object with a rectangle, in drawing order, with its panel
// opacity and its animator's motion, as candy-like buttons, soft panels, pictures and text.
#include <cmath>
#include <unordered_map>

#include "engine/backend/gl/GlRenderer.h"

namespace engine::gl {

namespace {

// An object's visual placement on top of its layout: p' = scale * p + offset, per axis.
struct UiXform {
    float sx = 1, sy = 1, tx = 0, ty = 0;
    float alpha = 1, dim = 0, flash = 0;
    [[nodiscard]] Vec2 Apply(Vec2 p) const { return {sx * p.x + tx, sy * p.y + ty}; }
    [[nodiscard]] Rect Apply(const Rect& r) const {
        const Vec2 a = Apply(Vec2{r.x, r.y});
        return {a.x, a.y, r.w * sx, r.h * sy};
    }
    // This placement followed by a scale s about the point c (in layout space) and a shift.
    [[nodiscard]] UiXform Then(float s1, float s2, Vec2 c, Vec2 shift) const {
        UiXform o = *this;
        // q = c + s (p - c) + shift, then this placement.
        const float bx = c.x - s1 * c.x + shift.x, by = c.y - s2 * c.y + shift.y;
        o.sx = sx * s1;
        o.sy = sy * s2;
        o.tx = sx * bx + tx;
        o.ty = sy * by + ty;
        return o;
    }
};

Color Lighten(Color c, float t) {
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}
Color Darken(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}
Color Alpha(Color c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}
float Luma(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}
Rect Shifted(const Rect& r, float dx, float dy) {
    return {r.x + dx, r.y + dy, r.w, r.h};
}
Rect Inset(const Rect& r, float d) {
    return {r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d};
}

const Color kInk = Color::FromBytes(74, 52, 46);
const Color kShadow{0.36f, 0.2f, 0.14f, 1};

// Whether a shape of this colour, drawn now, paints its inside opaque (what lies under it there
// need not be drawn).
bool Opaque(const Painter& p, Color c) {
    return c.a * p.Alpha() >= 0.999f;
}

// Where a disc, or a rounded rectangle, covers every pixel whole: a square inside the disc, the
// rectangle without its corners' rounding, each half a pixel inside the soft edge and a little more.
Rect InsideDisc(Vec2 centre, float radius) {
    const float h = std::max(0.0f, radius - 1) * 0.7071f;
    return {centre.x - h, centre.y - h, 2 * h, 2 * h};
}
Rect InsideRoundRect(const Rect& r, float radius) {
    const float inset = std::min(radius, std::min(r.w, r.h) * 0.5f) * 0.2929f + 1;
    return {r.x + inset, r.y + inset, std::max(0.0f, r.w - 2 * inset), std::max(0.0f, r.h - 2 * inset)};
}

// A raised, glossy button face with a darker lip below it; pressed, it sinks onto the lip. Its
// shadow leaves out what the lip covers.
void CandyRect(Painter& p, const Rect& r, float radius, Color c, bool pressed, bool round) {
    const float lip = std::max(3.0f, r.h * 0.075f);
    const float sink = pressed ? lip * 0.75f : 0;
    const bool opaque = Opaque(p, c);
    if (round) {
        const float rad = std::min(r.w, r.h) * 0.5f;
        const Vec2 ctr{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        p.Shadow({ctr.x - rad, ctr.y - rad + lip * 1.4f, rad * 2, rad * 2}, rad, rad * 0.18f,
                 Alpha(kShadow, 0.22f * c.a), opaque ? InsideDisc({ctr.x, ctr.y + lip}, rad) : Rect{});
        p.Circle({ctr.x, ctr.y + lip}, rad, Darken(c, 0.76f));
        p.Circle({ctr.x, ctr.y + sink}, rad, Lighten(c, 0.08f));
        p.Circle({ctr.x, ctr.y + sink + rad * 0.06f}, rad * 0.9f, c);
        p.Circle({ctr.x, ctr.y + sink}, rad * 0.78f, Alpha({1, 1, 1, 1}, 0.28f * c.a), rad * 0.07f, -2.6f, -1.2f);
        return;
    }
    p.Shadow(Shifted(r, 0, lip * 1.5f), radius, std::max(4.0f, r.h * 0.09f), Alpha(kShadow, 0.24f * c.a),
             opaque ? InsideRoundRect(Shifted(r, 0, lip), radius) : Rect{});
    p.RoundRect(Shifted(r, 0, lip), radius, Darken(c, 0.76f));
    const Rect face = Shifted(r, 0, sink);
    p.RoundRect(face, radius, Lighten(c, 0.16f), c);
    const Rect gloss{face.x + face.w * 0.06f, face.y + face.h * 0.08f, face.w * 0.88f, face.h * 0.32f};
    p.RoundRect(gloss, std::min(radius, gloss.h * 0.5f), Alpha({1, 1, 1, 1}, 0.26f * c.a),
                Alpha({1, 1, 1, 1}, 0.04f * c.a));
}

// One interface pass: every widget in drawing order, each placed within its parent's placement.
class UiPass {
public:
    UiPass(Painter& painter, const Font& font, const Look& look, const Engine& e, float width, float height, float time)
        : painter_(painter),
          font_(font),
          look_(look),
          e_(e),
          w_(width),
          h_(height),
          ref_(ui::ScaleFactor(width, height)),
          time_(time) {}

    void Run() {
        for (GameObject* o : ui::DrawOrder(e_.scene))
            if (o->ActiveInHierarchy()) Widget(*o);
    }

private:
    // The widget's placement and what its animator's motion adds to it; false when the widget
    // and everything under it are not drawn (a hidden motion, or a parent that was not drawn).
    bool Place(const GameObject& o, const Rect& raw, UiXform& xf, const char*& badge) {
        if (const GameObject* parent = o.Parent()) {
            auto it = placed_.find(parent);
            if (it == placed_.end()) return false;  // the parent was hidden by its motion
            xf = it->second;
        }
        const auto* anim = o.Get<Animator>();
        if (!anim) return true;
        const Motion m = look_.hooks ? look_.hooks->MotionOf(o, *anim) : Motion{};
        if (m.hidden) return false;
        badge = m.badge;
        const Vec2 centre{raw.x + raw.w * 0.5f, raw.y + raw.h * 0.5f};
        xf = xf.Then(m.scale.x, m.scale.y, centre, {m.offset.x * ref_, -m.offset.y * ref_});
        xf.alpha *= m.alpha;
        xf.dim = std::max(xf.dim, m.dim);
        xf.flash = std::max(xf.flash, m.flash);
        if (m.glow > 0) {
            const Rect g = xf.Apply(raw);
            painter_.SetTint(0, 0);
            painter_.SetAlpha(ui::EffectiveAlpha(o) * xf.alpha);
            const float rad = std::min(g.w, g.h) * 0.5f;
            painter_.Shadow(Inset(g, -g.h * 0.04f), rad, g.h * 0.16f,
                            Alpha(Color::FromBytes(255, 236, 140), 0.8f * m.glow));
        }
        return true;
    }

    void Widget(const GameObject& o) {
        const Rect raw = ui::ScreenRect(o, w_, h_);
        UiXform xf;
        const char* badge = nullptr;
        if (!Place(o, raw, xf, badge)) return;
        const Rect r = xf.Apply(raw);
        const float alpha = ui::EffectiveAlpha(o) * xf.alpha;
        painter_.SetAlpha(alpha);
        painter_.SetTint(xf.dim, xf.flash);

        const auto* btn = o.Get<Button>();
        const bool pressed = btn && e_.selectedObject == &o && e_.input.captured;
        const float lip = std::max(3.0f, r.h * 0.075f);
        const auto* img = o.Get<Image>();
        if (img && img->enabled && alpha > 0.003f) Picture(o, *img, btn && !btn->invisibleHit, r, pressed);
        if (badge && alpha > 0.003f) Badge(badge, r, xf);
        if (xf.flash > 0 && !img && o.Children().empty()) Warning(r, xf);
        if (const auto* field = o.Get<InputField>(); field && field->enabled) Field(*field, r, xf, alpha);
        if (const auto* t = o.Get<Text>(); t && t->enabled)
            Label(t->text, t->fontSize * ref_, t->color, t->align, r, xf, alpha, t->bold, t->outline, t->outlineWidth);

        placed_[&o] = ChildPlacement(o, raw, xf, pressed ? lip * 0.75f : 0);
        if (look_.hooks) look_.hooks->WidgetSeen(o, r, alpha);
    }

    // An image: a plain or candy rectangle without a sprite, the candy disc, a glyph on a candy
    // face, a progress bar (its back, or its fill inside another bar), else the sprite's picture.
    void Picture(const GameObject& o, const Image& img, bool isButton, const Rect& r, bool pressed) {
        const Color c = img.color;
        if (img.sprite.empty()) {
            const auto* rt = o.Get<RectTransform>();
            const float radius = img.cornerRadius * std::min(r.w, r.h);
            if (isButton) {
                CandyRect(painter_, r, radius, c, pressed, false);
            } else if (rt && rt->stretch) {
                painter_.RoundRect(r, radius, c, Darken(c, 0.97f));
            } else {
                if (c.a > 0.9f)
                    painter_.Shadow(Shifted(r, 0, r.h * 0.03f + 3), radius, std::max(6.0f, std::min(r.w, r.h) * 0.08f),
                                    Alpha(kShadow, 0.2f), Opaque(painter_, c) ? InsideRoundRect(r, radius) : Rect{});
                painter_.RoundRect(r, radius, Lighten(c, 0.05f), Darken(c, 0.97f));
            }
            return;
        }
        const auto sprite = look_.sprites.find(img.sprite);
        const bool glyph = sprite != look_.sprites.end() && sprite->second.glyph;
        if (img.sprite == "circle" && isButton) {
            CandyRect(painter_, r, 0, c, pressed, true);
        } else if (glyph && isButton) {
            CandyRect(painter_, r, 0, c, pressed, true);
            const float lip = std::max(3.0f, r.h * 0.075f);
            const float side = std::min(r.w, r.h) * 0.62f;
            const Rect ir{r.x + (r.w - side) * 0.5f, r.y + (r.h - side) * 0.5f + (pressed ? lip * 0.75f : 0), side,
                          side};
            sprite->second.draw(painter_, ir, Luma(c) > 0.72f ? kInk : Color{1, 1, 1, 1});
        } else if (img.sprite == "bar") {
            const Image* parent = o.Parent() ? o.Parent()->Get<Image>() : nullptr;
            Bar(r, c, parent && parent->sprite == "bar");
        } else {
            Sprite(img.sprite, r, c);
        }
    }

    void Bar(const Rect& r, Color c, bool fill) {
        if (r.w <= 0.5f) return;
        const float rad = r.h * 0.5f;
        if (fill) {
            painter_.RoundRect(r, rad, Lighten(c, 0.12f), Darken(c, 0.92f));
            const Rect gl{r.x + rad * 0.5f, r.y + r.h * 0.16f, std::max(0.0f, r.w - rad), r.h * 0.26f};
            if (gl.w > 1) painter_.RoundRect(gl, gl.h * 0.5f, Alpha({1, 1, 1, 1}, 0.35f));
        } else {
            painter_.RoundRect(Inset(r, -3), rad + 3, Alpha({1, 1, 1, 1}, 0.9f));
            painter_.RoundRect(r, rad, Darken(c, 0.9f), c);
        }
    }

    // A badge (a locked control's padlock) sits on a small white disc at the corner.
    void Badge(const char* badge, const Rect& r, const UiXform& xf) {
        painter_.SetTint(0, 0);
        const float s = std::min(r.w, r.h) * 0.36f;
        const Vec2 c{r.x + r.w * 0.84f, r.y + r.h * 0.16f};
        painter_.Circle({c.x, c.y + s * 0.06f}, s * 0.55f, Alpha(kShadow, 0.2f));
        painter_.Circle(c, s * 0.55f, {1, 1, 1, 1});
        Sprite(badge, {c.x - s * 0.42f, c.y - s * 0.45f, s * 0.84f, s * 0.84f}, {1, 1, 1, 1});
        painter_.SetTint(xf.dim, xf.flash);
    }

    // A warning on an empty spot: a red glow over the place it points at.
    void Warning(const Rect& r, const UiXform& xf) {
        painter_.SetTint(0, 0);
        painter_.Shadow(r, std::min(r.w, r.h) * 0.5f, r.h * 0.18f,
                        Alpha(Color::FromBytes(240, 70, 60), 0.55f * xf.flash));
        painter_.SetTint(xf.dim, xf.flash);
    }

    // The typed text and, while the field has the focus, a blinking caret after it.
    void Field(const InputField& field, const Rect& r, const UiXform& xf, float alpha) {
        const float size = r.h * 0.5f;
        Label(field.text, size / std::max(xf.sy, 1e-3f), kInk, TextAlign::Center, Inset(r, r.h * 0.12f), xf, alpha,
              true, {}, 0);
        if (field.focused && std::fmod(time_, 1.0f) < 0.55f) {
            const float tw = font_.Measure(field.text, size);
            const float x = r.x + (r.w + tw) * 0.5f + size * 0.08f;
            painter_.Line({x, r.y + r.h * 0.25f}, {x, r.y + r.h * 0.75f}, std::max(2.0f, size * 0.07f), kInk);
        }
    }

    // A label laid into its area (Font::Fit: wrapped at spaces when the area has room for more
    // lines, otherwise shrunk, the rim kept inside). Light text gets a soft shadow; a rim, when
    // the label has one, lies under the glyphs and the shadow under both.
    void Label(const std::string& text, float size, Color col, TextAlign align, const Rect& area, const UiXform& xf,
               float alpha, bool bold, Color outline, float outlineWidth) {
        if (text.empty() || col.a * alpha <= 0.003f || size <= 0) return;
        const float grow = bold ? kBoldGrow : 0;
        const bool outlined = outline.a > 0.003f;
        const float rim = grow + (outlined ? outlineWidth : 0);
        const TextFit fit = font_.Fit(text, size * xf.sy, area, align, rim);
        const bool light = Luma(col) > 0.6f;
        for (size_t i = 0; i < fit.lines.size(); ++i) {
            const std::string& line = fit.lines[i];
            const float x = fit.x[i], baseline = fit.firstBaseline + static_cast<float>(i) * fit.lineHeight;
            if (light || outlined)
                painter_.TextShadow(font_, line, fit.size, x, baseline + fit.size * 0.07f,
                                    Alpha(kShadow, (outlined ? 0.3f : 0.35f) * col.a), 0.12f, rim);
            if (outlined) painter_.Text(font_, line, fit.size, x, baseline, Alpha(outline, col.a), rim);
            painter_.Text(font_, line, fit.size, x, baseline, col, grow);
        }
    }

    // Where the children go: a scaled object's children (a button's pulse) scale with it about its
    // pivot, and what sits on a pressed button sinks with its face by `sink` pixels.
    static UiXform ChildPlacement(const GameObject& o, const Rect& raw, const UiXform& xf, float sink) {
        UiXform childXf = xf;
        if (const auto* rt = o.Get<RectTransform>();
            rt && !rt->stretch && (std::fabs(o.localScale.x - 1) > 1e-4f || std::fabs(o.localScale.y - 1) > 1e-4f)) {
            const Vec2 pivot{raw.x + rt->pivot.x * raw.w, raw.y + (1 - rt->pivot.y) * raw.h};
            // ScreenRect already scaled this object's own rectangle; children follow only when
            // the scale looks like a pulse (both axes alike), not a bar's fill.
            if (std::fabs(o.localScale.x - o.localScale.y) < 1e-3f && o.localScale.x > 1e-3f)
                childXf = childXf.Then(o.localScale.x, o.localScale.y, pivot, {});
        }
        if (sink > 0) childXf = childXf.Then(1, 1, {}, {0, sink / std::max(xf.sy, 1e-3f)});
        return childXf;
    }

    // A sprite: the built-in disc ("circle"), else the look's picture; nothing for a name unknown.
    void Sprite(const std::string& sprite, const Rect& r, Color c) {
        if (sprite == "circle") {
            // A disc filling the square centred in the rectangle.
            const float side = std::min(r.w, r.h);
            const float x = r.x + (r.w - side) * 0.5f, y = r.y + (r.h - side) * 0.5f;
            painter_.Circle({x + 0.5f * side, y + 0.5f * side}, 0.5f * side, c);
            return;
        }
        if (auto it = look_.sprites.find(sprite); it != look_.sprites.end() && it->second.draw)
            it->second.draw(painter_, r, c);
    }

    Painter& painter_;
    const Font& font_;
    const Look& look_;
    const Engine& e_;
    const float w_, h_, ref_, time_;
    std::unordered_map<const GameObject*, UiXform> placed_;
};

}  // namespace

void GlRenderer::BuildUi(Engine& e, int w, int h) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    painter_.Begin(fw, fh);
    UiPass(painter_, font_, look_, e, fw, fh, time_).Run();
    if (look_.hooks) look_.hooks->InterfaceDrawn(painter_, fw, fh);
    DrawFocusRing(e.focusRing, fw, fh);
}

// The keyboard's focus, over everything: a white ring inside a dark one, so that it shows on light
// and dark ground alike, a little outside what it marks.
void GlRenderer::DrawFocusRing(const FocusRing& ring, float w, float h) {
    if (!ring.shown) return;
    const float unit = std::max(2.0f, std::min(w, h) / 180);
    Rect r = ring.rect;
    const float grow = unit * 1.5f;
    r = {r.x - grow, r.y - grow, r.w + 2 * grow, r.h + 2 * grow};
    const float radius = std::min(r.w, r.h) * 0.22f;
    painter_.SetAlpha(1);
    painter_.SetTint(0, 0);
    painter_.RoundRect({r.x - unit, r.y - unit, r.w + 2 * unit, r.h + 2 * unit}, radius + unit,
                       Color(0.1f, 0.12f, 0.2f, 1), Color(0.1f, 0.12f, 0.2f, 1), 0, unit * 3);
    painter_.RoundRect(r, radius, Color(1, 1, 1, 1), Color(1, 1, 1, 1), 0, unit * 1.6f);
}

int GlRenderer::UiGroupOf(int kind) {
    switch (kind) {
        case 0:
        case 1:
            return 0;
        case 2:
            return 1;
        case 6:
        case 7:
            return 2;
        case 8:
            return 3;
        default:
            return 4;
    }
}

int GlRenderer::UiGroupKinds(int group) {
    constexpr int kKinds[kUiGroups] = {0x3, 0x4, 0xC0, 0x100, 0x38};
    return kKinds[group];
}

void GlRenderer::FlushUi(int w, int h) {
    const auto& verts = painter_.Vertices();
    stats_.uiVertices = static_cast<int>(verts.size());
    if (painter_.Empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Painter::Vertex)), verts.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(painter_.Indices().size() * sizeof(uint32_t)),
                 painter_.Indices().data(), GL_STREAM_DRAW);
    // Runs of quads in drawing order, each drawn by the program of its kinds' group.
    bool prepared[kUiGroups] = {};
    const size_t quads = verts.size() / 4;
    const auto groupAt = [&](size_t q) { return UiGroupOf(static_cast<int>(verts[q * 4].p1[3] + 0.5f)); };
    for (size_t q = 0; q < quads;) {
        const int group = groupAt(q);
        size_t end = q + 1;
        while (end < quads && groupAt(end) == group) ++end;
        const GLuint program = uiPrograms_[group];
        glUseProgram(program);
        if (!prepared[group]) {
            prepared[group] = true;
            glUniform2f(glGetUniformLocation(program, "uScreen"), static_cast<float>(w), static_cast<float>(h));
            glUniform1i(glGetUniformLocation(program, "uFont"), 0);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - q) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(q * 6 * sizeof(uint32_t)));
        ++stats_.drawCalls;
        q = end;
    }
    glDisable(GL_BLEND);
}

}  // namespace engine::gl
