// Seeded mutants of the shipped content: content-check and a few frames of the game run on each, and
// neither may die of a signal, report a sanitizer error, hang, or exit with anything but "ok" or "content
// error". The mutants are fixed by the seed, so a failure names a mutant that can be run again by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/CommandRun.h"
#include "support/RuntimeFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Damages one JSON file at a time in a copy of the content, runs the checker and then the game on
// it, and puts the file back before the next round. Mutate picks the damage with Count and Nth,
// Execute runs each program under a time limit, and Fault turns output and exit code into a reason
// or an empty string. One random generator feeds both the file choice and the draws in Mutate, so
// adding a file or a draw changes other mutants as well.
constexpr unsigned kSeed = 20261223;
constexpr int kMutants = 48;
constexpr int kFrames = 4;
constexpr int kTimeoutSeconds = 60; // generous for the sanitizer build on a slow machine

using ProcessRun = testing_support::CommandRun; // its code 124 is a time-out

// Standard error is merged into the output because sanitizers report there, and Fault searches
// only that text.
ProcessRun Execute(const std::string& command) {
    return testing_support::RunCommand("timeout -s KILL " + std::to_string(kTimeoutSeconds) + " " + command +
                                       " 2>&1");
}

// Why a run is a fault, or "" when it is fine.
std::string Fault(const ProcessRun& r) {
    // The text is searched before the exit code is judged, since a sanitizer can report a problem
    // and still let the process exit with 0 or 1, which would pass below.
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "terminate called"})
        if (r.out.find(report) != std::string::npos) return std::string("reported '") + report + "'";
    // A time-out by the KILL signal ends as 128 + 9 = 137, so this comes before the general signal
    // case; 139 would go on to be named signal 11.
    if (r.code == 137) return "timed out or was killed";
    if (r.code >= 128) return "died of signal " + std::to_string(r.code - 128);
    if (r.code != 0 && r.code != 1) return "exited with " + std::to_string(r.code);
    return "";
}

// Binary mode keeps the bytes exact, so the test can write the original back unchanged. A file
// that cannot be opened gives an empty string.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Walks depth first, parent before children, counting k down through the shared reference; the
// value met at zero is the hit. In {"a": [5, 6]} number 0 is the object, 1 the array, 2 the 5 and
// 3 the 6. The caller's k is used up, and null means it was not below Count.
json* Nth(json& j, int& k) {
    if (k-- == 0) return &j;
    if (j.is_object() || j.is_array())
        for (auto& v : j)
            if (json* hit = Nth(v, k)) return hit;
    return nullptr;
}
// Has to visit the same values as Nth, the root included, so that a number below this count finds
// one.
int Count(const json& j) {
    int n = 1;
    if (j.is_object() || j.is_array())
        for (const auto& v : j)
            n += Count(v);
    return n;
}

// One mutant of `text`: a value replaced by damage written as raw text, a key dropped, the file cut short
// or given a repeated key.
std::string Mutate(const std::string& text, std::mt19937& rng, std::string& what) {
    static const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    static const std::string longText = "\"" + std::string(4000, 'x') + "\"";
    const std::string raw[] = {"null",
                               "0",
                               "-1",
                               "1.5",
                               "\"\"",
                               "\"x\"",
                               "true",
                               "[]",
                               "{}",
                               "{\"ref\": \"nowhere\"}",
                               "1e400",
                               "18446744073709551615",
                               "-9999999999",
                               "3e38",
                               "\"../../../etc/passwd\"",
                               "\"/etc/passwd\"",
                               "\"Prefabs/DialoguePanel\"",
                               "\"Scenes/Loading\"",
                               "99",
                               "32",
                               deep,
                               longText};
    // Text that does not parse gives a discarded value instead of an exception; with no tree to
    // pick from, it is cut whatever the kind.
    json doc = json::parse(text, nullptr, false);
    const int kind = static_cast<int>(rng() % 10);
    if (doc.is_discarded() || kind == 9) {
        // The cut is below the size, so at least one byte goes; empty text is handled apart
        // because the remainder by zero is undefined.
        const size_t cut = text.empty() ? 0 : rng() % text.size();
        what = "cut at byte " + std::to_string(cut);
        return text.substr(0, cut);
    }
    if (kind == 8) {
        // The search starts at a random offset, the end included. When no brace follows it, the
        // text gets a stray closing brace instead.
        const size_t brace = text.find('{', rng() % (text.size() + 1));
        what = "repeated key at byte " + std::to_string(brace);
        if (brace == std::string::npos) return text + "}";
        return text.substr(0, brace + 1) + "\"name\": 1, \"name\": 2, " + text.substr(brace + 1);
    }
    int k = static_cast<int>(rng() % static_cast<unsigned>(Count(doc)));
    // Nth counts k down, so the number is kept here for the description.
    const int index = k;
    json* target = Nth(doc, k);
    // A drop needs an object with keys; otherwise kind 7 goes on to the value replacement below,
    // like kinds 0 to 6.
    if (kind == 7 && target && target->is_object() && !target->empty()) {
        auto it = target->begin();
        std::advance(it, static_cast<long>(rng() % target->size()));
        what = "dropped key '" + it.key() + "' of value " + std::to_string(index);
        target->erase(it);
        return doc.dump(1);
    }
    const std::string& r = raw[rng() % std::size(raw)];
    what = "value " + std::to_string(index) + " set to " + r.substr(0, 30);
    if (target) *target = "\x01MUTANT\x01";
    std::string out = doc.dump(1);
    const std::string marker = "\"\\u0001MUTANT\\u0001\"";
    if (auto at = out.find(marker); at != std::string::npos) out.replace(at, marker.size(), r);
    return out;
}

class ContentMutants : public testing_support::RuntimeFixture {};

TEST_F(ContentMutants, NeitherToolNorGameCrashesHangsOrTripsASanitizer) {
    const fs::path content = dataDir() / "content";
    fs::copy(QUILL_CONTENT_DIR, content, fs::copy_options::recursive);
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(content))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified, and the seed repeats the same mutants only over a fixed
    // order.
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 10u);
    const json build = json::parse(Slurp(content / "build.json"));

    const std::string check = std::string(QUILL_BINARY_DIR) +
                              "/tools/content-check/content-check --content '" + content.string() + "'";
    const std::string game = std::string(QUILL_BINARY_DIR) + "/game --headless --quiet --frames " +
                             std::to_string(kFrames) + " --content '" + content.string() + "' --data-dir '" +
                             (dataDir() / "save").string() + "'";
    std::mt19937 rng(kSeed);
    int refused = 0;
    for (int m = 0; m < kMutants; ++m) {
        const fs::path& file = files[rng() % files.size()];
        const std::string original = Slurp(file);
        std::string what;
        const std::string mutant = Mutate(original, rng, what);
        // The temporary stream closes at the end of the statement, so the damage is on disk before
        // either program starts.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << mutant;
        const std::string rel = fs::relative(file, content).generic_string();
        SCOPED_TRACE("mutant " + std::to_string(m) + ": " + rel + ", " + what);

        // A mutated scene of the build list is the one the game boots, so its damage is read.
        std::string scene;
        // The suffix has 11 characters: "Scenes/A.scene.json" gives the stem "Scenes/A", which is
        // compared with the undamaged build list, and the game is passed "A".
        const std::string stem = rel.size() > 11 ? rel.substr(0, rel.size() - 11) : "";
        if (rel.size() > 11 && rel.compare(rel.size() - 11, 11, ".scene.json") == 0)
            for (const auto& s : build["scenes"])
                if (s == stem) scene = " --scene " + stem.substr(stem.rfind('/') + 1);

        const ProcessRun checked = Execute(check);
        EXPECT_EQ(Fault(checked), "") << "content-check:\n" << checked.out.substr(0, 2000);
        const ProcessRun played = Execute(game + scene);
        EXPECT_EQ(Fault(played), "") << "game:\n" << played.out.substr(0, 2000);
        if (checked.code == 1) ++refused;
        // The checks above do not stop the test on failure, so this is still reached and damage
        // does not pile up.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
    }
    // With 48 mutants, at least 17 have to be refused, which shows that the damage reaches what
    // the checker reads.
    EXPECT_GT(refused, kMutants / 3) << "most mutants are damage content-check reports";
}

} // namespace
