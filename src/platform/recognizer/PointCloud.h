#pragma once
// A named cloud of exactly 32 points, normalised when it is built: scaled into the unit box,
// moved to its centroid, resampled along its strokes, and moved again so that the 32 resampled
// points have their centroid at the origin (where the pointer lingered must not move the shape).
// The name is kept as given (drawings use "").
//
// A cloud is always built, whatever the points. When they cannot be normalised - no points, one
// point, all points at one place, no stroke with two points at different places, or coordinates
// whose span overflows a float - IsUsable() is false: the recognizer never matches such a cloud
// (as a drawing it yields "No match", as a template it is skipped) and the template reader
// refuses to load one.
#include "platform/recognizer/Point.h"

#include <array>
#include <span>
#include <string>

namespace engine::recognizer {

class PointCloud {
public:
    static constexpr int SamplingResolution = 32;

    PointCloud() = default;
    PointCloud(std::string name, std::span<const Point> rawPoints);

    const std::string& Name() const { return name_; }
    const std::array<Point, SamplingResolution>& Points() const { return points_; }
    bool IsUsable() const { return usable_; }

private:
    std::string name_;
    std::array<Point, SamplingResolution> points_{};
    bool usable_ = false;
};

} // namespace engine::recognizer
