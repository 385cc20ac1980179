#pragma once
// Critically damped smoothing of a 2-vector towards a moving target, one step per frame (Smoother.h).
#include "motion/Smoother.h"

using Smoother2D = Smoother<glm::vec2>;
