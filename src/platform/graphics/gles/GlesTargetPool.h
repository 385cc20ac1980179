#pragma once
// Colour render targets (RGBA8 texture + framebuffer, bilinear, no depth) pooled by size. A multisampled
// target draws into a multisampled renderbuffer of its own (msFramebuffer) that the device resolves into
// the texture before anything reads it: shapes get smooth edges without a shader of their own.
// A frame acquires the temporary targets its draw list requests and releases them all at its
// end; a target nobody asked for during the last kKeepFrames frames is deleted, so a size used
// once (a resized window) does not hold GPU memory for ever.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::gfx {

class GlesTargetPool {
public:
    struct Target {
        unsigned int framebuffer = 0; // GL names (GLuint)
        unsigned int texture = 0;
        unsigned int msFramebuffer = 0; // multisampled: drawn into, resolved into `texture`
        unsigned int msColor = 0;
        int samples = 1;
        glm::ivec2 size{0};
        std::uint64_t lastUsed = 0;
        bool inUse = false;
    };
    static constexpr std::uint64_t kKeepFrames = 120;

    GlesTargetPool() = default;
    ~GlesTargetPool();
    GlesTargetPool(const GlesTargetPool&) = delete;
    GlesTargetPool& operator=(const GlesTargetPool&) = delete;

    // Makes a standalone target (the device's screen uses one); throws GlesError if the
    // framebuffer is incomplete.
    static Target Create(glm::ivec2 size, int samples = 1);
    // The framebuffer draws go to.
    static unsigned int DrawFramebuffer(const Target& t) {
        return t.msFramebuffer ? t.msFramebuffer : t.framebuffer;
    }
    static void Destroy(Target& target);

    // Index into the pool, valid until EndFrame.
    // A target of `size` with `samples` samples a pixel (1: none).
    std::size_t Acquire(glm::ivec2 size, int samples = 1);
    const Target& Get(std::size_t index) const { return targets_[index]; }
    void EndFrame();
    std::size_t Size() const { return targets_.size(); }

private:
    std::vector<Target> targets_;
    std::uint64_t frame_ = 0;
};

} // namespace engine::gfx
