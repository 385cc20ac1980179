#include "platform/graphics/scene/RenderPipelineResolution.h"

#include <algorithm>
#include <cmath>

namespace engine {

float DynamicResolution::Frame(double intervalMs) {
    if (!(intervalMs > 0)) return scale_;
    // One long gap is a stall (a tab in the background, a pause); long gaps in a row are just slow frames.
    if (intervalMs > settings_.stallMs && ++longInARow_ < 3) {
        count_ = 0; // what comes after a stall starts a new window
        return scale_;
    }
    if (intervalMs <= settings_.stallMs) longInARow_ = 0;
    if (ceiling_ < 1.0f && ++heldFor_ >= settings_.holdFrames) {
        ceiling_ = std::min(1.0f, ceiling_ + settings_.stepUp);
        heldFor_ = 0;
    }
    window_[count_++] = intervalMs;
    if (count_ < Window) return scale_;
    std::array<double, Window> sorted = window_;
    std::nth_element(sorted.begin(), sorted.begin() + Window / 2, sorted.end());
    median_ = sorted[Window / 2];
    count_ = 0;
    const double budget = settings_.budgetMs;
    if (median_ > budget * 1.2) {
        // Over budget: the pixels that would fit, and a little less so the next window holds.
        const float fit = scale_ * static_cast<float>(std::sqrt(budget / median_)) * 0.95f;
        ceiling_ = scale_;
        heldFor_ = 0;
        scale_ = std::max(settings_.minScale, std::min(fit, scale_ - settings_.stepUp));
    } else if (median_ <= budget * 1.08 && scale_ < ceiling_) {
        scale_ = std::min(ceiling_, scale_ + settings_.stepUp);
        if (ceiling_ - scale_ < settings_.stepUp / 2) scale_ = ceiling_;
    }
    scale_ = std::clamp(scale_, settings_.minScale, 1.0f);
    return scale_;
}

} // namespace engine
