#include "support/FaceParts.h"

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

std::shared_ptr<engine::ScriptedInput> FacePartScript(const std::string& part, glm::vec2 center, long startFrame,
                                                      float scale) {
    const auto original = engine::ScriptedInput::FromFile((FacePartsDir() / (part + ".input")).string());
    if (original->events().empty()) throw std::runtime_error("face part script " + part + " has no events");
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& e : original->events()) {
        lo = glm::min(lo, glm::vec2(e.pointer.x, e.pointer.y));
        hi = glm::max(hi, glm::vec2(e.pointer.x, e.pointer.y));
    }
    const glm::vec2 middle = (lo + hi) * 0.5f;
    auto moved = std::make_shared<engine::ScriptedInput>();
    for (auto e : original->events()) {
        if (!e.byFrame) throw std::runtime_error("face part script " + part + " must count frames");
        e.frame += startFrame;
        const glm::vec2 p = center + (glm::vec2(e.pointer.x, e.pointer.y) - middle) * scale;
        e.pointer.x = p.x;
        e.pointer.y = p.y;
        moved->Add(e);
    }
    return moved;
}

} // namespace testing_support
