#pragma once
// The $P normalisation steps, one small function each, in the order a cloud applies them:
// Scale, Centroid + TranslateTo, PathLength + Resample, and Centroid + TranslateTo once more on the
// resampled points. Everything is computed in 32-bit floats in a
// fixed order, because templates and drawings must score the same on every machine, bit for bit.
#include "platform/recognizer/Point.h"

#include <span>
#include <vector>

namespace engine::recognizer {

class Geometry {
public:
    static float SqrEuclideanDistance(const Point& a, const Point& b);
    static float EuclideanDistance(const Point& a, const Point& b);

    // Uniform scale into the unit box, anchored at the smallest X and Y. A drawing without extent
    // divides by zero here; the NaNs that follow are caught by PointCloud::IsUsable().
    static std::vector<Point> Scale(std::span<const Point> points);
    // Mean X and mean Y. No points: (NaN, NaN).
    static Point Centroid(std::span<const Point> points);
    static std::vector<Point> TranslateTo(std::span<const Point> points, const Point& to);

    // Sum of segment lengths within strokes; the jump from one stroke to the next is not drawn.
    static float PathLength(std::span<const Point> points);

    // Resamples to exactly n points spread evenly along the drawn path. Always returns n slots and
    // never writes past them; *placed tells how many were really produced (fewer than n means the
    // path could not be resampled, e.g. it has no length). Slots not produced hold (0, 0, 0).
    static std::vector<Point> Resample(std::span<const Point> points, int n, int* placed = nullptr);

    // The same steps without new arrays, for building clouds without allocating more than once:
    // Scale and TranslateTo in place, and Resample into out (out.size() points; returns how many
    // were placed; slots not produced are left as they were).
    static void ScaleInPlace(std::span<Point> points);
    static void TranslateInPlace(std::span<Point> points, const Point& to);
    static int ResampleInto(std::span<const Point> points, std::span<Point> out);
};

} // namespace engine::recognizer
