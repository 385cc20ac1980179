/*
 * Creates colour targets and lends them out by index for one frame. Acquire reuses a free target
 * of the same size and sample count or creates one; EndFrame takes them all back, deletes those
 * idle too long and advances the frame counter that ages are measured by. GL objects are freed by
 * explicit Destroy calls, since Target is a plain struct of names, so the context must still be
 * current when the pool dies.
 */
#include "platform/graphics/gles/GlesTargetPool.h"

#include <string>

#include <GLES3/gl3.h>

#include "platform/graphics/gles/GlesError.h"

namespace engine::gfx {

GlesTargetPool::~GlesTargetPool() {
    for (Target& t : targets_)
        Destroy(t);
}

// Leaves its texture and framebuffer bound, so callers must set their own bindings again. The
// pixels start undefined.
GlesTargetPool::Target GlesTargetPool::Create(glm::ivec2 size, int samples) {
    Target t;
    t.size = size;
    t.samples = samples > 1 ? samples : 1;
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter wants mipmaps; with level 0 alone the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Destroy(t);
        throw GlesError("render target " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                        " is incomplete (status " + std::to_string(status) + ")");
    }
    if (t.samples > 1) {
        glGenRenderbuffers(1, &t.msColor);
        glBindRenderbuffer(GL_RENDERBUFFER, t.msColor);
        // Same format and size as the texture, as GLES 3.0 demands of a multisample resolve.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, t.samples, GL_RGBA8, size.x, size.y);
        glGenFramebuffers(1, &t.msFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, t.msFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msColor);
        const GLenum ms = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (ms != GL_FRAMEBUFFER_COMPLETE) {
            Destroy(t);
            throw GlesError("render target " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                            " with " + std::to_string(samples) + " samples is incomplete (status " +
                            std::to_string(ms) + ")");
        }
    }
    return t;
}

// Zero names are skipped and all are zeroed at the end, so half-built targets and repeated calls
// are fine.
void GlesTargetPool::Destroy(Target& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.texture) glDeleteTextures(1, &t.texture);
    if (t.msFramebuffer) glDeleteFramebuffers(1, &t.msFramebuffer);
    if (t.msColor) glDeleteRenderbuffers(1, &t.msColor);
    t.framebuffer = t.texture = t.msFramebuffer = t.msColor = 0;
}

std::size_t GlesTargetPool::Acquire(glm::ivec2 size, int samples) {
    // Brings 0 and 1 to the same value that Create stores, or such requests would never match a
    // pooled target.
    samples = samples > 1 ? samples : 1;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        Target& t = targets_[i];
        if (!t.inUse && t.size == size && t.samples == samples) {
            t.inUse = true;
            t.lastUsed = frame_;
            return i;
        }
    }
    Target t = Create(size, samples);
    t.inUse = true;
    t.lastUsed = frame_;
    targets_.push_back(t);
    return targets_.size() - 1;
}

void GlesTargetPool::EndFrame() {
    for (std::size_t i = 0; i < targets_.size();) {
        Target& t = targets_[i];
        t.inUse = false;
        // With kKeepFrames at 120, a target last used in frame 10 survives the end of frame 130
        // (120 > 120 is false) and goes at the end of 131.
        if (frame_ - t.lastUsed > kKeepFrames) {
            Destroy(t);
            // The last target fills the gap and i stays put so that it is checked too. This
            // reorders the pool, which is why indices end with the frame.
            targets_[i] = targets_.back();
            targets_.pop_back();
        } else {
            ++i;
        }
    }
    ++frame_;
}

} // namespace engine::gfx
