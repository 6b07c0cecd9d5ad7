// Shader compilation and offscreen targets.
#include "engine/backend/gl/GlUtil.h"

#include <vector>

namespace engine::gl {

namespace {

// Builds shader programs in batches and manages offscreen framebuffers. Add issues the compile and
// link calls and queues the handles in pending_; Finish later reads the link statuses, gathers a
// log if one failed, and empties the queue. A render target pairs a texture with a framebuffer
// and, above one sample, adds a multisampled framebuffer that is drawn into instead. Ensure has to
// run before drawing, and with samples Resolve has to run after drawing and before the texture is
// read.
GLuint StartShader(GLenum type, const std::string& source) {
    const GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    return s;
}

// Empty when the shader compiled, but also when it failed without a log; Finish then moves on to
// the next place to look.
std::string ShaderLog(GLuint s) {
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return {};
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so log.data() is a terminated string even when the reported length
    // is 0.
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

}  // namespace

ProgramSet::~ProgramSet() {
    // Unfinished: nothing of it is handed out.
    for (const Pending& p : pending_) {
        // GL only marks an attached shader for deletion; it goes once the program below is
        // deleted.
        glDeleteShader(p.vertex);
        glDeleteShader(p.fragment);
        glDeleteProgram(p.program);
    }
}

GLuint ProgramSet::Add(const std::string& vs, const std::string& fs, std::string name) {
    Pending p{glCreateProgram(), StartShader(GL_VERTEX_SHADER, vs), StartShader(GL_FRAGMENT_SHADER, fs),
              std::move(name)};
    glAttachShader(p.program, p.vertex);
    glAttachShader(p.program, p.fragment);
    glLinkProgram(p.program);
    pending_.push_back(std::move(p));
    return pending_.back().program;
}

bool ProgramSet::Finish(std::string* error) {
    bool ok = true;
    // Only the first failure is described, because ok turns false there. If the second and third
    // of three programs fail, *error names the second.
    for (const Pending& p : pending_) {
        GLint linked = 0;
        glGetProgramiv(p.program, GL_LINK_STATUS, &linked);
        if (!linked && ok) {
            ok = false;
            std::string why = ShaderLog(p.vertex);
            if (!why.empty()) {
                why = " (vertex): " + why;
            } else if (why = ShaderLog(p.fragment); !why.empty()) {
                why = " (fragment): " + why;
            } else {
                GLint len = 0;
                glGetProgramiv(p.program, GL_INFO_LOG_LENGTH, &len);
                std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
                glGetProgramInfoLog(p.program, static_cast<GLsizei>(log.size()), nullptr, log.data());
                why = std::string(" (link): ") + log.data();
            }
            if (error) *error = p.name + why;
        }
    }
    // A separate pass, since ok must be final first: a failure in the last program also deletes
    // the earlier ones.
    for (const Pending& p : pending_) {
        glDetachShader(p.program, p.vertex);
        glDetachShader(p.program, p.fragment);
        glDeleteShader(p.vertex);
        glDeleteShader(p.fragment);
        if (!ok) glDeleteProgram(p.program);
    }
    // After success the programs belong to the caller; with the queue empty the destructor no
    // longer deletes them.
    pending_.clear();
    return ok;
}

void RenderTarget::Ensure(int width, int height, bool depth, int samples) {
    // The fbo_ test forces a build on first use and after Release, which leaves depth_ and
    // samples_ as they were.
    if (width == width_ && height == height_ && depth == depth_ && samples == samples_ && fbo_) return;
    Release();
    width_ = width;
    height_ = height;
    depth_ = depth;
    samples_ = samples;

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and this texture has only level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    // Depth goes only to the framebuffer that is drawn into: with 4 samples depthRb_ stays 0 and
    // msDepthRb_ is made instead.
    if (depth && samples <= 1) {
        glGenRenderbuffers(1, &depthRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    }
    if (samples > 1) {
        glGenFramebuffers(1, &msFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        glGenRenderbuffers(1, &msColorRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, msColorRb_);
        // Same format as the texture, which a multisample resolve requires.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColorRb_);
        if (depth) {
            glGenRenderbuffers(1, &msDepthRb_);
            glBindRenderbuffer(GL_RENDERBUFFER, msDepthRb_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepthRb_);
        }
    }
    // Framebuffer 0 is bound on return, not whichever was bound before.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::BindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_ ? msFbo_ : fbo_);
    glViewport(0, 0, width_, height_);
}

void RenderTarget::Resolve() const {
    if (!msFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads the multisampled framebuffer directly when there is one, so the target's own texture is
// not updated.
void RenderTarget::ResolveInto(GLuint drawFramebuffer) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_ ? msFbo_ : fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads fbo_ even with samples, because a multisampled blit cannot scale; Resolve must therefore
// have run first.
void RenderTarget::StretchInto(GLuint drawFramebuffer, int width, int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::Release() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    if (msColorRb_) glDeleteRenderbuffers(1, &msColorRb_);
    if (msDepthRb_) glDeleteRenderbuffers(1, &msDepthRb_);
    // Zeroed handles make a second Release harmless.
    texture_ = fbo_ = depthRb_ = msFbo_ = msColorRb_ = msDepthRb_ = 0;
    width_ = height_ = 0;
}

}  // namespace engine::gl
