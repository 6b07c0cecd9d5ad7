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
constexpr float kGap = 0.2f;
constexpr float kBoxHalfWidth = 0.66f, kBoxFront = 0.53f, kBoxBack = 0.82f, kBoxTop = 1.5f;
constexpr float kStand = 0.54f, kDockTop = 0.6f;
constexpr float kShoeTop = 0.56f;
// A tile's inset from its cell's edge (tile meshes are 0.93 wide).
constexpr float kTileInset = 0.035f;

// Where a point stands in front of a camera looking along `forward` from the composition's
// centre: across (right), up, and depth before the camera's distance is added.
struct Seen {
    float across, up, depth;
};

}  // namespace

bool SideBySide(float screenW, float screenH) {
    return engine::ui::OnItsSide(screenW, screenH);
}

std::vector<CellSpan> PlatformOf(const std::vector<int>& first, const std::vector<int>& last, int cols, float unitX,
                                 float unitZ) {
    const int rows = static_cast<int>(first.size());
    const auto holds = [&](int r, int c0, int c1) {
        return first[static_cast<size_t>(r)] <= c0 && last[static_cast<size_t>(r)] >= c1;
    };
    const float left = -static_cast<float>(cols) * 0.5f, near = -static_cast<float>(rows) * 0.5f;
    std::vector<CellSpan> out;
    for (int r = 0; r < rows; ++r) {
        const int c0 = first[static_cast<size_t>(r)], c1 = last[static_cast<size_t>(r)];
        if (c0 > c1) continue;
        int r0 = r, r1 = r;
        while (r0 > 0 && holds(r0 - 1, c0, c1)) --r0;
        while (r1 + 1 < rows && holds(r1 + 1, c0, c1)) ++r1;
        const CellSpan s{(left + static_cast<float>(c0)) * unitX, (left + static_cast<float>(c1) + 1) * unitX,
                         (near + static_cast<float>(r0)) * unitZ, (near + static_cast<float>(r1) + 1) * unitZ};
        if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    }
    return out;
}

float PlatformRim(const BoardExtent& b) {
    return look::kPlatformRim * std::clamp((b.x1 - b.x0) / 5, 0.5f, 1.0f);
}

std::vector<Vec3> LayoutPoints(const BoardExtent& b, const WorldLayout& l) {
    std::vector<Vec3> pts;
    const float rim = PlatformRim(b);
    for (const CellSpan& p : b.platform) {
        for (const float x : {p.x0 - rim, p.x1 + rim})
            for (const float z : {p.z0 - rim, p.z1 + rim})
                for (const float y : {look::kBoardTop, look::kBoardTop - look::kPlatformDepth})
                    pts.push_back({x, y, z});
        // Shoes on the outer cells: their tops over the cells' middles.
        for (const float x : {p.x0 + 0.5f, p.x1 - 0.5f})
            for (const float z : {p.z0 + 0.5f, p.z1 - 0.5f}) pts.push_back({x, kShoeTop, z});
    }
    const float k = l.pieceScale;
    for (const Vec3& s : l.shelves)
        for (const float x : {-kBoxHalfWidth, kBoxHalfWidth})
            for (const float z : {-kBoxFront, kBoxBack})
                for (const float y : {0.0f, kBoxTop}) pts.push_back(s + Vec3{x, y, z} * k);
    for (const Vec3& d : l.dock)
        for (const float x : {-kStand, kStand})
            for (const float z : {-kStand, kStand})
                for (const float y : {-0.1f, kDockTop}) pts.push_back(d + Vec3{x, y, z} * k);
    return pts;
}

float PieceScaleAt(const WorldLayout& l, const BoardExtent& b, Vec3 p) {
    if (l.pieceScale >= 1) return 1;
    // How far the point stands beyond the board's edge on the dock's side, against the dock's
    // own distance from that edge.
    const float beyond = l.sideBySide ? p.x - b.x1 : b.z0 - p.z;
    const float dock = l.sideBySide ? l.dock[1].x - b.x1 : b.z0 - l.dock[1].z;
    if (beyond <= 0 || dock <= 0) return 1;
    return 1 + (l.pieceScale - 1) * std::min(beyond / dock, 1.0f);
}

namespace {

// Puts the shelves and the dock round the board, their pieces at scale k.
void PlacePieces(const BoardExtent& b, float k, WorldLayout& l) {
    l.pieceScale = k;
    const float rim = PlatformRim(b);
    const float cx = (b.x0 + b.x1) * 0.5f, cz = (b.z0 + b.z1) * 0.5f, width = b.x1 - b.x0;
    if (l.sideBySide) {
        // Boxes one above the other at the board's left, the dock top to bottom at its right.
        // The boxes far enough apart that the near one's open lid leaves the far one in view, the
        // far one's lid no higher on screen than the board's far edge (seen from the camera, a
        // height stands for about as much depth).
        const float sx = b.x0 - rim - kGap - kBoxHalfWidth, dx = b.x1 + rim + kGap + kStand;
        const float farBox = std::min(cz + 1.25f, b.z1 + rim - kBoxBack - kBoxTop);
        l.shelves = {Vec3{sx, 0, farBox}, Vec3{sx, 0, farBox - 2.5f}};
        // A shallow board has no depth for two: they stand side by side.
        if (b.z1 - b.z0 < 3.5f) l.shelves = {Vec3{sx - 2 * kBoxHalfWidth - kGap, 0, cz}, Vec3{sx, 0, cz}};
        l.dock = {Vec3{dx, 0, cz + 1.35f}, Vec3{dx, 0, cz}, Vec3{dx, 0, cz - 1.35f}};
        l.shoesStart = {b.x1 + 7, 0.5f, cz};
        return;
    }
    // Boxes side by side beyond the board's far edge, the dock along its near edge, both as wide
    // as the board allows.
    const float sx = std::clamp(width * 0.25f + 0.25f * k, 0.95f * k, 2.0f * k);
    const float sz = b.z1 + rim + kGap + kBoxFront * k;
    // The dock is nearer the camera, so larger on screen: it keeps within the board's width.
    const float dx = std::clamp(width * 0.41f - kStand * k, 1.25f * k, 2.2f * k);
    const float dz = b.z0 - rim - kGap - kStand * k;
    l.shelves = {Vec3{cx - sx, 0, sz}, Vec3{cx + sx, 0, sz}};
    l.dock = {Vec3{cx - dx, 0, dz}, Vec3{cx, 0, dz}, Vec3{cx + dx, 0, dz}};
    l.shoesStart = {cx, 0.5f, dz - 5};
}

// The free room on screen, as the camera's normalised coordinates (-1..1, y up).
struct Room {
    float left, right, top, bottom;
};

Room FreeRoom(float w, float h, bool sideBySide, const engine::Insets& safe) {
    // The interface's bands stand on the safe area's edges (a notch or a home bar beyond them).
    const float ref = engine::ui::ScaleFactor(w, h);
    float left = safe.left + w * UiBands::kMargin, right = w - safe.right - w * UiBands::kMargin;
    float top = safe.top + UiBands::kTop * ref, bottom = h - safe.bottom - UiBands::kBottom * ref;
    if (sideBySide) {
        left = safe.left + UiBands::kLeftColumn * ref;
        right = w - safe.right - UiBands::kRightColumn * ref;
        top = safe.top + UiBands::kWideTop * ref;
        bottom = h - safe.bottom - h * 0.005f;
    }
    if (right - left < w * 0.2f || bottom - top < h * 0.2f) {
        // A window too small for the interface's bands: the pieces get the whole of it.
        left = 0, right = w, top = 0, bottom = h;
    }
    return {2 * left / w - 1, 2 * right / w - 1, 1 - 2 * top / h, 1 - 2 * bottom / h};
}

// The camera keeps its tilt; its place is the composition's centre moved across (a), up (b) and
// back (d). At a distance, a point's screen x is linear in a and its y in b, so each point bounds
// a and b from both sides; the nearest distance where both ranges are open is the largest
// picture.
Vec3 FitCamera(const BoardExtent& b, const WorldLayout& l, float w, float h, const Room& room, const CameraLens& lens) {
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
            across.lo = std::max(across.lo, s.across - room.right * z / fx);
            across.hi = std::min(across.hi, s.across - room.left * z / fx);
            up.lo = std::max(up.lo, s.up - room.top * z / fy);
            up.hi = std::min(up.hi, s.up - room.bottom * z / fy);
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
    return centre + rightAxis * a + upAxis * bUp - forward * dFar;
}

// The widest row of tiles on screen from a camera, as a share of the screen's width: each
// platform rectangle's nearest row, from its first tile's outer edge to its last's.
float WidestRowShare(const BoardExtent& b, Vec3 camera, const CameraLens& lens, float w, float h) {
    const Vec3 rightAxis = lens.rotation * Vec3{1, 0, 0}, forward = lens.rotation * Vec3{0, 0, 1};
    const float fy = 1.0f / engine::trig::Tan(lens.fieldOfView * (3.14159265358979f / 180.0f) * 0.5f);
    const float fx = fy * h / w;
    const auto screenX = [&](Vec3 p) {
        const Vec3 q = p - camera;
        return fx * engine::Dot(q, rightAxis) / std::max(engine::Dot(q, forward), 1e-3f);
    };
    float widest = 0;
    for (const CellSpan& p : b.platform) {
        const float z = p.z0 + 0.5f;
        widest = std::max(widest, screenX({p.x1 - kTileInset, 0, z}) - screenX({p.x0 + kTileInset, 0, z}));
    }
    return widest * 0.5f;
}

}  // namespace

WorldLayout LayOut(const BoardExtent& b, float w, float h, const CameraLens& lens, const engine::Insets& safe) {
    WorldLayout l;
    l.sideBySide = SideBySide(w, h);
    const Room room = FreeRoom(w, h, l.sideBySide, safe);
    PlacePieces(b, 1, l);
    l.camera = FitCamera(b, l, w, h, room, lens);
    if (l.sideBySide || h < w * kPhoneShape) return l;

    // On a phone held upright the board's widest row should span most of the width. Where boxes
    // and dock at full size leave the board less than that (a small board on a short screen: the
    // stack fills the height first), they stand smaller, down to a floor; shoes grow to the
    // board's size as they leave the dock. The largest scale that reaches the target is taken,
    // or, where none does, the largest that comes as near as the floor (the board only gains as
    // the pieces shrink, so a bisection finds it).
    const auto share = [&](float k, Vec3& camera) {
        WorldLayout t = l;
        PlacePieces(b, k, t);
        camera = FitCamera(b, t, w, h, room, lens);
        return WidestRowShare(b, camera, lens, w, h);
    };
    if (WidestRowShare(b, l.camera, lens, w, h) >= kTargetRowShare) return l;
    Vec3 camera;
    const float target = std::min(kTargetRowShare, share(kSmallestPieceScale, camera)) - 0.002f;
    float lo = kSmallestPieceScale, hi = 1;
    Vec3 loCamera = camera;
    for (int i = 0; i < 6; ++i) {
        const float k = (lo + hi) * 0.5f;
        if (share(k, camera) >= target)
            lo = k, loCamera = camera;
        else
            hi = k;
    }
    PlacePieces(b, lo, l);
    l.camera = loCamera;
    return l;
}

}  // namespace app
