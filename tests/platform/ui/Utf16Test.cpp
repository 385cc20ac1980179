#include <gtest/gtest.h>

#include "platform/ui/Utf16.h"

namespace {

// "a😀b": 'a' is one unit, U+1F600 two (a surrogate pair), 'b' one.
const std::string kEmoji = "a\xF0\x9F\x98\x80"
                           "b";

TEST(Utf16, LengthCountsSixteenBitUnits) {
    struct Case {
        std::string text;
        int units;
    };
    const Case cases[] = {
        {"", 0},
        {"Queen", 5},
        {"\xC3\xA9t\xC3\xA9", 3}, // "été": two-byte characters are one unit each
        {"\xE2\x82\xAC", 1},      // "€": three bytes, one unit
        {kEmoji, 4},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 4},
        {"\xFF"
         "a",
         2}, // a stray byte shows as one replacement character
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::Utf16Length(c.text), c.units) << c.text;
}

TEST(Utf16, PrefixCutsByUnitsAndNeverSplitsAPair) {
    struct Case {
        int units;
        std::string shown;
    };
    const Case cases[] = {
        {-3, ""},
        {0, ""},
        {1, "a"},
        {2, "a"}, // the cut falls between the two halves of the emoji: it is not shown yet
        {3, "a\xF0\x9F\x98\x80"},
        {4, kEmoji},
        {99, kEmoji},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::Utf16Prefix(kEmoji, c.units), c.shown) << "units " << c.units;
}

TEST(Utf16, PrefixKeepsMalformedBytesAsTheyWere) {
    const std::string text = "x\xC3"
                             "y"; // a truncated two-byte sequence before 'y'
    EXPECT_EQ(engine::Utf16Length(text), 3);
    EXPECT_EQ(engine::Utf16Prefix(text, 2), "x\xC3");
    EXPECT_EQ(engine::Utf16Prefix(text, 3), text);
}

TEST(Utf16, TypewriterRevealsEveryPrefixInOrder) {
    // Typing one unit at a time never shows a broken character and ends with the whole text.
    std::string last;
    for (int n = 0; n <= engine::Utf16Length(kEmoji); ++n) {
        const std::string shown = engine::Utf16Prefix(kEmoji, n);
        EXPECT_EQ(kEmoji.compare(0, shown.size(), shown), 0);
        EXPECT_GE(shown.size(), last.size());
        EXPECT_LE(engine::Utf16Length(shown), n);
        last = shown;
    }
    EXPECT_EQ(last, kEmoji);
}

} // namespace
