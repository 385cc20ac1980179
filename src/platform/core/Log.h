#pragma once
// The diagnostic log: plain lines, no levels. Lines go to stdout (unless muted) and to every
// capture that is open, so tests can read exactly what the game wrote.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    static void Write(std::string_view line);
    // One line from pieces, joined in a buffer the log keeps: a line written every frame costs no
    // allocation once the buffer has grown to it (open captures still copy the line).
    static void Write(std::initializer_list<std::string_view> pieces);

    // Everything written while a capture lives is appended to its lines.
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
};

} // namespace engine
