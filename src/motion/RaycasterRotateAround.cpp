/*
 * Accumulates horizontal drag into one stored angle each frame, limits it, and writes it to the
 * target through the smoother.
 */
#include "motion/RaycasterRotateAround.h"

#include "motion/DragInput_UI.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/serialize/Archive.h"

void RaycasterRotateAround::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("targetLook", targetLook);
    ar.Field("input", input);
    ar.Field("sensitivity", sensitivity);
    ar.Field("disableClamp", disableClamp);
    ar.Field("angleMinMax", angleMinMax);
    ar.Field("smoother", smoother);
}

void RaycasterRotateAround::Update() {
    engine::Transform* look = targetLook.Get();
    DragInput_UI* drag = input.Get();
    if (!look || !drag) {
        if (!reportedMissing) {
            reportedMissing = true;
            engine::Log::Write("RaycasterRotateAround on '" + GetName() +
                               "': " + (look ? "'input'" : "'targetLook'") + " is not set; nothing turns");
        }
        return;
    }
    // A drag of x = -10 at sensitivity 0.25 adds 2.5 degrees.
    angle -= drag->x() * sensitivity;
    // The stored angle itself is limited, so dragging past a limit builds up no excess and
    // reversing responds at once.
    if (!disableClamp) angle = engine::Mathf::Clamp(angle, angleMinMax.x, angleMinMax.y);
    // Only y comes from the stored angle; x and z are read back from the object.
    const glm::vec3 now = look->eulerAngles();
    eulerAngles = glm::vec3(now.x, angle, now.z);
    look->SetEulerAngles(smoother.Dampen(eulerAngles));
}
