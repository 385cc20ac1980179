/*
 * Turns drag movement into a rotation axis and an angle on each physics step, then applies that
 * turn to the targets. In clamped mode rotationAngle carries the running total between steps and
 * decides whether a step is applied at all.
 */
#include "motion/RotateObject.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "motion/DragInput_UI.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/serialize/Archive.h"

void RotateObject::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("target", target);
    ar.Field("targetList", targetList);
    ar.Field("sensitivity", sensitivity);
    ar.Field("input", input);
    ar.Field("normalizedInput", normalizedInput);
    ar.Field("clampRotation", clampRotation);
    ar.Field("x", x);
    ar.Field("y", y);
    ar.Field("_x", _x);
    ar.Field("_y", _y);
    ar.Field("space", space);
    if (space != Space::World && space != Space::Self) ar.Fail("space", "expected 0 (world) or 1 (self)");
    ar.Field("clampY", clampY);
    ar.Field("rotationAngle", rotationAngle);
}

void RotateObject::FixedUpdate() {
    DragInput_UI* drag = input.Get();
    if (!drag) {
        if (!reportedMissing) {
            reportedMissing = true;
            engine::Log::Write("RotateObject on '" + GetName() + "': 'input' is not set; nothing turns");
        }
        return;
    }
    const glm::vec2 delta = drag->delta();
    // The axes cross over: vertical movement turns about X, horizontal movement about Y.
    const float a = x ? delta.y : 0.0f;
    const float b = y ? -delta.x : 0.0f;
    glm::vec3 axis(_x ? -a : a, _y ? -b : b, 0.0f);
    if (normalizedInput) {
        const float length = glm::length(axis);
        // The threshold avoids dividing by a zero length when the drag has not moved.
        axis = length > 0.00001f ? axis / length : glm::vec3(0.0f);
    }
    const float theta = glm::length(delta) * sensitivity;

    if (clampRotation) {
        // Takes effect from the next step: this step's axis is already made.
        normalizedInput = true;
        // Only the Y share of the turn counts. With delta (3, 4), sensitivity 1, no inversion and
        // a normalized axis (0.8, -0.6), theta is 5 and the total changes by -3.
        const float r = rotationAngle + theta * axis.y;
        // A step that would reach a limit is dropped whole, its X part included, and not
        // shortened: with limits -45 and 45, a total of 44 plus 3 stays at 44.
        if (clampY.x < r && r < clampY.y) {
            TurnAll(axis, theta);
            rotationAngle = r;
        }
        return;
    }
    TurnAll(axis, theta);
}

void RotateObject::TurnAll(const glm::vec3& axis, float degrees) {
    if (engine::Transform* t = target.Get()) Turn(*t, axis, degrees);
    for (const auto& ref : targetList)
        if (engine::Transform* t = ref.Get()) Turn(*t, axis, degrees);
}

// A turn about an axis: only its direction counts. The zero axis names no direction and turns nothing.
void RotateObject::Turn(engine::Transform& t, const glm::vec3& axis, float degrees) const {
    const float length = glm::length(axis);
    if (!(length > 0.0f)) return;
    const glm::quat q = glm::angleAxis(glm::radians(degrees), axis / length);
    // World space multiplies the turn on the left, self space on the right; normalizing keeps
    // rounding errors from building up over many steps.
    if (space == Space::World)
        t.SetRotation(glm::normalize(q * t.rotation()));
    else
        t.SetLocalRotation(glm::normalize(t.localRotation() * q));
}
