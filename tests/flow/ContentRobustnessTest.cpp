// Damaged content never crashes the game: every mutation of the shipped launch scene either still loads
// or fails with a ContentError that names the file.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "app/Boot.h"
#include "platform/core/ContentError.h"
#include "platform/core/Resources.h"
#include "platform/host/Engine.h"
#include "platform/serialize/SceneFile.h"
#include "support/RuntimeFixture.h"

namespace {

using nlohmann::json;

// Visits every value of a JSON document (depth first) and returns a pointer to the k-th.
json* Nth(json& j, int& k) {
    // k is shared by the whole recursion and drops by one at each value visited. In {"a": [5, 6]},
    // 0 is the root, 1 the array, 2 the five and 3 the six; a larger k gives null.
    if (k-- == 0) return &j;
    if (j.is_object() || j.is_array())
        for (auto& v : j)
            if (json* hit = Nth(v, k)) return hit;
    return nullptr;
}
// Counts the value itself plus everything nested in it, the same values that Nth visits, so 0 to
// Count - 1 are the valid indexes.
int Count(const json& j) {
    int n = 1;
    if (j.is_object() || j.is_array())
        for (const auto& v : j)
            n += Count(v);
    return n;
}

class ContentRobustness : public testing_support::RuntimeFixture {};

TEST_F(ContentRobustness, MutatedScenesLoadOrFailWithAContentError) {
    Boot::RegisterTypes();
    std::ifstream in(std::string(QUILL_CONTENT_DIR) + "/Scenes/Loading.scene.json");
    const json original = json::parse(in);
    const int values = Count(original);
    const json replacements[] = {nullptr,
                                 0,
                                 -1,
                                 1.5,
                                 "",
                                 "x",
                                 true,
                                 json::array(),
                                 json::object(),
                                 json{{"ref", "nowhere"}},
                                 json::array({1, 2})};
    // A fixed seed makes each run damage the same places in the same way.
    std::mt19937 rng(1234);
    int loaded = 0, refused = 0;
    for (int trial = 0; trial < 300; ++trial) {
        json doc = original;
        // Trials 0, 1 and 2 make one, two and three changes, then the cycle repeats.
        for (int m = 0; m < 1 + trial % 3; ++m) {
            int k = static_cast<int>(rng() % static_cast<unsigned>(values));
            json* target = Nth(doc, k);
            // An earlier change may have replaced a whole subtree, leaving fewer values than the
            // original count, so an index can run past the end.
            if (!target) continue;
            *target = replacements[rng() % std::size(replacements)];
        }
        engine::Scene* scene = rt().CreateScene("Mutated" + std::to_string(trial));
        // Only ContentError is caught; another exception type leaves the loop and fails the test.
        try {
            engine::SceneFile::LoadSceneJson(rt(), *scene, doc, "Loading.scene.json");
            ++loaded;
        } catch (const engine::ContentError& e) {
            ++refused;
            // Position 0 means the message has to begin with the file name, not just contain it.
            EXPECT_EQ(std::string(e.what()).find("Loading.scene.json"), 0u) << e.what();
        }
    }
    EXPECT_GT(refused, 100) << "most damage is caught";
    // Each trial raises exactly one of the two counters, so the sum reaches 300 when all trials
    // have run.
    EXPECT_GT(loaded + refused, 299);
}

} // namespace
