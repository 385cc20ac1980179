/*
 * Turns recorded strokes into scaled, centred and evenly spaced points, and measures the distances
 * that matching adds up. The versions returning vectors copy the input or allocate the slots, then
 * call the in-place ones, so both routes do the same float operations. No state is kept between
 * calls. Input that cannot be normalised is not rejected here: it shows up as non-finite
 * coordinates or a low placed count, which the PointCloud constructor tests.
 */
#include "platform/recognizer/Geometry.h"

#include <cmath>
#include <limits>

// Scores must come out bit for bit the same on every build and path: no fused multiply-adds, which
// both compilers would otherwise form for C++ on targets that have them.
#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace engine::recognizer {

// Recognizer sums this squared value directly, so taking a root here would change every score.
float Geometry::SqrEuclideanDistance(const Point& a, const Point& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

float Geometry::EuclideanDistance(const Point& a, const Point& b) {
    return std::sqrt(SqrEuclideanDistance(a, b));
}

namespace {
struct Box {
    float minX, minY, size;
};
// An empty span leaves the starting extremes in place and gives a size of minus infinity;
// ScaleInPlace then has no point to divide.
Box Bounds(std::span<const Point> points) {
    float minX = std::numeric_limits<float>::max();
    float minY = std::numeric_limits<float>::max();
    float maxX = -std::numeric_limits<float>::max();
    float maxY = -std::numeric_limits<float>::max();
    for (const Point& p : points) {
        if (p.x < minX) minX = p.x;
        if (p.y < minY) minY = p.y;
        if (p.x > maxX) maxX = p.x;
        if (p.y > maxY) maxY = p.y;
    }
    const float sizeX = maxX - minX;
    const float sizeY = maxY - minY;
    // The longer side divides both axes, which keeps the proportions: a 200 by 50 drawing ends up
    // 1 wide and 0.25 high.
    return {minX, minY, sizeX > sizeY ? sizeX : sizeY};
}
} // namespace

std::vector<Point> Geometry::Scale(std::span<const Point> points) {
    std::vector<Point> out(points.begin(), points.end());
    ScaleInPlace(out);
    return out;
}

void Geometry::ScaleInPlace(std::span<Point> points) {
    // Measured before the loop, because the loop overwrites the points it was measured from.
    const Box b = Bounds(points);
    for (Point& p : points)
        p = {(p.x - b.minX) / b.size, (p.y - b.minY) / b.size, p.strokeId};
}

Point Geometry::Centroid(std::span<const Point> points) {
    float cx = 0.0f;
    float cy = 0.0f;
    for (const Point& p : points) {
        cx += p.x;
        cy += p.y;
    }
    const float count = static_cast<float>(points.size());
    // The stroke number is only a filler; translating reads just x and y.
    return {cx / count, cy / count, 0};
}

std::vector<Point> Geometry::TranslateTo(std::span<const Point> points, const Point& to) {
    std::vector<Point> out(points.begin(), points.end());
    TranslateInPlace(out, to);
    return out;
}

// The offset is held by reference and read again for each point, so it must not be an element of
// points.
void Geometry::TranslateInPlace(std::span<Point> points, const Point& to) {
    for (Point& p : points)
        p = {p.x - to.x, p.y - to.y, p.strokeId};
}

float Geometry::PathLength(std::span<const Point> points) {
    float length = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i)
        if (points[i].strokeId == points[i - 1].strokeId)
            length += EuclideanDistance(points[i - 1], points[i]);
    return length;
}

std::vector<Point> Geometry::Resample(std::span<const Point> points, int n, int* placed) {
    // A negative n would turn into a huge size, so it gives an empty result instead.
    std::vector<Point> out(static_cast<std::size_t>(n > 0 ? n : 0));
    const int count = ResampleInto(points, out);
    if (placed) *placed = count;
    return out;
}

int Geometry::ResampleInto(std::span<const Point> points, std::span<Point> out) {
    const int n = static_cast<int>(out.size());
    int count = 0;
    if (!points.empty() && n > 0) {
        // n points have n - 1 gaps between them: a path of length 62 with 32 slots gets an
        // interval of 2.
        const float interval = PathLength(points) / static_cast<float>(n - 1);
        float accumulated = 0.0f;
        out[0] = points[0];
        count = 1;
        // Every placement fills a slot and the loop stops when the slots are full, so no input can
        // make it spin (a zero interval would otherwise place points forever) or run past the end.
        for (std::size_t i = 1; i < points.size() && count < n; ++i) {
            // The jump between strokes is skipped as in PathLength, but accumulated is kept, so
            // spacing carries on from one stroke into the next.
            if (points[i].strokeId != points[i - 1].strokeId) continue;
            float d = EuclideanDistance(points[i - 1], points[i]);
            if (accumulated + d < interval) {
                accumulated += d;
                continue;
            }
            Point start = points[i - 1];
            while (accumulated + d >= interval && count < n) {
                // With interval 2, accumulated 0.5 and a segment of 6, t is 1.5 / 6 = 0.25. That
                // leaves d = 4.5, so two more points fit before 0.5 is carried over.
                float t = (interval - accumulated) / d;
                // 0 / 0 arises when the path has no length; both ends are then the same place, so
                // halfway is as good as anywhere.
                if (std::isnan(t))
                    t = 0.5f;
                else if (t < 0.0f)
                    t = 0.0f;
                else if (t > 1.0f)
                    t = 1.0f;
                const Point q{(1.0f - t) * start.x + t * points[i].x, (1.0f - t) * start.y + t * points[i].y,
                              points[i].strokeId};
                out[static_cast<std::size_t>(count++)] = q;
                d = accumulated + d - interval;
                accumulated = 0.0f;
                start = q;
            }
            accumulated = d;
        }
        // Rounding can leave the final point unplaced.
        if (count == n - 1) out[static_cast<std::size_t>(count++)] = points.back();
    }
    return count;
}

} // namespace engine::recognizer
