#pragma once
// [SECTION] NullDevice: a device that draws nothing and remembers what it was asked.
//
// Tests read the last frame (its commands, copies and per-pass counts) and the texture table.
// A pass is the stretch of commands after a marker, named by it; commands before the first
// marker belong to the pass "" (the frame start). It validates a list exactly as the GLES
// device does, so a draw list that passes here does not fail on the GPU for a handle reason.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/graphics/model/Device.h"

namespace engine::gfx {

class NullDevice : public Device {
public:
    struct TextureInfo {
        int width = 0;
        int height = 0;
        TextureFilter filter = TextureFilter::Linear;
    };
    struct PassStats {
        std::string name;
        std::size_t drawCalls = 0;
        std::size_t triangles = 0;
        std::size_t blits = 0;
        std::size_t clears = 0;
        std::size_t targetChanges = 0;
    };
    struct BlitRecord {
        std::string pass;
        std::string shader;
        TextureRef source;
        TargetHandle target = 0;
        std::map<std::string, float> floats;
    };
    struct Frame {
        std::vector<DrawCommand> commands;
        std::vector<PassStats> passes; // in frame order; a name may repeat
        std::vector<BlitRecord> blits;
        std::vector<glm::ivec2> targetSizes;
        std::size_t vertices = 0;
        std::size_t triangles = 0;
        std::size_t drawCalls = 0;
    };

    explicit NullDevice(glm::ivec2 screenSize = {1080, 1920});

    TextureId LoadTexture(const Image& image, TextureFilter filter = TextureFilter::Linear) override;
    void UnloadTexture(TextureId id) override;
    bool HasTexture(TextureId id) const override;
    void Execute(const DrawList& list) override;
    glm::ivec2 ScreenSize() const override { return screen_; }
    // What a phone's GPU takes; tests set a smaller one.
    int MaxTextureSize() const override { return maxTextureSize; }
    int maxTextureSize = 4096;

    const Frame& LastFrame() const { return last_; }
    std::size_t FramesExecuted() const { return frames_; }
    const std::map<TextureId, TextureInfo>& Textures() const { return textures_; }
    std::size_t TexturesLoaded() const { return loadedTotal_; } // ever, including unloaded ones
    // The first pass of the last frame with this name; throws std::out_of_range if none.
    const PassStats& Pass(const std::string& name) const;

private:
    glm::ivec2 screen_;
    std::map<TextureId, TextureInfo> textures_;
    TextureId nextId_ = 1;
    std::size_t loadedTotal_ = 0;
    std::size_t frames_ = 0;
    Frame last_;
};

} // namespace engine::gfx
