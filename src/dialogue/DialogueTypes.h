#pragma once
// Registers the dialogue subsystem's component types for scene files, and the state behaviour
// "CharacterAnimationStateTrigger" for animator controller files; safe to call again.
void RegisterDialogueTypes();
