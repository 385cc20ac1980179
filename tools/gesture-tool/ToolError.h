#pragma once
// A failure that stops a command before it could do its work: bad usage, an unreadable or invalid
// file. The message names the file (and entry) and says what is wrong; the tool exits with 2.
#include <stdexcept>
#include <string>

class ToolError : public std::runtime_error {
public:
    explicit ToolError(const std::string& message) : std::runtime_error(message) {}
};
