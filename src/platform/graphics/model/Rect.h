#pragma once
// Drawing's name for the one rectangle type (platform/core/Rect.h), and the whole-texture uv rectangle.
#include "platform/core/Rect.h"

namespace engine::gfx {

using engine::Rect;

inline constexpr Rect kFullUv{0.0f, 0.0f, 1.0f, 1.0f};

} // namespace engine::gfx
