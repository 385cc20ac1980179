#pragma once
// One request an EffectAudioTrigger hands to the effect-audio hook.
#include <string>

#include "behaviours/AudioEffectTypes.h"

struct EffectAudioRequest {
    enum class Action { Play, Stop };
    Action action = Action::Play;
    AudioEffectTypes effect = AudioEffectTypes::Null;
    bool loop = false;
    std::string source; // name of the object that asked
};
