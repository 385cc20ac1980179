#pragma once
// FacelessInstructionPanelController: the panel of a face-drawing phase that names the face part to
// draw next, with a punch of its scale each time the instruction changes.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/serialize/Archive.h"
#include "platform/tween/Tween.h"

namespace engine {
class Text;
class Transform;
} // namespace engine

class FacelessInstructionPanelController : public engine::Behaviour {
public:
    // Shows the instruction (activating its element if hidden) and punches the element's scale. A
    // punch still running is finished first, so the scale always springs back to the element's own.
    void InitializeText(const std::string& optionName);

    void Serialize(engine::Archive& ar) override;

    engine::Ref<engine::Transform> option;
    engine::Ref<engine::Text> optionText;
    glm::vec3 punchValue{0.2f, 0.2f, 0.2f};
    float punchDuration = 0.3f;
    float elasticity = 1.0f;

private:
    engine::Tween punch_;
};
