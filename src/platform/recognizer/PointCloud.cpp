#include "platform/recognizer/PointCloud.h"

#include "platform/recognizer/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::recognizer {
namespace {
bool AllFinite(std::span<const Point> points) {
    return std::all_of(points.begin(), points.end(),
                       [](const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}
} // namespace

PointCloud::PointCloud(std::string name, std::span<const Point> rawPoints) : name_(std::move(name)) {
    const std::vector<Point> scaled = Geometry::Scale(rawPoints);
    const std::vector<Point> centred = Geometry::TranslateTo(scaled, Geometry::Centroid(scaled));
    int placed = 0;
    const std::vector<Point> resampled = Geometry::Resample(centred, SamplingResolution, &placed);
    std::copy(resampled.begin(), resampled.end(), points_.begin());

    const float length = Geometry::PathLength(centred);
    usable_ = !centred.empty() && AllFinite(centred) && std::isfinite(length) && length > 0.0f &&
              placed == SamplingResolution && AllFinite(points_);
}

} // namespace engine::recognizer
