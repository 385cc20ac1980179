/*
 * Enters the motion components in the shared registry under string names, so that they can be
 * created and some of their methods called by name. A component added without methods offers none
 * for calling by name.
 */
#include "motion/MotionTypes.h"

#include "motion/DragInput_UI.h"
#include "motion/FollowCameraTransform.h"
#include "motion/RaycasterRotateAround.h"
#include "motion/RotateObject.h"
#include "motion/SetCanvasCameraOnStart.h"
#include "motion/SetOrientation.h"
#include "motion/Tweener.h"
#include "motion/Utility.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"

void RegisterMotionTypes() {
    auto& r = engine::Registry::Instance();
    // The name UpdateTarget leads to UpdateTargetFromBinding, so the registered name and the C++
    // name differ here; renaming the C++ method leaves the string, and whatever refers to it,
    // unchanged.
    r.Add<Brightfen::Utility::Tweener>("Tweener")
        .Method("UpdateTarget", &Brightfen::Utility::Tweener::UpdateTargetFromBinding)
        .Method("SetSpeed", &Brightfen::Utility::Tweener::SetSpeed)
        .Method("SetScaleSpeed", &Brightfen::Utility::Tweener::SetScaleSpeed)
        .Method("SetRotationSpeed", &Brightfen::Utility::Tweener::SetRotationSpeed);
    r.Add<SetOrientation>("SetOrientation").Method("DirectChange", &SetOrientation::DirectChange);
    r.Add<DragInput_UI>("DragInput_UI");
    r.Add<RaycasterRotateAround>("RaycasterRotateAround");
    r.Add<RotateObject>("RotateObject");
    r.Add<FollowCameraTransform>("FollowCameraTransform");
    r.Add<Utility>("Utility")
        .Method("ChangeVirtualCamera", &Utility::ChangeVirtualCamera)
        .Method("SetNextCameraBlendTime", &Utility::SetNextCameraBlendTime)
        .Method("DeactivateChildrenExceptIndex", &Utility::DeactivateChildrenExceptIndex);
    r.Add<SetCanvasCameraOnStart>("SetCanvasCameraOnStart");
}
