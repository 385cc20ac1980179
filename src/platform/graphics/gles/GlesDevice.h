#pragma once
// [SECTION] GlesDevice: executes draw lists with OpenGL ES 3.0.
//
// The frame is drawn into the device's own screen target (so it can be read back, saved and
// presented the same way on every host); Present() copies it to the window and swaps.
// Shaders are compiled once in the constructor, vertex and index buffers grow and are reused,
// temporary targets come from a pool. Needs its host's context current on this thread.
// GL's own types stay out of this header: names are held as unsigned int (GLuint), locations and
// parameters as int (GLint); GlesDevice.cpp checks that they are the same types.
#include <map>
#include <string>
#include <vector>

#include "platform/graphics/gles/GlesHost.h"
#include "platform/graphics/gles/GlesProgram.h"
#include "platform/graphics/gles/GlesTargetPool.h"
#include "platform/graphics/model/Device.h"

namespace engine::gfx {

class GlesDevice : public Device {
public:
    explicit GlesDevice(GlesHost& host);
    ~GlesDevice() override;
    GlesDevice(const GlesDevice&) = delete;
    GlesDevice& operator=(const GlesDevice&) = delete;

    TextureId LoadTexture(const Image& image, TextureFilter filter = TextureFilter::Linear) override;
    void UnloadTexture(TextureId id) override;
    bool HasTexture(TextureId id) const override;
    void Execute(const DrawList& list) override;
    glm::ivec2 ScreenSize() const override { return screen_.size; }
    // Frames are drawn straight into the window's framebuffer instead of the device's own target, saving a
    // copy of the whole screen a frame (a phone's screen has many pixels). The host must keep the window's
    // drawable at the screen's size (Resize with it); ReadPixels then reads the window before it is shown.
    // Only for hosts that never save frames after presenting them (the page).
    void DrawToWindow();
    int MaxTextureSize() const override { return maxTextureSize_; }
    // A new screen target of `size` (a resized window or canvas); it starts black. Throws GlesError
    // for a size below 1x1 or one GL cannot make, keeping the old target.
    void Resize(glm::ivec2 size);
    // Smooth edges: a target that shapes are drawn into (the scene's image) draws with `samples` samples a
    // pixel (clamped to what the GL offers; 1, the default, draws without), resolved before anything reads
    // it. Targets only copied into (the blur's) and the screen, where the interface's panels, pictures and
    // text go, stay at one: on a phone's screen that would be four times its pixels for edges that are
    // mostly straight. Returns the count in use. Hosts that show frames to a player turn it on; tests that
    // compare pixels leave it off.
    int SetMultisample(int samples);
    int Multisample() const { return samples_; }

    // The last frame as an image, rows top-down (waits for the GPU).
    Image ReadPixels();
    void SavePng(const std::string& path);
    // Waits until the GPU has finished every frame submitted so far (benchmarks time the GPU work this way).
    void Finish();
    // Copies the frame to the window (scaled to its drawable size) and swaps.
    void Present();
    // Ends a frame that is not presented (offscreen): the GL queues every frame's commands, and
    // the buffer data they copied, until something flushes them, which a swap would do; without
    // this an offscreen run grows by megabytes per frame.
    void EndOffscreenFrame();

    std::size_t PooledTargets() const { return pool_.Size(); }

private:
    struct Texture {
        unsigned int id = 0;
        glm::ivec2 size{0};
    };
    // A content shader's program, compiled on first use and again when its source changed.
    struct ContentProgram {
        GlesProgram program;
        std::uint32_t revision = 0;
        int tex = -1, texel = -1;
        std::vector<std::string> floatNames;
        std::vector<int> floatLocations;
    };
    const ContentProgram& ContentProgramFor(BlitShaderId id);
    unsigned int Resolve(TextureRef ref, glm::ivec2* size);
    // A multisampled target's samples into its texture, when drawn into since the last time.
    void ResolveSamples(std::size_t handle);
    void Upload(const DrawList& list);
    void ApplyBlend(BlendMode mode);

    GlesHost& host_;
    GlesProgram sprite_;
    GlesProgram copy_;
    GlesProgram kawase_;
    int spriteViewProj_ = -1, spriteTex_ = -1;
    int copyTex_ = -1;
    int kawaseTex_ = -1, kawaseTexel_ = -1, kawaseOffset_ = -1;
    unsigned int vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::size_t vboBytes_ = 0, iboBytes_ = 0;
    GlesTargetPool::Target screen_;
    int maxTextureSize_ = 2048; // GL_MAX_TEXTURE_SIZE, asked when the device is made
    GlesTargetPool pool_;
    std::map<TextureId, Texture> textures_;
    TextureId nextId_ = 1;
    std::vector<std::size_t> frameTargets_; // draw-list handle - 1 -> pool index
    std::vector<bool> unresolved_;          // by draw-list handle: drawn into since its last resolve
    std::vector<bool> shaped_;              // by draw-list handle: shapes are drawn into it this frame
    std::size_t boundTarget_ = 0;           // the draw-list handle drawn into now
    int samples_ = 1;
    bool direct_ = false; // drawing into the window's framebuffer (DrawToWindow)
    std::vector<std::uint8_t> scratch_;
    std::vector<ContentProgram> contentPrograms_; // by shader id
};

} // namespace engine::gfx
