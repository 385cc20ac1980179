#pragma once
// The face-part gesture set of the tests: "Eyes", "Eyebrows" and "Mouth", recorded with gesture-tool from
// the input scripts beside them in tests/data/faceparts/GestureSet/. Install it into a test's content
// folder, load it as "GestureSet/FaceParts", and draw a part with its own script moved to where it goes.
#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/input/model/ScriptedInput.h"

namespace testing_support {

inline constexpr const char* FacePartsSet = "GestureSet/FaceParts";

// tests/data/faceparts/GestureSet: FaceParts.json, and <part>.xml and <part>.input for each part.
std::filesystem::path FacePartsDir();
// Copies the set and its templates into <contentRoot>/GestureSet/.
void InstallFaceParts(const std::filesystem::path& contentRoot);
// The part's input script, its drawing scaled by `scale` about its middle and moved there to `center`
// (screen pixels), its frames counted from `startFrame`. Add it with engine::Input::AddSource and step
// until it has Finished().
std::shared_ptr<engine::ScriptedInput> FacePartScript(const std::string& part, glm::vec2 center,
                                                      long startFrame, float scale = 1.0f);

} // namespace testing_support
