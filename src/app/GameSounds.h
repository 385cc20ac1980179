#pragma once
// What the boot wires between the game and its mix, where no game folder is the one to do it:
//   - the effect triggers' requests (EffectAudio): Confetti and Sparkle play the sounds of those names,
//     looping when the trigger loops, and a trigger's stop fades its own loop out;
//   - a tap for every click a button takes (UiModule::buttonClicked), heard while the game is paused too,
//     since a tap belongs to the interface rather than to the world that the pause holds.
namespace engine {
class Runtime;
namespace audio {
class AudioSystem;
}
} // namespace engine

void InstallGameSounds(engine::Runtime& rt, engine::audio::AudioSystem& audio);
