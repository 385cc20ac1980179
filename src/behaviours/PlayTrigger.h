#pragma once
// When an EffectAudioTrigger asks for its sound: as soon as it is enabled, or only when
// PlayAudioEffect is called. Scene data writes the integer value.
enum class PlayTrigger { WhenEnabled = 0, OnPlay = 1 };
