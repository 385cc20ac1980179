#pragma once
// Critically damped smoothing of one float towards a moving target, one step per frame (Smoother.h).
#include "motion/Smoother.h"

using Smoother1D = Smoother<float>;
