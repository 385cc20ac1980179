#include "AlikePairs.h"

#include "platform/recognizer/Recognizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

using engine::recognizer::Point;
using engine::recognizer::PointCloud;
using engine::recognizer::Recognizer;

namespace gesture_tool {
namespace {

constexpr int N = PointCloud::SamplingResolution;
constexpr double CellSize = 2.0 / DistanceBound::Cells;
// Cells are widened by this much, so a point that rounding puts into the next cell is still covered.
constexpr double CellSlack = 1e-7;
// The bound is computed in doubles, the match in floats: this much below the real bound stays below
// anything the float match can round to.
constexpr double RoundingMargin = 1e-5;

bool Collides(float score, float lower) {
    return score >= lower;
}

// The largest distance at which a pair can still score `lower`, with room for the float rounding of
// the score; a negative value means any distance does (a minimum score of 0 takes every pair).
double MaxDistance(float lower) {
    return lower > 0.0f ? 2.0 * (1.0 - static_cast<double>(lower)) + 1e-5 : -1.0;
}

// Recognizer::CloudDistance(p, q, start) if it is at most `limit`, else nothing: the same greedy
// matching with the same float operations in the same order, given up as soon as its sum passes the
// limit. A sum of non-negative terms only grows, in floats too, so one given up would end above it.
std::optional<float> CloudDistanceWithin(const Point* p, const Point* q, int start, float limit) {
    static const auto weight = [] {
        std::array<float, N> w{};
        for (int k = 0; k < N; ++k)
            w[static_cast<std::size_t>(k)] = Recognizer::Weight(k, N);
        return w;
    }();
    // A matched point's X becomes NaN: its distance is NaN then, which is never nearer than anything.
    float qx[N], qy[N];
    for (int j = 0; j < N; ++j) {
        qx[j] = q[j].x;
        qy[j] = q[j].y;
    }
    float sum = 0.0f;
    for (int k = 0, i = start; k < N; ++k, i = i + 1 == N ? 0 : i + 1) {
        int index = 0;
        float nearest = INFINITY;
        for (int j = 0; j < N; ++j) {
            const float dx = p[i].x - qx[j], dy = p[i].y - qy[j];
            const float d = dx * dx + dy * dy;
            index = d < nearest ? j : index;
            nearest = d < nearest ? d : nearest;
        }
        qx[index] = NAN;
        sum += weight[static_cast<std::size_t>(k)] * nearest;
        if (sum > limit) return std::nullopt;
    }
    return sum;
}

// GreedyCloudMatch(a, b) if it is at most `limit` (any value when the limit is negative), else
// nothing. Each start is given up once it can no longer come in under the limit or the best so far.
std::optional<float> MatchWithin(const PointCloud& a, const PointCloud& b, double limit) {
    // Rounded up, so no float distance at or below the real limit is given up.
    float cap = limit < 0.0 ? INFINITY : std::nextafter(static_cast<float>(limit), INFINITY);
    std::optional<float> best;
    for (int start = 0; start < N; start += Recognizer::Step(N))
        for (const auto& [p, q] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
            const std::optional<float> d =
                CloudDistanceWithin(p->Points().data(), q->Points().data(), start, cap);
            if (!d) continue;
            if (!best || *d < *best) best = d;
            cap = std::min(cap, *d);
        }
    return best;
}

struct Group {
    std::vector<std::size_t> members;
    float lowestMin = 1.0f;
};

} // namespace

DistanceBound::DistanceBound(const PointCloud& cloud)
    : cellDistance_(static_cast<std::size_t>(Cells * Cells)), pointCell_(N, -1) {
    const auto& points = cloud.Points();
    for (int cy = 0; cy < Cells; ++cy) {
        const double y0 = -1.0 + cy * CellSize - CellSlack, y1 = -1.0 + (cy + 1) * CellSize + CellSlack;
        for (int cx = 0; cx < Cells; ++cx) {
            const double x0 = -1.0 + cx * CellSize - CellSlack, x1 = -1.0 + (cx + 1) * CellSize + CellSlack;
            double best = INFINITY;
            for (const Point& p : points) {
                const double dx = std::max({x0 - p.x, 0.0, p.x - x1});
                const double dy = std::max({y0 - p.y, 0.0, p.y - y1});
                best = std::min(best, dx * dx + dy * dy);
            }
            // Stored as float: rounding up by a few parts in 1e8 is inside RoundingMargin.
            cellDistance_[static_cast<std::size_t>(cy * Cells + cx)] = static_cast<float>(best);
        }
    }
    for (int i = 0; i < N; ++i) {
        const double cx = std::floor((points[static_cast<std::size_t>(i)].x + 1.0) / CellSize);
        const double cy = std::floor((points[static_cast<std::size_t>(i)].y + 1.0) / CellSize);
        if (cx >= 0 && cx < Cells && cy >= 0 && cy < Cells)
            pointCell_[static_cast<std::size_t>(i)] = static_cast<int>(cy) * Cells + static_cast<int>(cx);
    }
}

namespace {

struct Weights {
    double w[N];
    Weights() {
        for (int k = 0; k < N; ++k)
            w[k] = Recognizer::Weight(k, N);
    }
};
const Weights weights;

// The cell distances of `points`' points to the cloud of `field`, in point order; a point outside
// the grid gets no bound.
void Nearest(const std::vector<int>& pointCell, const std::vector<float>& field, double* out) {
    for (int i = 0; i < N; ++i) {
        const int cell = pointCell[static_cast<std::size_t>(i)];
        out[i] = cell < 0 ? 0.0 : field[static_cast<std::size_t>(cell)];
    }
}

// Whatever the order, the weights pair with the squared distances at best heaviest on nearest.
double AnyOrder(double* distances) {
    std::sort(distances, distances + N);
    double sum = 0.0;
    for (int k = 0; k < N; ++k)
        sum += weights.w[k] * distances[k];
    return sum;
}

} // namespace

double DistanceBound::OneWay(const DistanceBound& from, const DistanceBound& to) {
    // The match pairs each point of `from` with a distinct point of `to`, the k-th pairing weighing
    // weights[k]. A pair is never nearer than the cell distance of either of its points to the other
    // cloud, so for each start the sum is at least that of `from`'s own points in their order; and
    // whatever the order, at least that of `to`'s points with the heaviest weights on the nearest.
    double own[N], other[N];
    Nearest(from.pointCell_, to.cellDistance_, own);
    Nearest(to.pointCell_, from.cellDistance_, other);
    double inOrder = INFINITY;
    for (int start = 0; start < N; start += Recognizer::Step(N)) {
        double sum = 0.0;
        for (int k = 0; k < N; ++k)
            sum += weights.w[k] * own[(start + k) % N];
        inOrder = std::min(inOrder, sum);
    }
    return std::max(inOrder, AnyOrder(other));
}

double DistanceBound::Lower(const DistanceBound& a, const DistanceBound& b) {
    return std::min(OneWay(a, b), OneWay(b, a)) * (1.0 - RoundingMargin);
}

bool DistanceBound::Exceeds(const DistanceBound& a, const DistanceBound& b, double limit) {
    // Lower(a, b) > limit, found with as little work as may be: each start's sum is given up once it
    // passes the limit, and the sort is done only for a direction some start leaves open.
    const double scaled = limit / (1.0 - RoundingMargin);
    for (const auto& [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        bool open = false;
        for (int start = 0; start < N && !open; start += Recognizer::Step(N)) {
            double sum = 0.0;
            int k = 0;
            for (int i = start; k < N && sum <= scaled; ++k, i = i + 1 == N ? 0 : i + 1) {
                const int cell = from->pointCell_[static_cast<std::size_t>(i)];
                if (cell >= 0) sum += weights.w[k] * to->cellDistance_[static_cast<std::size_t>(cell)];
            }
            open = sum <= scaled;
        }
        if (!open) continue;
        double other[N];
        Nearest(to->pointCell_, from->cellDistance_, other);
        if (AnyOrder(other) <= scaled) return false;
    }
    return true;
}

namespace {

// The web build's standard library has no std::bit_cast.
std::uint32_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

} // namespace

std::vector<AlikePair> FindAlikePairs(std::span<const std::optional<PointCloud>> clouds,
                                      std::span<const float> minScores) {
    // Clouds with the very same coordinates score the same against everything: one group each.
    std::vector<Group> groups;
    std::vector<std::size_t> representative;
    std::map<std::vector<std::uint32_t>, std::size_t> groupOf;
    for (std::size_t i = 0; i < clouds.size(); ++i) {
        if (!clouds[i]) continue;
        std::vector<std::uint32_t> key;
        key.reserve(2 * N);
        for (const Point& p : clouds[i]->Points()) {
            key.push_back(Bits(p.x));
            key.push_back(Bits(p.y));
        }
        const auto [it, added] = groupOf.emplace(std::move(key), groups.size());
        if (added) {
            groups.emplace_back();
            representative.push_back(i);
        }
        Group& g = groups[it->second];
        g.members.push_back(i);
        g.lowestMin = std::min(g.lowestMin, minScores[i]);
    }
    std::vector<DistanceBound> bounds;
    bounds.reserve(groups.size());
    for (std::size_t r : representative)
        bounds.emplace_back(*clouds[r]);

    std::vector<AlikePair> pairs;
    const auto match = [&](std::size_t g, std::size_t h) {
        return Recognizer::ScoreFromDistance(Recognizer::GreedyCloudMatch(
            clouds[representative[g]]->Points(), clouds[representative[h]]->Points()));
    };
    const auto report = [&](std::size_t a, std::size_t b, float score) {
        const float lower = std::min(minScores[a], minScores[b]);
        if (Collides(score, lower)) pairs.push_back({std::min(a, b), std::max(a, b), score, lower});
    };
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::vector<std::size_t>& own = groups[g].members;
        if (own.size() > 1) {
            const float score = match(g, g);
            for (std::size_t x = 0; x < own.size(); ++x)
                for (std::size_t y = x + 1; y < own.size(); ++y)
                    report(own[x], own[y], score);
        }
        for (std::size_t h = g + 1; h < groups.size(); ++h) {
            const float lowest = std::min(groups[g].lowestMin, groups[h].lowestMin);
            const double reach = MaxDistance(lowest);
            if (reach >= 0.0 && DistanceBound::Exceeds(bounds[g], bounds[h], reach)) continue;
            const std::optional<float> distance =
                MatchWithin(*clouds[representative[g]], *clouds[representative[h]], reach);
            if (!distance) continue;
            const float score = Recognizer::ScoreFromDistance(*distance);
            if (!Collides(score, lowest)) continue;
            for (std::size_t a : own)
                for (std::size_t b : groups[h].members)
                    report(a, b, score);
        }
    }
    std::sort(pairs.begin(), pairs.end(), [](const AlikePair& x, const AlikePair& y) {
        return x.first != y.first ? x.first < y.first : x.second < y.second;
    });
    return pairs;
}

} // namespace gesture_tool
