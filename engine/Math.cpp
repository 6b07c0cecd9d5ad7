// Quaternion and matrix arithmetic.
#include "engine/Math.h"

#include "engine/Trig.h"

namespace engine {

namespace {
// Implements the rotation and matrix arithmetic behind transforms, cameras and ray casts. Angles
// enter and leave in degrees and reach the trig functions as radians. Matrices act on column
// vectors, so the right-hand factor of a product applies first, and quaternion products follow the
// same order. Normalising a near-zero quaternion and inverting a matrix without a usable pivot
// both give the identity.
constexpr float kDeg2Rad = 3.14159265358979f / 180.0f;
constexpr float kRad2Deg = 180.0f / 3.14159265358979f;

float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // Needed after the addition above: -1e-6 + 360 rounds to 360 in single precision, which must
    // become 0 to stay below 360.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Quat Quat::AxisAngle(Vec3 axis, float degrees) {
    const Vec3 a = axis.Normalized();
    // A quaternion holds half the angle: 90 degrees about the up axis gives y and w of about
    // 0.7071. The axis must not be zero, or only the cosine in w is left.
    const float h = degrees * kDeg2Rad * 0.5f;
    const float s = trig::Sin(h);
    return {a.x * s, a.y * s, a.z * s, trig::Cos(h)};
}

Quat Quat::Euler(Vec3 d) {
    // z first, then x, then y.
    return AxisAngle(Vec3::Up(), d.y) * AxisAngle(Vec3::Right(), d.x) * AxisAngle(Vec3::Forward(), d.z);
}

Vec3 Quat::EulerAngles() const {
    const Quat q = Normalized();
    // Rotation matrix entries needed for the y-x-z decomposition.
    const float m02 = 2 * (q.x * q.z + q.w * q.y);
    const float m12 = 2 * (q.y * q.z - q.w * q.x);
    const float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    const float m10 = 2 * (q.x * q.y + q.w * q.z);
    const float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    const float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    const float m20 = 2 * (q.x * q.z - q.w * q.y);
    // In the y-x-z order, m12 is minus the sine of the x angle. The clamp keeps rounding error
    // from pushing it outside the range of an arcsine.
    const float sx = Clamp(-m12, -1.0f, 1.0f);
    const float ax = trig::Asin(sx);
    float ay, az;
    if (std::fabs(sx) < 0.99999f) {
        ay = trig::Atan2(m02, m22);
        az = trig::Atan2(m10, m11);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same line and cannot be told
        // apart, so z is set to 0 and y takes the whole turn. Euler (90, 30, 10) comes back as
        // (90, 20, 0).
        ay = trig::Atan2(-m20, m00);
        az = 0;
    }
    return {WrapDegrees(ax * kRad2Deg), WrapDegrees(ay * kRad2Deg), WrapDegrees(az * kRad2Deg)};
}

Quat Quat::Normalized() const {
    const float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f) return {};
    return {x / l, y / l, z / l, w / l};
}

Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Two cross products give the same result as q * v * conjugate(q), but only for a unit quaternion;
// another length would distort the vector.
Vec3 Quat::operator*(Vec3 v) const {
    const Vec3 u{x, y, z};
    const Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
}

Quat Nlerp(Quat a, Quat b, float t) {
    // q and -q are the same rotation, so b is negated when it lies on the far side, which makes
    // the blend take the shorter way round.
    if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}

Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
    Mat4 out;
    // Each column is the image of a scaled axis, so a point is scaled first, then rotated, then
    // moved.
    const Vec3 cx = r * Vec3{s.x, 0, 0};
    const Vec3 cy = r * Vec3{0, s.y, 0};
    const Vec3 cz = r * Vec3{0, 0, s.z};
    out.m[0] = cx.x;
    out.m[1] = cx.y;
    out.m[2] = cx.z;
    out.m[3] = 0;
    out.m[4] = cy.x;
    out.m[5] = cy.y;
    out.m[6] = cy.z;
    out.m[7] = 0;
    out.m[8] = cz.x;
    out.m[9] = cz.y;
    out.m[10] = cz.z;
    out.m[11] = 0;
    out.m[12] = t.x;
    out.m[13] = t.y;
    out.m[14] = t.z;
    out.m[15] = 1;
    return out;
}

// View space looks along +z with +x right and +y up; clip w is the view depth.
Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float n, float f) {
    Mat4 out;
    const float fy = 1.0f / trig::Tan(fovYDegrees * kDeg2Rad * 0.5f);
    for (float& v : out.m) v = 0;
    out.At(0, 0) = fy / aspect;
    out.At(1, 1) = fy;
    // These two entries map depth n to -1 and f to 1 after the division by w. With n = 1 and f = 3
    // they are 2 and -3, giving (2 - 3) / 1 = -1 and (6 - 3) / 3 = 1.
    out.At(2, 2) = (f + n) / (f - n);
    out.At(2, 3) = -2 * f * n / (f - n);
    out.At(3, 2) = 1;
    return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
            r.At(row, c) = s;
        }
    return r;
}

// Leaves out the bottom row, so it suits matrices without perspective; Project adds the division
// by w.
Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Vec3 Mat4::Project(Vec3 p, float* wOut) const {
    const Vec3 c = MultiplyPoint(p);
    const float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    if (wOut) *wOut = w;
    // A point level with the camera has no finite projection, so it comes back undivided; wOut
    // lets a caller notice this.
    if (std::fabs(w) < 1e-12f) return c;
    return c / w;
}

Mat4 Mat4::Inverse() const {
    // Gauss-Jordan elimination with partial pivoting.
    float a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // The left half is reduced to the identity while the same row steps turn the right
            // half into the inverse.
            a[r][c] = At(r, c);
            a[r][c + 4] = r == c ? 1.0f : 0.0f;
        }
    for (int c = 0; c < 4; ++c) {
        int piv = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[piv][c])) piv = r;
        if (std::fabs(a[piv][c]) < 1e-20f) return Identity();
        if (piv != c)
            for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[piv][k]);
        const float inv = 1.0f / a[c][c];
        for (int k = 0; k < 8; ++k) a[c][k] *= inv;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            const float f = a[r][c];
            if (f == 0) continue;
            for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
        }
    }
    Mat4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.At(r, c) = a[r][c + 4];
    return out;
}

int RoundHalfEven(double v) {
    // floor makes negative values work too: -2.5 gives -3 with a difference of 0.5, and the odd -3
    // moves up to -2. Likewise 2.5 gives 2 and 3.5 gives 4. The result must fit an int.
    const double f = std::floor(v);
    const double diff = v - f;
    if (diff < 0.5) return static_cast<int>(f);
    if (diff > 0.5) return static_cast<int>(f) + 1;
    const int fi = static_cast<int>(f);
    return (fi % 2 == 0) ? fi : fi + 1;
}

int RoundHalfEven(float v) {
    return RoundHalfEven(static_cast<double>(v));
}

}  // namespace engine
