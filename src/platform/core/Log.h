#pragma once
// The diagnostic log: plain lines at two levels. Info lines go to stdout (unless muted); debug lines
// (what the game writes on every touch or drawing, for whoever studies a run) go there only once the
// echo level is lowered to Debug (`game --verbose`, the page's ?verbose). Every open capture gets every
// line of every level, so tests read exactly what the game wrote whatever is printed.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    enum Level { Debug, Info };

    static void Write(std::string_view line) { Write(Info, line); }
    static void Write(Level level, std::string_view line);
    // One line from pieces, joined in a buffer the log keeps: a line written every frame costs no
    // allocation once the buffer has grown to it (open captures still copy the line).
    static void Write(std::initializer_list<std::string_view> pieces) { Write(Info, pieces); }
    static void Write(Level level, std::initializer_list<std::string_view> pieces);

    // Everything written while a capture lives is appended to its lines, at every level.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<std::string>& Lines() const { return lines_; }
        bool Contains(std::string_view fragment) const;
        void Clear() { lines_.clear(); }

    private:
        friend class Log;
        std::vector<std::string> lines_;
    };

    // Standard output on or off (tests keep it quiet; the game prints).
    static void SetEcho(bool echo);
    static bool Echo();
    // The lowest level printed when echo is on: Info by default, Debug to print everything.
    static void SetEchoLevel(Level lowest);
    static Level EchoLevel();
};

} // namespace engine
