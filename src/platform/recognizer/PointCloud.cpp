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
    // One working copy, normalised in place: the same steps and float operations as the
    // one-array-per-step functions, with one allocation instead of three.
    std::vector<Point> work(rawPoints.begin(), rawPoints.end());
    Geometry::ScaleInPlace(work);
    Geometry::TranslateInPlace(work, Geometry::Centroid(work));
    const int placed = Geometry::ResampleInto(work, points_);
    // The centroid above is of the recorded points, so it leans towards wherever the pointer lingered:
    // a press held still before drawing adds a point every frame at one place and pulls the whole cloud
    // off its template (a quick circle begun after half a second's pause scored 0.46 instead of 1).
    // Centring the evenly spaced points again makes the cloud depend on the shape alone.
    if (placed == SamplingResolution) Geometry::TranslateInPlace(points_, Geometry::Centroid(points_));

    const float length = Geometry::PathLength(work);
    usable_ = !work.empty() && AllFinite(work) && std::isfinite(length) && length > 0.0f &&
              placed == SamplingResolution && AllFinite(points_);
}

} // namespace engine::recognizer
