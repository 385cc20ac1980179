// content-check makes the sound recipes as the game does, and names the file and field of each fault.
#include <gtest/gtest.h>

#include "ContentChecker.h"
#include "support/RuntimeFixture.h"

namespace {

// Adds nothing to the fixture; it gives the test a temporary folder to write content in and a name
// of its own in the results.
class ContentCheckAudio : public testing_support::RuntimeFixture {};

TEST_F(ContentCheckAudio, EachFaultyRecipeIsNamedWithItsField) {
    auto dir = dataDir() / "content";
    using testing_support::WriteFile;
    WriteFile(dir, "build.json", R"({"scenes": []})");
    // A sound with no fault: it has no expectation below, but any problem reported for it would
    // push the count past five.
    WriteFile(dir, "Audio/Sounds/Good.json",
              R"({"length": 0.2, "peak": -6, "layers": [{"type": "tone", "freq": 300}]})");
    WriteFile(dir, "Audio/Sounds/Loud.json",
              R"({"length": 0.2, "gain": 12, "layers": [{"type": "tone", "freq": 300}]})");
    // Tune needs this instrument to exist, so that its bar line is the only thing wrong with it.
    // Lost names "Harp", for which no file is written.
    WriteFile(dir, "Audio/Instruments/Reed.json",
              R"({"length": 1, "layers": [{"type": "tone", "wave": "saw"}]})");
    // Three notes of one step each stand before the '|', hence "after step 3" in the expected
    // message.
    WriteFile(dir, "Audio/Music/Tune.json",
              R"({"bars": 1, "tracks": [{"instrument": "Reed", "step": 1, "notes": "C4 E4 G4 | C5"}]})");
    WriteFile(dir, "Audio/Music/Lost.json",
              R"({"bars": 1, "tracks": [{"instrument": "Harp", "notes": "C4"}]})");
    WriteFile(dir, "Audio/Voices.json", R"({"default": {"pitch": 200}, "voices": {"Mom": {"spread": 40}}})");
    WriteFile(dir, "Audio/notes.json", R"({})");
    const ContentChecker::Result r = ContentChecker::CheckAll(dir.string());
    // Both texts must occur in the same problem; a file named in one and a fault described in
    // another do not count.
    auto mentions = [&](const std::string& a, const std::string& b) {
        for (const auto& p : r.problems)
            if (p.find(a) != std::string::npos && p.find(b) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(mentions("Audio/Sounds/Loud.json", "clips at its gain"))
        << ::testing::PrintToString(r.problems);
    EXPECT_TRUE(mentions("Audio/Music/Tune.json", "a '|' falls after step 3"));
    EXPECT_TRUE(mentions("Audio/Music/Lost.json", "tracks[0].instrument: there is no instrument 'Harp'"));
    EXPECT_TRUE(mentions("Audio/Voices.json", "voices.Mom.spread: is 40"));
    EXPECT_TRUE(mentions("Audio/notes.json", "the game never reads it"));
    // One problem each for Loud, Tune, Lost, Voices and notes. The exact count also catches false
    // alarms about Good or Reed.
    EXPECT_EQ(r.problems.size(), 5u) << ::testing::PrintToString(r.problems);
}

} // namespace
