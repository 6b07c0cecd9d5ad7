// Sine, cosine, tangent, arc sine and two-argument arc tangent that give the same bits in every
// build. The C libraries differ in the last bit of these (glibc natively, musl in the web build),
// and a rotation a bit apart can tip a ray cast the other way, so the engine's math uses these:
// only IEEE additions, multiplications, divisions and square roots in double precision (exact
// the same everywhere when contraction is off), rounded once to float at the end.
#pragma once

namespace engine::trig {

float Sin(float x);
float Cos(float x);
float Tan(float x);
float Asin(float x);
float Atan2(float y, float x);

}  // namespace engine::trig
