#pragma once
// WebInput: the browser's touch and mouse events on the page's canvas as the runtime's pointer events.
// Positions arrive in CSS pixels from the canvas's top left and become pixels of the game's screen
// (the canvas's backing store, CSS size x device pixel ratio) from the bottom left, as on every host.
// Touch events are taken (default prevented), so the browser neither scrolls, zooms, nor makes mouse
// events of them; each finger keeps the browser's touch identifier as its pointer id.
#ifdef __EMSCRIPTEN__
#include <glm/vec2.hpp>

namespace engine {

class WebInput {
public:
    // Listens on the canvas `target` (a CSS selector such as "#canvas").
    explicit WebInput(const char* target);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // `css`: the canvas's CSS size; `screen`: the game's screen in pixels.
    void SetSizes(glm::vec2 css, glm::ivec2 screen) {
        css_ = css;
        screen_ = screen;
    }
    // A point in CSS pixels from the canvas's top left, as a screen pixel from the bottom left.
    glm::vec2 ToScreen(double cssX, double cssY) const;

private:
    const char* target_;
    glm::vec2 css_{1.0f};
    glm::ivec2 screen_{1};
};

} // namespace engine
#endif
