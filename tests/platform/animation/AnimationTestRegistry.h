#pragma once
// The behaviour types the animation tests load controllers with: "Recording" (logs into `log`)
// and "ThresholdRelease". A local registry, so tests never touch the game's default one.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "RecordingBehaviour.h"
#include "ThresholdReleaseBehaviour.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/StateMachineBehaviourRegistry.h"

inline engine::StateMachineBehaviourRegistry AnimationTestRegistry(std::vector<std::string>* log = nullptr) {
    engine::StateMachineBehaviourRegistry registry;
    registry.Register(
        "Recording",
        [log](engine::StateMachineBehaviourFields& f) -> std::unique_ptr<engine::StateMachineBehaviour> {
            auto b = std::make_unique<RecordingBehaviour>(log);
            b->BindFields(f);
            return b;
        });
    registry.Register<ThresholdReleaseBehaviour>("ThresholdRelease");
    return registry;
}

inline std::shared_ptr<const engine::AnimatorController>
ParseController(std::string_view json, std::vector<std::string>* log = nullptr) {
    return engine::AnimatorController::Parse(json, "test.controller.json", AnimationTestRegistry(log));
}
