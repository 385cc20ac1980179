#pragma once
// DynamicResolution: the render scale that keeps a host's frames within their time budget. The host feeds
// it the time between the frames it drew; it answers the share of the screen's pixels the scene should
// render at (RenderPipeline::SetRenderScale). The work of a frame grows with its pixels, so a frame that is
// over budget shrinks the scale by the square root of how far over it is, at once; a frame rate that holds
// its budget lets it grow back in small steps, and a scale that proved too much is not tried again for a
// few seconds, so the picture does not pump. Times in milliseconds; a lone long gap (a tab in the
// background, a pause) is ignored rather than taken for a slow frame, but long gaps in a row count.
#include <array>
#include <cstddef>

namespace engine {

class DynamicResolution {
public:
    struct Settings {
        double budgetMs = 1000.0 / 60.0; // the frame time to hold
        float minScale = 0.25f;
        float stepUp = 0.05f;   // growth after a window that held the budget
        int holdFrames = 240;   // how long a scale that was too much stays off limits
        double stallMs = 250.0; // longer gaps are not frames the host drew back to back
    };
    DynamicResolution() = default;
    explicit DynamicResolution(const Settings& settings) : settings_(settings) {}

    // One drawn frame's interval; returns the scale to render the next frames at.
    float Frame(double intervalMs);
    float Scale() const { return scale_; }
    // The median of the last window, 0 until a window is full.
    double MedianMs() const { return median_; }

    static constexpr std::size_t Window = 12;

private:
    Settings settings_;
    std::array<double, Window> window_{};
    std::size_t count_ = 0;
    float scale_ = 1.0f;
    float ceiling_ = 1.0f; // the lowest scale seen to be over budget, while it is held off
    int heldFor_ = 0;      // frames since the ceiling was set
    double median_ = 0;
    int longInARow_ = 0;
};

} // namespace engine
