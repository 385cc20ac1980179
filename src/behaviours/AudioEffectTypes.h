#pragma once
// Which effect sound an EffectAudioTrigger asks for; scene data writes the integer value.
// The first value is the "no sound" choice. It is spelled Null because NULL is a macro in C++.
enum class AudioEffectTypes { Null = 0, Confetti = 1, Sparkle = 2 };
