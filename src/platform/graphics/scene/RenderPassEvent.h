#pragma once
// Points of the camera's frame at which render passes run, as numbers content can write. A pass
// with a number between two points runs at the earlier one (the last point not after it); numbers
// below 0 run at BeforeRendering. Passes at one point run by their number, then in enqueue order.
//
//   BeforeRendering   the camera target is bound, nothing drawn yet
//   AfterOpaque       opaque renderers are drawn
//   AfterTransparent  transparent renderers are drawn; the camera image is not yet on screen
//   BeforeUI          the camera image is on screen, the interface not yet
//   AfterUI           everything is drawn
#include "platform/serialize/EnumValues.h"

namespace engine {

enum class RenderPassEvent : int {
    BeforeRendering = 0,
    AfterOpaque = 300,
    AfterTransparent = 500,
    BeforeUI = 600,
    AfterUI = 1000,
};

// Any number is a point in the frame (see above), not only the named ones.
template <> struct EnumScan<RenderPassEvent> { static constexpr bool anyValue = true; };

} // namespace engine
