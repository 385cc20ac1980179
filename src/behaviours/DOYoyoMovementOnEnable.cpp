/*
 * Starts an endless yoyo tween on one local axis each time the component is enabled. The target
 * may first be shifted by the starting position, and the tween handle is kept so that the next
 * enabling can replace it.
 */
#include "behaviours/DOYoyoMovementOnEnable.h"

#include "platform/core/Transform.h"
#include "platform/serialize/Archive.h"
#include "platform/tween/TweenRuntime.h"

void DOYoyoMovementOnEnable::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("endValue", endValue);
    ar.Field("moveDuration", moveDuration);
    ar.Field("xAxis", xAxis);
    ar.Field("yAxis", yAxis);
    ar.Field("zAxis", zAxis);
    ar.Field("basedOnLocalPosition", basedOnLocalPosition);
    ar.Field("hasInitialized", hasInitialized);
}

void DOYoyoMovementOnEnable::OnEnable() {
    engine::Transform* t = transform();
    const glm::vec3 local = t->localPosition();
    // Shifts the target once: with endValue 0.2 and a local y of 1.5 it becomes 1.7 and stays
    // there. Without the flag, a second enabling would add the position again and the target would
    // drift.
    if (basedOnLocalPosition && !hasInitialized) {
        if (xAxis)
            endValue += local.x;
        else if (yAxis)
            endValue += local.y;
        else if (zAxis)
            endValue += local.z;
        hasInitialized = true;
    }
    if (!xAxis && !yAxis && !zAxis) return;
    moveTween.Kill();
    engine::Tween tween = xAxis   ? engine::DOLocalMoveX(t, endValue, moveDuration)
                          : yAxis ? engine::DOLocalMoveY(t, endValue, moveDuration)
                                  : engine::DOLocalMoveZ(t, endValue, moveDuration);
    tween.SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::InOutSine);
    moveTween = tween;
}
