// Shader sources. Lighting is a warm hemisphere plus one soft key light with a wrapped diffuse
// term, a small specular and a rim, tuned for a bright toy-like look rather than realism.
#include "engine/backend/gl/Shaders.h"
#include "engine/backend/gl/ShaderText.h"

#include <string>
#include <vector>

namespace engine::gl::shaders {

// aColor.a picks where a vertex gets its colour. At 0 it keeps its own rgb, at 0.25 it is halfway
// to iColor1, at 0.5 it is iColor1 times its rgb, at 0.75 an even mix of both material colours
// times its rgb, and at 1 iColor0 times its rgb. vMain turns to 1 from 0.75 up. Dividing the
// normal by the squared axis lengths gives the inverse scale: an axis stretched by 2 yields n / 4
// * 2 = n / 2. The 1e-10 floor keeps an axis scaled to zero from dividing by zero.
SHADER_TEXT(kLitVertex, R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in float aMark;
layout(location = 5) in vec4 iM0;
layout(location = 6) in vec4 iM1;
layout(location = 7) in vec4 iM2;
layout(location = 8) in vec4 iM3;
layout(location = 9) in vec4 iColor0;
layout(location = 10) in vec4 iColor1;
layout(location = 11) in vec4 iParams;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vAlbedo;
out vec2 vUv;
out float vMark;
out float vMain;
flat out vec4 vParams;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 wp = m * vec4(aPos, 1.0);
    // Normals under a placement with scale: divide by the squared axis lengths.
    vec3 s2 = max(vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz)), vec3(1e-10));
    vNormal = mat3(m) * (aNormal / s2);
    float slot = aColor.a;
    vec3 albedo;
    if (slot >= 0.5) {
        albedo = mix(iColor1.rgb, iColor0.rgb, (slot - 0.5) * 2.0) * aColor.rgb;
    } else {
        albedo = mix(aColor.rgb, iColor1.rgb, slot * 2.0);
    }
    vMain = slot >= 0.75 ? 1.0 : 0.0;
    vAlbedo = vec4(albedo, iColor0.a);
    vWorld = wp.xyz;
    vUv = aUv;
    vMark = aMark;
    vParams = iParams;
    gl_Position = uViewProj * wp;
#ifdef LOOK_ONLY_MARK
    // A surface only the look's code draws: its triangles, all corners at one point, have no pixels.
    if (aMark >= LOOK_ONLY_MARK) gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
#endif
}
)");

namespace {

// First of the three pieces LitFragment joins. The #version line must stay the very first text of
// the shader, so nothing may be put before it. The inputs and uniforms are declared here, ahead of
// the look's code, so that LookSurface can read them as well as main. Names, types and the flat on
// vParams have to match the outputs of kLitVertex, or the program does not link.
SHADER_TEXT(kLitFragmentHead, R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vAlbedo;
in vec2 vUv;
in float vMark;
in float vMain;
flat in vec4 vParams;
uniform vec3 uCamPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
out vec4 fragColor;
)");

// Stands in when a look brings no code of its own. main calls LookSurface in either case, so any
// replacement must keep this name and signature.
SHADER_TEXT(kPlainSurface, R"(
vec3 LookSurface(vec3 albedo) { return albedo; }
)");

// The wrapped diffuse lets light reach past the edge of the lit side: a normal at right angles to
// the light (ndl 0) gives 1/3, which the smoothing curve turns into about 0.26, and darkness
// begins only at ndl -0.5. uLightDir is used without normalising, so it must arrive with length 1
// and point toward the light. Back faces flip their normal and are lit like front ones. Gloss
// moves the highlight from exponent 18 and strength 0.12 to exponent 70 and strength 0.67. With
// vParams.w at 1 the modelling is gone and only the albedo under a fixed light remains.
SHADER_TEXT(kLitFragmentMain, R"(
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCamPos - vWorld);
    float gloss = vParams.y;
    vec3 albedo = LookSurface(vAlbedo.rgb);
    float ndl = dot(n, uLightDir);
    float wrap = clamp((ndl + 0.5) / 1.5, 0.0, 1.0);
    wrap = wrap * wrap * (3.0 - 2.0 * wrap);
    vec3 hemi = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 h = normalize(uLightDir + v);
    float specular = pow(max(dot(n, h), 0.0), mix(18.0, 70.0, gloss)) * (0.12 + 0.55 * gloss);
    // The rim grows with the cube of how far the surface turns from the eye: two products, where
    // pow is a logarithm and an exponential (on a software GL some 6% of the opaque pass).
    // Clamped: a surface facing the camera head-on may give a dot a hair above 1.
    float away = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    float rim = away * away * away * 0.22;
    vec3 col = albedo * (hemi + uLightColor * wrap) + uLightColor * specular + vec3(1.0, 0.96, 0.9) * rim;
    // Flat surfaces keep less of the light's modelling.
    col = mix(col, albedo * (uSky * 0.9 + uLightColor * 0.35), vParams.w);
    fragColor = vec4(col, vAlbedo.a);
}
)");

}  // namespace

// Builds a program's variant by placing #define lines right below the #version line, because GLSL
// ES wants #version before everything else. Each entry is a name, a space and a value: "KINDS 3"
// becomes "#define KINDS 3". kSpriteFragment reads SHAPES and kUiFragment reads KINDS without a
// default, so those two compile only with the define given; LOOK_ONLY_MARK in kLitVertex is
// optional.
std::string WithDefines(const std::string& source, const std::vector<std::string>& defines) {
    // Relies on a newline after the #version line; SqueezeShader ends every line it keeps with
    // one.
    const size_t eol = source.find('\n');
    std::string lines;
    for (const std::string& d : defines) lines += "#define " + d + "\n";
    // The cut at eol + 1 leaves that newline with the #version line, so the first #define starts
    // on a line of its own.
    return source.substr(0, eol + 1) + lines + source.substr(eol + 1);
}

// The surface text must define vec3 LookSurface(vec3 albedo); it may use what the head declares,
// as it is pasted between the head and main.
std::string LitFragment(const std::string& surface) {
    // Squeezing drops the blank first line of kLitFragmentMain, so "void main()" follows the
    // surface text directly. A surface that ends in a preprocessor line or a // comment therefore
    // needs its own final newline, or main would be swallowed by that line.
    return std::string(kLitFragmentHead) + (surface.empty() ? kPlainSurface : surface) + kLitFragmentMain;
}

// Finds the normal's direction on screen by projecting the point and a second one 0.01 units along
// the normal, then taking the difference after the perspective divide. iParams.x is the width in
// pixels: times 2 / uScreen makes it clip-space units, and times c.w cancels the later divide.
// With a 600 pixel wide screen a width of 3 moves a sideways-facing vertex by 0.01, which is 3
// pixels. A normal pointing straight at the eye has no screen direction, so the vertex stays put
// instead of dividing by zero. Attribute locations agree with kLitVertex, so the same mesh and
// instance layout fits both.
SHADER_TEXT(kOutlineVertex, R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 5) in vec4 iM0;
layout(location = 6) in vec4 iM1;
layout(location = 7) in vec4 iM2;
layout(location = 8) in vec4 iM3;
layout(location = 9) in vec4 iColor0;
layout(location = 11) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec2 uScreen;
out vec4 vColor;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec3 s2 = max(vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz)), vec3(1e-10));
    vec3 wn = normalize(mat3(m) * (aNormal / s2));
    vec4 wp = m * vec4(aPos, 1.0);
    vec4 c = uViewProj * wp;
    vec4 cn = uViewProj * vec4(wp.xyz + wn * 0.01, 1.0);
    vec2 dir = cn.xy / cn.w - c.xy / c.w;
    float l = length(dir);
    dir = l > 1e-6 ? dir / l : vec2(0.0);
    // A constant width in pixels whatever the distance.
    c.xy += dir * iParams.x * 2.0 / uScreen * c.w;
    vColor = iColor0;
    gl_Position = c;
}
)");

// No lighting here: the instance's first colour goes out as it is, alpha included.
SHADER_TEXT(kOutlineFragment, R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)");

// Positions arrive in world space already, so there is no placement matrix and the quad's corners
// must be worked out before upload. vShape is flat so that the shape number in x reaches the
// fragment shader without being interpolated; y is the softness of a glyph's edge.
SHADER_TEXT(kSpriteVertex, R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aShape;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
flat out vec2 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)");

// Shape n is drawn only if bit 1 << n is set in SHAPES: a value of 5 covers shapes 0 and 2. A
// shape whose bit is missing matches no branch, keeps a = 1 and comes out as a solid quad, so the
// variant must cover every shape in its batch. Drawn shapes use p, running from -1 to 1 across the
// quad, while the two glyph shapes use vUv as the place in the font atlas. Shapes fade out by 1 to
// stay inside their quad; the ring, centred on 0.82 and 0.12 soft, ends at 0.94.
SHADER_TEXT(kSpriteFragment, R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
flat in vec2 vShape;
uniform sampler2D uFont;
out vec4 fragColor;
float Star(vec2 p, float r, float inner) {
    float a = atan(p.x, p.y);
    float seg = 6.2832 / 5.0;
    float k = abs(mod(a, seg) - seg * 0.5) / (seg * 0.5);
    return length(p) / (r * mix(inner, 1.0, pow(k, 3.0)));
}
// SHAPES (set by the program's variant) is the set of shapes this program draws, as bits.
void main() {
    int shape = int(vShape.x + 0.5);
    vec2 p = vUv * 2.0 - 1.0;
    float a = 1.0;
    if ((SHAPES & 1) != 0 && shape == 0) {          // soft blob (contact shadow, dust puff)
        float d = length(p);
        a = 1.0 - smoothstep(0.15, 1.0, d);
        a *= a;
    } else if ((SHAPES & 2) != 0 && shape == 1) {   // star
        float d = Star(p, 0.95, 0.42);
        a = 1.0 - smoothstep(0.85, 1.0, d);
    } else if ((SHAPES & 4) != 0 && shape == 2) {   // confetti piece
        vec2 q = abs(p);
        a = 1.0 - smoothstep(0.8, 1.0, max(q.x, q.y));
    } else if ((SHAPES & 8) != 0 && shape == 3) {   // ring
        float d = length(p);
        a = 1.0 - smoothstep(0.0, 0.12, abs(d - 0.82));
    } else if ((SHAPES & 16) != 0 && shape == 4) {  // glyph
        float s = texture(uFont, vUv).r;
        a = smoothstep(0.5 - vShape.y, 0.5 + vShape.y, s);
    } else if ((SHAPES & 32) != 0 && shape == 5) {  // glyph shadow
        float s = texture(uFont, vUv).r;
        a = smoothstep(0.25, 0.55, s) * 0.6;
    } else if ((SHAPES & 64) != 0 && shape == 6) {  // ribbon: soft across, fading toward its tail
        a = (1.0 - smoothstep(0.3, 1.0, abs(p.y))) * vUv.x;
    } else if ((SHAPES & 128) != 0 && shape == 7) { // twinkle
        vec2 q = abs(p);
        float cross = max(1.0 - smoothstep(0.0, 0.16, q.x) , 1.0 - smoothstep(0.0, 0.16, q.y)) * (1.0 - smoothstep(0.4, 1.0, max(q.x, q.y)));
        a = max(cross, 1.0 - smoothstep(0.0, 0.45, length(p)));
    }
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)");

// Needs no vertex buffer: drawing three vertices gives p = (0,0), (2,0) and (0,2), that is clip
// corners (-1,-1), (3,-1) and (-1,3). This one triangle covers the whole screen, the rest is
// clipped away, and vUv runs from 0 to 1 over the visible part.
SHADER_TEXT(kFullscreenVertex, R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)");

// The background's light is smooth, so it is worked out at the corners of a grid of cells
// covering the screen and only interpolated between them: a software GL pays for every
// instruction of a fragment shader at every pixel. The grid lies on the far plane: drawn first,
// writing that depth, it is the depth's clear as well (a software GL); drawn after the opaque
// world, the pixels the world covers are never shaded (a GPU).
SHADER_TEXT(kBackgroundVertex, R"(#version 300 es
uniform ivec2 uGrid;    // columns, rows
uniform vec3 uTop;
uniform vec3 uBottom;
uniform vec2 uGlow;     // centre of the soft light in the middle, in 0..1
uniform float uAspect;  // width / height
out vec3 vColor;
void main() {
    const ivec2 corners[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
    int cell = gl_VertexID / 6;
    ivec2 g = ivec2(cell % uGrid.x, cell / uGrid.x) + corners[gl_VertexID % 6];
    vec2 uv = vec2(g) / vec2(uGrid);
    float t = smoothstep(0.0, 1.0, uv.y);
    vec3 c = mix(uBottom, uTop, t);
    vec2 d = (uv - uGlow) * vec2(uAspect, 1.0);
    c += vec3(1.0, 0.97, 0.9) * 0.09 * exp(-dot(d, d) * 5.0);
    // A faint vignette holds the eye on the middle.
    vec2 q = uv - 0.5;
    c *= 1.0 - 0.12 * dot(q, q) * 2.0;
    vColor = c;
    gl_Position = vec4(uv * 2.0 - 1.0, 1.0, 1.0);
}
)");

// Only passes on the colour interpolated between the grid's corners; all the light is computed in
// kBackgroundVertex. Alpha is fixed at 1.
SHADER_TEXT(kBackgroundFragment, R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)");

// Takes just the rgb of the source and writes alpha 1, so whatever alpha the world's drawing left
// behind does not carry over.
SHADER_TEXT(kCopyFragment, R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSrc;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uSrc, vUv).rgb, 1.0); }
)");

// Smooths the world's edges without multisampling: where the light changes sharply among a
// pixel's diagonal neighbours (an edge), the pixel takes up to half of their mean; flat areas come
// through unchanged. Five plain texel reads a pixel and no filtered ones: on a software GL this
// costs a seventh of what 4x multisampling adds, and reads as smooth on a phone's screen.
SHADER_TEXT(kSmoothFragment, R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uSrc;
out vec4 fragColor;
float L(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec3 m = texelFetch(uSrc, p, 0).rgb;
    vec3 a = texelFetch(uSrc, p + ivec2(-1, 1), 0).rgb, b = texelFetch(uSrc, p + ivec2(1, 1), 0).rgb;
    vec3 c = texelFetch(uSrc, p + ivec2(-1, -1), 0).rgb, d = texelFetch(uSrc, p + ivec2(1, -1), 0).rgb;
    float lm = L(m), la = L(a), lb = L(b), lc = L(c), ld = L(d);
    float lo = min(lm, min(min(la, lb), min(lc, ld)));
    float hi = max(lm, max(max(la, lb), max(lc, ld)));
    float k = smoothstep(0.04, 0.25, hi - lo) * 0.5;
    fragColor = vec4(mix(m, 0.25 * (a + b + c + d), k), 1.0);
}
)");

// The three weights add up to 1, so white stays white and greys do not change; pure red becomes
// 0.299. uIntensity is clamped, since mix would otherwise run past the grey or away from it.
SHADER_TEXT(kGrayscaleFragment, R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSrc;
uniform float uIntensity;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSrc, vUv).rgb;
    float l = dot(c, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(mix(c, vec3(l), clamp(uIntensity, 0.0, 1.0)), 1.0);
}
)");

// Every pixel of a cell reads the cell's centre. With uCell 8, pixel 13 (centre 13.5) falls in the
// cell starting at 8 and reads at 12. A cell cut off by the picture's edge can have its centre
// outside: at width 450 the last one starts at 448 and would read at 452, so the position is held
// to 449.5. uCell must be above zero.
SHADER_TEXT(kPixelateFragment, R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uSrc;
uniform vec2 uSize;   // picture size in pixels
uniform float uCell;  // cell size in pixels
out vec4 fragColor;
void main() {
    vec2 px = floor(gl_FragCoord.xy / uCell) * uCell + uCell * 0.5;
    fragColor = vec4(texture(uSrc, min(px, uSize - 0.5) / uSize).rgb, 1.0);
}
)");

// Turns pixels with y down into clip space with y up: on a 450 by 800 screen the point (225, 200)
// becomes (0, 0.5). vP0 and vP1 are flat, taken from one vertex of each triangle, so all corners
// of a quad must carry the same parameters.
SHADER_TEXT(kUiVertex, R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aP0;
layout(location = 4) in vec4 aP1;
uniform vec2 uScreen;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vP0;
flat out vec4 vP1;
void main() {
    vLocal = aLocal;
    vColor = aColor;
    vP0 = aP0;
    vP1 = aP1;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)");

// Most kinds compute a signed distance in pixels, negative inside, and Coverage turns it into
// alpha: with softness 1, -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0. A frame is the outer
// rectangle's coverage times what the rectangle shrunk by the border leaves free. Arcs wrap the
// angle's difference into half a turn and multiply it by r, so their cut ends are also measured in
// pixels. Kinds 6 and 7 share a branch, hence 192 = 64 + 128. A kind whose bit is missing from
// KINDS keeps a = 1 and fills its whole quad.
SHADER_TEXT(kUiFragment, R"(#version 300 es
precision highp float;
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vP0;
flat in vec4 vP1;
uniform sampler2D uFont;
out vec4 fragColor;

float RoundRect(vec2 p, vec2 h, float r) {
    vec2 q = abs(p) - h + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float Segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / max(dot(ba, ba), 1e-6), 0.0, 1.0);
    return length(pa - ba * h);
}
float Cross2(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }
float Triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    vec2 e0 = b - a, e1 = c - b, e2 = a - c;
    vec2 v0 = p - a, v1 = p - b, v2 = p - c;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(Cross2(e0, e2));
    vec2 d = min(min(vec2(dot(pq0, pq0), s * Cross2(v0, e0)), vec2(dot(pq1, pq1), s * Cross2(v1, e1))),
                 vec2(dot(pq2, pq2), s * Cross2(v2, e2)));
    return -sqrt(d.x) * sign(d.y);
}
float Star(vec2 p, float r, float inner, float n) {
    float a = atan(p.x, -p.y);
    float seg = 6.2832 / n;
    float k = abs(mod(a + seg * 0.5, seg) - seg * 0.5) / (seg * 0.5);
    // Distance to the star's rim along the ray, scaled to pixels near the edge.
    float rim = r * mix(1.0, inner, pow(k, 0.8));
    return (length(p) - rim) * mix(1.0, 0.6, k);
}
float Coverage(float d, float soft) { return clamp(0.5 - d / max(soft, 0.75), 0.0, 1.0); }

// KINDS (set by the program's variant) is the set of shape kinds this program draws, as bits:
// a kind left out costs nothing, as a software rasteriser runs every branch a shader has.
void main() {
    int kind = int(vP1.w + 0.5);
    vec2 p = vLocal;
    float a = 1.0;
    if ((KINDS & 1) != 0 && kind == 0) {          // rounded rectangle: half size, radius, edge softness
        a = Coverage(RoundRect(p, vP0.xy, vP0.z), vP0.w);
        if (vP1.x > 0.0) a *= 1.0 - Coverage(RoundRect(p, vP0.xy - vP1.x, max(vP0.z - vP1.x, 0.0)), vP0.w);
    } else if ((KINDS & 2) != 0 && kind == 1) {   // soft shadow rectangle: half size, radius, blur
        float d = RoundRect(p, vP0.xy, vP0.z);
        a = 1.0 - smoothstep(-vP0.w, vP0.w, d);
    } else if ((KINDS & 4) != 0 && kind == 2) {   // ring or disc: radius, thickness (0 = filled)
        float r = length(p);
        a = Coverage(vP0.y > 0.0 ? abs(r - vP0.x) - vP0.y * 0.5 : r - vP0.x, 1.0);
    } else if ((KINDS & 8) != 0 && kind == 3) {   // capsule segment: a, b; p1.x radius
        a = Coverage(Segment(p, vP0.xy, vP0.zw) - vP1.x, 1.0);
    } else if ((KINDS & 16) != 0 && kind == 4) {  // triangle a, b, c (c in p1.xy); p1.z rounding
        a = Coverage(Triangle(p, vP0.xy, vP0.zw, vP1.xy) - vP1.z, 1.0);
    } else if ((KINDS & 32) != 0 && kind == 5) {  // star: radius, inner ratio, points
        a = Coverage(Star(p, vP0.x, vP0.y, vP0.z), 1.0);
    } else if ((KINDS & 192) != 0 && (kind == 6 || kind == 7)) {
        // glyph: local holds atlas uv; p0.x edge width, p0.z edge moved out; a soft shadow (7)
        // spreads p0.y further out. One texture read for both.
        float s = texture(uFont, p).r;
        float spread = kind == 7 ? vP0.y : 0.0;
        a = smoothstep(0.5 - vP0.z - vP0.x - spread, 0.5 - vP0.z + vP0.x, s);
    } else if ((KINDS & 256) != 0 && kind == 8) { // a part of a ring or disc between two angles
        float r = length(p);
        float d = vP0.y > 0.0 ? abs(r - vP0.x) - vP0.y * 0.5 : r - vP0.x;
        float ang = atan(p.y, p.x);
        float mid = (vP0.z + vP0.w) * 0.5, halfArc = (vP0.w - vP0.z) * 0.5;
        float da = abs(mod(ang - mid + 3.14159, 6.28318) - 3.14159);
        a = Coverage(max(d, (da - halfArc) * r), 1.0);
    }
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)");

}  // namespace engine::gl::shaders
