/*
 * Turns recipe files into playable sounds, songs and voices on first request and keeps the results
 * in maps for later ones. A request tries its map, then reads the recipe, renders through MakeClip
 * or MakeSyllable, and stores the result only once it is complete. Songs hold no samples: GetSong
 * lays out timed notes that point at clips in `notes_`, so those clips must live as long as the
 * songs. The Prepare calls fill a queue that MakeNext works off one item at a time through
 * GetSound and Note, so queued and direct requests end in the same maps.
 */
#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ContentError.h"
#include "platform/core/Resources.h"
#include "platform/core/TextFile.h"

namespace engine::audio {

namespace {

// Bytes are taken as unsigned so that a name gives the same value whether or not char is signed;
// GetVoice seeds its syllables with it, so a changed hash would change how the voices sound.
std::uint32_t Hash(std::string_view s) {
    std::uint32_t h = 2166136261u; // FNV-1a
    for (unsigned char c : s)
        h = (h ^ c) * 16777619u;
    return h;
}

std::string ReadRecipeText(const std::string& path, const char* kind, std::string_view name) {
    if (!Resources::FileExists(path))
        throw ContentError(path, "there is no " + std::string(kind) + " named '" + std::string(name) + "'");
    return ReadTextFile(path);
}

// An instrument is made at every fourth semitone and played faster or slower between: a shift of up to
// two semitones keeps its character, and it takes a third of the notes.
int MadePitch(int midi) {
    // Note 61 becomes 60 and is played one semitone up; 62 lies halfway, lround goes away from
    // zero, and it becomes 64, played two down. The clamp keeps the made pitches within 12 to 120,
    // so notes beyond those ends are shifted further.
    return std::clamp(4 * static_cast<int>(std::lround(midi / 4.0)), 12, 120);
}

} // namespace

bool IsRecipeName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

SoundBank::SoundBank(std::string folder) : folder_(std::move(folder)) {}
SoundBank::~SoundBank() = default;

std::string SoundBank::RecipePath(const char* kind, std::string_view name) const {
    // The check comes before the path is put together, so no '/' or '.' from a name can lead out
    // of the recipe folder.
    if (!IsRecipeName(name))
        throw UsageError("SoundBank: '" + std::string(name) + "' cannot name a " + kind +
                         " (letters, digits, '_' and '-' only)");
    const char* sub = std::string_view(kind) == "sound"        ? "Sounds"
                      : std::string_view(kind) == "song"       ? "Music"
                      : std::string_view(kind) == "instrument" ? "Instruments"
                                                               : "";
    return Resources::FullPath(folder_ + "/" + sub + "/" + std::string(name) + ".json");
}

bool SoundBank::HasSound(std::string_view name) const {
    // The name is tested first because RecipePath throws on a bad one, while this question should
    // just answer no.
    return IsRecipeName(name) && Resources::FileExists(RecipePath("sound", name));
}

bool SoundBank::HasSong(std::string_view name) const {
    return IsRecipeName(name) && Resources::FileExists(RecipePath("song", name));
}

const SoundBank::Sound& SoundBank::GetSound(std::string_view name) {
    if (auto it = sounds_.find(name); it != sounds_.end()) return *it->second;
    const std::string path = RecipePath("sound", name);
    const SoundRecipe recipe = ReadSoundRecipe(ReadRecipeText(path, "sound", name), path);
    auto sound = std::make_unique<Sound>();
    sound->clip = MakeClip(std::string(name), recipe);
    sound->bus = recipe.bus;
    sound->reverb = recipe.reverb;
    sound->follow = recipe.follow;
    // Stored last: if reading or rendering throws, the map has no half-made entry and the next
    // request tries again.
    return *sounds_.emplace(std::string(name), std::move(sound)).first->second;
}

void SoundBank::PreloadSounds(std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        GetSound(n);
}

const AudioClip& SoundBank::Note(const std::string& instrument, int midi, const std::string& songFile,
                                 const std::string& field) {
    const auto key = std::make_pair(instrument, midi);
    // `midi` is a made pitch here, already rounded by MadePitch, so neighbouring notes of a song
    // share one clip.
    if (auto it = notes_.find(key); it != notes_.end()) return *it->second;
    auto recipe = instruments_.find(instrument);
    if (recipe == instruments_.end()) {
        if (!IsRecipeName(instrument))
            throw ContentError(songFile, field + ": '" + instrument + "' cannot name an instrument");
        const std::string path = RecipePath("instrument", instrument);
        // A missing instrument is reported against the song and the field that asked for it, since
        // that is where the wrong name stands.
        if (!Resources::FileExists(path))
            throw ContentError(songFile,
                               field + ": there is no instrument '" + instrument + "' (" + path + ")");
        // The parsed recipe is kept apart from the clips, so further pitches of the instrument
        // need no second read.
        recipe = instruments_.emplace(instrument, ReadSoundRecipe(ReadTextFile(path), path, true)).first;
    }
    auto clip = std::make_unique<AudioClip>(MakeClip(instrument, recipe->second, static_cast<float>(midi)));
    return *notes_.emplace(key, std::move(clip)).first->second;
}

const Song& SoundBank::GetSong(std::string_view name) {
    if (auto it = songs_.find(name); it != songs_.end()) return *it->second;
    const std::string path = RecipePath("song", name);
    const SongRecipe recipe = ReadSongRecipe(ReadRecipeText(path, "song", name), path);
    auto song = std::make_unique<Song>();
    song->name = std::string(name);
    // Frames per beat, kept as a double so rounding does not add up over the loop. At tempo 120 a
    // beat is half a second, so four bars of four beats last eight seconds.
    const double beat = 60.0 / recipe.tempo * kSampleRate;
    song->loopFrames = std::llround(recipe.bars * recipe.beatsPerBar * beat);
    Random rnd(recipe.seed, 7);
    for (std::size_t ti = 0; ti < recipe.tracks.size(); ++ti) {
        const Track& track = recipe.tracks[ti];
        const std::string field = "tracks[" + std::to_string(ti) + "].instrument";
        const double step = track.step * beat;
        const int loopSteps = static_cast<int>(std::llround(song->loopFrames / step));
        for (int pass = 0; pass * track.patternSteps < loopSteps; ++pass) {
            for (const TrackNote& n : track.notes) {
                const int index = pass * track.patternSteps + n.step;
                double at = index * step;
                // Swing delays every odd step, counted from the loop's start and not the
                // pattern's: with swing 0.2, step 3 sounds at 3.2 steps. A pattern of 3 steps
                // therefore starts its second pass on a swung step.
                if (index % 2 == 1) at += recipe.swing * step;
                at += rnd.Signed() * recipe.humanize * kSampleRate;
                // Time and gain are drawn once per track note, before the loop over its pitches,
                // so a chord stays together. Humanizing moves the gain by up to 1 dB either way.
                const float gain = recipe.gain * track.gain * n.velocity *
                                   DecibelsToGain(recipe.humanize > 0 ? rnd.Signed() : 0.0f);
                for (int midi : n.notes) {
                    const int root = MadePitch(midi);
                    const AudioClip& clip = Note(track.instrument, root, path, field);
                    // Must follow the call to Note, which puts the instrument into the map before
                    // it stores any clip of it; `at` would throw otherwise.
                    const SoundRecipe& instrument = instruments_.at(track.instrument);
                    SongNote note;
                    // Humanizing can push a note before the start or past the end, and the song
                    // promises times within the loop.
                    note.at = std::clamp<std::int64_t>(std::llround(at), 0, song->loopFrames - 1);
                    note.clip = &clip;
                    note.gain = gain;
                    note.pitch = std::exp2(static_cast<float>(midi - root) / 12.0f);
                    note.pan = track.pan;
                    // A negative track reverb means the track sets none and takes the song's.
                    note.reverb = track.reverb >= 0.0f ? track.reverb : recipe.reverb;
                    // Without a release the note keeps its hold of -1 and rings out.
                    if (instrument.release > 0.0f) {
                        note.hold = std::llround(n.hold * step);
                        note.release = std::llround(instrument.release * kSampleRate);
                    }
                    song->notes.push_back(note);
                }
            }
        }
    }
    // Needed because tracks are added one after another. Being stable, the sort leaves notes on
    // the same frame in track order.
    std::stable_sort(song->notes.begin(), song->notes.end(),
                     [](const SongNote& a, const SongNote& b) { return a.at < b.at; });
    return *songs_.emplace(std::string(name), std::move(song)).first->second;
}

const SoundBank::Voice& SoundBank::GetVoice(std::string_view speaker) {
    if (!book_) {
        const std::string path = Resources::FullPath(folder_ + "/Voices.json");
        book_ = ReadVoiceBook(ReadRecipeText(path, "voice book", "Voices"), path);
    }
    auto known = book_->voices.find(std::string(speaker));
    // Speakers without a voice of their own share the default one (a line's speaker is the dialogue's).
    const std::string key = known != book_->voices.end() ? std::string(speaker) : std::string();
    if (auto it = voices_.find(key); it != voices_.end()) return *it->second;
    auto voice = std::make_unique<Voice>();
    voice->profile = known != book_->voices.end() ? known->second : book_->fallback;
    voice->vowels = voice->profile.vowels;
    if (voice->vowels.empty()) voice->vowels = {Vowel::A, Vowel::E, Vowel::I, Vowel::O, Vowel::U};
    // Seeded from the profile's name, so a voice babbles the same in each run; adding i * 3 + o
    // below gives each syllable its own seed.
    const std::uint32_t seed = Hash(voice->profile.name);
    for (std::size_t i = 0; i < voice->vowels.size(); ++i) {
        std::array<AudioClip, 3> set;
        for (int o = 0; o < 3; ++o)
            set[static_cast<std::size_t>(o)] =
                MakeSyllable(voice->profile, voice->vowels[i], static_cast<Onset>(o),
                             seed + static_cast<std::uint32_t>(i * 3 + o));
        voice->syllables.push_back(std::move(set));
    }
    return *voices_.emplace(key, std::move(voice)).first->second;
}

std::size_t SoundBank::sampleBytes() const {
    std::size_t bytes = 0;
    for (const auto& [n, s] : sounds_)
        bytes += s->clip.samples.size() * 2;
    for (const auto& [k, c] : notes_)
        bytes += c->samples.size() * 2;
    for (const auto& [n, v] : voices_)
        for (const auto& set : v->syllables)
            for (const AudioClip& c : set)
                bytes += c.samples.size() * 2;
    return bytes;
}

// Queues the notes, not the song: GetSong later reads the recipe again and lays it out, but finds
// the clips made. The song's own errors are thrown here; an instrument's come from MakeNext, when
// Note first reads it.
void SoundBank::PrepareSong(std::string_view name) {
    if (songs_.count(name)) return;
    const std::string path = RecipePath("song", name);
    const SongRecipe recipe = ReadSongRecipe(ReadRecipeText(path, "song", name), path);
    for (std::size_t ti = 0; ti < recipe.tracks.size(); ++ti) {
        const Track& track = recipe.tracks[ti];
        for (const TrackNote& n : track.notes)
            for (int midi : n.notes) {
                const int root = MadePitch(midi);
                if (notes_.count(std::make_pair(track.instrument, root))) continue;
                // A pattern repeats the same pitches often, so a note already waiting is not
                // queued twice.
                const bool queued = std::any_of(queue_.begin(), queue_.end(), [&](const Pending& p) {
                    return !p.sound && p.name == track.instrument && p.midi == root;
                });
                if (!queued)
                    queue_.push_back(Pending{false, track.instrument, root, path,
                                             "tracks[" + std::to_string(ti) + "].instrument"});
            }
    }
}

void SoundBank::PrepareSound(std::string_view name) {
    if (sounds_.count(name)) return;
    RecipePath("sound", name); // a name that cannot be one is refused now
    // The recipe is read only when MakeNext reaches it. A sound queued twice costs little, as the
    // second turn finds it in the map.
    queue_.push_back(Pending{true, std::string(name), 0, {}, {}});
}

bool SoundBank::MakeNext() {
    if (queue_.empty()) return false;
    // Copied and taken off the queue before it is made, so a recipe that throws does not block the
    // items behind it. An item made meanwhile by a direct request still counts as one turn.
    const Pending next = queue_.front();
    queue_.pop_front();
    if (next.sound)
        GetSound(next.name);
    else
        Note(next.name, next.midi, next.songFile, next.field);
    return true;
}

} // namespace engine::audio
