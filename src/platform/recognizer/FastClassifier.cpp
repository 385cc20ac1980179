#include "platform/recognizer/FastClassifier.h"

#include "platform/recognizer/Recognizer.h"

#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Scores must come out bit for bit the same on every build and path: no fused multiply-adds, which
// both compilers would otherwise form for C++ on targets that have them.
#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace engine::recognizer {
namespace {

constexpr int N = PointCloud::SamplingResolution;
constexpr float Infinity = std::numeric_limits<float>::infinity();
static_assert(N % 4 == 0, "rows are scanned four floats at a time");

// Smallest of a row of N floats (never NaN here).
inline float RowMinimum(const float* row) {
#if defined(__SSE2__)
    __m128 m = _mm_load_ps(row);
    for (int k = 4; k < N; k += 4) m = _mm_min_ps(m, _mm_load_ps(row + k));
    m = _mm_min_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(2, 3, 0, 1)));
    m = _mm_min_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(1, 0, 3, 2)));
    return _mm_cvtss_f32(m);
#else
    float m = row[0];
    for (int j = 1; j < N; ++j) m = row[j] < m ? row[j] : m;
    return m;
#endif
}

// The free point nearest to a row's point: the smallest row[j] + taken[j] (taken is 0 for free
// points, +infinity for matched ones, so free values pass unchanged), lowest index on ties - the
// same choice as the plain scan, which replaces its choice only when strictly nearer.
inline int NearestFree(const float* row, const float* taken, float* distance) {
#if defined(__SSE2__)
    __m128 v[N / 4];
    __m128 m = _mm_set1_ps(Infinity);
    for (int k = 0; k < N / 4; ++k) {
        v[k] = _mm_add_ps(_mm_load_ps(row + 4 * k), _mm_load_ps(taken + 4 * k));
        m = _mm_min_ps(m, v[k]);
    }
    m = _mm_min_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(2, 3, 0, 1)));
    m = _mm_min_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(1, 0, 3, 2)));
    *distance = _mm_cvtss_f32(m);
    for (int k = 0; k < N / 4; ++k)
        if (const int hits = _mm_movemask_ps(_mm_cmpeq_ps(v[k], m))) return 4 * k + __builtin_ctz(static_cast<unsigned>(hits));
    return 0; // unreachable: some free value equals the minimum
#else
    float best = Infinity;
    int index = 0;
    for (int j = 0; j < N; ++j) {
        const float d = row[j] + taken[j];
        if (d < best) {
            best = d;
            index = j;
        }
    }
    *distance = best;
    return index;
#endif
}

} // namespace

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
    alignas(16) float cx[N];
    alignas(16) float cy[N];
    for (int i = 0; i < N; ++i) {
        cx[i] = candidate.Points()[static_cast<std::size_t>(i)].x;
        cy[i] = candidate.Points()[static_cast<std::size_t>(i)].y;
    }
    // forward[i][j]: candidate point i to template point j; backward[j][i] the same values, laid
    // out so that both directions scan contiguous rows. (a - b) and (b - a) round to the same
    // magnitude, so these are bit for bit the squared distances the plain path computes.
    alignas(16) float forward[N * N];
    alignas(16) float backward[N * N];
    // Each point's nearest point in the other cloud, matched or not: no match can be nearer.
    alignas(16) float nearestForward[N];
    alignas(16) float nearestBackward[N];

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
        for (int j = 0; j < N; ++j) {
            for (int i = 0; i < N; ++i) {
                const float dx = cx[i] - tx[j];
                const float dy = cy[i] - ty[j];
                backward[j * N + i] = dx * dx + dy * dy;
            }
        }
        for (int i = 0; i < N; ++i) {
            nearestForward[i] = RowMinimum(forward + i * N);
            nearestBackward[i] = RowMinimum(backward + i * N);
        }

        float bound = best;
        for (int s = 0; s < N; s += step_) {
            if (LowerBound(nearestForward, s, bound) < bound) {
                const float d1 = BoundedCloudDistance(forward, s, bound);
                if (d1 < bound) bound = d1;
            }
            if (LowerBound(nearestBackward, s, bound) < bound) {
                const float d2 = BoundedCloudDistance(backward, s, bound);
                if (d2 < bound) bound = d2;
            }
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

// The cloud distance from a start with every point taking its nearest partner, in the same order
// of float operations as the real sum. Each term can only be smaller than the real one and float
// rounding is monotonic, so this never exceeds the real distance. Stops once it reaches bound.
float FastClassifier::LowerBound(const float* nearest, int start, float bound) const {
    float sum = 0.0f;
    int i = start;
    for (int k = 0; k < N; ++k) {
        sum += weights_[k] * nearest[i];
        if (sum >= bound) return sum;
        i = i + 1 == N ? 0 : i + 1;
    }
    return sum;
}

float FastClassifier::BoundedCloudDistance(const float* distances, int start, float bound) const {
    alignas(16) float taken[N] = {};
    float sum = 0.0f;
    int i = start;
    for (int k = 0; k < N; ++k) {
        float nearest = 0.0f;
        const int index = NearestFree(distances + i * N, taken, &nearest);
        taken[index] = Infinity;
        sum += weights_[k] * nearest;
        // Each term is >= 0, so the sum never shrinks: once it reaches the bound this start
        // cannot produce a strictly smaller distance.
        if (sum >= bound) return sum;
        i = i + 1 == N ? 0 : i + 1;
    }
    return sum;
}

} // namespace engine::recognizer
