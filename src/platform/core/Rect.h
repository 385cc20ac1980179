#pragma once
// An axis-aligned rectangle: (x, y) is the bottom-left corner, y grows upwards. Content files write it
// as {"x": .., "y": .., "width": .., "height": ..}; drawing also uses it for uv rectangles, where
// (0, 0, 1, 1) is the whole texture. Header-only and standing on nothing, so core, the reader and the
// backend-neutral drawing all share this one type (gfx::Rect names it too).
namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float Right() const { return x + width; }
    float Top() const { return y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace engine
