#include "platform/recognizer/FastClassifier.h"

#include "platform/recognizer/Recognizer.h"

#include <cstdint>
#include <limits>

namespace engine::recognizer {

FastClassifier::FastClassifier(std::span<const PointCloud> templates) {
    xs_.reserve(templates.size() * N);
    ys_.reserve(templates.size() * N);
    for (const PointCloud& t : templates) {
        for (const Point& p : t.Points()) {
            xs_.push_back(p.x);
            ys_.push_back(p.y);
        }
        names_.push_back(t.Name());
        usable_.push_back(t.IsUsable() ? 1 : 0);
    }
    for (int k = 0; k < N; ++k) weights_[k] = Recognizer::Weight(k, N);
    step_ = Recognizer::Step(N);
}

FastClassifier::Match FastClassifier::ClassifyIndex(const PointCloud& candidate) const {
    if (!candidate.IsUsable()) return {};
    float cx[N];
    float cy[N];
    for (int i = 0; i < N; ++i) {
        cx[i] = candidate.Points()[static_cast<std::size_t>(i)].x;
        cy[i] = candidate.Points()[static_cast<std::size_t>(i)].y;
    }
    // forward[i][j]: candidate i to template j; backward is its transpose, so both directions
    // scan contiguous rows. (a - b) and (b - a) round to the same magnitude, so the values equal
    // those the plain path computes in either direction.
    float forward[N * N];
    float backward[N * N];

    float best = std::numeric_limits<float>::max();
    int bestIndex = -1;
    const int count = TemplateCount();
    for (int t = 0; t < count; ++t) {
        if (!usable_[static_cast<std::size_t>(t)]) continue;
        const float* tx = xs_.data() + static_cast<std::size_t>(t) * N;
        const float* ty = ys_.data() + static_cast<std::size_t>(t) * N;
        for (int i = 0; i < N; ++i) {
            for (int j = 0; j < N; ++j) {
                const float dx = cx[i] - tx[j];
                const float dy = cy[i] - ty[j];
                forward[i * N + j] = dx * dx + dy * dy;
            }
        }
        for (int i = 0; i < N; ++i)
            for (int j = 0; j < N; ++j) backward[j * N + i] = forward[i * N + j];

        float bound = best;
        for (int s = 0; s < N; s += step_) {
            const float d1 = BoundedCloudDistance(forward, s, bound);
            if (d1 < bound) bound = d1;
            const float d2 = BoundedCloudDistance(backward, s, bound);
            if (d2 < bound) bound = d2;
        }
        if (bound < best) {
            best = bound;
            bestIndex = t;
        }
    }
    if (bestIndex < 0 || names_[static_cast<std::size_t>(bestIndex)].empty()) return {};
    return {bestIndex, Recognizer::ScoreFromDistance(best)};
}

Result FastClassifier::Classify(const PointCloud& candidate) const {
    const Match m = ClassifyIndex(candidate);
    if (m.templateIndex < 0) return {Recognizer::NoMatch, 0.0f};
    return {TemplateName(m.templateIndex), m.score};
}

float FastClassifier::BoundedCloudDistance(const float* distances, int start, float bound) const {
    std::uint32_t matched = 0;
    float sum = 0.0f;
    int i = start;
    for (int k = 0; k < N; ++k) {
        const float* row = distances + i * N;
        float minDistance = std::numeric_limits<float>::infinity();
        int index = 0;
        for (int j = 0; j < N; ++j) {
            if ((matched >> j) & 1u) continue;
            if (row[j] < minDistance) {
                minDistance = row[j];
                index = j;
            }
        }
        matched |= 1u << index;
        sum += weights_[k] * minDistance;
        // Each term is >= 0, so the sum never shrinks: once it reaches the bound this start
        // cannot produce a strictly smaller distance.
        if (sum >= bound) return sum;
        i = i + 1 == N ? 0 : i + 1;
    }
    return sum;
}

} // namespace engine::recognizer
