#pragma once
// How a temporary target is sampled. The devices give temporary targets bilinear filtering.
namespace engine {
enum class FilterMode { Point = 0, Bilinear = 1 };
} // namespace engine
