#pragma once
// Critically damped smoothing of an angle in degrees that always turns the shorter way round (Smoother.h).
// The value itself is never wrapped: from 350 towards 10 it rises through 360 and settles near 370.
#include "motion/Smoother.h"

using SmootherAngle = Smoother<float, AngleDamp>;
