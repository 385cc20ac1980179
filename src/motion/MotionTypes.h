#pragma once
// Registers the motion components (tweener, orientation and rotation controls, the scene utility and
// the canvas camera setter) with the scene-file registry; safe to call more than once.
void RegisterMotionTypes();
