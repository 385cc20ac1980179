#pragma once
// ScriptableRenderContext: where a pass submits its command buffers; they run at once, in order,
// into the frame being built.
namespace engine {

class CommandBuffer;
class RenderPipeline;

class ScriptableRenderContext {
public:
    explicit ScriptableRenderContext(RenderPipeline& pipeline) : pipeline_(pipeline) {}
    void ExecuteCommandBuffer(const CommandBuffer& cmd);

private:
    RenderPipeline& pipeline_;
};

} // namespace engine
