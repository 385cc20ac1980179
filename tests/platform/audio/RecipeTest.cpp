// Recipes: what the readers refuse (naming the file and the field), and what the synthesiser makes of
// what they accept - the same samples for the same seed, seamless loops, the loudness asked for.
#include <gtest/gtest.h>

#include "platform/audio/Recipe.h"
#include "platform/audio/Synth.h"
#include "platform/core/ContentError.h"
#include "support/AudioTestSupport.h"

namespace {

using namespace engine::audio;

// Feeds small JSON texts to the recipe readers and checks the message of the ContentError they
// throw, then turns accepted recipes into clips and measures their samples. Text goes through
// ReadSoundRecipe to a SoundRecipe, and MakeClip renders that into 16-bit samples; only the babble
// syllable skips the text and is made from a VoiceProfile. The helpers that expect a refusal turn
// the exception into a string and return a plain word such as "accepted" when nothing is thrown,
// so a fault that slips through fails the search for its message and shows up in the output.
std::string SoundError(const std::string& text, bool instrument = false) {
    try {
        ReadSoundRecipe(text, "Audio/Sounds/Bad.json", instrument);
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.File(), "Audio/Sounds/Bad.json");
        return e.what();
    }
    return "accepted";
}

TEST(Recipe, AFaultySoundIsRefusedNamingItsFileAndField) {
    // A layer with nothing wrong in it, so that the cases using it fail only for the fault they
    // are about.
    const std::string tone = R"("layers": [{"type": "tone", "note": "A4"}])";
    struct Case {
        // `expected` is how the message must go on right after the file's name, starting with the
        // path of the field if there is one.
        std::string text, expected;
    };
    // Limits are tried from just outside or well past them: a length of 31 against 30, a count of
    // 300 against 256. The misspelt "lenght" shows that unknown fields are refused, not ignored,
    // and "partials" on a noise layer that a field must also suit its layer's type.
    const std::vector<Case> cases = {
        {"[1, 2]", "must be a JSON object"},
        {R"({"length": 1, )", "is not valid JSON"},
        {R"({)" + tone + "}", "length: is missing"},
        {R"({"length": 31, )" + tone + "}", "length: is 31; it must be between 0.01 and 30"},
        {R"({"length": 1, "lenght": 2, )" + tone + "}", "lenght: is not a field here"},
        {R"({"length": 1, "layers": []})", "layers: must list at least one layer"},
        {R"({"length": 1, "layers": [{"type": "tone"}]})", "layers[0]: needs a note or a freq"},
        {R"({"length": 1, "layers": [{"type": "tone", "note": "H4"}]})",
         "layers[0].note: 'H4' is not a note"},
        {R"({"length": 1, "layers": [{"type": "hum", "freq": 100}]})",
         "layers[0].type: is 'hum'; it must be one of"},
        {R"({"length": 1, "layers": [{"type": "noise", "partials": [[1, 0, 1]]}]})",
         "layers[0].partials: is not a field here"},
        {R"({"length": 1, "layers": [{"type": "tone", "freq": 100, "env": [[0.5, 1], [0.2, 0]]}]})",
         "layers[0].env[1]: goes back in time"},
        {R"({"length": 1, "layers": [{"type": "tone", "freq": 100, "at": 2}]})",
         "layers[0].at: is 2, past the sound's length 1"},
        {R"({"length": 1, "layers": [{"type": "noise", "filter": {"type": "lowpass"}}]})",
         "layers[0].filter.cutoff: is missing"},
        {R"({"length": 1, "layers": [{"type": "noise", "repeat": {"count": 300}}]})",
         "layers[0].repeat.count: is 300; it must be between 1 and 256"},
        {R"({"length": 1, "layers": [{"type": "voice", "freq": 200}]})", "layers[0].vowels: is missing"},
        {R"({"length": 1, "layers": [{"type": "voice", "freq": 200, "vowels": "x"}]})",
         "layers[0].vowels: is 'x'; a mouth shape is one of"},
        {R"({"length": 1, "peak": -6, "gain": -6, )" + tone + "}",
         "gives more than one of peak, loud and gain"},
        {R"({"length": 1, "follow": {"range": [0, 1]}, )" + tone + "}", "follow: is for a looping sound"},
        {R"({"length": 1, "loop": true, "follow": {"range": [5, 1]}, )" + tone + "}",
         "follow.range: must go up"},
        {R"({"length": 1, "sustain": [0.1, 0.5], )" + tone + "}", "sustain: is for instruments"},
    };
    for (const Case& c : cases) {
        const std::string got = SoundError(c.text);
        // The file's name, colon and space are part of the search, so "length: is missing" cannot
        // be matched by a field of the same name deeper in the recipe.
        EXPECT_NE(got.find("Audio/Sounds/Bad.json: " + c.expected), std::string::npos)
            << c.text << "\n -> " << got;
    }
    // The sustain ends at 0.95, inside the length of 1, but with the release of 0.1 after it the
    // note would need 1.05.
    EXPECT_NE(
        SoundError(R"({"length": 1, "release": 0.1, "sustain": [0.2, 0.95], "layers": [{"type": "tone"}]})",
                   true)
            .find("sustain: must end before the length"),
        std::string::npos);
    // The same layer is refused in the table above for want of a note or a freq; the instrument
    // flag is what lifts that demand.
    EXPECT_EQ(SoundError(R"({"length": 1, "layers": [{"type": "tone"}]})", true), "accepted")
        << "an instrument's layer takes its note from the song";
}

TEST(Recipe, AFaultySongIsRefusedNamingTheTrackAndStep) {
    // Wraps the tracks in a song of two bars. A bar has 4 beats, so a step of 1 gives 4 steps to
    // the bar and 8 to the song.
    auto error = [](const std::string& tracks, const std::string& extra = "") {
        try {
            ReadSongRecipe(R"({"tempo": 120, "bars": 2, )" + extra + R"("tracks": [)" + tracks + "]}",
                           "Music/Bad.json");
        } catch (const engine::ContentError& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    // Eight steps: '-' holds the note before it and '.' is a rest, each taking a step, while '|'
    // only marks the bar and takes none.
    EXPECT_EQ(error(R"({"instrument": "Harp", "step": 1, "notes": "C4 D4 E4 F4 | G4 - - ."})"), "accepted");
    EXPECT_NE(error(R"({"instrument": "Harp", "step": 1, "notes": "C4 D4 E4 | F4"})")
                  .find("tracks[0].notes: a '|' falls after step 3, inside a bar of 4 steps"),
              std::string::npos);
    // Steps are counted from 0, and at the first one there is no note yet to hold.
    EXPECT_NE(error(R"({"instrument": "Harp", "step": 1, "notes": "- C4"})")
                  .find("the '-' at step 0 holds nothing"),
              std::string::npos);
    // C4 is step 0 and the rest step 1, so the bad name is reported at step 2.
    EXPECT_NE(
        error(R"({"instrument": "Harp", "step": 1, "notes": "C4 . X9"})").find("step 2: 'X9' is not a note"),
        std::string::npos);
    // A track may be shorter than the song, but its steps must go into the song's 8 a whole number
    // of times, which 3 does not.
    EXPECT_NE(error(R"({"instrument": "Harp", "step": 1, "notes": "C4 D4 E4"})")
                  .find("has 3 steps, which do not fill the song's 8 steps evenly"),
              std::string::npos);
    // 4 / 0.75 is 5.33, so no whole number of steps fills a bar.
    EXPECT_NE(error(R"({"instrument": "Harp", "step": 0.75, "notes": "C4"})")
                  .find("tracks[0].step: of 0.75 beats does not divide a bar of 4 beats"),
              std::string::npos);
    EXPECT_NE(error(R"({"step": 1, "notes": "C4"})").find("tracks[0].instrument: is missing"),
              std::string::npos);
    EXPECT_NE(error(R"({"instrument": "Harp", "notes": "C4"})", R"("bars": 70, )").find("Music/Bad.json:"),
              std::string::npos);
}

TEST(Recipe, NotesAreNamedAsMusiciansWriteThem) {
    // A number is 12 * (octave + 1) plus the semitones above C: F#3 is 48 + 6 = 54 and Bb5 is 72 +
    // 10 = 82. C-1 and G9 are the two ends, 0 and 127, so -1 is free to mean "not a note". Refused
    // are an unknown letter, a missing octave, an octave of two digits, two accidentals and an
    // empty name.
    const std::vector<std::pair<std::string, int>> cases = {
        {"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb5", 82},  {"c4", 60}, {"C-1", 0}, {"G9", 127},
        {"H4", -1}, {"C", -1},  {"C44", -1}, {"A#b4", -1}, {"Cb", -1}, {"", -1}};
    for (const auto& [name, midi] : cases)
        EXPECT_EQ(ParseNote(name), midi) << name;
    EXPECT_NEAR(NoteFrequency(69.0f), 440.0f, 1e-3f);
    // Twelve semitones below A4 is one octave, so half of 440.
    EXPECT_NEAR(NoteFrequency(57.0f), 220.0f, 1e-3f);
}

// Not JSON until WithSeed has put a number in place of SEED. Both layers are made of random sound,
// so the seed shows in the samples.
const char* kNoise = R"({"length": 0.5, "peak": -6, "seed": SEED, "layers": [
    {"type": "noise", "color": "pink", "filter": {"type": "bandpass", "cutoff": 2000}},
    {"type": "crackle", "density": 300}]})";

// The text must contain SEED: without it find gives npos and replace throws std::out_of_range.
SoundRecipe WithSeed(const char* text, int seed) {
    std::string t = text;
    t.replace(t.find("SEED"), 4, std::to_string(seed));
    return ReadSoundRecipe(t, "test.json");
}

TEST(Synth, TheSameRecipeAndSeedMakeTheSameSamplesAndAnotherSeedOthers) {
    const AudioClip a = MakeClip("a", WithSeed(kNoise, 3));
    const AudioClip b = MakeClip("b", WithSeed(kNoise, 3));
    const AudioClip c = MakeClip("c", WithSeed(kNoise, 4));
    // Equal to the last bit, although the clips have different names.
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_NE(a.samples, c.samples);
    EXPECT_EQ(a.frames(), kSampleRate / 2);
}

TEST(Synth, APeakOrALoudnessIsWhatTheClipGets) {
    const AudioClip peaked = MakeClip("p", WithSeed(kNoise, 1));
    // Kept as an int, because the magnitude of -32768 does not fit in 16 bits.
    int peak = 0;
    for (std::int16_t v : peaked.samples)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    // -6 dB is about 0.501 of full scale, a largest sample near 16422.
    EXPECT_NEAR(GainToDecibels(peak / 32767.0f), -6.0f, 0.05f);

    const SoundRecipe loud = ReadSoundRecipe(
        R"({"length": 1, "loud": -20, "layers": [{"type": "tone", "wave": "triangle", "freq": 300}]})",
        "t.json");
    const AudioClip clip = MakeClip("l", loud);
    // Copied as whole sample values first, then divided by 32767 so that full scale is 1 and the
    // result reads in dB below it.
    std::vector<float> samples(clip.samples.begin(), clip.samples.end());
    for (float& s : samples)
        s /= 32767.0f;
    EXPECT_NEAR(GainToDecibels(LoudestWindow(samples, 1)), -20.0f, 0.1f);
}

TEST(Synth, ARecipeThatClipsOrIsSilentIsRefused) {
    // Both the reading and the rendering are inside the try, since a recipe can be well formed and
    // still make a clip that is refused.
    auto error = [](const std::string& text) {
        try {
            MakeClip("x", ReadSoundRecipe(text, "Audio/Sounds/X.json"));
        } catch (const engine::ContentError& e) {
            return std::string(e.what());
        }
        return std::string("made");
    };
    // 6 dB is about twice the level, which takes the tone past full scale.
    EXPECT_NE(error(R"({"length": 0.2, "gain": 6, "layers": [{"type": "tone", "freq": 200}]})")
                  .find("Audio/Sounds/X.json: clips at its gain"),
              std::string::npos);
    EXPECT_NE(error(R"({"length": 0.2, "layers": [{"type": "tone", "freq": 200, "gain": -80, "env": 0}]})")
                  .find("renders silence"),
              std::string::npos);
    // Sparse crackles have high peaks for little loudness, so raising them to -4 dBFS would push
    // the peaks too far.
    EXPECT_NE(error(R"({"length": 1, "loud": -4, "layers": [{"type": "crackle", "density": 20}]})")
                  .find("loud: at -4.0 dBFS its peaks reach"),
              std::string::npos);
}

// The jump across a loop's seam is no bigger than the jumps inside it: the loop is not heard.
TEST(Synth, ALoopingSoundAndASustainedNoteJoinTheirEndToTheirStartSmoothly) {
    // This one loops as a whole sound; the reed below repeats only its sustain, from 0.3 to 0.7 s,
    // and keeps its release for after the loop.
    const SoundRecipe noise = ReadSoundRecipe(
        R"({"length": 0.6, "peak": -6, "loop": true, "loopCrossfade": 0.05, "layers": [
            {"type": "noise", "color": "brown"}, {"type": "tone", "freq": 123, "wave": "saw", "gain": -10}]})",
        "t.json");
    // Read as an instrument, so its layer names no note; MakeClip is given note 57 instead.
    const SoundRecipe reed = ReadSoundRecipe(
        R"({"length": 1.0, "gain": -10, "release": 0.1, "sustain": [0.3, 0.7], "layers": [
            {"type": "tone", "wave": "square", "attack": 0.1, "vibrato": {"rate": 5, "depth": 0.2},
             "filter": {"type": "lowpass", "cutoff": 1500}}]})",
        "t.json", true);
    for (const AudioClip& clip : {MakeClip("n", noise), MakeClip("r", reed, 57.0f)}) {
        ASSERT_TRUE(clip.loops);
        // loopEnd is one past the last sample of the loop: after `to - 1` comes `from` again.
        const std::int64_t from = clip.loopStart, to = clip.loopEnd;
        int inside = 0;
        // Finds the largest jump between neighbours within the loop, which is what the ear already
        // hears as part of the sound. The differences are taken as int, so they cannot overflow 16
        // bits.
        for (std::int64_t i = from + 1; i < to; ++i)
            inside = std::max(inside, std::abs(clip.samples[static_cast<std::size_t>(i)] -
                                               clip.samples[static_cast<std::size_t>(i - 1)]));
        const int seam = std::abs(clip.samples[static_cast<std::size_t>(from)] -
                                  clip.samples[static_cast<std::size_t>(to - 1)]);
        EXPECT_LE(seam, inside) << clip.name;
    }
    // 0.3 s is frame 14400; the loop may start one frame to either side.
    EXPECT_NEAR(static_cast<double>(MakeClip("r", reed, 57.0f).loopStart), 0.3 * kSampleRate, 1.0);
}

TEST(Synth, ARingingClipEndsWhereItsTailHasDiedAway) {
    // The partial's 0.5 is the time it takes to fall by 60 dB, so 70 dB take 0.5 * 70 / 60 = 0.583
    // s. The length of 5 is only the most the clip may last.
    const SoundRecipe bell = ReadSoundRecipe(
        R"({"length": 5, "peak": -6, "layers": [{"type": "partials", "freq": 880, "partials": [[1, 0, 0.5]]}]})",
        "t.json");
    const AudioClip clip = MakeClip("b", bell);
    // 60 dB in half a second, so 70 dB in about 0.58 s: the other four seconds are cut.
    EXPECT_NEAR(clip.seconds(), 0.59, 0.03);
}

TEST(Synth, ABabbleSyllableIsVoicedAtItsSpeakersPitch) {
    // The spacing of its harmonics: the strongest autocorrelation lag between 2.5 and 20 ms.
    auto pitch = [](const AudioClip& c) {
        // Starts 1440 samples in, past the syllable's onset. The furthest sample read is 1440 +
        // 1599 + 959 = 3998, so the clip must be longer than that; a syllable of 0.1 s is 4800.
        const std::size_t from = static_cast<std::size_t>(0.03 * kSampleRate), n = 1600;
        double best = 0.0;
        // If no lag gives a positive sum this stays 0, the division yields infinity and the check
        // on the pitch fails.
        int lag = 0;
        // Lags of 120 to 959 samples cover pitches from 400 Hz down to about 50, with room around
        // the three tried below.
        for (int l = 120; l < 960; ++l) {
            double sum = 0.0;
            for (std::size_t i = from; i < from + n; ++i)
                sum += static_cast<double>(c.samples[i]) * c.samples[i + static_cast<std::size_t>(l)];
            // Only a strictly greater sum wins, so of two equal lags the shorter, and so the
            // higher pitch, is kept.
            if (sum > best) best = sum, lag = l;
        }
        return static_cast<double>(kSampleRate) / lag;
    };
    for (float hz : {110.0f, 220.0f, 330.0f}) {
        VoiceProfile v;
        v.name = "Test";
        v.pitch = hz;
        // With no glide and no jitter the pitch holds still, so one lag fits the whole window.
        v.glide = 0.0f;
        v.jitter = 0.0f;
        v.syllable = 0.1f;
        const AudioClip syllable = MakeSyllable(v, Vowel::A, Onset::Open, 1);
        // Lags are whole samples, which alone puts the result slightly off: at 330 Hz the nearest
        // lag is 145, or 331 Hz. The 3 percent leaves room for that, but not for an octave's
        // error.
        EXPECT_NEAR(pitch(syllable), hz, hz * 0.03) << hz << " Hz";
    }
}

} // namespace
