/*
 * Copies each template's points into separate x and y rows and matches a candidate against them
 * through a search kernel held as a function pointer. Construction picks the first SIMD kernel
 * offered, or the portable one, and UsePath can swap it later. ClassifyIndex runs the search and
 * turns the distance into a score; Classify only adds the name. Rows, names and usable flags share
 * one index, the template's position in the input.
 */
#include "platform/recognizer/FastClassifier.h"

#include "platform/recognizer/Recognizer.h"

namespace engine::recognizer {
namespace {

constexpr int MaxPaths = 16;

fast::SearchPath BestPath() {
    fast::SearchPath paths[MaxPaths];
    if (fast::SimdPaths(paths, MaxPaths) > 0) return paths[0];
    return {"portable", &fast::SearchPortable};
}

} // namespace

FastClassifier::FastClassifier() : path_(BestPath()) {
    for (int k = 0; k < fast::N; ++k)
        weights_[k] = Recognizer::Weight(k, fast::N);
}

// Delegating first sets the kernel and the weights, both of which ClassifyIndex needs.
FastClassifier::FastClassifier(std::span<const PointCloud> templates) : FastClassifier() {
    rows_.resize(templates.size());
    for (std::size_t t = 0; t < templates.size(); ++t) {
        for (int k = 0; k < fast::N; ++k) {
            rows_[t].x[k] = templates[t].Points()[static_cast<std::size_t>(k)].x;
            rows_[t].y[k] = templates[t].Points()[static_cast<std::size_t>(k)].y;
        }
        names_.push_back(templates[t].Name());
        // An unusable template keeps its slot, so the index a search returns still fits the
        // caller's list; the search skips it by this flag.
        usable_.push_back(templates[t].IsUsable() ? 1 : 0);
    }
}

std::vector<std::string> FastClassifier::Paths() {
    fast::SearchPath paths[MaxPaths];
    const int n = fast::SimdPaths(paths, MaxPaths);
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
        names.emplace_back(paths[i].name);
    names.emplace_back("portable");
    return names;
}

bool FastClassifier::UsePath(std::string_view name) {
    if (name == "portable") {
        path_ = {"portable", &fast::SearchPortable};
        return true;
    }
    fast::SearchPath paths[MaxPaths];
    const int n = fast::SimdPaths(paths, MaxPaths);
    for (int i = 0; i < n; ++i) {
        if (name == paths[i].name) {
            path_ = paths[i];
            return true;
        }
    }
    return false;
}

FastClassifier::Match FastClassifier::ClassifyIndex(const PointCloud& candidate) const {
    if (!candidate.IsUsable() || rows_.empty()) return {};
    alignas(64) float cx[fast::N];
    alignas(64) float cy[fast::N];
    for (int i = 0; i < fast::N; ++i) {
        cx[i] = candidate.Points()[static_cast<std::size_t>(i)].x;
        cy[i] = candidate.Points()[static_cast<std::size_t>(i)].y;
    }
    const fast::SearchData data{rows_.data(), usable_.data(), TemplateCount(), weights_};
    const fast::SearchResult r = path_.search(data, cx, cy);
    // A negative index means no template won. A winner with an empty name also gives no match,
    // even when a named template came second.
    if (r.templateIndex < 0 || names_[static_cast<std::size_t>(r.templateIndex)].empty()) return {};
    return {r.templateIndex, Recognizer::ScoreFromDistance(r.distance)};
}

Result FastClassifier::Classify(const PointCloud& candidate) const {
    const Match m = ClassifyIndex(candidate);
    if (m.templateIndex < 0) return {Recognizer::NoMatch, 0.0f};
    return {TemplateName(m.templateIndex), m.score};
}

} // namespace engine::recognizer
