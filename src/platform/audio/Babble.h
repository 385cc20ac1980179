#pragma once
// Babble: the made-up speech of a character while a line types. The dialogue tells it how far the line
// has typed, every frame; each word starts a syllable, long words get one every few letters (the
// speaker's `letters`), and a space or a mark between words lets the syllable sounding fade, so words are
// heard as words with silence between them. Which syllable a letter gets follows from the letters
// themselves, so a word sounds the same each time it is said; questions rise at their end, statements
// settle, shouted words (in capitals) are higher and louder. Each speaker keeps their own place, so two
// characters may talk over each other.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Mixer.h"

namespace engine::audio {

class SoundBank;

class Babble {
public:
    Babble(Mixer& mixer, SoundBank& bank);

    // `line` (UTF-8) has been typed up to `typedUnits` 16-bit text units (as the dialogue counts them).
    // Another line, or fewer units than last time, starts that speaker afresh. A jump of many letters at
    // once (the player skipped to the end) says nothing more.
    void Typed(std::string_view speaker, std::string_view line, int typedUnits);
    // The speaker's line is done or closed: the syllable sounding fades. An empty name stops everyone.
    void Stop(std::string_view speaker = {});
    bool Speaking(std::string_view speaker) const;

    static constexpr int kSkipUnits = 6; // more typed in one step than this is a skip
    // The least time between one word's end and the next word's first syllable: typing puts only a
    // fiftieth of a second between words, too little to hear them apart, so a word that comes sooner
    // waits for the rest of it (a few hundredths of a second behind the letters, unnoticed).
    static constexpr float kWordGap = 0.05f;

private:
    struct Speaker {
        std::string name;
        std::string line;
        int units = 0;        // typed so far
        std::size_t byte = 0; // where the next unit starts in `line`
        bool inWord = false;
        int sinceSyllable = 0; // letters since the last syllable began
        int syllableInWord = 0;
        VoiceHandle sounding;
        std::int64_t quietUntil = 0; // mix frame before which a new word does not start
    };
    Speaker& Find(std::string_view name);
    void Letter(Speaker& s, std::size_t at);

    Mixer& mixer_;
    SoundBank& bank_;
    std::vector<Speaker> speakers_;
};

} // namespace engine::audio
