#pragma once
// The quick way to classify, with exactly the answers of Recognizer::Classify (class and score to
// the last bit, same tie-break). It differs only in how much work it skips (see FastSearch-inl.h):
// templates are tried in order of a lower bound on their distance, within a template the most
// promising start first, and a cloud distance stops once it can no longer win. The inner loops run
// on the best SIMD kernel the CPU supports (Highway: AVX-512, AVX2, SSE4, NEON, WebAssembly SIMD,
// ...) or on a plain C++ one; every kernel gives the same answers.
//
// ClassifyIndex() allocates nothing for sets of up to 256 templates.
#include "platform/recognizer/FastSearch.h"
#include "platform/recognizer/PointCloud.h"
#include "platform/recognizer/Result.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::recognizer {

class FastClassifier {
public:
    struct Match {
        int templateIndex = -1; // -1: "No match"
        float score = 0.0f;
    };

    FastClassifier();
    explicit FastClassifier(std::span<const PointCloud> templates);

    // Allocation-free (up to 256 templates). The index refers to the templates as given.
    Match ClassifyIndex(const PointCloud& candidate) const;
    Result Classify(const PointCloud& candidate) const;

    int TemplateCount() const { return static_cast<int>(names_.size()); }
    const std::string& TemplateName(int index) const { return names_[static_cast<std::size_t>(index)]; }

    // The kernels this build can run on this CPU, best (the default) first; "portable" is last.
    static std::vector<std::string> Paths();
    // Switches to the named kernel; false (and no change) for a name not in Paths().
    bool UsePath(std::string_view name);
    const char* PathName() const { return path_.name; }

private:
    std::vector<fast::TemplateRows> rows_;
    std::vector<std::string> names_;
    std::vector<char> usable_;
    alignas(64) float weights_[PointCloud::SamplingResolution] = {};
    fast::SearchPath path_;
};

} // namespace engine::recognizer
