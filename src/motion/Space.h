#pragma once
// The space a turn is applied in: the world's axes, or the object's own (local) axes.
// Scene data writes the integer value.
enum class Space { World = 0, Self = 1 };
