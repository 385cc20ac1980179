#pragma once
// The pieces FastClassifier shares with its search kernels (one per SIMD target, plus plain C++).
#include "platform/recognizer/PointCloud.h"

namespace engine::recognizer::fast {

constexpr int N = PointCloud::SamplingResolution;

// One template's points, split into x and y rows so that SIMD loads see contiguous floats.
struct alignas(64) TemplateRows {
    float x[N];
    float y[N];
};

struct SearchData {
    const TemplateRows* templates = nullptr;
    const char* usable = nullptr;
    int count = 0;
    const float* weights = nullptr; // weights[k] = Recognizer::Weight(k, N)
};

struct SearchResult {
    int templateIndex = -1; // -1: nothing below the largest float
    float distance = 0.0f;
};

// A bound summed in another order than the real sum may round up to a little above it. Real sums
// have at most 32 non-negative terms, so orders differ by far less than 2^-16 of the value (plus
// the underflow slack of subnormal terms): shrinking by that keeps every bound at or below the real
// sequential sum.
inline float SafeBound(float sum) {
    return sum * (1.0f - 1.0f / 65536.0f) - 1e-36f;
}

// Whether value beats limit: smaller, or equal when equal is enough (an earlier template).
inline bool Beats(float value, bool inclusive, float limit) {
    return value < limit || (inclusive && value == limit);
}

// Finds the template with the smallest greedy cloud match distance to the candidate (cx, cy),
// the lowest index among equal distances: exactly what Recognizer::Classify picks.
using SearchFunction = SearchResult (*)(const SearchData& data, const float* cx, const float* cy);

struct SearchPath {
    const char* name;
    SearchFunction search;
};

// The plain C++ kernel: every build and every CPU has it.
SearchResult SearchPortable(const SearchData& data, const float* cx, const float* cy);
// SIMD kernels this build has and this CPU can run, best first (none without Highway).
int SimdPaths(SearchPath* out, int capacity);

} // namespace engine::recognizer::fast
