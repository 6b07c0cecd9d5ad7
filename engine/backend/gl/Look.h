// What the renderer is told about how a game looks. The renderer itself knows meshes, materials,
// instances, text, the user interface and effects; a look fills in the rest before Init:
//
// - meshes by name (built in code on first use, with their gloss, contact shadow, outline hull,
//   an always-drawn ink line, a hinge, or drawn as a tube along a Bender's interval);
// - pictures of the interface by sprite name;
// - GLSL for the lit surfaces (patterns and tints chosen per instance by its material);
// - hooks: the motion an animator's state stands for, what a material gives its surface, and
//   places in the world and interface passes to look at what was drawn and add to it.
//
// Nothing here touches GL, so a look builds and is tested without a GL context.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Function.h"
#include "engine/backend/gl/MeshData.h"
#include "engine/backend/gl/Painter.h"

namespace engine::gl {

// What the renderer adds to an object while drawing it, from its animator's state; it never
// changes the scene, only how an object and its children are drawn.
struct Motion {
    Vec3 scale = Vec3::One();  // about the object's origin (3D) or its rectangle's centre (UI)
    Vec3 offset;               // world units (3D) or reference units, y up (UI)
    Vec3 euler;                // extra rotation, degrees (3D only)
    float alpha = 1;
    bool hidden = false;
    // Hinged meshes below the object (MeshLook::hinged) turn by hingeAngle degrees about their
    // own x axis, up to the next object whose motion drives hinges.
    bool drivesHinges = false;
    float hingeAngle = 0;
    float dim = 0;    // 0..1: greyed out
    float flash = 0;  // 0..1: a red warning flash
    float glow = 0;   // 0..1: a highlight
    // UI: a sprite worn on a small white disc at the widget's top right corner.
    const char* badge = nullptr;
};

// A soft blob on the ground under a mesh.
struct ContactShadow {
    Vec2 half;           // half the footprint on the ground (x, z); zero: no shadow
    bool scaled = true;  // half is multiplied by the object's x and z scale
    Vec2 margin;         // added to the half footprint after scaling
    float strength = 0.3f;
    float ground = 0.004f;  // the height the shadow lies at
};

// How a tube is laid along a spline.
struct TubeShape {
    float halfWidth = 0.036f, halfThickness = 0.02f;  // of the flat cross-section, at scale 1
    int sides = 10;
    float ringSpacing = 0.018f;  // one ring per this much length, within minRings..maxRings
    int minRings = 8, maxRings = 64;
    float markLength = 0.045f;  // the surface's u grows by one per this much length
    float gloss = 0.4f;         // the tubes of a frame are one draw and share the last one's gloss
    // A tag the look may hang on a tube (SurfaceParams::tagMark): a disc of tagRadius facing the
    // camera, brought tagLift toward it so that it lies over what is round it (both at scale 1).
    float tagRadius = 0, tagLift = 0;
};

struct MeshLook {
    Function<MeshData()> build;
    // Built for the object's x and z scale instead, so rounded corners keep their radius (the
    // scale is then taken out of the placement); sizes are rounded to a hundredth.
    Function<MeshData(float sizeX, float sizeZ)> buildSized;
    // A hull of its own for the Outline component, when the mesh's own has too many edges.
    Function<MeshData()> buildHull;
    float gloss = 0.12f;  // unless the material has "_Gloss"
    ContactShadow shadow;
    // An outline drawn whatever the Outline component says (width in pixels at 1080 wide; 0: none).
    Color inkColor;
    float inkWidth = 0;
    bool hinged = false;
    // Drawn along the interval of the object's Bender with this cross-section, not as a mesh.
    std::optional<TubeShape> tube;
};

// A picture drawn into the square centred in a rectangle, tinted by a colour.
struct SpriteLook {
    Function<void(Painter&, const Rect&, Color)> draw;
    // One colour: on a button it becomes a round candy face with the picture in white or ink.
    bool glyph = false;
};

// What an instance's first material gives the lit surface, besides its colours.
struct SurfaceParams {
    float mark = -1;    // the look's per-instance mark (vParams.x)
    float variant = 0;  // the look's per-instance switch (vParams.z)
    float flat = 0;     // 0..1: less modelling by the light; "_Flat" when the material has it
    // A tube's tag (TubeShape::tagRadius), drawn when tagMark >= 0, the mark of its vertices, at
    // tagAt in the spline's own space; its u and v run from 0 to 1 across it, v upward on screen.
    float tagMark = -1;
    Vec3 tagAt;
};

// Lets a look add meshes to the world once the scene has been walked.
class WorldPass {
public:
    virtual void AddMesh(const MeshRenderer& renderer, const Mat4& world) = 0;

protected:
    ~WorldPass() = default;
};

// The look's part in every frame. All of them run on the drawing thread inside Draw.
class LookHooks {
public:
    virtual ~LookHooks() = default;
    virtual void BeginFrame(const Engine& engine) { (void)engine; }
    // The motion for an object with an animator (world objects and widgets alike).
    virtual Motion MotionOf(const GameObject& object, const Animator& animator) {
        (void)object;
        (void)animator;
        return {};
    }
    // A mesh's (or tube's) first material: mark, variant, flatness.
    virtual void Surface(const std::string& mesh, const Material& material, SurfaceParams& out) {
        (void)mesh;
        (void)material;
        (void)out;
    }
    // A tube's first material, with the object whose Bender lays it: as Surface unless the look
    // wants more of a tube (a tag).
    virtual void TubeSurface(const GameObject& tube, const std::string& mesh, const Material& material,
                             SurfaceParams& out) {
        (void)tube;
        Surface(mesh, material, out);
    }
    // Every mesh put into the world this frame (not tubes), with its placement.
    virtual void MeshSeen(const std::string& mesh, const Mat4& world) {
        (void)mesh;
        (void)world;
    }
    virtual void WorldGathered(WorldPass& pass) { (void)pass; }
    // Every widget drawn this frame, in drawing order, with its rectangle and opacity.
    virtual void WidgetSeen(const GameObject& widget, const Rect& drawn, float alpha) {
        (void)widget;
        (void)drawn;
        (void)alpha;
    }
    // After the last widget, before the interface goes to the screen.
    virtual void InterfaceDrawn(Painter& painter, float width, float height) {
        (void)painter;
        (void)width;
        (void)height;
    }
};

struct Look {
    std::unordered_map<std::string, MeshLook> meshes;
    std::unordered_map<std::string, SpriteLook> sprites;
    // GLSL in the lit fragment shader defining `vec3 LookSurface(vec3 albedo)`, which turns a
    // surface's albedo into what is lit. It may read the shader's inputs vWorld, vUv, vMark (the
    // vertex's MeshData mark), vMain (1 on a mesh's first-material surfaces) and vParams (x: the
    // instance's mark, y: gloss, z: variant, w: flatness), and the uniforms it declares below.
    // It runs only for the instances (and tubes) whose SurfaceParams ask for a mark (>= 0) or a
    // variant (> 0); every other surface is drawn by a plain program that takes albedo as it is.
    std::string surfaceShader;
    std::vector<std::pair<std::string, std::vector<Vec3>>> surfaceUniforms;  // vec3 arrays by name
    std::unique_ptr<LookHooks> hooks;
};

}  // namespace engine::gl
