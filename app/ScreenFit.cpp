// The world's pieces around the board, and the play camera placed to show them as large as the
// screen's free room allows.
#include "app/ScreenFit.h"

#include <algorithm>

#include "app/look/BoardMeasures.h"
#include "engine/Trig.h"

namespace app {

using engine::Vec3;

namespace {

// Measures of the pieces (world units): how far the platform reaches beyond the tiles, the gap
// between it and the boxes or the dock, a box with its lid open on its shelf, a dock stand.
constexpr float kPlatform = look::kPlatformRim;
constexpr float kGap = 0.2f;
constexpr float kBoxHalfWidth = 0.66f, kBoxFront = 0.53f, kBoxBack = 0.82f, kBoxTop = 1.5f;
constexpr float kStand = 0.54f, kDockTop = 0.6f;
constexpr float kShoeTop = 0.56f;

// Where a point stands in front of a camera looking along `forward` from the composition's
// centre: across (right), up, and depth before the camera's distance is added.
struct Seen {
    float across, up, depth;
};

}  // namespace

bool SideBySide(float screenW, float screenH) {
    return screenW > screenH * 1.2f;
}

std::vector<Vec3> LayoutPoints(const BoardExtent& b, const WorldLayout& l) {
    std::vector<Vec3> pts;
    for (const float x : {b.x0 - kPlatform, b.x1 + kPlatform})
        for (const float z : {b.z0 - kPlatform, b.z1 + kPlatform})
            for (const float y : {look::kBoardTop, look::kBoardTop - look::kPlatformDepth}) pts.push_back({x, y, z});
    // Shoes on the outer cells: their tops over the cells' middles.
    for (const float x : {b.x0 + 0.5f, b.x1 - 0.5f})
        for (const float z : {b.z0 + 0.5f, b.z1 - 0.5f}) pts.push_back({x, kShoeTop, z});
    for (const Vec3& s : l.shelves)
        for (const float x : {-kBoxHalfWidth, kBoxHalfWidth})
            for (const float z : {-kBoxFront, kBoxBack})
                for (const float y : {0.0f, kBoxTop}) pts.push_back(s + Vec3{x, y, z});
    for (const Vec3& d : l.dock)
        for (const float x : {-kStand, kStand})
            for (const float z : {-kStand, kStand})
                for (const float y : {-0.1f, kDockTop}) pts.push_back(d + Vec3{x, y, z});
    return pts;
}

WorldLayout LayOut(const BoardExtent& b, float w, float h, const CameraLens& lens) {
    WorldLayout l;
    l.sideBySide = SideBySide(w, h);
    const float cx = (b.x0 + b.x1) * 0.5f, cz = (b.z0 + b.z1) * 0.5f, width = b.x1 - b.x0;
    if (l.sideBySide) {
        // Boxes one above the other at the board's left, the dock top to bottom at its right.
        // The boxes far enough apart that the near one's open lid leaves the far one in view, the
        // far one's lid no higher on screen than the board's far edge (seen from the camera, a
        // height stands for about as much depth).
        const float sx = b.x0 - kPlatform - kGap - kBoxHalfWidth, dx = b.x1 + kPlatform + kGap + kStand;
        const float farBox = std::min(cz + 1.25f, b.z1 + kPlatform - kBoxBack - kBoxTop);
        l.shelves = {Vec3{sx, 0, farBox}, Vec3{sx, 0, farBox - 2.5f}};
        // A shallow board has no depth for two: they stand side by side.
        if (b.z1 - b.z0 < 3.5f) l.shelves = {Vec3{sx - 2 * kBoxHalfWidth - kGap, 0, cz}, Vec3{sx, 0, cz}};
        l.dock = {Vec3{dx, 0, cz + 1.35f}, Vec3{dx, 0, cz}, Vec3{dx, 0, cz - 1.35f}};
        l.shoesStart = {b.x1 + 7, 0.5f, cz};
    } else {
        // Boxes side by side beyond the board's far edge, the dock along its near edge, both as
        // wide as the board allows.
        const float sx = std::clamp(width * 0.25f + 0.25f, 0.95f, 2.0f);
        const float sz = b.z1 + kPlatform + kGap + kBoxFront;
        // The dock is nearer the camera, so larger on screen: it keeps within the board's width.
        const float dx = std::clamp(width * 0.41f - kStand, 1.25f, 2.2f);
        const float dz = b.z0 - kPlatform - kGap - kStand;
        l.shelves = {Vec3{cx - sx, 0, sz}, Vec3{cx + sx, 0, sz}};
        l.dock = {Vec3{cx - dx, 0, dz}, Vec3{cx, 0, dz}, Vec3{cx + dx, 0, dz}};
        l.shoesStart = {cx, 0.5f, dz - 5};
    }

    // The free room on screen, as the camera's normalised coordinates (-1..1, y up).
    const float ref = std::min(w / 1080.0f, h / 1920.0f);
    float left = w * UiBands::kMargin, right = w - left, top = UiBands::kTop * ref, bottom = h - UiBands::kBottom * ref;
    if (l.sideBySide) {
        left = UiBands::kColumn * ref;
        right = w - left;
        bottom = h - h * 0.005f;
    }
    if (right - left < w * 0.2f || bottom - top < h * 0.2f) {
        // A window too small for the interface's bands: the pieces get the whole of it.
        left = 0, right = w, top = 0, bottom = h;
    }
    const float nl = 2 * left / w - 1, nr = 2 * right / w - 1;
    const float nt = 1 - 2 * top / h, nb = 1 - 2 * bottom / h;

    // The camera keeps its tilt; its place is the composition's centre moved across (a), up (b)
    // and back (d). At a distance, a point's screen x is linear in a and its y in b, so each
    // point bounds a and b from both sides; the nearest distance where both ranges are open is
    // the largest picture.
    const Vec3 rightAxis = lens.rotation * Vec3{1, 0, 0}, upAxis = lens.rotation * Vec3{0, 1, 0};
    const Vec3 forward = lens.rotation * Vec3{0, 0, 1};
    const std::vector<Vec3> pts = LayoutPoints(b, l);
    Vec3 lo = pts.front(), hi = pts.front();
    for (const Vec3& p : pts) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const Vec3 centre = (lo + hi) * 0.5f;
    std::vector<Seen> seen;
    float nearest = 0;
    for (const Vec3& p : pts) {
        const Vec3 q = p - centre;
        seen.push_back({engine::Dot(q, rightAxis), engine::Dot(q, upAxis), engine::Dot(q, forward)});
        nearest = std::min(nearest, seen.back().depth);
    }
    const float fy = 1.0f / engine::trig::Tan(lens.fieldOfView * (3.14159265358979f / 180.0f) * 0.5f);
    const float fx = fy * h / w;
    struct Range {
        float lo, hi;
    };
    const auto ranges = [&](float d, Range& across, Range& up) {
        across = {-1e30f, 1e30f};
        up = {-1e30f, 1e30f};
        for (const Seen& s : seen) {
            const float z = s.depth + d;
            across.lo = std::max(across.lo, s.across - nr * z / fx);
            across.hi = std::min(across.hi, s.across - nl * z / fx);
            up.lo = std::max(up.lo, s.up - nt * z / fy);
            up.hi = std::min(up.hi, s.up - nb * z / fy);
        }
        return across.lo <= across.hi && up.lo <= up.hi;
    };
    float dNear = -nearest + lens.nearClip * 2, dFar = 1000;
    Range across{}, up{};
    for (int i = 0; i < 60 && dNear < dFar; ++i) {
        const float d = (dNear + dFar) * 0.5f;
        if (ranges(d, across, up))
            dFar = d;
        else
            dNear = d;
    }
    ranges(dFar, across, up);
    const float a = (across.lo + across.hi) * 0.5f, bUp = (up.lo + up.hi) * 0.5f;
    l.camera = centre + rightAxis * a + upAxis * bUp - forward * dFar;
    return l;
}

}  // namespace app
