#pragma once
// SoundBank: the game's sounds, songs and voices, each made from its recipe under the content root the
// first time it is asked for (or when Preload names it) and kept for the run:
//   <folder>/Sounds/<name>.json        a sound (docs/sound.md)
//   <folder>/Instruments/<name>.json   an instrument the songs play; its notes are made as songs need them
//   <folder>/Music/<name>.json         a song
//   <folder>/Voices.json               how each speaker babbles
// A name that has no recipe, and a recipe that is wrong, is a ContentError naming the file and the field.
// What the bank hands out never moves or changes while it lives, so a mixer may hold on to it.
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Recipe.h"
#include "platform/audio/Song.h"
#include "platform/audio/Synth.h"

namespace engine::audio {

class SoundBank {
public:
    // `folder` is relative to the current runtime's content root.
    explicit SoundBank(std::string folder = "Audio");
    ~SoundBank();

    struct Sound {
        AudioClip clip;
        Bus bus = Bus::Effects;
        float reverb = 0.0f;
        Follow follow;
    };
    const Sound& GetSound(std::string_view name);
    const Song& GetSong(std::string_view name);
    // Whether a recipe of that name exists (nothing is read or made).
    bool HasSound(std::string_view name) const;
    bool HasSong(std::string_view name) const;

    // A speaker's babble: their profile (or the book's default) and one syllable per mouth shape and start.
    struct Voice {
        VoiceProfile profile;
        std::vector<Vowel> vowels;                       // the shapes it has syllables for
        std::vector<std::array<AudioClip, 3>> syllables; // [vowel][Onset]
    };
    const Voice& GetVoice(std::string_view speaker);

    // Makes these now, so their first play costs nothing.
    void PreloadSounds(std::initializer_list<std::string_view> names);
    void PreloadSong(std::string_view name) { GetSong(name); }
    // Queues them to be made a little at a time - MakeNext makes one sound or one instrument note - so a
    // scene can get the next scene's song ready while it plays, with no frame taking long. The recipe is read
    // (and its errors thrown) at once. Asking for a queued one before it is done makes the rest at once.
    void PrepareSong(std::string_view name);
    void PrepareSound(std::string_view name);
    // Makes the next queued thing; false when nothing is queued.
    bool MakeNext();
    std::size_t pending() const { return queue_.size(); }

    // Bytes of samples made so far, for tools and the log.
    std::size_t sampleBytes() const;
    const std::string& folder() const { return folder_; }

private:
    std::string RecipePath(const char* kind, std::string_view name) const;
    const AudioClip& Note(const std::string& instrument, int midi, const std::string& songFile,
                          const std::string& field);

    std::string folder_;
    std::map<std::string, std::unique_ptr<Sound>, std::less<>> sounds_;
    std::map<std::string, std::unique_ptr<Song>, std::less<>> songs_;
    std::map<std::string, SoundRecipe, std::less<>> instruments_;
    std::map<std::pair<std::string, int>, std::unique_ptr<AudioClip>> notes_;
    std::optional<VoiceBook> book_;
    struct Pending {
        bool sound = false; // else an instrument's note
        std::string name;   // the sound, or the instrument
        int midi = 0;
        std::string songFile, field;
    };
    std::deque<Pending> queue_;
    std::map<std::string, std::unique_ptr<Voice>, std::less<>> voices_;
};

// A name of a recipe: letters, digits, '_' and '-', 1 to 64 of them.
bool IsRecipeName(std::string_view name);

} // namespace engine::audio
