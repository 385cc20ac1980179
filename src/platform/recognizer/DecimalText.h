#pragma once
// Numbers as template files and the authoring tools write them, independent of the locale.
//
// ParseFloat accepts an optional sign, digits with an optional '.' fraction (".5" and "5." too),
// and an optional exponent ("1e3", "1E-05": the authoring side writes very small values that way).
// It rejects everything else - "", "abc", "1,5", " 1", "0x10", "nan", "inf", "Infinity" - and
// values outside the finite 32-bit float range, so no NaN or infinity can enter a template.
// The text is rounded once, correctly, to the nearest float.
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace engine::recognizer {

class DecimalText {
public:
    // On failure *problem (when given) says why, as a phrase: "is not a decimal number", ...
    static std::optional<float> ParseFloat(std::string_view text, std::string* problem = nullptr);
    // Optional sign and digits, within the 32-bit signed range.
    static std::optional<int> ParseInt(std::string_view text, std::string* problem = nullptr);

    // Shortest text that reads back as the same float ("0.1", "1e-05", "-3").
    static std::string FormatShortest(float value);
    // printf's "%.9g" in the C locale: enough digits to tell any two floats apart.
    static std::string FormatG9(float value);
};

// The C-library path of the above, for standard libraries without floating-point <charconv>; the same
// results as from_chars / to_chars (ParseFloatC takes text that ParseFloat's scan has accepted).
namespace detail {
std::errc ParseFloatC(std::string_view text, float& value);
std::string FormatShortestC(float value);
std::string FormatG9C(float value);
} // namespace detail

} // namespace engine::recognizer
