#pragma once
// An axis-aligned rectangle: (x, y) is the bottom-left corner, y grows upwards. Also used for
// uv rectangles, where (0, 0, 1, 1) is the whole texture.
namespace engine::gfx {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float Right() const { return x + width; }
    float Top() const { return y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr Rect kFullUv{0.0f, 0.0f, 1.0f, 1.0f};

} // namespace engine::gfx
