#include "platform/recognizer/DecimalText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace engine::recognizer {
namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the leading decimal number in text, or 0 when it does not start with one.
std::size_t ScanDecimal(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::size_t expDigits = 0;
        while (j < s.size() && IsDigit(s[j])) ++j, ++expDigits;
        if (expDigits == 0) return 0;
        i = j;
    }
    return i;
}

void Tell(std::string* problem, const char* what) {
    if (problem) *problem = what;
}
} // namespace

std::optional<float> DecimalText::ParseFloat(std::string_view text, std::string* problem) {
    if (text.empty() || ScanDecimal(text) != text.size()) {
        Tell(problem, "is not a decimal number");
        return std::nullopt;
    }
    std::string_view body = text;
    if (body.front() == '+') body.remove_prefix(1); // from_chars takes no '+'
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (ec == std::errc::result_out_of_range) {
        Tell(problem, "is outside the range of a 32-bit float");
        return std::nullopt;
    }
    if (ec != std::errc() || end != body.data() + body.size() || !std::isfinite(value)) {
        Tell(problem, "is not a decimal number");
        return std::nullopt;
    }
    return value;
}

std::optional<int> DecimalText::ParseInt(std::string_view text, std::string* problem) {
    std::string_view body = text;
    if (!body.empty() && body.front() == '+') body.remove_prefix(1);
    if (body.empty() || (body.front() == '-' ? body.size() == 1 : false)) {
        Tell(problem, "is not a whole number");
        return std::nullopt;
    }
    for (std::size_t i = body.front() == '-' ? 1 : 0; i < body.size(); ++i) {
        if (!IsDigit(body[i])) {
            Tell(problem, "is not a whole number");
            return std::nullopt;
        }
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (ec == std::errc::result_out_of_range) {
        Tell(problem, "is outside the range of a 32-bit integer");
        return std::nullopt;
    }
    if (ec != std::errc() || end != body.data() + body.size()) {
        Tell(problem, "is not a whole number");
        return std::nullopt;
    }
    return value;
}

std::string DecimalText::FormatShortest(float value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string DecimalText::FormatG9(float value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace engine::recognizer
