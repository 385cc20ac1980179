/*
 * Checks how DecimalText turns text into numbers and floats into text, with tables for the edge
 * cases and random bit patterns for the rest. The random floats go out and back, or through two
 * implementations side by side, and are compared bit by bit or as text. Fixed seeds keep the
 * values the same from run to run with a given standard library.
 */
#include "platform/recognizer/DecimalText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using engine::recognizer::DecimalText;

TEST(DecimalText, ParsesDecimalNumbersOnly) {
    const std::pair<const char*, float> good[] = {
        {"0", 0.0f},
        {"-0", -0.0f},
        {"12", 12.0f},
        {"+3.5", 3.5f},
        {"-.25", -0.25f},
        {"7.", 7.0f},
        {"1e3", 1000.0f},
        {"1E-05", 1e-5f},
        {"0.1", 0.1f},
        {"340282346638528859811704183484516925440", std::numeric_limits<float>::max()},
        {"16777217", 16777216.0f}, // rounds once, to even
    };
    for (const auto& [text, value] : good) {
        const auto parsed = DecimalText::ParseFloat(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, value) << text;
        // -0 equals 0 for EXPECT_EQ, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(*parsed), std::signbit(value)) << text;
    }
    const char* bad[] = {"",   "abc", "1,5",  " 1",  "1 ",  "1.2.3", ".",         "-",    "+",   "e5",
                         "1e", "1e+", "0x10", "nan", "NaN", "inf",   "-Infinity", "1e39", "--1", "1f"};
    for (const char* text : bad)
        EXPECT_FALSE(DecimalText::ParseFloat(text).has_value()) << text;
}

TEST(DecimalText, ParsesWholeNumbersInRange) {
    EXPECT_EQ(DecimalText::ParseInt("-1"), -1);
    EXPECT_EQ(DecimalText::ParseInt("+7"), 7);
    EXPECT_EQ(DecimalText::ParseInt("2147483647"), 2147483647);
    // 2147483648 is one past the largest int and must be refused, not wrapped.
    for (const char* text : {"", "-", "1.0", "x", "2147483648", " 3", "3 "})
        EXPECT_FALSE(DecimalText::ParseInt(text).has_value()) << text;
}

TEST(DecimalText, ShortestFormReadsBackExactly) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t b = bits(rng);
        float f;
        std::memcpy(&f, &b, sizeof f);
        // Patterns with all exponent bits set are NaN or infinity, which ParseFloat refuses. The
        // rest, subnormals included, must come back bit for bit.
        if (!std::isfinite(f)) continue;
        const auto back = DecimalText::ParseFloat(DecimalText::FormatShortest(f));
        ASSERT_TRUE(back.has_value()) << DecimalText::FormatShortest(f);
        EXPECT_EQ(std::memcmp(&*back, &f, sizeof f), 0) << DecimalText::FormatShortest(f);
    }
    EXPECT_EQ(DecimalText::FormatShortest(0.1f), "0.1");
    EXPECT_EQ(DecimalText::FormatG9(0.1f), "0.100000001");
    EXPECT_EQ(DecimalText::FormatG9(1.0f), "1");
}

// Builds whose library lacks floating-point <charconv> (the web page) read and write templates through
// the C library; both paths must give the same floats and the same text.
TEST(DecimalText, CLibraryPathMatchesCharconv) {
    namespace detail = engine::recognizer::detail;
    auto sameParse = [](const std::string& text) {
        float a = 0, b = 0;
        const auto [end, ecA] = std::from_chars(text.data(), text.data() + text.size(), a);
        const std::errc ecB = detail::ParseFloatC(text, b);
        EXPECT_EQ(ecA, ecB) << text;
        // On an error from_chars leaves its output as it was, so the values are compared only
        // after success.
        if (ecA == std::errc()) {
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << text;
        }
    };
    // Several sit at the ends of the range: 3.4028235e38 still rounds to the largest float and
    // 3.40282357e38 is just past it; 1.4e-45 rounds to the smallest float and 7e-46 is a little
    // under half of it. 0e-99 is a true zero, not an underflow.
    for (const char* t :
         {"0", "-0", "0.1", "1e-05", "1E+3", ".5", "5.", "3.4028235e38", "3.40282357e38", "1e39", "1e-40",
          "1.4e-45", "7e-46", "1e-50", "0e-99", "123456789012345678901234567890"})
        sameParse(t);
    std::mt19937 rng(11);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t b = bits(rng);
        float f;
        std::memcpy(&f, &b, sizeof f);
        if (!std::isfinite(f)) continue;
        ASSERT_EQ(detail::FormatShortestC(f), DecimalText::FormatShortest(f));
        ASSERT_EQ(detail::FormatG9C(f), DecimalText::FormatG9(f));
        // Nine digits identify a float, so this gives both parsers long inputs from the whole
        // range.
        sameParse(DecimalText::FormatG9(f));
    }
    for (float f : {0.0f, -0.0f, 1.0f, 100000.0f, 1e20f, 1e-5f, 123.456f, 1e16f, 0.001f, -2.5e-7f,
                    std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()}) {
        EXPECT_EQ(detail::FormatShortestC(f), DecimalText::FormatShortest(f)) << f;
        EXPECT_EQ(detail::FormatG9C(f), DecimalText::FormatG9(f)) << f;
    }
}
