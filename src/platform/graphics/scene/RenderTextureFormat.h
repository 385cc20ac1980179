#pragma once
// Pixel format of a temporary target. The devices give temporary targets 8-bit RGBA.
namespace engine {
enum class RenderTextureFormat { ARGB32 = 0 };
} // namespace engine
