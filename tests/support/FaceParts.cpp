/*
 * Locates the face-part gesture files in the test data, copies them into a content folder, and
 * turns a part's recorded input into a script that draws it elsewhere. The copy and the script
 * both start from FacePartsDir(), so drawing a part does not depend on the set having been
 * installed.
 */
#include "support/FaceParts.h"
#include "support/MovedScript.h"

#include <stdexcept>

namespace testing_support {

std::filesystem::path FacePartsDir() {
    return std::filesystem::path(QUILL_TEST_DATA_DIR) / "faceparts" / "GestureSet";
}

void InstallFaceParts(const std::filesystem::path& contentRoot) {
    const std::filesystem::path target = contentRoot / "GestureSet";
    std::filesystem::create_directories(target);
    for (const auto& entry : std::filesystem::directory_iterator(FacePartsDir()))
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(), target / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
}

std::shared_ptr<engine::ScriptedInput> FacePartScript(const std::string& part, glm::vec2 center,
                                                      long startFrame, float scale) {
    const auto original = engine::ScriptedInput::FromFile((FacePartsDir() / (part + ".input")).string());
    // A script with no events, or with one not timed by frame, throws here, before MovedScript
    // counts it from startFrame.
    if (original->events().empty()) throw std::runtime_error("face part script " + part + " has no events");
    for (const auto& e : original->events())
        if (!e.byFrame) throw std::runtime_error("face part script " + part + " must count frames");
    return MovedScript(*original, center, startFrame, scale);
}

} // namespace testing_support
