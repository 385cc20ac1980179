#pragma once
// The $P point-cloud recognizer, written to be read against the paper: greedy cloud matching with
// a step of floor(sqrt(n)) start points, weighted cloud distances, and a score of 1 - distance / 2.
// This is the plain path and the reference; FastClassifier gives the same answers quicker.
//
// Contract the game relies on:
// - templates are tried in order and only a strictly smaller distance wins, so on a tie the
//   earlier template is reported;
// - no templates, an unusable drawing, or a winner with an empty name give "No match", score 0;
// - unusable templates (see PointCloud) are skipped.
#include "platform/recognizer/PointCloud.h"
#include "platform/recognizer/Result.h"

#include <span>

namespace engine::recognizer {

class Recognizer {
public:
    static constexpr const char* NoMatch = "No match";

    // `winner`, when given, gets the index of the template that answered, or -1 with "No match".
    static Result Classify(const PointCloud& candidate, std::span<const PointCloud> templates,
                           int* winner = nullptr);

    // Smallest cloud distance over the start points 0, step, 2 step, ... in both directions.
    // Clouds of different sizes never match (+infinity).
    static float GreedyCloudMatch(std::span<const Point> a, std::span<const Point> b);
    // Matches every point of p, from index start on and wrapping, to its nearest unmatched point
    // of q (lowest index on ties); the k-th match weighs 1 - k / n.
    static float CloudDistance(std::span<const Point> p, std::span<const Point> q, int start);
    // The start-point step: the largest whole number whose square is not above n.
    static int Step(int n);
    // Weight of the k-th match of n.
    static float Weight(int k, int n);
    static float ScoreFromDistance(float distance);
};

} // namespace engine::recognizer
