// The renderer's set-up, the frame's passes, the background and the full-screen effects.
#include "engine/backend/gl/GlRenderer.h"

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/backend/gl/Shaders.h"

namespace engine::gl {

namespace {

// Sets up the GL objects of the renderer, uploads meshes when they are first asked for, and runs
// each frame from clear to interface. Init has to succeed first: it builds the programs, the font
// texture and the vertex layouts, and until then Draw returns at once. Draw paints background and
// world into scene_, brings that picture to the output directly or through RunEffects, and lays
// the interface on top. Meshes are known by their index in meshes_, which the slot functions find
// by name or by size. The passes share GL's global state, so each one sets the depth, blend and
// binding state it relies on.
void CountDraw(FrameStats& s) {
    ++s.drawCalls;
}

// Mesh and instance vertex attributes: positions 0..4 per vertex, 5..11 per instance.
void SetMeshAttributes() {
    // The caller must have bound both the target VAO and the vertex buffer: glVertexAttribPointer
    // stores the buffer bound to GL_ARRAY_BUFFER at the time of the call, and both settings go
    // into the current VAO.
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    // Colours are stored as four bytes and normalised, so a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mark)));
}

// Gives -1 for a uniform the linked program does not have; the glUniform calls ignore that
// location, so a shader that drops a uniform raises no error here.
GLint U(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    if (!ready_) return;
    for (GpuMesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    const GLuint programs[] = {litProgram_,        outlineProgram_, blobProgram_, labelProgram_,   spriteProgram_,
                               backgroundProgram_, copyProgram_,    grayProgram_, pixelateProgram_};
    for (GLuint p : programs) glDeleteProgram(p);
    if (litLookProgram_ != litProgram_) glDeleteProgram(litLookProgram_);
    for (GLuint p : uiPrograms_) glDeleteProgram(p);
    const GLuint vaos[] = {emptyVao_, spriteVao_, tubeVao_, uiVao_};
    glDeleteVertexArrays(4, vaos);
    const GLuint buffers[] = {instanceBuffer_, spriteVbo_, tubeVbo_, tubeIbo_, uiVbo_, uiIbo_};
    glDeleteBuffers(6, buffers);
    glDeleteTextures(1, &fontTexture_);
}

bool GlRenderer::SoftwareGpu(const std::string& name) {
    for (const char* cpu : {"llvmpipe", "softpipe", "SwiftShader", "swrast"})
        if (name.find(cpu) != std::string::npos) return true;
    return false;
}

bool GlRenderer::Init(const Options& o, std::string* error) {
    const auto* named = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string gpu = !o.gpu.empty() ? o.gpu : named ? named : "";
    samples_ = o.samples >= 0 ? o.samples : SoftwareGpu(gpu) ? 0 : 4;
    smoothEdges_ = samples_ <= 1;
    backgroundFirst_ = o.backgroundFirst >= 0 ? o.backgroundFirst > 0 : SoftwareGpu(gpu);
    windowIsRgba8_ = o.windowIsRgba8;
    if (o.worldScale > 0 || !SoftwareGpu(gpu))
        worldScale_.Fix(o.worldScale > 0 ? o.worldScale : 1);
    else
        worldScale_.Adapt();
    // Every program is started here and its status asked only after the rest of the set-up.
    ProgramSet set;
    using shaders::WithDefines;
    // The plain program leaves out what only the look's surface code draws.
    litProgram_ = set.Add(WithDefines(shaders::kLitVertex, {"LOOK_ONLY_MARK " + std::to_string(kMarkLookOnly)}),
                          shaders::LitFragment(""), "lit");
    litLookProgram_ = look_.surfaceShader.empty()
                          ? litProgram_
                          : set.Add(shaders::kLitVertex, shaders::LitFragment(look_.surfaceShader), "lit (look)");
    outlineProgram_ = set.Add(shaders::kOutlineVertex, shaders::kOutlineFragment, "outline");
    blobProgram_ = set.Add(shaders::kSpriteVertex, WithDefines(shaders::kSpriteFragment, {"SHAPES 1"}), "blob");
    labelProgram_ = set.Add(shaders::kSpriteVertex, WithDefines(shaders::kSpriteFragment, {"SHAPES 48"}), "label");
    spriteProgram_ = set.Add(shaders::kSpriteVertex, WithDefines(shaders::kSpriteFragment, {"SHAPES 255"}), "sprite");
    backgroundProgram_ = set.Add(shaders::kBackgroundVertex, shaders::kBackgroundFragment, "background");
    copyProgram_ = set.Add(shaders::kFullscreenVertex, shaders::kCopyFragment, "copy");
    smoothProgram_ = set.Add(shaders::kFullscreenVertex, shaders::kSmoothFragment, "smooth");
    grayProgram_ = set.Add(shaders::kFullscreenVertex, shaders::kGrayscaleFragment, "grayscale");
    pixelateProgram_ = set.Add(shaders::kFullscreenVertex, shaders::kPixelateFragment, "pixelate");
    for (int g = 0; g < kUiGroups; ++g)
        uiPrograms_[g] =
            set.Add(shaders::kUiVertex, WithDefines(shaders::kUiFragment, {"KINDS " + std::to_string(UiGroupKinds(g))}),
                    "ui " + std::to_string(g));
    if (!font_.Load(o.fontPath, error)) return false;

    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_.AtlasWidth(), font_.AtlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_.Atlas().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceBuffer_);

    // Sprites: position, uv, colour, shape.
    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    const auto ss = static_cast<GLsizei>(sizeof(SpriteVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ss, reinterpret_cast<void*>(offsetof(SpriteVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ss, reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, ss, reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, ss, reinterpret_cast<void*>(offsetof(SpriteVertex, shape)));

    // Tubes: the mesh layout from a buffer rewritten every frame; the instance values are
    // constants set before the draw.
    glGenVertexArrays(1, &tubeVao_);
    glGenBuffers(1, &tubeVbo_);
    glGenBuffers(1, &tubeIbo_);
    glBindVertexArray(tubeVao_);
    glBindBuffer(GL_ARRAY_BUFFER, tubeVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, tubeIbo_);
    SetMeshAttributes();

    // The interface: position, local, colour, two parameter sets.
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    const auto us = static_cast<GLsizei>(sizeof(Painter::Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(Painter::Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(Painter::Vertex, local)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, us,
                          reinterpret_cast<void*>(offsetof(Painter::Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(Painter::Vertex, p0)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(Painter::Vertex, p1)));
    glBindVertexArray(0);

    if (!set.Finish(error)) return false;
    ready_ = true;
    return true;
}

// Copies the mesh into static buffers and returns its index in meshes_. Entries are only ever
// appended, so an index stays good for the renderer's life. The call leaves no VAO bound, so a
// caller in the middle of drawing must bind its own again.
int GlRenderer::Upload(const MeshData& m) {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    SetMeshAttributes();
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(m.indices.size());
    meshes_.push_back(g);
    return static_cast<int>(meshes_.size() - 1);
}

// Finds or creates the entry for a name. An unknown name gets an entry too, with a null look, so
// the look's table is searched once per name. The reference survives later insertions, as
// unordered_map does not move its elements, but slot.look points into look_.meshes, so that map
// must not change once slots exist.
GlRenderer::MeshSlot& GlRenderer::Slot(const std::string& name) {
    auto it = slots_.find(name);
    if (it != slots_.end()) return it->second;
    MeshSlot slot;
    if (auto found = look_.meshes.find(name); found != look_.meshes.end()) slot.look = &found->second;
    return slots_.emplace(name, slot).first->second;
}

// Builds on first use. The stored value has three states: -2 is not tried yet, -1 is nothing to
// draw, and 0 or more is an index into meshes_. Keeping -1 means a name without a builder is not
// tried again every frame.
int GlRenderer::MeshId(MeshSlot& slot) {
    if (slot.mesh == -2) slot.mesh = slot.look && slot.look->build ? Upload(slot.look->build()) : -1;
    return slot.mesh;
}

// Works as MeshId does, with the look's separate hull builder; -1 tells the caller that this mesh
// has no hull of its own.
int GlRenderer::HullId(MeshSlot& slot) {
    if (slot.hull == -2) slot.hull = slot.look && slot.look->buildHull ? Upload(slot.look->buildHull()) : -1;
    return slot.hull;
}

// The look must have a buildSized function, as it is called unchecked. The look's address is part
// of the key, so two looks with equal sizes keep separate meshes.
int GlRenderer::SizedMeshId(const MeshLook& look, float sx, float sz) {
    // Sizes to a hundredth of a unit: an object resized by an animation reuses close meshes.
    const std::tuple<const MeshLook*, int, int> key{&look, static_cast<int>(std::lround(sx * 100)),
                                                    static_cast<int>(std::lround(sz * 100))};
    auto it = sizedMeshes_.find(key);
    if (it != sizedMeshes_.end()) return it->second;
    if (sizedMeshes_.size() > 64) sizedMeshes_.clear();  // a size that keeps changing: stay bounded
    // Built from the rounded key and not from sx and sz, so the mesh does not depend on which size
    // asked first: 2.004 and 1.996 both round to 200 and share a mesh 2.00 wide.
    const int id =
        Upload(look.buildSized(static_cast<float>(std::get<1>(key)) / 100, static_cast<float>(std::get<2>(key)) / 100));
    sizedMeshes_[key] = id;
    return id;
}

void GlRenderer::BindInstanceAttributes(size_t first) const {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const size_t base = first * sizeof(Instance);
    // A mat4 attribute takes four locations, one per column of 16 bytes: k = 2 sets location 7, 32
    // bytes into the matrix. The divisor of 1 moves on once per instance instead of once per
    // vertex.
    for (int k = 0; k < 4; ++k) {
        glEnableVertexAttribArray(static_cast<GLuint>(5 + k));
        glVertexAttribPointer(static_cast<GLuint>(5 + k), 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, model) + static_cast<size_t>(k) * 16));
        glVertexAttribDivisor(static_cast<GLuint>(5 + k), 1);
    }
    const size_t offs[3] = {offsetof(Instance, color0), offsetof(Instance, color1), offsetof(Instance, params)};
    for (int k = 0; k < 3; ++k) {
        glEnableVertexAttribArray(static_cast<GLuint>(9 + k));
        glVertexAttribPointer(static_cast<GLuint>(9 + k), 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offs[k]));
        glVertexAttribDivisor(static_cast<GLuint>(9 + k), 1);
    }
}

void GlRenderer::Lap(FramePass pass) {
    if (!passTiming_) return;
    glFinish();
    const std::clock_t now = std::clock();
    stats_.passCpuMs[static_cast<int>(pass)] += 1000.0 * static_cast<double>(now - lap_) / CLOCKS_PER_SEC;
    lap_ = now;
}

namespace {

// A 64-bit digest of bytes, eight at a time (a frame's gathering is some hundred kilobytes).
class Digester {
public:
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (; n >= 8; n -= 8, p += 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            Mix(word);
        }
        uint64_t tail = n;
        for (size_t i = 0; i < n; ++i) tail = tail << 8 | p[i];
        Mix(tail);
    }
    template <typename T>
    void Vector(const std::vector<T>& v) {
        Mix(v.size());
        Bytes(v.data(), v.size() * sizeof(T));
    }
    void Mix(uint64_t word) {
        h_ = (h_ ^ word) * 0x9E3779B97F4A7C15ull;
        h_ ^= h_ >> 29;
    }
    [[nodiscard]] uint64_t Value() const { return h_ ^ (h_ >> 32); }

private:
    uint64_t h_ = 0xCBF29CE484222325ull;
};

}  // namespace

uint64_t GlRenderer::Digest(const Camera* cam, const std::vector<const ScreenEffect*>& effects, const Mat4& viewProj,
                            int w, int h) const {
    Digester d;
    d.Mix(static_cast<uint64_t>(w) << 32 | static_cast<uint32_t>(h));
    d.Mix(cam != nullptr);
    d.Bytes(viewProj.m, sizeof viewProj.m);
    if (cam) d.Bytes(&cam->background, sizeof cam->background);
    const auto items = [&](const std::vector<Item>& list) {
        d.Mix(list.size());
        for (const Item& it : list) {
            d.Mix(static_cast<uint64_t>(it.mesh) << 2 | (it.transparent ? 2u : 0u) | (it.lookSurface ? 1u : 0u));
            d.Bytes(&it.inst, sizeof it.inst);
        }
    };
    const WorldFrame& f = frame_;
    items(f.items);
    items(f.outlines);
    d.Vector(f.shadows);
    d.Vector(f.sprites);
    d.Vector(f.labels);
    d.Vector(f.tubes.vertices);
    d.Vector(f.tubes.indices);
    d.Bytes(&f.tubeGloss, sizeof f.tubeGloss);
    d.Mix(f.tubesLookSurface);
    for (const ScreenEffect* fx : effects) {
        d.Bytes(fx->effect.data(), fx->effect.size());
        const float intensity = fx->mat->GetFloat("_Intensity");
        d.Bytes(&intensity, sizeof intensity);
        d.Mix(static_cast<uint64_t>(fx->mat->GetInt("_Pixelate")));
    }
    d.Vector(painter_.Vertices());
    d.Vector(painter_.Indices());
    return d.Value();
}

void GlRenderer::Draw(Engine& e) {
    if (!ready_) return;
    const auto start = std::chrono::steady_clock::now();
    stats_ = {};
    drew_ = false;
    reduceMotion_ = ReduceMotion(e);
    if (passTiming_) {
        glFinish();
        lap_ = std::clock();
    }
    const int w = e.screenWidth, h = e.screenHeight;
    if (w <= 0 || h <= 0) return;
    time_ = static_cast<float>(e.time);
    if (look_.hooks) look_.hooks->BeginFrame(e);

    // Everything the frame shows is gathered before anything is drawn.
    const Camera* cam = e.mainCamera;
    const bool world = cam && cam->gameObject && cam->gameObject->ActiveInHierarchy();
    Mat4 viewProj;
    if (world) {
        const Mat4 view = cam->ViewMatrix();
        viewProj = cam->ProjectionMatrix(static_cast<float>(w), static_cast<float>(h)) * view;
        CollectWorld(e, view);
    } else {
        frame_.Clear();
    }
    BuildUi(e, w, h);
    const auto effects = ActiveEffects(e);
    Lap(FramePass::Gather);
    if (drawOnlyChanges_) {
        const uint64_t digest = Digest(world ? cam : nullptr, effects, viewProj, w, h);
        if (haveLast_ && digest == lastDigest_) {
            lastFrameDrawn_ = false;
            return;
        }
        lastDigest_ = digest;
        haveLast_ = true;
    }
    drew_ = true;
    // The world's share of the resolution, from how long the frames since the last change took
    // and, natively, how much CPU they took (in a browser the GL's threads are another process's
    // and the clock is the wall's).
    // Only a share chosen from the frames reads the CPU clock (a system call each time).
#ifdef __EMSCRIPTEN__
    const std::clock_t cpu = 0;
    const double cpuMs = -1;
#else
    const std::clock_t cpu = worldScale_.Adaptive() ? std::clock() : 0;
    const double cpuMs =
        worldScale_.Adaptive() && lastFrameDrawn_ ? 1000.0 * static_cast<double>(cpu - lastCpu_) / CLOCKS_PER_SEC : -1;
#endif
    worldScale_.Frame(lastFrameDrawn_ ? std::chrono::duration<double, std::milli>(start - lastDrawn_).count() : -1,
                      1000.0 / std::max(1, e.targetFrameRate), cpuMs);
    lastDrawn_ = start;
    lastCpu_ = cpu;
    lastFrameDrawn_ = true;
    const float share = worldScale_.Scale();
    const int ww = share < 1 ? std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * share))) : w;
    const int wh = share < 1 ? std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * share))) : h;
    // A world drawn smaller is stretched to the screen through the texture's filter, which
    // softens its edges as the smoothing pass would (a pass that reads single texels of a
    // picture of the screen's size): the smoothing pays only at the whole resolution.
    const bool scaled = ww != w || wh != h;
    const bool smooth = smoothEdges_ && !scaled;

    GLuint finalFbo = 0;
    if (offscreen_) {
        output_.Ensure(w, h, false, 0);
        finalFbo = output_.Framebuffer();
    }
    scene_.Ensure(ww, wh, true, samples_);
    scene_.BindForDrawing();
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (world) {
        // The background will cover every pixel the world leaves: the old colour need neither be
        // cleared nor (on a tiled GPU) loaded. Drawn first, it writes the far depth everywhere
        // and so is the depth's clear too. The stencil is cleared with the depth (nothing uses
        // it): a clear of the whole buffer is a plain fill, one of the depth alone must keep
        // every pixel's stencil bits.
        const GLenum colour = GL_COLOR_ATTACHMENT0;
        glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &colour);
        if (!backgroundFirst_) glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    Lap(FramePass::Clear);

    if (world) DrawWorld(e, viewProj, cam->gameObject->Position(), w, h);
    // Without an effect to run or edges to smooth, the world is copied straight to the output
    // (one full-screen pass less), where the formats allow it: a multisampled picture resolves
    // only into a framebuffer of its own format.
    if (effects.empty() && !smooth && !scaled && (offscreen_ || samples_ <= 1 || windowIsRgba8_)) {
        scene_.ResolveInto(finalFbo);
    } else if (effects.empty() && scaled) {
        // A filtered blit: on a software GL a third of the cost of a full-screen pass.
        scene_.Resolve();
        scene_.StretchInto(finalFbo, w, h);
    } else {
        scene_.Resolve();
        RunEffects(effects, finalFbo, w, h, smooth);
    }
    Lap(FramePass::Effects);
    glBindFramebuffer(GL_FRAMEBUFFER, finalFbo);
    glViewport(0, 0, w, h);
    FlushUi(w, h);
    glBindVertexArray(0);
    Lap(FramePass::Interface);
    stats_.drawMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void GlRenderer::DrawBackground(const Camera& cam, int w, int h) {
    // A warm light at the top going to a slightly deeper tone below, from the camera's colour,
    // with a soft light a little above the middle.
    const Color c = cam.background;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(backgroundFirst_ ? GL_ALWAYS : GL_LEQUAL);
    glDepthMask(backgroundFirst_ ? GL_TRUE : GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(backgroundProgram_);
    glUniform3f(U(backgroundProgram_, "uTop"), std::min(1.0f, c.r * 1.01f + 0.01f), std::min(1.0f, c.g * 1.01f + 0.01f),
                std::min(1.0f, c.b * 1.01f + 0.01f));
    glUniform3f(U(backgroundProgram_, "uBottom"), c.r * 0.965f, c.g * 0.85f, c.b * 0.79f);
    glUniform2f(U(backgroundProgram_, "uGlow"), 0.5f, 0.55f);
    glUniform1f(U(backgroundProgram_, "uAspect"), static_cast<float>(w) / static_cast<float>(h));
    // Cells of some 90 x 80 pixels at 1080 x 1920: the light changes too slowly to show the grid.
    constexpr int kColumns = 12, kRows = 24;
    glUniform2i(U(backgroundProgram_, "uGrid"), kColumns, kRows);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, kColumns * kRows * 6);
    glDepthMask(GL_TRUE);
    CountDraw(stats_);
}

std::vector<const ScreenEffect*> GlRenderer::ActiveEffects(const Engine& e) const {
    std::vector<const ScreenEffect*> effects;
    const Camera* cam = e.mainCamera;
    if (!cam || !cam->gameObject || !cam->gameObject->ActiveInHierarchy()) return effects;
    for (const auto& c : cam->gameObject->Components()) {
        const auto* fx = ComponentAs<const ScreenEffect>(c.get());
        if (!fx || !fx->enabled || !fx->mat) continue;
        if (fx->effect == "grayscale" && fx->mat->GetFloat("_Intensity") <= 0) continue;
        // Pixelation is motion for the eye (the picture breaks up and settles): none while motion
        // is kept small.
        if (fx->effect == "pixelate" && (fx->mat->GetInt("_Pixelate") <= 1 || ReduceMotion(e))) continue;
        if (fx->effect != "grayscale" && fx->effect != "pixelate") continue;
        effects.push_back(fx);
    }
    return effects;
}

void GlRenderer::RunEffects(const std::vector<const ScreenEffect*>& effects, GLuint finalFbo, int w, int h,
                            bool smooth) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glActiveTexture(GL_TEXTURE0);
    GLuint src = scene_.Texture();
    // The edges are smoothed first, on the world as drawn; with nothing to do, a plain copy.
    std::vector<const ScreenEffect*> steps;
    if (smooth || effects.empty()) steps.push_back(nullptr);
    steps.insert(steps.end(), effects.begin(), effects.end());
    const size_t n = steps.size();
    for (size_t i = 0; i < n; ++i) {
        const bool last = i + 1 == n;
        RenderTarget& ping = i % 2 == 0 ? pingA_ : pingB_;
        if (last) {
            glBindFramebuffer(GL_FRAMEBUFFER, finalFbo);
            glViewport(0, 0, w, h);
        } else {
            ping.Ensure(w, h, false, 0);
            ping.BindForDrawing();
        }
        GLuint program = copyProgram_;
        const ScreenEffect* fx = steps[i];
        if (!fx && smooth) {
            program = smoothProgram_;
            glUseProgram(program);
        } else if (fx && fx->effect == "grayscale") {
            program = grayProgram_;
            glUseProgram(program);
            glUniform1f(U(program, "uIntensity"), fx->mat->GetFloat("_Intensity"));
        } else if (fx && fx->effect == "pixelate") {
            program = pixelateProgram_;
            glUseProgram(program);
            glUniform2f(U(program, "uSize"), static_cast<float>(w), static_cast<float>(h));
            glUniform1f(U(program, "uCell"), static_cast<float>(fx->mat->GetInt("_Pixelate")));
        } else {
            glUseProgram(program);
        }
        glBindTexture(GL_TEXTURE_2D, src);
        glUniform1i(U(program, "uSrc"), 0);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        CountDraw(stats_);
        if (!last) src = ping.Texture();
    }
}

// False unless offscreen is set and a frame has been drawn into output_; the arguments are then
// left as they were. The size returned is that of the last offscreen frame.
bool GlRenderer::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) const {
    if (!offscreen_ || !output_.Framebuffer()) return false;
    width = output_.Width();
    height = output_.Height();
    std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, output_.Framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL's rows start at the bottom.
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // Flips the picture: with a height of 480, output row 0 is taken from GL's row 479 and output
    // row 479 from GL's row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.begin() + static_cast<long>(static_cast<size_t>(height - 1 - y) * row), row,
                    rgba.begin() + static_cast<long>(static_cast<size_t>(y) * row));
    return true;
}

}  // namespace engine::gl
