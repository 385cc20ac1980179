#pragma once
// Runs a program as a player or an author would, from a shell command line, and keeps what it printed.
#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace testing_support {

struct CommandRun {
    int code = -1;   // the exit code; 128 + n when signal n ended it, -1 when it could not start
    std::string out; // what it printed, as the command line sends it (add 2>&1 for its errors too)
};

inline CommandRun RunCommand(const std::string& command) {
    CommandRun r;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
        r.out.append(buf.data(), n);
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return r;
}

} // namespace testing_support
