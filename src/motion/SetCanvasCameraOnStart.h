#pragma once
// SetCanvasCameraOnStart: gives a canvas the camera of the object tagged "UICamera" when its scene starts.
#include "platform/core/Component.h"
#include "platform/serialize/Archive.h"

namespace engine {
class Canvas;
}

class SetCanvasCameraOnStart : public engine::Behaviour {
public:
    static constexpr const char* UICameraTag = "UICamera";

    void Serialize(engine::Archive& ar) override;

    engine::Ref<engine::Canvas> targetCanvas;

protected:
    // A missing canvas, UI camera object or camera on it is a ContentError naming this object.
    void Start() override;
};
