#pragma once
// The outlines a ShapeRenderer draws, as scene files number them.
namespace engine {
enum class ShapeType { Rectangle = 0, RoundedRectangle = 1, Ellipse = 2, Polygon = 3 };
} // namespace engine
