#pragma once
// The pairs of templates that are too alike: one of them, drawn exactly, scores at least the lower
// of the two entries' minimum scores against the other (the match distance is symmetric).
//
// Matching a pair in full costs tens of microseconds, so matching every pair made a set of 1,000
// take 20 seconds. Here clouds with the very same points are matched once per group, and every other
// pair first gets a lower bound on its distance that costs a few hundred additions; a pair the bound
// cannot rule out is matched start by start, each start given up once its sum passes the distance
// the pair may have. The pairs and scores are exactly those of matching every pair in full. The work
// is still quadratic in the number of distinct clouds, at a couple of microseconds a pair.
#include "platform/recognizer/PointCloud.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace gesture_tool {

struct AlikePair {
    std::size_t first = 0; // entry indices, first < second
    std::size_t second = 0;
    float score = 0.0f; // of either template against the other
    float lower = 0.0f; // the lower of the two minimum scores
};

// clouds[i] empty: entry i did not read and takes no part. minScores[i] is entry i's
// minPassingScore. The pairs come ordered by first, then second.
std::vector<AlikePair> FindAlikePairs(std::span<const std::optional<engine::recognizer::PointCloud>> clouds,
                                      std::span<const float> minScores);

// A lower bound on Recognizer::GreedyCloudMatch of two clouds. Each cloud keeps, for every cell of
// a grid over the normalised square, the least squared distance from the cell to any of its points;
// a point of the other cloud lying in that cell is at least that far from whatever point it is
// matched with. The match weighs those squared distances in a known order for each start, and
// pairs every point of both clouds exactly once.
class DistanceBound {
public:
    static constexpr int Cells = 32; // per side, over [-1, 1]

    explicit DistanceBound(const engine::recognizer::PointCloud& cloud);

    // Never above the float distance GreedyCloudMatch computes, rounding included.
    static double Lower(const DistanceBound& a, const DistanceBound& b);
    // Lower(a, b) > limit, with less work.
    static bool Exceeds(const DistanceBound& a, const DistanceBound& b, double limit);

private:
    // At most the smallest weighted sum, over the start points the match tries, of `from`'s points
    // matched into `to`.
    static double OneWay(const DistanceBound& from, const DistanceBound& to);

    std::vector<float> cellDistance_; // Cells * Cells, row by row
    std::vector<int> pointCell_;      // the cell of each point, -1 outside the grid
};

} // namespace gesture_tool
