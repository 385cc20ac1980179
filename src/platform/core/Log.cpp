/*
 * Sends each line to stdout if the echo switch and level allow it, then appends it to every open
 * capture regardless of either. Captures enrol themselves on construction and leave on
 * destruction, and the list and echo settings are shared by the whole process.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
std::vector<Log::Capture*>& Captures() {
    static std::vector<Log::Capture*> captures;
    return captures;
}
bool g_echo = true;
Log::Level g_echoLevel = Log::Info;
} // namespace

void Log::Write(Level level, std::string_view line) {
    // Debug orders below Info, so an echo level of Info holds debug lines back.
    if (g_echo && level >= g_echoLevel) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    for (Capture* c : Captures())
        c->lines_.emplace_back(line);
}

void Log::Write(Level level, std::initializer_list<std::string_view> pieces) {
    static std::string line;
    // Clearing keeps the string's capacity, which is what lets later lines reuse the buffer.
    line.clear();
    for (std::string_view p : pieces)
        line.append(p);
    Write(level, std::string_view(line));
}

void Log::SetEcho(bool echo) {
    g_echo = echo;
}
bool Log::Echo() {
    return g_echo;
}
void Log::SetEchoLevel(Level lowest) {
    g_echoLevel = lowest;
}
Log::Level Log::EchoLevel() {
    return g_echoLevel;
}

Log::Capture::Capture() {
    Captures().push_back(this);
}
Log::Capture::~Capture() {
    auto& v = Captures();
    // Removes this capture wherever it stands, so captures may end in any order.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}
bool Log::Capture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

} // namespace engine
