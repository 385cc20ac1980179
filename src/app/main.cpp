// game: the desktop host. Headless runs no graphics at all and loads no graphics, window or audio
// library; offscreen and in a window it loads the render module from beside the program for its pixels,
// and a window the sound module for the speakers.
// Everything else - the options, the boot and the run - is app/GameCommand.h.
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "app/GameCommand.h"

int main(int argc, char** argv) {
    const auto parsed = ParseGameCommand(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* exit = std::get_if<GameCommandExit>(&parsed)) {
        std::fputs(exit->text.c_str(), exit->code == 0 ? stdout : stderr);
        return exit->code;
    }
    return RunGame(
        std::get<GameOptions>(parsed), QUILL_CONTENT_DIR,
        [](glm::ivec2 size, bool window) {
            return engine::LoadRenderHost(QUILL_RENDER_MODULE, size, window);
        },
        [] { return engine::audio::OpenSpeakers(QUILL_AUDIO_MODULE); });
}
