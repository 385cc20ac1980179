#pragma once
// The quick way to classify, with exactly the answers of Recognizer::Classify (class and score to
// the last bit, same tie-break). It differs only in how much work it skips:
// - templates are copied once into flat x / y arrays;
// - per template the 32 x 32 squared distances are computed once and shared by all 14 cloud
//   distances (the same float operations as the plain path, so the same values);
// - a start is skipped when even every point taking its nearest partner (matched or not) could
//   not beat the best so far;
// - a cloud distance stops as soon as its partial sum can no longer be strictly smaller than the
//   best distance so far (sums only grow; equal is not better, so the earlier template still wins);
// - the nearest free point is found four floats at a time (SSE2 where available);
// - scratch lives on the stack: ClassifyIndex() allocates nothing.
#include "platform/recognizer/PointCloud.h"
#include "platform/recognizer/Result.h"

#include <span>
#include <string>
#include <vector>

namespace engine::recognizer {

class FastClassifier {
public:
    struct Match {
        int templateIndex = -1; // -1: "No match"
        float score = 0.0f;
    };

    FastClassifier() = default;
    explicit FastClassifier(std::span<const PointCloud> templates);

    // Allocation-free. The index refers to the templates as given to the constructor.
    Match ClassifyIndex(const PointCloud& candidate) const;
    Result Classify(const PointCloud& candidate) const;

    int TemplateCount() const { return static_cast<int>(names_.size()); }
    const std::string& TemplateName(int index) const { return names_[static_cast<std::size_t>(index)]; }

private:
    float LowerBound(const float* nearest, int start, float bound) const;
    float BoundedCloudDistance(const float* distances, int start, float bound) const;

    std::vector<float> xs_;
    std::vector<float> ys_;
    std::vector<std::string> names_;
    std::vector<char> usable_;
    float weights_[PointCloud::SamplingResolution] = {};
    int step_ = 1;
};

} // namespace engine::recognizer
