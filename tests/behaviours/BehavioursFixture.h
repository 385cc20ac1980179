#pragma once
// A runtime with the scene behaviours registered, plus the interface (images) and physics
// (collisions) they work with; one physics step per frame.
#include "behaviours/BehaviourTypes.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/ui/UiModule.h"
#include "support/RuntimeFixture.h"

namespace behaviours_test {

class BehavioursFixture : public testing_support::RuntimeFixture {
protected:
    BehavioursFixture() {
        RegisterBehaviourTypes();
        engine::RegisterUiTypes();
        engine::RegisterPhysicsTypes();
        engine::InstallUi(rt());
        engine::Physics::Install(rt());
        engine::Time::fixedDeltaTime = dt;
    }
};

} // namespace behaviours_test
