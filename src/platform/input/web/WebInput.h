#pragma once
// WebInput: the browser's pointer events (touch, pen and mouse) on the page's canvas as the runtime's
// pointer events (WebInput.js listens). Positions arrive in CSS pixels from the canvas's top left and become
// pixels of the game's screen (the canvas's backing store, CSS size x device pixel ratio) from the bottom
// left, as on every host. Every move the browser coalesced into one event is pushed on its own, in order.
// The events are taken (default prevented; the canvas has touch-action: none), so the browser neither
// scrolls nor zooms; each finger keeps the browser's pointer id as its pointer id, and a finger that
// leaves the canvas stays captured until it lifts.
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
