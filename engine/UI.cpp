// Layout of user-interface rectangles and hit testing of screen points.
#include "engine/UI.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

bool OnItsSide(float w, float h) {
    return w > h * kOnItsSide;
}

float ScaleFactor(float w, float h) {
    if (OnItsSide(w, h)) return std::min(w / 2080.0f, h / 1170.0f);
    return std::min(w / 1080.0f, h / 1920.0f);
}

Rect ScreenRect(const GameObject& obj, float w, float h) {
    const auto* rt = obj.Get<RectTransform>();
    const GameObject* parent = obj.Parent();
    const auto* prt = parent ? parent->Get<RectTransform>() : nullptr;
    Rect pr = prt ? ScreenRect(*parent, w, h) : Rect{0, 0, w, h};
    if (!rt) return pr;
    if (prt && prt->stretch && !rt->stretch) {
        // Anchored to a rectangle that stretches over the screen (the root, or a backdrop on it):
        // within the root's safe area.
        const GameObject* root = parent;
        while (root->Parent() && root->Parent()->Get<RectTransform>()) root = root->Parent();
        const Insets& k = root->Get<RectTransform>()->safeArea;
        const float x0 = std::max(pr.x, k.left), y0 = std::max(pr.y, k.top);
        const float x1 = std::min(pr.x + pr.w, w - k.right), y1 = std::min(pr.y + pr.h, h - k.bottom);
        pr = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    const float s = ScaleFactor(w, h);
    if (rt->stretch) {
        // pos = (left, bottom) inset, size = (right, top) inset.
        return {pr.x + rt->pos.x * s, pr.y + rt->size.y * s, pr.w - (rt->pos.x + rt->size.x) * s,
                pr.h - (rt->pos.y + rt->size.y) * s};
    }
    // Anchor point in the parent, y measured from the parent's bottom.
    const float ax = pr.x + rt->anchor.x * pr.w + rt->pos.x * s;
    const float ay = pr.y + (1 - rt->anchor.y) * pr.h - rt->pos.y * s;
    const float rw = rt->size.x * s * obj.localScale.x, rh = rt->size.y * s * obj.localScale.y;
    return {ax - rt->pivot.x * rw, ay - (1 - rt->pivot.y) * rh, rw, rh};
}

float EffectiveAlpha(const GameObject& obj) {
    float a = 1;
    for (const GameObject* o = &obj; o; o = o->Parent())
        if (const auto* p = o->Get<Panel>()) a *= p->alpha;
    return a;
}

namespace {

// The interface's three orders share one stable sort: each std::stable_sort of its own comparison
// is a copy of the whole algorithm, which the web build downloads.
using ObjectLess = bool (*)(const void* context, GameObject* a, GameObject* b);
void StableSortObjects(std::vector<GameObject*>& v, ObjectLess less, const void* context) {
    std::stable_sort(v.begin(), v.end(), [&](GameObject* a, GameObject* b) { return less(context, a, b); });
}
template <class Less>
void StableSortObjects(std::vector<GameObject*>& v, const Less& less) {
    StableSortObjects(
        v, [](const void* c, GameObject* a, GameObject* b) { return (*static_cast<const Less*>(c))(a, b); }, &less);
}

void Children(const GameObject& o, std::vector<GameObject*>& out) {
    std::vector<GameObject*> kids(o.Children().begin(), o.Children().end());
    StableSortObjects(kids, [](GameObject* a, GameObject* b) {
        const auto* ra = a->Get<RectTransform>();
        const auto* rb = b->Get<RectTransform>();
        return (ra ? ra->order : 0) < (rb ? rb->order : 0);
    });
    for (auto* k : kids) {
        if (!k->Get<RectTransform>()) continue;
        out.push_back(k);
        Children(*k, out);
    }
}
}  // namespace

std::vector<GameObject*> DrawOrder(const Scene& scene) {
    std::vector<GameObject*> roots;
    for (const auto& o : scene.Objects())
        if (!o->Destroyed() && !o->Parent() && o->Get<RectTransform>()) roots.push_back(o.get());
    StableSortObjects(roots, [](GameObject* a, GameObject* b) {
        return a->Get<RectTransform>()->order < b->Get<RectTransform>()->order;
    });
    std::vector<GameObject*> out;
    for (auto* r : roots) {
        out.push_back(r);
        Children(*r, out);
    }
    return out;
}

GameObject* HitTest(const Scene& scene, Vec2 p, float w, float h) {
    const auto order = DrawOrder(scene);
    // Walks the drawing order backwards, so the first match is the one drawn last, on top.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = *it;
        if (!o->ActiveInHierarchy()) continue;
        const auto* b = o->Get<Button>();
        const auto* panel = o->Get<Panel>();
        const bool modal = panel && panel->modal;
        const bool field = o->Get<InputField>() != nullptr;
        if (!b && !modal && !field) continue;
        if (!b || !b->invisibleHit)
            if (EffectiveAlpha(*o) < 0.05f) continue;
        // A disabled button is passed over, and the press can reach what lies beneath it.
        if (b && !b->enabled) continue;
        if (ScreenRect(*o, w, h).Contains(p)) return o;
    }
    return nullptr;
}

std::vector<GameObject*> Focusables(const Scene& scene, float w, float h) {
    std::vector<GameObject*> out;
    for (GameObject* o : DrawOrder(scene)) {
        const auto* b = o->Get<Button>();
        if (!b || !b->enabled || !b->onClick || b->invisibleHit || !o->ActiveInHierarchy()) continue;
        // Half faded in or out is not there yet for the eye, and a control under a modal backdrop
        // or another control is not the one a tap would reach.
        if (EffectiveAlpha(*o) < 0.5f) continue;
        const Rect r = ScreenRect(*o, w, h);
        if (r.w <= 0 || r.h <= 0) continue;
        if (HitTest(scene, {r.x + r.w / 2, r.y + r.h / 2}, w, h) != o) continue;
        out.push_back(o);
    }
    // Reading order: rows a third of the shorter control's height apart count as one row.
    StableSortObjects(out, [&](GameObject* a, GameObject* b) {
        const Rect ra = ScreenRect(*a, w, h), rb = ScreenRect(*b, w, h);
        const float ca = ra.y + ra.h / 2, cb = rb.y + rb.h / 2;
        if (std::fabs(ca - cb) > std::min(ra.h, rb.h) / 3) return ca < cb;
        return ra.x < rb.x;
    });
    return out;
}

}  // namespace engine::ui
