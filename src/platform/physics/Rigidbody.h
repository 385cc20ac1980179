#pragma once
// Rigidbody: marks an object (and the colliders on it and below it) as one that moves. There is no
// simulation: game code, tweens and animations move the transform. Collision-begin is only looked
// for between pairs in which at least one collider has a Rigidbody, so static scenery touching
// static scenery costs nothing and reports nothing.
#include "platform/core/Component.h"

namespace engine {

class Rigidbody : public Component {};

} // namespace engine
