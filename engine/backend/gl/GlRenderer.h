// The renderer: draws the engine's scene with OpenGL ES 3.0 each frame. The world (lit meshes
// in instanced batches, tubes bent along splines, contact shadows, outlines, particles, trails
// and world-space labels) goes into a multisampled offscreen picture; the camera's full-screen
// effects take it to the screen; the user interface is drawn on top.
//
// What the meshes, pictures and motions are comes from a Look (Look.h) given before Init. It
// reads the scene and never changes it: animator states turn into motions only while drawing.
#pragma once

#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/backend/gl/Font.h"
#include "engine/backend/gl/GlUtil.h"
#include "engine/backend/gl/Look.h"
#include "engine/backend/gl/MeshData.h"
#include "engine/backend/gl/Painter.h"
#include "engine/backend/gl/WorldScale.h"

namespace engine::gl {

// The passes of a frame, in drawing order, for the time each takes (GlRenderer::SetPassTiming).
enum class FramePass {
    Clear,
    Gather,  // walking the scene (CPU only)
    Opaque,
    Tubes,
    Outlines,
    Background,
    Shadows,
    Transparent,
    Labels,
    Particles,
    Effects,
    Interface
};
inline constexpr int kFramePasses = 12;
inline constexpr const char* kFramePassNames[kFramePasses] = {"clear",    "gather",     "opaque",  "tubes",
                                                              "outlines", "background", "shadows", "see-through",
                                                              "labels",   "particles",  "effects", "interface"};

struct FrameStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int tubes = 0;
    int particles = 0;
    int uiVertices = 0;
    int triangles = 0;  // of the world's meshes, tubes and outline hulls (not sprites or the interface)
    double drawMs = 0;  // time spent in Draw (with a software GL this includes the rasterising)
    // With pass timing on: the process's CPU time in each pass, every thread's (a software GL's
    // rasteriser threads too), which a busy machine changes far less than the wall time.
    double passCpuMs[kFramePasses] = {};
};

class GlRenderer : public IRenderer {
public:
    struct Options {
        std::string fontPath;
        // Multisampling of the world picture; below 0 the renderer chooses for the device: none
        // on a software GL, where every sample costs as much as a pixel, else 4. Without
        // multisampling, an edge-smoothing pass takes the world to the screen.
        int samples = -1;
        // The GPU's name where the GL hides it (a browser's WebGL says only "WebKit WebGL").
        std::string gpu;
        // The window's framebuffer is RGBA8 like the world picture, so a multisampled picture can
        // be resolved straight into it (not so for a canvas without alpha).
        bool windowIsRgba8 = true;
        // The share of the screen's resolution the world is drawn at (the interface and text are
        // always drawn at the whole): 0 chooses it from the frame times on a software GL and
        // keeps the whole on a GPU (the windowed builds); otherwise that share (the tools'
        // pictures keep the whole, so they stay the same from run to run).
        float worldScale = 1;
    };

    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // The game's meshes, pictures, surface code and hooks; before Init (the surface code is
    // compiled into the lit shader). Without one, only the built-in pictures are known.
    void SetLook(Look look) { look_ = std::move(look); }

    // Needs a current GL ES 3.0 context. False with a reason when a shader or the font fails.
    bool Init(const Options& options, std::string* error);
    void Draw(Engine& engine) override;

    // Frames go to the default framebuffer (a window) unless offscreen is set: then into a
    // picture of the engine's screen size that ReadPixels returns (screenshots, tests).
    void SetOffscreen(bool offscreen) { offscreen_ = offscreen; }
    // Leaves out every frame whose picture would be the last one's (DrewLastFrame then says so):
    // everything a frame shows is gathered before anything is drawn (the world's items, tubes,
    // quads and labels, the camera, the effects, the interface's stream) and compared, as a
    // digest, with what the last drawn frame showed. A still screen then costs the gathering only.
    void SetDrawOnlyChanges(bool on) { drawOnlyChanges_ = on; }
    // The next frame is drawn whatever it shows (the window lost its picture).
    void Invalidate() { haveLast_ = false; }
    [[nodiscard]] bool DrewLastFrame() const override { return drew_; }
    // The last frame as RGBA rows from the top.
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) const;

    [[nodiscard]] const FrameStats& Stats() const { return stats_; }
    // The multisampling chosen by Init.
    [[nodiscard]] int Samples() const { return samples_; }
    // The share of the screen's resolution the world was last drawn at.
    [[nodiscard]] float WorldShare() const { return worldScale_.Scale(); }
    // Whether a GPU by this name rasterises on the CPU (Mesa's llvmpipe, Chromium's SwiftShader).
    [[nodiscard]] static bool SoftwareGpu(const std::string& name);
    // Finishes the GL's work after every pass so that each pass's CPU time is its own: a
    // benchmark's breakdown of the frame (it makes the frame itself slower).
    void SetPassTiming(bool on) { passTiming_ = on; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    struct Instance {
        float model[16];
        float color0[4];
        float color1[4];
        float params[4];  // the look's mark, gloss, the look's variant, flatness
    };
    struct Item {
        int mesh = -1;
        Instance inst{};
        float depth = 0;
        bool transparent = false;
        bool lookSurface = false;  // its surface asks for a mark or a variant: the look's code draws it
        const Outline* outline = nullptr;
    };
    struct SpriteVertex {
        float pos[3];
        float uv[2];
        uint8_t color[4];
        float shape[2];
    };
    // What the world pass gathers from the scene each frame.
    struct WorldFrame {
        std::vector<Item> items;
        std::vector<Item> outlines;
        std::vector<SpriteVertex> shadows;
        std::vector<SpriteVertex> sprites;  // particles and trails
        std::vector<SpriteVertex> labels;   // world-space text
        MeshData tubes;
        std::unordered_map<const GameObject*, Mat4> world;  // of the objects with a spline
        // Benders to draw as tubes (at full opacity), with their mesh's look.
        struct Bent {
            const Bender* bender;
            const MeshLook* look;
        };
        std::vector<Bent> benders;
        float tubeGloss = 0;            // the tubes are one draw: they share the last one's gloss
        bool tubesLookSurface = false;  // and the look's surface code when one of them asks for it
        void Clear() {
            items.clear();
            outlines.clear();
            shadows.clear();
            sprites.clear();
            labels.clear();
            tubes.vertices.clear();
            tubes.indices.clear();
            world.clear();
            benders.clear();
            tubesLookSurface = false;
        }
    };
    // A mesh name's look and its uploaded meshes (-1: not built yet or nothing to draw).
    struct MeshSlot {
        const MeshLook* look = nullptr;
        int mesh = -2;  // -2: not built yet
        int hull = -2;
    };
    class Pass;

    MeshSlot& Slot(const std::string& name);
    int MeshId(MeshSlot& slot);
    int HullId(MeshSlot& slot);
    int SizedMeshId(const MeshLook& look, float sx, float sz);
    int Upload(const MeshData& m);
    void BindInstanceAttributes(size_t firstInstance) const;

    // The world pass (GlRenderer_World.cpp).
    void CollectWorld(Engine& e, const Mat4& view);
    void Visit(Engine& e, const GameObject& o, const Mat4& parent, float alpha, const Motion* hinge, const Mat4& view);
    void AddMeshItem(Engine& e, const Outline* outline, const MeshRenderer& r, const Mat4& m, float alpha,
                     const Mat4& view);
    void AddShadow(const ContactShadow& shadow, const Mat4& m, float alpha);
    void AddTube(const Bender& b, const MeshLook& look, const Mat4& cameraWorld);
    void AddWorldText(const Text& t, const Mat4& m, float alpha);
    void AddParticles(const GameObject& o, const ParticleEffect& p, const Mat4& m, const Mat4& view);
    void AddTrail(const Trail& t, const Mat4& view);
    void DrawWorld(Engine& e, const Mat4& viewProj, Vec3 camPos, int w, int h);
    void DrawSprites(GLuint program, const std::vector<SpriteVertex>& v, const Mat4& viewProj);

    // Screen passes. The background goes behind the opaque world, after it.
    void DrawBackground(const Camera& cam, int w, int h);
    // The camera's effects that change the picture this frame (a grey-scale at 0 or a pixelate
    // of one-pixel cells leaves it as it is).
    [[nodiscard]] std::vector<const ScreenEffect*> ActiveEffects(const Engine& e) const;
    // smooth: the edge-smoothing pass first (a world drawn at the whole resolution without
    // multisampling).
    void RunEffects(const std::vector<const ScreenEffect*>& effects, GLuint finalFbo, int w, int h, bool smooth);

    // The user interface (GlRenderer_Ui.cpp): its stream built, then drawn.
    void BuildUi(Engine& e, int w, int h);
    void DrawFocusRing(const FocusRing& ring, float w, float h);
    bool reduceMotion_ = false;  // this frame's: fewer particles
    void FlushUi(int w, int h);
    // A digest of everything the frame gathered to draw.
    [[nodiscard]] uint64_t Digest(const Camera* camera, const std::vector<const ScreenEffect*>& effects,
                                  const Mat4& viewProj, int w, int h) const;
    // The end of a pass, for pass timing.
    void Lap(FramePass pass);

    bool ready_ = false;
    bool windowIsRgba8_ = true;
    bool offscreen_ = false;
    bool drawOnlyChanges_ = false, haveLast_ = false, drew_ = true;
    uint64_t lastDigest_ = 0;  // of what the last drawn frame showed
    bool passTiming_ = false;
    std::clock_t lap_ = 0;
    int samples_ = 4;
    bool smoothEdges_ = false;  // no multisampling: the edge-smoothing pass instead
    WorldScale worldScale_;
    std::chrono::steady_clock::time_point lastDrawn_{};  // the start of the last drawn frame
    bool lastFrameDrawn_ = false;
    FrameStats stats_;

    // The lit meshes: plain, and with the look's surface code for the instances that ask for it.
    GLuint litProgram_ = 0, litLookProgram_ = 0, outlineProgram_ = 0;
    // The world's quads: the contact shadows' blobs, the labels' glyphs, and every shape.
    GLuint blobProgram_ = 0, labelProgram_ = 0, spriteProgram_ = 0;
    GLuint backgroundProgram_ = 0, copyProgram_ = 0, smoothProgram_ = 0, grayProgram_ = 0, pixelateProgram_ = 0;
    // The interface, a program per group of the Painter's shape kinds: rounded rectangles and
    // their shadows, whole discs and rings, glyphs, and the rarer shapes.
    static constexpr int kUiGroups = 4;
    static int UiGroupOf(int kind);
    static int UiGroupKinds(int group);  // the KINDS bits of a group's program
    GLuint uiPrograms_[kUiGroups] = {};
    GLuint emptyVao_ = 0;
    GLuint instanceBuffer_ = 0;
    GLuint spriteVao_ = 0, spriteVbo_ = 0;
    GLuint tubeVao_ = 0, tubeVbo_ = 0, tubeIbo_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    GLuint fontTexture_ = 0;

    RenderTarget scene_, pingA_, pingB_, output_;
    std::vector<GpuMesh> meshes_;
    std::unordered_map<std::string, MeshSlot> slots_;
    std::map<std::tuple<const MeshLook*, int, int>, int> sizedMeshes_;

    Look look_;
    Font font_;
    Painter painter_;
    WorldFrame frame_;
    std::vector<Instance> instanceScratch_;
    float time_ = 0;
};

}  // namespace engine::gl
