// Cost of one classification of a prebuilt drawing against 2, 16 and 160 templates, through the
// plain path (Recognizer::Classify) and the fast one (FastClassifier), plus building a drawing's
// cloud. Templates and drawings are real recorded drawings (shared data, unistroke logs): templates
// from participant s02, drawings from s01. Each benchmark reports allocations per call, counted by
// replacing the global operator new in this program. Run with --benchmark_repetitions for medians
// (the registered benchmarks repeat 9 times and report mean, median and spread).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "platform/recognizer/FastClassifier.h"
#include "platform/recognizer/PointCloud.h"
#include "platform/recognizer/Recognizer.h"
#include "platform/recognizer/TemplateReader.h"

namespace {

using engine::recognizer::FastClassifier;
using engine::recognizer::Point;
using engine::recognizer::PointCloud;
using engine::recognizer::Recognizer;
using engine::recognizer::TemplateReader;

struct Drawing {
    std::string symbol;
    std::vector<Point> points;
};

// Drawings of one participant by symbol, in file order.
std::map<std::string, std::vector<Drawing>> Participant(const std::string& name) {
    std::map<std::string, std::vector<Drawing>> bySymbol;
    std::vector<std::string> files;
    const std::string dir = std::string(QUILL_TEST_DATA_DIR) + "/unistroke-logs/" + name;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.path().extension() == ".xml") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
        auto data = TemplateReader::ReadDataFile(f);
        std::string symbol = data.name;
        while (!symbol.empty() && symbol.back() >= '0' && symbol.back() <= '9')
            symbol.pop_back();
        bySymbol[symbol].push_back({symbol, std::move(data.points)});
    }
    return bySymbol;
}

// count templates: 2 -> two symbols, 16 -> one per symbol, 160 -> ten per symbol.
std::vector<PointCloud> Templates(int count) {
    static const auto s02 = Participant("s02");
    std::vector<PointCloud> out;
    const int perSymbol = std::max(1, count / static_cast<int>(s02.size()));
    for (const auto& [symbol, drawings] : s02) {
        for (int i = 0; i < perSymbol && static_cast<int>(out.size()) < count; ++i)
            out.emplace_back(symbol, drawings[static_cast<std::size_t>(i)].points);
    }
    return out;
}

const std::vector<PointCloud>& Candidates() {
    static const std::vector<PointCloud> candidates = [] {
        std::vector<PointCloud> c;
        for (const auto& [symbol, drawings] : Participant("s01"))
            for (std::size_t i = 0; i < drawings.size(); i += 5)
                c.emplace_back("", drawings[i].points);
        return c;
    }();
    return candidates;
}

void ReportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs_per_call"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}

void BM_ClassifyPlain(benchmark::State& state) {
    const auto templates = Templates(static_cast<int>(state.range(0)));
    const auto& candidates = Candidates();
    std::size_t i = 0;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        auto r = Recognizer::Classify(candidates[i++ % candidates.size()], templates);
        benchmark::DoNotOptimize(r);
    }
    ReportAllocations(state, before);
}

// range(1) picks the kernel: 0 the default (best), then FastClassifier::Paths() in order.
void BM_ClassifyFast(benchmark::State& state) {
    const auto templates = Templates(static_cast<int>(state.range(0)));
    FastClassifier classifier(templates);
    const auto paths = FastClassifier::Paths();
    const auto pathIndex = static_cast<std::size_t>(state.range(1));
    if (pathIndex > paths.size()) {
        state.SkipWithError("this CPU has fewer kernels");
        return;
    }
    if (pathIndex > 0) classifier.UsePath(paths[pathIndex - 1]);
    state.SetLabel(classifier.PathName());
    const auto& candidates = Candidates();
    std::size_t i = 0;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        auto m = classifier.ClassifyIndex(candidates[i++ % candidates.size()]);
        benchmark::DoNotOptimize(m);
    }
    ReportAllocations(state, before);
}

// What a submission costs before classifying: normalising the raw points into a cloud.
void BM_BuildDrawingCloud(benchmark::State& state) {
    const auto s01 = Participant("s01");
    const auto& points = s01.begin()->second.front().points;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        PointCloud cloud("", points);
        benchmark::DoNotOptimize(cloud);
    }
    ReportAllocations(state, before);
}

} // namespace

BENCHMARK(BM_ClassifyPlain)->Arg(2)->Arg(16)->Arg(160)->Repetitions(9)->DisplayAggregatesOnly(true);
BENCHMARK(BM_ClassifyFast)->ArgsProduct({{2, 16, 160}, {0}})->Repetitions(9)->DisplayAggregatesOnly(true);
// Every kernel this CPU runs (x86: AVX-512, AVX2, SSE4, SSSE3, Highway's scalar, portable C++).
BENCHMARK(BM_ClassifyFast)
    ->ArgsProduct({{16, 160}, {1, 2, 3, 4, 5, 6}})
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_BuildDrawingCloud);
