#include "platform/recognizer/Recognizer.h"

#include "platform/recognizer/Geometry.h"

#include <limits>
#include <vector>

// Scores must come out bit for bit the same on every build and path: no fused multiply-adds, which
// both compilers would otherwise form for C++ on targets that have them.
#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace engine::recognizer {

Result Recognizer::Classify(const PointCloud& candidate, std::span<const PointCloud> templates, int* winner) {
    if (winner) *winner = -1;
    if (!candidate.IsUsable()) return {NoMatch, 0.0f};
    float bestDistance = std::numeric_limits<float>::max();
    int best = -1;
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const PointCloud& t = templates[i];
        if (!t.IsUsable()) continue;
        const float d = GreedyCloudMatch(candidate.Points(), t.Points());
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    if (best < 0 || templates[static_cast<std::size_t>(best)].Name().empty()) return {NoMatch, 0.0f};
    if (winner) *winner = best;
    return {templates[static_cast<std::size_t>(best)].Name(), ScoreFromDistance(bestDistance)};
}

float Recognizer::GreedyCloudMatch(std::span<const Point> a, std::span<const Point> b) {
    const int n = static_cast<int>(a.size());
    if (n == 0 || a.size() != b.size()) return std::numeric_limits<float>::infinity();
    const int step = Step(n);
    float minimum = std::numeric_limits<float>::max();
    for (int i = 0; i < n; i += step) {
        const float d1 = CloudDistance(a, b, i);
        const float d2 = CloudDistance(b, a, i);
        if (d1 < minimum) minimum = d1;
        if (d2 < minimum) minimum = d2;
    }
    return minimum;
}

float Recognizer::CloudDistance(std::span<const Point> p, std::span<const Point> q, int start) {
    const int n = static_cast<int>(p.size());
    if (q.size() < p.size() || start < 0 || start >= n) return std::numeric_limits<float>::infinity();
    // Plain pointers and byte flags: the reference path is also what debug and sanitizer builds
    // compare against, and there checked containers would dominate its cost.
    std::vector<char> matchedFlags(static_cast<std::size_t>(n), 0);
    char* matched = matchedFlags.data();
    const Point* a = p.data();
    const Point* b = q.data();
    float sum = 0.0f;
    int i = start;
    do {
        int index = -1;
        float minDistance = std::numeric_limits<float>::infinity();
        for (int j = 0; j < n; ++j) {
            if (matched[j]) continue;
            const float d = Geometry::SqrEuclideanDistance(a[i], b[j]);
            if (d < minDistance) {
                minDistance = d;
                index = j;
            }
        }
        // Only non-finite points get here (usable clouds never do): take the first free point so
        // every point is still matched once.
        if (index < 0) {
            while (matched[++index]) {
            }
            minDistance = Geometry::SqrEuclideanDistance(a[i], b[index]);
        }
        matched[index] = 1;
        sum += Weight((i - start + n) % n, n) * minDistance;
        i = (i + 1) % n;
    } while (i != start);
    return sum;
}

int Recognizer::Step(int n) {
    int step = 0;
    while ((step + 1) * (step + 1) <= n)
        ++step;
    return step > 0 ? step : 1;
}

float Recognizer::Weight(int k, int n) {
    return 1.0f - static_cast<float>(k) / static_cast<float>(n);
}

float Recognizer::ScoreFromDistance(float distance) {
    const float score = (2.0f - distance) / 2.0f;
    return score > 0.0f ? score : 0.0f;
}

} // namespace engine::recognizer
