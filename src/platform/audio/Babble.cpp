/*
 * Turns the newly typed part of a line into syllables played through the mixer. Typed walks the
 * text one code point at a time and keeps its place and word state in the speaker's record between
 * calls; letters go to Letter, which decides whether a syllable is due and picks its sound and
 * pitch from the word around it. A speaker holds one voice handle, so a new syllable, a word gap
 * or Stop fades the one before. Gaps are timed in the mixer's rendered frames, not by a clock.
 */
#include "platform/audio/Babble.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SoundBank.h"

namespace engine::audio {

namespace {

constexpr float kGap = 0.02f; // seconds a syllable takes to fade when its word ends

// The code point at `at` and the bytes it takes; a broken sequence is one unit of one byte.
char32_t Decode(std::string_view s, std::size_t at, std::size_t& bytes) {
    const unsigned char c = static_cast<unsigned char>(s[at]);
    // The lead byte's high bits give the length; 0 marks a stray continuation byte or an invalid
    // lead.
    int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || at + static_cast<std::size_t>(n) > s.size()) {
        bytes = 1;
        return 0xFFFD;
    }
    // Keeps the lead byte's payload bits, and each later byte adds six: E2 80 99 goes 0x2, 0x80,
    // 0x2019.
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int i = 1; i < n; ++i) {
        const unsigned char cc = static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
        if ((cc >> 6) != 0x2) {
            bytes = 1;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    bytes = static_cast<std::size_t>(n);
    return cp;
}

bool IsLetter(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // Beyond ASCII: letters of other scripts, but not the marks and spaces of general punctuation.
    return !(c >= 0x2000 && c <= 0x206F) && c != 0xA0 && c != 0x3000 && c != 0xFFFD;
}
bool IsInWordMark(char32_t c) {
    return c == '\'' || c == 0x2019; // "don't", "it's"
}
bool IsUpper(char32_t c) {
    return c >= 'A' && c <= 'Z';
}
bool IsLower(char32_t c) {
    return c >= 'a' && c <= 'z';
}

Vowel VowelOf(char32_t c) {
    // Setting bit 0x20 folds ASCII capitals onto small letters.
    switch (c | 0x20) {
    case 'a':
        return Vowel::A;
    case 'e':
        return Vowel::E;
    case 'i':
    case 'y':
        return Vowel::I;
    case 'o':
        return Vowel::O;
    case 'u':
        return Vowel::U;
    default:
        return Vowel::M; // not a vowel
    }
}

Onset OnsetOf(char32_t c) {
    if (VowelOf(c) != Vowel::M) return Onset::Open;
    switch (c | 0x20) {
    case 'b':
    case 'c':
    case 'd':
    case 'g':
    case 'k':
    case 'p':
    case 'q':
    case 't':
    case 'x':
        return Onset::Hard;
    default:
        return Onset::Soft;
    }
}

std::uint32_t Mix(std::uint32_t h, std::uint32_t v) {
    h ^= v + 0x9E3779B9u + (h << 6) + (h >> 2);
    return h;
}

} // namespace

Babble::Babble(Mixer& mixer, SoundBank& bank) : mixer_(mixer), bank_(bank) {
    speakers_.reserve(8);
}

// The reference lasts until a new speaker is added, since push_back may move the records.
Babble::Speaker& Babble::Find(std::string_view name) {
    for (Speaker& s : speakers_)
        if (s.name == name) return s;
    Speaker added;
    added.name.assign(name);
    speakers_.push_back(std::move(added));
    return speakers_.back();
}

void Babble::Typed(std::string_view speaker, std::string_view line, int typedUnits) {
    Speaker& s = Find(speaker);
    if (s.line != line || typedUnits < s.units) {
        s.line.assign(line);
        s.units = 0;
        s.byte = 0;
        s.inWord = false;
        s.sinceSyllable = 0;
        s.syllableInWord = 0;
    }
    // Measured after the reset above: going from 10 units to 17 is a skip, to 16 is still spoken,
    // and a fresh line first seen at 7 units stays silent.
    const bool skip = typedUnits - s.units > kSkipUnits;
    if (skip) {
        mixer_.Stop(s.sounding, kGap);
        s.sounding = {};
    }
    while (s.units < typedUnits && s.byte < s.line.size()) {
        std::size_t bytes = 1;
        const std::size_t at = s.byte;
        const char32_t c = Decode(s.line, at, bytes);
        s.byte += bytes;
        // Code points from 0x10000 up take two UTF-16 units, which is how the caller counts.
        s.units += c >= 0x10000 ? 2 : 1;
        if (skip) {
            // Word state is still tracked through a skip, so typing that resumes inside a word
            // does not count as a new word start.
            s.inWord = IsLetter(c) || (s.inWord && IsInWordMark(c));
            continue;
        }
        if (IsLetter(c)) {
            Letter(s, at);
        } else if (!(s.inWord && IsInWordMark(c))) {
            // Between words: silence.
            if (s.inWord)
                s.quietUntil =
                    mixer_.stats().framesRendered + static_cast<std::int64_t>(kWordGap * kSampleRate);
            s.inWord = false;
            mixer_.Stop(s.sounding, kGap);
            s.sounding = {};
        }
    }
}

void Babble::Letter(Speaker& s, std::size_t at) {
    const bool wordStart = !s.inWord;
    s.inWord = true;
    // With `letters` at 3, a word sounds on its first, fourth and seventh letters.
    if (wordStart) {
        s.syllableInWord = 0;
    } else if (++s.sinceSyllable < bank_.GetVoice(s.name).profile.letters) {
        return;
    }
    s.sinceSyllable = 0;
    const SoundBank::Voice& voice = bank_.GetVoice(s.name);
    const VoiceProfile& p = voice.profile;

    // The syllable's letters: its vowel (the first within reach), its start, and the word around it.
    std::size_t bytes = 1;
    const char32_t first = Decode(s.line, at, bytes);
    Vowel vowel = Vowel::M;
    std::size_t scan = at;
    // Looks at up to `letters` + 1 letters: with 3, "string" reaches its i on the fourth. With no
    // vowel in reach, the value stays M.
    for (int n = 0; n < p.letters + 1 && scan < s.line.size(); ++n) {
        const char32_t c = Decode(s.line, scan, bytes);
        scan += bytes;
        if (!IsLetter(c)) break;
        if ((vowel = VowelOf(c)) != Vowel::M) break;
    }
    std::size_t wordBegin = at;
    while (wordBegin > 0 && IsLetter(static_cast<unsigned char>(s.line[wordBegin - 1])))
        --wordBegin;
    std::uint32_t h = 2166136261u;
    int upper = 0, lower = 0;
    std::size_t end = wordBegin;
    while (end < s.line.size()) {
        const char32_t c = Decode(s.line, end, bytes);
        if (!IsLetter(c) && !IsInWordMark(c)) break;
        // Case is folded, so "Hello" and "HELLO" hash alike; the syllable number mixed in below
        // lets the syllables of one word differ.
        h = Mix(h, static_cast<std::uint32_t>(c | 0x20));
        upper += IsUpper(c);
        lower += IsLower(c);
        end += bytes;
    }
    h = Mix(h, static_cast<std::uint32_t>(s.syllableInWord));
    ++s.syllableInWord;
    // The end of the sentence this word belongs to, and whether it is the sentence's last word.
    char32_t mark = '.';
    bool lastWord = true;
    // Any letter between this word and the mark means another word follows. A line without a mark
    // ends as a statement.
    for (std::size_t i = end; i < s.line.size(); i += bytes) {
        const char32_t c = Decode(s.line, i, bytes);
        if (c == '.' || c == '!' || c == '?') {
            mark = c;
            break;
        }
        if (IsLetter(c)) lastWord = false;
    }

    std::size_t vi = 0;
    const auto found = std::find(voice.vowels.begin(), voice.vowels.end(), vowel);
    if (found != voice.vowels.end())
        vi = static_cast<std::size_t>(found - voice.vowels.begin());
    else
        vi = h % voice.vowels.size();
    const Onset onset = OnsetOf(first);

    // Sixteen bits of the hash are mapped onto -1..1, so a spread of 2 gives between -2 and +2
    // semitones.
    float semis = p.spread * (static_cast<float>(h >> 8 & 0xFFFF) / 32767.5f - 1.0f);
    float boost = 1.0f; // the syllables carry the voice's own level already
    if (lastWord) semis += mark == '?' ? 3.0f : mark == '!' ? 1.0f : -1.5f;
    // Two capitals are required, so a lone "I" or "A" is not taken for shouting.
    if (upper >= 2 && lower == 0) {
        semis += 2.0f;
        boost = 1.4f;
    }
    mixer_.Stop(s.sounding, 0.015f);
    PlayParams params;
    params.bus = Bus::Voices;
    params.gain = boost;
    params.pitch = std::exp2(semis / 12.0f);
    params.pan = p.pan;
    params.reverb = 0.08f;
    // Only word starts wait: if a word ended at frame 10000, quiet lasts until 12400, and a letter
    // at 11000 is delayed by 1400 frames.
    if (wordStart)
        params.delayFrames =
            static_cast<int>(std::max<std::int64_t>(0, s.quietUntil - mixer_.stats().framesRendered));
    s.sounding = mixer_.Play(voice.syllables[vi][static_cast<std::size_t>(onset)], params);
}

void Babble::Stop(std::string_view speaker) {
    for (Speaker& s : speakers_) {
        if (!speaker.empty() && s.name != speaker) continue;
        mixer_.Stop(s.sounding, kGap);
        s.sounding = {};
        // The place in the line is kept, so further typing of the same line goes on from there,
        // beginning with a new word.
        s.inWord = false;
    }
}

bool Babble::Speaking(std::string_view speaker) const {
    for (const Speaker& s : speakers_)
        if (s.name == speaker) return mixer_.IsPlaying(s.sounding);
    return false;
}

} // namespace engine::audio
