// The two error kinds: a content error names the file at fault however deep it was found, a misuse names the
// runtime file that refused it, and the top level's one line tells them apart.
#include <gtest/gtest.h>

#include "platform/animation/AnimationError.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/recognizer/TemplateError.h"
#include "support/RuntimeFixture.h"
#include "support/TestTypes.h"

using namespace engine;
using testing_support::Recorder;
using testing_support::WriteFile;

namespace {

class Errors : public testing_support::RuntimeFixture {
protected:
    std::filesystem::path content;
    Errors() {
        content = dataDir() / "content";
        WriteFile(content, "build.json", R"({"scenes": ["Scenes/Park"]})");
        WriteFile(content, "Scenes/Park.scene.json",
                  R"({"objects": [{"name": "Bench", "components": [{"type": "Recorder"}]}]})");
        Resources::SetContentRoot(content.string());
        rt().LoadBuildList();
    }
};

// A broken controller found while reading a scene stays an AnimationError naming the controller, with the
// scene's object and field in front of it.
TEST_F(Errors, AFaultFoundThroughASceneKeepsItsTypeAndItsFile) {
    WriteFile(content, "Animators/Broken.controller.json", R"({"layers": []})");
    WriteFile(content, "Scenes/Park.scene.json", R"({"objects": [{"name": "Dog", "components": [
        {"type": "Animator", "controller": "Animators/Broken"}]}]})");
    const std::string scene = Resources::FullPath("Scenes/Park.scene.json");
    try {
        rt().LoadSceneNow("Park");
        ADD_FAILURE() << "loaded a scene with a broken controller";
    } catch (const AnimationError& e) {
        EXPECT_EQ(e.File(), Resources::FullPath("Animators/Broken.controller.json"));
        const std::string what = e.what();
        EXPECT_EQ(what.rfind(scene + ": object 'Dog'", 0), 0u) << what;
        EXPECT_NE(what.find("field 'controller': " + e.File() + ": "), std::string::npos) << what;
        EXPECT_NE(what.find("must hold at least one layer"), std::string::npos) << what;
    }
}

// A component refusing its values names the file of the scene its object came from; one made in code has
// none.
TEST_F(Errors, AComponentsErrorNamesItsScenesFile) {
    const ContentError fromCode(*Create("Loose")->AddComponent<Recorder>(), "unhappy");
    EXPECT_EQ(fromCode.File(), "");
    EXPECT_EQ(std::string(fromCode.what()), "unhappy");

    rt().LoadSceneNow("Park");
    const ContentError fromFile(*rt().Find("Bench")->GetComponent<Recorder>(),
                                "Recorder on 'Bench' is unhappy");
    EXPECT_EQ(fromFile.File(), Resources::FullPath("Scenes/Park.scene.json"));
    EXPECT_EQ(std::string(fromFile.what()), fromFile.File() + ": Recorder on 'Bench' is unhappy");
}

TEST_F(Errors, TheBuildListIsTheFileOfAnUnknownScene) {
    try {
        rt().LoadSceneNow("Nowhere");
        ADD_FAILURE() << "loaded a scene that is not listed";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), Resources::FullPath("build.json"));
        EXPECT_EQ(std::string(e.what()), e.File() + ": LoadScene: scene 'Nowhere' is not in the build list");
    }
}

// What the game prints on stopping, for each kind.
TEST_F(Errors, TheReportSaysTheKindAndTheFile) {
    EXPECT_EQ(ErrorReport(recognizer::TemplateError("Heart.xml", "line 7: not a decimal number")),
              "content error: Heart.xml: line 7: not a decimal number");
    try {
        Create("Lonely")->transform()->GetChild(3);
        ADD_FAILURE() << "found a child that is not there";
    } catch (const std::exception& e) {
        const std::string report = ErrorReport(e);
        EXPECT_EQ(report.rfind("usage error in src/platform/core/Transform.cpp:", 0), 0u) << report;
        EXPECT_NE(report.find(": GetChild(3) on 'Lonely'"), std::string::npos) << report;
    }
    EXPECT_EQ(ErrorReport(std::runtime_error("disk on fire")), "error: disk on fire");
}

} // namespace
