#include "platform/recognizer/DecimalText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine::recognizer {
namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the leading decimal number in text, or 0 when it does not start with one.
std::size_t ScanDecimal(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::size_t expDigits = 0;
        while (j < s.size() && IsDigit(s[j]))
            ++j, ++expDigits;
        if (expDigits == 0) return 0;
        i = j;
    }
    return i;
}

void Tell(std::string* problem, const char* what) {
    if (problem) *problem = what;
}

} // namespace

// Libraries without floating-point <charconv> (the web build's libc++) use these: the same results
// from the C library, which rounds correctly. Built everywhere so the tests hold both paths together.
namespace detail {

// As from_chars: a value that overflows, or rounds to zero from non-zero digits, is out of range.
std::errc ParseFloatC(std::string_view body, float& value) {
    const std::string text(body);
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::errc::invalid_argument;
    bool nonZero = false;
    for (char c : text) {
        if (c == 'e' || c == 'E') break;
        nonZero = nonZero || (c >= '1' && c <= '9');
    }
    if (std::isinf(value) || (value == 0.0f && nonZero)) {
        value = 0.0f;
        return std::errc::result_out_of_range;
    }
    return std::errc();
}

// As to_chars(float): the fewest significant digits that read back as the same float, written fixed
// or with an exponent, whichever is shorter (fixed on a tie).
std::string FormatShortestC(float value) {
    char sci[48];
    if (!std::isfinite(value)) {
        std::snprintf(sci, sizeof sci, "%g", static_cast<double>(value)); // "inf", "-inf", "nan" as to_chars
        return sci;
    }
    if (value == 0.0f) return std::signbit(value) ? "-0" : "0";
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(sci, nullptr) == value) break;
    }
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    // sci: [-]d[.ddd]e(+|-)XX
    std::string s(sci);
    const bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    const std::size_t e = s.find('e');
    std::string mantissa;
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') mantissa += s[i];
    const int exponent = std::atoi(s.c_str() + e + 1);
    const int n = static_cast<int>(mantissa.size());
    std::string fixed;
    if (exponent >= n - 1) {
        // A whole number written out shows its exact digits, as to_chars does, not the shortest ones
        // padded with zeros; the length is the same.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
        fixed = whole;
    } else if (exponent >= 0)
        fixed = mantissa.substr(0, exponent + 1) + "." + mantissa.substr(exponent + 1);
    else
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    std::string scientific = mantissa.substr(0, 1) + (n > 1 ? "." + mantissa.substr(1) : "") + "e" +
                             (exponent < 0 ? "-" : "+") + (std::abs(exponent) < 10 ? "0" : "") +
                             std::to_string(std::abs(exponent));
    const std::string& best = scientific.size() < fixed.size() ? scientific : fixed;
    return (negative ? "-" : "") + best;
}

std::string FormatG9C(float value) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

} // namespace detail

std::optional<float> DecimalText::ParseFloat(std::string_view text, std::string* problem) {
    if (text.empty() || ScanDecimal(text) != text.size()) {
        Tell(problem, "is not a decimal number");
        return std::nullopt;
    }
    std::string_view body = text;
    if (body.front() == '+') body.remove_prefix(1); // from_chars takes no '+'
    float value = 0.0f;
#if defined(__cpp_lib_to_chars)
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    const bool whole = end == body.data() + body.size();
#else
    const std::errc ec = detail::ParseFloatC(body, value);
    const bool whole = true;
#endif
    if (ec == std::errc::result_out_of_range) {
        Tell(problem, "is outside the range of a 32-bit float");
        return std::nullopt;
    }
    if (ec != std::errc() || !whole || !std::isfinite(value)) {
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
#if defined(__cpp_lib_to_chars)
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
#else
    return detail::FormatShortestC(value);
#endif
}

std::string DecimalText::FormatG9(float value) {
#if defined(__cpp_lib_to_chars)
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
#else
    return detail::FormatG9C(value);
#endif
}

} // namespace engine::recognizer
