#pragma once
// RenderTextureDescriptor: the size of a target (the camera's, for passes that size theirs from it).
namespace engine {

struct RenderTextureDescriptor {
    int width = 0;
    int height = 0;
    int depthBufferBits = 0; // the camera target has none: draws go in order
};

} // namespace engine
