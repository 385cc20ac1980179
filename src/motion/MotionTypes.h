#pragma once
// Registers the motion components (tweener, orientation and rotation controls) with the scene-file
// registry; safe to call more than once.
void RegisterMotionTypes();
