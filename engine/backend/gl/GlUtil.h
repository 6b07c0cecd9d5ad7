// Small helpers around the OpenGL ES 3.0 API: the one header that includes it, shader programs
// and owning handles for buffers, textures and framebuffers.
#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <vector>

namespace engine::gl {

// Programs built together: every compile and link is issued first and no status is asked until
// all are under way, so a driver that compiles in the background (a browser's GPU process) is
// never made to wait for each in turn, and other start-up work can run meanwhile.
class ProgramSet {
public:
    ProgramSet() = default;
    ProgramSet(const ProgramSet&) = delete;
    ProgramSet& operator=(const ProgramSet&) = delete;
    ~ProgramSet();

    // Starts building a program from `#version 300 es` sources; the handle is usable once
    // Finish has said yes.
    GLuint Add(const std::string& vertexSource, const std::string& fragmentSource, std::string name);
    // Asks for every program's status; false with the first failure's log in *error (every
    // program of the set is deleted then).
    bool Finish(std::string* error);

private:
    struct Pending {
        GLuint program, vertex, fragment;
        std::string name;
    };
    std::vector<Pending> pending_;
};

// An offscreen colour target (RGBA8 texture) with an optional depth buffer, and an optional
// multisampled twin that resolves into it.
class RenderTarget {
public:
    RenderTarget() = default;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    ~RenderTarget() { Release(); }

    // (Re)creates the target when the size or sample count changed.
    void Ensure(int width, int height, bool depth, int samples);
    // Binds the framebuffer to draw into (the multisampled one when there is one).
    void BindForDrawing() const;
    // Copies the multisampled picture into the texture; nothing to do without samples.
    void Resolve() const;
    // Copies the picture straight into another framebuffer of the same size (of the same format
    // when the picture is multisampled).
    void ResolveInto(GLuint drawFramebuffer) const;
    // Stretches the (single-sampled or resolved) picture over another framebuffer of that size,
    // filtered.
    void StretchInto(GLuint drawFramebuffer, int width, int height) const;
    void Release();

    [[nodiscard]] GLuint Texture() const { return texture_; }
    [[nodiscard]] GLuint Framebuffer() const { return fbo_; }
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }

private:
    int width_ = 0, height_ = 0, samples_ = 0;
    bool depth_ = false;
    GLuint texture_ = 0, fbo_ = 0, depthRb_ = 0;
    GLuint msFbo_ = 0, msColorRb_ = 0, msDepthRb_ = 0;
};

}  // namespace engine::gl
