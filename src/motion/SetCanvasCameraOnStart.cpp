/*
 * Looks up the tagged UI camera once, in Start, and hands it to the canvas, stopping with an error
 * at the first missing piece.
 */
#include "motion/SetCanvasCameraOnStart.h"

#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/ui/Canvas.h"

void SetCanvasCameraOnStart::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("targetCanvas", targetCanvas);
}

void SetCanvasCameraOnStart::Start() {
    const std::string where = "SetCanvasCameraOnStart on '" + GetName() + "'";
    if (!targetCanvas) throw engine::ContentError(*this, where + ": targetCanvas is not set");
    // The lookup happens only here, so the tagged object must already be active when Start runs.
    engine::GameObject* holder = engine::Runtime::Get().FindWithTag(UICameraTag);
    if (!holder) throw engine::ContentError(*this, where + ": no active object is tagged \"UICamera\"");
    engine::Camera* camera = holder->GetComponent<engine::Camera>();
    if (!camera)
        throw engine::ContentError(*this,
                                   where + ": '" + holder->name() + "', tagged \"UICamera\", has no Camera");
    // Reached only after every check has passed, so a failure leaves the canvas's camera as it
    // was.
    targetCanvas->worldCamera = camera;
}
