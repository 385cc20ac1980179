#pragma once
// A runtime with the motion components registered and the interface module installed (drag events).
#include <glm/gtc/quaternion.hpp>

#include "motion/MotionTypes.h"
#include "platform/core/Time.h"
#include "platform/ui/UiModule.h"
#include "support/RuntimeFixture.h"

namespace motion_test {

class MotionFixture : public testing_support::RuntimeFixture {
protected:
    MotionFixture() {
        RegisterMotionTypes();
        engine::RegisterUiTypes();
        engine::InstallUi(rt());
    }

    static glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
    // Angle in degrees between two rotations, q and -q counting as the same.
    static float AngleBetween(const glm::quat& a, const glm::quat& b) {
        const float c = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
        return glm::degrees(2.0f * std::acos(c));
    }
};

} // namespace motion_test
