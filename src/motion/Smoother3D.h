#pragma once
// Critically damped smoothing of a 3-vector towards a moving target, one step per frame (Smoother.h).
#include "motion/Smoother.h"

using Smoother3D = Smoother<glm::vec3>;
