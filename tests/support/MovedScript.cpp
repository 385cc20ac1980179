/*
 * Builds a new script from a pointer script, with positions scaled and moved and frames shifted,
 * and leaves the original as it was.
 */
#include "support/MovedScript.h"

namespace testing_support {

std::shared_ptr<engine::ScriptedInput> MovedScript(const engine::ScriptedInput& original, glm::vec2 center,
                                                   long startFrame, float scale) {
    // Starts inside out, so the first event sets both corners.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& e : original.events()) {
        lo = glm::min(lo, glm::vec2(e.pointer.x, e.pointer.y));
        hi = glm::max(hi, glm::vec2(e.pointer.x, e.pointer.y));
    }
    const glm::vec2 middle = (lo + hi) * 0.5f;
    auto moved = std::make_shared<engine::ScriptedInput>();
    for (auto e : original.events()) {
        e.frame += startFrame;
        // With x from 100 to 300 the middle is 200; scale 0.5 and center 500 send 300 to 550.
        const glm::vec2 p = center + (glm::vec2(e.pointer.x, e.pointer.y) - middle) * scale;
        e.pointer.x = p.x;
        e.pointer.y = p.y;
        moved->Add(e);
    }
    return moved;
}

} // namespace testing_support
