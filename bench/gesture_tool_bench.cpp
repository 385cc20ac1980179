// Cost of `gesture-tool check`'s search for templates that are too alike, against the set's size:
// - made-up sets of 250 to 4,000 templates (random strokes, every tenth template followed by a near
//   copy of itself, every fiftieth by an exact copy), minimum score 0.9;
// - the 1,442 recorded unistroke drawings (shared data) as one set: 16 symbols drawn many times, so
//   a great many pairs really are too alike and the report itself is large;
// - for comparison, matching every pair, as the tool used to, on the smaller made-up sets.
#include <benchmark/benchmark.h>

#include "AlikePairs.h"

#include "platform/recognizer/PointCloud.h"
#include "platform/recognizer/Recognizer.h"
#include "platform/recognizer/TemplateReader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::recognizer::Point;
using engine::recognizer::PointCloud;
using engine::recognizer::Recognizer;

// One to three strokes, each a walk whose heading turns smoothly, 10 to 60 points, in screen pixels.
std::vector<Point> MadeUpTemplate(std::mt19937& rng) {
    std::uniform_int_distribution<int> strokes(1, 3), length(10, 60);
    std::uniform_real_distribution<float> place(0.0f, 800.0f), turn(-0.35f, 0.35f), heading(0.0f, 6.2831853f);
    std::vector<Point> points;
    const int n = strokes(rng);
    for (int s = 0; s < n; ++s) {
        float x = place(rng), y = place(rng), angle = heading(rng), bend = turn(rng);
        const int count = length(rng);
        for (int i = 0; i < count; ++i) {
            points.push_back({x, y, s});
            bend += 0.3f * turn(rng);
            angle += bend;
            x += 12.0f * std::cos(angle);
            y += 12.0f * std::sin(angle);
        }
    }
    return points;
}

struct Set {
    std::vector<std::optional<PointCloud>> clouds;
    std::vector<float> mins;
};

Set MadeUpSet(int size) {
    std::mt19937 rng(1000 + static_cast<unsigned>(size));
    std::uniform_real_distribution<float> nudge(-2.0f, 2.0f);
    Set set;
    std::vector<Point> last;
    while (static_cast<int>(set.clouds.size()) < size) {
        const int i = static_cast<int>(set.clouds.size());
        if (i % 10 == 9) {
            for (Point& p : last)
                p = {p.x + nudge(rng), p.y + nudge(rng), p.strokeId};
        } else if (i % 50 != 49) {
            last = MadeUpTemplate(rng);
        }
        PointCloud cloud("t" + std::to_string(i), last);
        if (!cloud.IsUsable()) continue;
        set.clouds.emplace_back(std::move(cloud));
        set.mins.push_back(0.9f);
    }
    return set;
}

Set RecordedSet() {
    std::vector<std::string> files;
    for (const auto& e :
         std::filesystem::recursive_directory_iterator(std::string(QUILL_TEST_DATA_DIR) + "/unistroke-logs"))
        if (e.is_regular_file() && e.path().extension() == ".xml") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    Set set;
    for (const std::string& f : files) {
        auto data = engine::recognizer::TemplateReader::ReadDataFile(f);
        set.clouds.emplace_back(PointCloud(data.name, data.points));
        set.mins.push_back(0.9f);
    }
    return set;
}

void Report(benchmark::State& state, const Set& set, std::size_t pairs) {
    state.counters["entries"] = static_cast<double>(set.clouds.size());
    state.counters["alike_pairs"] = static_cast<double>(pairs);
}

void TimeFindAlikePairs(benchmark::State& state, const Set& set) {
    std::size_t pairs = 0;
    for (auto _ : state) {
        const auto found = gesture_tool::FindAlikePairs(set.clouds, set.mins);
        pairs = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    Report(state, set, pairs);
}

void BM_FindAlikePairs(benchmark::State& state) {
    TimeFindAlikePairs(state, MadeUpSet(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_FindAlikePairs)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond);

void BM_FindAlikePairsRecorded(benchmark::State& state) {
    TimeFindAlikePairs(state, RecordedSet());
}
BENCHMARK(BM_FindAlikePairsRecorded)->Unit(benchmark::kMillisecond);

// Every pair matched, as before.
void BM_MatchEveryPair(benchmark::State& state) {
    const Set set = MadeUpSet(static_cast<int>(state.range(0)));
    std::size_t pairs = 0;
    for (auto _ : state) {
        pairs = 0;
        for (std::size_t i = 0; i < set.clouds.size(); ++i)
            for (std::size_t j = i + 1; j < set.clouds.size(); ++j)
                pairs += Recognizer::ScoreFromDistance(Recognizer::GreedyCloudMatch(
                             set.clouds[i]->Points(), set.clouds[j]->Points())) >= 0.9f;
    }
    Report(state, set, pairs);
}
BENCHMARK(BM_MatchEveryPair)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
