// Prints a hash of the engine's math over many inputs: rotations from Euler angles and back,
// axis-angle rotations, projections and the trigonometry under them. The parity test builds it
// natively and as WebAssembly and expects the same hash, bit for bit.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/Math.h"
#include "engine/Trig.h"

namespace {

uint64_t hash = 1469598103934665603ull;

void Mix(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    hash = (hash ^ u) * 1099511628211ull;
}

uint32_t state = 12345;
float Next(float from, float to) {
    state = state * 1664525u + 1013904223u;
    return from + (to - from) * static_cast<float>(state >> 8) / 16777216.0f;
}

}  // namespace

int main() {
    using namespace engine;
    for (int i = 0; i < 300000; ++i) {
        const float a = Next(-720, 720), b = Next(-720, 720), c = Next(-720, 720);
        const Quat q = Quat::Euler({a, b, c});
        Mix(q.x), Mix(q.y), Mix(q.z), Mix(q.w);
        const Vec3 e = q.EulerAngles();
        Mix(e.x), Mix(e.y), Mix(e.z);
        const Quat r = Quat::AxisAngle({Next(-1, 1), Next(-1, 1), Next(-1, 1)}, a);
        Mix(r.x), Mix(r.w);
        // Drawn one per statement: the order of a call's arguments differs between compilers.
        const float fov = Next(10, 120);
        const float aspect = Next(0.3f, 2.5f);
        const Mat4 p = Mat4::Perspective(fov, aspect, 0.3f, 100);
        Mix(p.m[0]), Mix(p.m[5]);
        const float x = Next(-50, 50);
        const float s = Next(-1, 1);
        Mix(trig::Sin(x)), Mix(trig::Cos(x)), Mix(trig::Tan(x)), Mix(trig::Asin(s)), Mix(trig::Atan2(x, a));
    }
    std::printf("%016llx\n", static_cast<unsigned long long>(hash));
    return 0;
}
