// What one submitted drawing costs in each of level one's drawing phases: the drawing's raw points
// normalised into a cloud, classified against every template of the scene's set (every drawing of every
// entry's file, symbols and refused shapes alike, as GestureInputHandler loads them) on the default
// kernel, and judged. The drawings are real people's (participant s01 of the unistroke logs, every
// fifth drawing of each shape). range(0) picks the set: 0 is Scenario_1A ... 6 Scenario_1G.
// Allocations per call are counted by replacing the global operator new in this program.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "gestures/GestureJudge.h"
#include "platform/recognizer/FastClassifier.h"
#include "platform/recognizer/PointCloud.h"
#include "platform/recognizer/TemplateReader.h"

#include <nlohmann/json.hpp>

namespace {

using engine::recognizer::FastClassifier;
using engine::recognizer::Point;
using engine::recognizer::PointCloud;
using engine::recognizer::TemplateReader;

struct Set {
    std::vector<PointCloud> templates;
    std::vector<GestureJudge::Entry> entryOf; // per template
};

Set LoadSet(const std::string& name) {
    const std::string file = std::string(QUILL_CONTENT_DIR) + "/GestureSet/" + name + ".json";
    const auto json = nlohmann::json::parse(TemplateReader::ReadFileText(file));
    Set set;
    for (const auto& e : json.at("gestureDatas")) {
        const std::string path =
            std::string(QUILL_CONTENT_DIR) + "/" + e.at("gestureTextAsset").get<std::string>() + ".xml";
        const GestureJudge::Entry entry{e.value("minPassingScore", 0.9f), e.value("index", 0)};
        for (auto& cloud : TemplateReader::ReadAllFile(path)) {
            set.templates.push_back(std::move(cloud));
            set.entryOf.push_back(entry);
        }
    }
    return set;
}

const std::vector<std::vector<Point>>& Drawings() {
    static const std::vector<std::vector<Point>> drawings = [] {
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(QUILL_TEST_DATA_DIR) +
                                                                           "/unistroke-logs/s01"))
            if (e.path().extension() == ".xml") files.push_back(e.path().string());
        std::sort(files.begin(), files.end());
        std::vector<std::vector<Point>> out;
        for (std::size_t i = 0; i < files.size(); i += 5)
            out.push_back(TemplateReader::ReadDataFile(files[i]).points);
        return out;
    }();
    return drawings;
}

void BM_SubmitDrawing(benchmark::State& state) {
    static const char* const names[] = {"Scenario_1A", "Scenario_1B", "Scenario_1C", "Scenario_1D",
                                        "Scenario_1E", "Scenario_1F", "Scenario_1G"};
    const Set set = LoadSet(names[state.range(0)]);
    const FastClassifier classifier(set.templates);
    state.SetLabel(std::string(names[state.range(0)]) + ", " + std::to_string(set.templates.size()) +
                   " templates");
    const auto& drawings = Drawings();
    std::size_t i = 0;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        const PointCloud cloud("", drawings[i++ % drawings.size()]);
        const FastClassifier::Match m = classifier.ClassifyIndex(cloud);
        const bool accepted =
            m.templateIndex >= 0 &&
            GestureJudge::Accepts(set.entryOf[static_cast<std::size_t>(m.templateIndex)], m.score);
        benchmark::DoNotOptimize(accepted);
    }
    state.counters["allocs_per_call"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}

} // namespace

BENCHMARK(BM_SubmitDrawing)->DenseRange(0, 6)->Repetitions(5)->DisplayAggregatesOnly(true);
