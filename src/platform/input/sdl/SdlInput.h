#pragma once
// SdlInput: turns SDL's mouse and touch events into the runtime's pointer events. Positions become pixels of
// the game's screen with the origin at the bottom left; SDL's mouse events synthesised from touches are
// dropped so a finger is not counted twice.
#include <glm/vec2.hpp>

union SDL_Event; // SDL's, declared so that including this does not include SDL

namespace engine {

class SdlInput {
public:
    // `windowSize`: SDL's window coordinates; `screenSize`: the game's screen in pixels.
    SdlInput(glm::ivec2 windowSize, glm::ivec2 screenSize) : window_(windowSize), screen_(screenSize) {}
    void SetSizes(glm::ivec2 windowSize, glm::ivec2 screenSize) {
        window_ = windowSize;
        screen_ = screenSize;
    }
    // Pushes the event to Input if it is a pointer event; returns whether it was one.
    bool Handle(const SDL_Event& e);

private:
    glm::ivec2 window_;
    glm::ivec2 screen_;
};

} // namespace engine
