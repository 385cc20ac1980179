#pragma once
// A snapshot of the current state of one layer, as behaviours and game code read it.
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    std::string_view name; // points into the controller asset, which outlives every animator
    int nameHash = 0;      // AnimatorStateMachine::StringToHash(name)
    // Time in the state divided by the clip length. Not wrapped: 1.0 is one full play, 2.5 is
    // halfway through the third loop of a looping state.
    float normalizedTime = 0.0f;
    float length = 0.0f; // seconds of the state's clip (1 for a state without a clip)
    bool loop = false;   // the clip's loop flag
    float speed = 1.0f;  // the state's speed multiplier from the asset

    bool IsName(std::string_view stateName) const { return name == stateName; }
};

} // namespace engine
