#pragma once
// Registers the small scene behaviours with the scene-file registry; safe to call more than once.
void RegisterBehaviourTypes();
