#pragma once
// Shared inputs of the recognizer tests: the authored templates, the recorded unistroke drawings,
// random drawings, and small shape helpers.
#include "platform/recognizer/Point.h"
#include "platform/recognizer/PointCloud.h"
#include "platform/recognizer/TemplateReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace recognizer_test {

using engine::recognizer::Point;
using engine::recognizer::PointCloud;

inline std::string DataFile(const std::string& name) {
    return std::string(RECOGNIZER_TEST_DATA_DIR) + "/" + name;
}
inline std::string UnistrokeDir() {
    return std::string(QUILL_TEST_DATA_DIR) + "/unistroke-logs";
}

inline std::vector<std::string> UnistrokeFiles() {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(UnistrokeDir()))
        if (e.is_regular_file() && e.path().extension() == ".xml") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// A float's bits, for comparing results bit for bit (the web build's library has no std::bit_cast).
inline std::uint32_t Bits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

inline std::vector<Point> RawPoints(const std::string& file) {
    return engine::recognizer::TemplateReader::ReadDataFile(file).points;
}

// Each point mapped by f(x, y) -> (x', y'), stroke ids kept.
template <typename F> std::vector<Point> Mapped(const std::vector<Point>& points, F f) {
    std::vector<Point> out;
    for (const Point& p : points) {
        const auto [x, y] = f(p.x, p.y);
        out.push_back({x, y, p.strokeId});
    }
    return out;
}

// A scribble of 1 to 4 strokes of 2 to 40 points each, as a finger might leave: a random walk in
// screen pixels, sometimes standing still.
inline std::vector<Point> RandomDrawing(std::mt19937& rng) {
    std::uniform_int_distribution<int> strokes(1, 4), length(2, 40), still(0, 5);
    std::uniform_real_distribution<float> start(0.0f, 1000.0f), step(-30.0f, 30.0f);
    std::vector<Point> points;
    const int n = strokes(rng);
    for (int s = 0; s < n; ++s) {
        float x = start(rng), y = -start(rng);
        const int count = length(rng);
        for (int i = 0; i < count; ++i) {
            if (still(rng) != 0) {
                x += step(rng);
                y += step(rng);
            }
            points.push_back({std::round(x), std::round(y), s});
        }
    }
    return points;
}

} // namespace recognizer_test
