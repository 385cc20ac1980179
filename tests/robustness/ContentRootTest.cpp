// The content root is a boundary: no path leaves it, whether by "..", an absolute path or a link.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Boot.h"
#include "flow/LevelDataSO.h"
#include "platform/core/ContentError.h"
#include "platform/core/Resources.h"
#include "platform/host/Engine.h"
#include "support/RuntimeFixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WriteFile;

// Loads level data through a content root filled with real files and links, and checks which paths
// are followed. SetUp builds the tree and then prepares the runtime with it as the root. The test
// walks a table of paths, where each row either loads or raises a ContentError with a given
// fragment.
constexpr const char* kLevel = R"({"levelScenarios": [{"sceneName": "A"}]})";

class ContentRoot : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        Boot::RegisterTypes();
        root = dataDir() / "content";
        outside = dataDir() / "elsewhere";
        // The outside file holds valid level data, so a refusal must come from where it lies and
        // not from what it contains.
        WriteFile(outside, "Secret.json", kLevel);
        WriteFile(root, "LevelData/Real.json", kLevel);
        fs::create_symlink(outside / "Secret.json", root / "LevelData/FileOut.json");
        fs::create_directory_symlink(outside, root / "FolderOut");
        fs::create_symlink(root / "LevelData/Real.json", root / "LevelData/FileIn.json");
        fs::create_directory_symlink(root / "LevelData", root / "FolderIn");
        // A link to itself never reaches a file, so resolving it fails instead of giving a place
        // inside or outside the root.
        fs::create_symlink(root / "Loop.json", root / "Loop.json");
        fs::create_directory_symlink(root / "Cycle", root / "Cycle");
        BootConfig config;
        config.contentRoot = root.string();
        config.contentOnly = true;
        Boot::Prepare(rt(), config);
    }
    fs::path root, outside;
};

TEST_F(ContentRoot, PathsThatLeaveTheRootAreRefused) {
    // Paths are given without ".json", as the loader is asked for an asset and not a file name.
    struct Case {
        const char* path;
        const char* message; // nullptr: loads
    };
    const Case cases[] = {
        {"LevelData/Real", nullptr},
        {"LevelData/FileIn", nullptr}, // a link that stays inside
        {"FolderIn/Real", nullptr},    // a linked folder that stays inside
        {"LevelData/FileOut", "leads outside the content root"},
        {"FolderOut/Secret", "leads outside the content root"},
        {"Loop", "cannot be resolved"},
        {"Cycle/Real", "cannot be resolved"},
        {"../elsewhere/Secret", "without '..'"},
        {"LevelData/../../elsewhere/Secret", "without '..'"},
        {"/etc/passwd", "must be relative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Without this, an asset kept from an earlier row could answer for a path that should be
        // resolved afresh.
        engine::Resources::ClearCache();
        if (!c.message) {
            EXPECT_NE(engine::Resources::Load<LevelDataSO>(c.path), nullptr);
            continue;
        }
        try {
            engine::Resources::Load<LevelDataSO>(c.path);
            // Reached only if Load returned normally, even with null, so a quiet failure does not
            // pass for a refusal.
            ADD_FAILURE() << "read a file outside the content root";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
