/*
 * Mixes clips into interleaved stereo, 64 frames at a time. The control calls only change state in
 * the fixed pools of voices and songs and set ramps; Render then does the work. Each step it
 * starts the song notes that fall due, advances the shared bus, song and pause ramps while keeping
 * their starting values, mixes each active voice between its start and end gain, adds the room and
 * limits the result. That order matters: notes must exist before voices are mixed, and the
 * starting values must be saved before the ramps move. Handles carry a generation number, so one
 * kept after its voice or song has ended finds nothing.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::audio {

namespace {

constexpr float kSampleScale = 1.0f / 32768.0f;
constexpr std::uint32_t kGenerationMask = 0xFFFFFFu;

// Applied before std::clamp throughout, because clamp lets a NaN through and one NaN in a gain or
// filter would spread into the mix.
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

int Frames(float seconds) {
    // Written as a negated test so that NaN also gives 0, which callers take as "at once". The cap
    // of 600 seconds below keeps an infinite or huge time from overflowing the int.
    if (!(seconds > 0.0f)) return 0;
    return static_cast<int>(std::min(seconds, 600.0f) * kSampleRate + 0.5f);
}

// The low 8 bits hold the slot plus one and the upper 24 the generation: slot 2 at generation 5
// gives 5 * 256 + 3 = 1283. The plus one keeps a real handle from being 0, the refused one. The
// pool sizes must stay below 256 for the slot to fit.
std::uint32_t Pack(int index, std::uint32_t generation) {
    return ((generation & kGenerationMask) << 8) | static_cast<std::uint32_t>(index + 1);
}

void NextGeneration(std::uint32_t& generation) {
    generation = (generation + 1) & kGenerationMask;
    // Zero is skipped on wrap, so a live slot's generation stays within 1..0xFFFFFF.
    if (generation == 0) generation = 1;
}

// The filter's coefficient for a cutoff (a two-pole state-variable low-pass with a flat top).
float CutoffCoefficient(float hz) {
    const float fc = std::clamp(hz, 20.0f, 20000.0f);
    return std::tan(std::numbers::pi_v<float> * fc / kSampleRate);
}

// One voice's stretch of a step: where it reads and writes, its gain and where it is heading.
struct VoiceRun {
    const std::int16_t* data = nullptr;
    float* out = nullptr;
    // Mono, so it moves one float a frame where out moves two.
    float* send = nullptr;
    float g = 0.0f, dg = 0.0f, panL = 1.0f, panR = 1.0f, sendLevel = 0.0f;
    double pos = 0.0, rate = 1.0;
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    // Points at the voice's own filter state, one entry per channel, so the filter carries on from
    // step to step without a break.
    float* ic1 = nullptr;
    float* ic2 = nullptr;
};

inline float Filter(VoiceRun& r, int c, float x, bool filtered) {
    if (!filtered) return x;
    // The same arithmetic as the lambda in RunFast. The two must stay identical, since a voice
    // switches between them in mid-step and shares its state across the switch.
    const float v3 = x - r.ic2[c];
    const float v1 = r.a1 * r.ic1[c] + r.a2 * v3;
    const float v2 = r.ic2[c] + r.a2 * r.ic1[c] + r.a3 * v3;
    r.ic1[c] = 2.0f * v1 - r.ic1[c];
    r.ic2[c] = 2.0f * v2 - r.ic2[c];
    return v2;
}

inline void Accumulate(VoiceRun& r, float left, float right) {
    r.out[0] += left * r.g * r.panL;
    r.out[1] += right * r.g * r.panR;
    if (r.sendLevel > 0.0f) *r.send += (left + right) * 0.5f * r.g * r.sendLevel;
    r.out += 2;
    // Moves even when nothing is sent, to stay level with out for the next frame or fast run.
    ++r.send;
    r.g += r.dg;
}

// `count` frames that all have their next sample inside the clip: no checks but the ones the compiler
// takes out, one version for each kind of voice.
template <int Channels, bool Filtered, bool Sends> void RunFast(VoiceRun& r, int count) {
    // Everything in locals: the writes to the mix could otherwise alias any of it.
    float* out = r.out;
    float* send = r.send;
    const std::int16_t* data = r.data;
    float g = r.g;
    const float dg = r.dg, panL = r.panL, panR = r.panR, sendLevel = r.sendLevel;
    const float a1 = r.a1, a2 = r.a2, a3 = r.a3;
    float ic1[2] = {r.ic1[0], r.ic1[1]}, ic2[2] = {r.ic2[0], r.ic2[1]};
    double pos = r.pos;
    const double rate = r.rate;
    auto filter = [&](int c, float x) {
        const float v3 = x - ic2[c];
        const float v1 = a1 * ic1[c] + a2 * v3;
        const float v2 = ic2[c] + a2 * ic1[c] + a3 * v3;
        ic1[c] = 2.0f * v1 - ic1[c];
        ic2[c] = 2.0f * v2 - ic2[c];
        return v2;
    };
    for (int i = 0; i < count; ++i) {
        // The position is never negative, so the cast rounds down. The caller guarantees that idx
        // + 1 is still a frame before the end, as both are read below.
        const std::int64_t idx = static_cast<std::int64_t>(pos);
        const float frac = static_cast<float>(pos - static_cast<double>(idx));
        const std::int16_t* d = data + idx * Channels;
        // Linear interpolation towards the same channel of the next frame. In mono with d[0] =
        // 1000, d[1] = 2000 and frac = 0.25 this gives 1250, then about 0.038 after scaling. The
        // difference is taken as int, so it can't overflow 16 bits.
        float left =
            (static_cast<float>(d[0]) + static_cast<float>(d[Channels] - d[0]) * frac) * kSampleScale;
        float right = left;
        if constexpr (Channels == 2)
            right = (static_cast<float>(d[1]) + static_cast<float>(d[3] - d[1]) * frac) * kSampleScale;
        if constexpr (Filtered) {
            left = filter(0, left);
            // A mono clip is filtered once and copied. Running the filter again for the right
            // would cost twice as much for the same result.
            right = Channels == 2 ? filter(1, right) : left;
        }
        out[2 * i] += left * g * panL;
        out[2 * i + 1] += right * g * panR;
        if constexpr (Sends) send[i] += (left + right) * 0.5f * g * sendLevel;
        g += dg;
        pos += rate;
    }
    // Hands everything back to the run, so the slow path or the next fast run picks up at the
    // exact frame, gain and filter state.
    r.out = out + 2 * count;
    r.send = send + count;
    r.g = g;
    r.pos = pos;
    r.ic1[0] = ic1[0], r.ic1[1] = ic1[1], r.ic2[0] = ic2[0], r.ic2[1] = ic2[1];
}

using RunFn = void (*)(VoiceRun&, int);
// Indexed by channels - 1, then filtered, then sends. The template arguments have to follow the
// same order.
constexpr RunFn kRuns[2][2][2] = {
    {{RunFast<1, false, false>, RunFast<1, false, true>}, {RunFast<1, true, false>, RunFast<1, true, true>}},
    {{RunFast<2, false, false>, RunFast<2, false, true>}, {RunFast<2, true, false>, RunFast<2, true, true>}}};

} // namespace

double AudioClip::seconds() const {
    // Uses the mixer's rate: a clip has no rate of its own here, and pitch 1 plays one clip frame
    // per output frame.
    return static_cast<double>(frames()) / kSampleRate;
}

void Mixer::Ramp::To(float t, int frames) {
    if (frames <= 0) {
        Set(t);
        return;
    }
    target = t;
    // Starts from the current value, not the old target, so a new ramp set in the middle of
    // another bends without a jump.
    step = (t - value) / static_cast<float>(frames);
    remaining = frames;
}

void Mixer::Ramp::Advance(int frames) {
    if (remaining <= 0) return;
    // Lands on the target itself rather than on a sum of steps, so the later tests for a gain of 0
    // hold exactly. A ramp from 0 to 1 over 100 frames is at 0.64 after one 64-frame step with 36
    // remaining, and the next step sets it to 1.
    if (frames >= remaining) {
        value = target;
        remaining = 0;
    } else {
        value += step * static_cast<float>(frames);
        remaining -= frames;
    }
}

Mixer::Room::Room() {
    // Delay lengths in frames: no two share a factor, so their echoes never line up; the right channel's
    // are a little longer, which gives the room its width.
    static constexpr int kComb[6] = {1687, 1601, 1553, 1483, 1399, 1307};
    static constexpr int kAllpass[3] = {613, 487, 331};
    int offset = 0;
    for (int ch = 0; ch < 2; ++ch) {
        for (int i = 0; i < 6; ++i) {
            const int length = kComb[i] + ch * 37;
            // All lines lie one after another in memory_ and are known by offset, left channel's
            // combs and all-passes first, then the right's. The layout must match the ch * 6 and
            // ch * 3 indexing in Process.
            combs_[ch * 6 + i] = Line{offset, length};
            offset += length;
        }
        for (int i = 0; i < 3; ++i) {
            const int length = kAllpass[i] + ch * 29;
            allpasses_[ch * 3 + i] = Line{offset, length};
            offset += length;
        }
    }
    // Sized once the loop has added up all lengths, 21231 floats in all. Zeros make the room start
    // silent.
    memory_.assign(static_cast<std::size_t>(offset), 0.0f);
}

void Mixer::Room::Process(const float* in, float* out, int frames) {
    constexpr float kFeedback = 0.85f, kDamp = 0.35f, kInput = 0.22f, kAllpassGain = 0.5f;
    // Sample by sample with every line's state in locals: the six combs of a channel do not wait on each
    // other, so they run side by side.
    float* mem = memory_.data();
    for (int ch = 0; ch < 2; ++ch) {
        float* comb[6];
        int at[6], length[6];
        float damped[6];
        for (int c = 0; c < 6; ++c) {
            const Line& line = combs_[static_cast<std::size_t>(ch * 6 + c)];
            comb[c] = mem + line.offset;
            at[c] = line.at;
            length[c] = line.length;
            damped[c] = damped_[static_cast<std::size_t>(ch * 6 + c)];
        }
        float* pass[3];
        int pat[3], plength[3];
        for (int a = 0; a < 3; ++a) {
            const Line& line = allpasses_[static_cast<std::size_t>(ch * 3 + a)];
            pass[a] = mem + line.offset;
            pat[a] = line.at;
            plength[a] = line.length;
        }
        for (int i = 0; i < frames; ++i) {
            const float x = in[i] * kInput;
            float wet = 0.0f;
            for (int c = 0; c < 6; ++c) {
                // Reads the oldest sample before writing over it, which makes the delay exactly
                // the line's length.
                const float y = comb[c][at[c]];
                // A one-pole low-pass inside the loop, so high notes of the echo die away sooner
                // than low ones. With the feedback at 0.85, below 1, each pass comes back weaker
                // and the room can't build up without end.
                damped[c] = y * (1.0f - kDamp) + damped[c] * kDamp;
                comb[c][at[c]] = x + damped[c] * kFeedback;
                if (++at[c] == length[c]) at[c] = 0;
                // Sums the delayed samples and not x, so the room adds only echoes; the voices
                // have already put the direct sound in out.
                wet += y;
            }
            for (int a = 0; a < 3; ++a) {
                // The all-passes run in series, each fed by the one before. They smear the echoes
                // in time while leaving the level of each frequency as it was.
                const float delayed = pass[a][pat[a]];
                const float w = wet + kAllpassGain * delayed;
                pass[a][pat[a]] = w;
                wet = delayed - kAllpassGain * w;
                if (++pat[a] == plength[a]) pat[a] = 0;
            }
            // Adds to the mix, so it has to run after the voices and before the limiter.
            out[2 * i + ch] += wet;
        }
        for (int c = 0; c < 6; ++c) {
            combs_[static_cast<std::size_t>(ch * 6 + c)].at = at[c];
            damped_[static_cast<std::size_t>(ch * 6 + c)] = damped[c];
        }
        for (int a = 0; a < 3; ++a)
            allpasses_[static_cast<std::size_t>(ch * 3 + a)].at = pat[a];
    }
}

Mixer::Mixer() {
    for (Ramp& b : bus_)
        b.Set(1.0f);
    pause_.Set(1.0f);
}

Mixer::Voice* Mixer::Find(VoiceHandle h) {
    // Undoes Pack. An empty handle gives index -1 and is turned away here.
    const int index = static_cast<int>(h.id & 0xFFu) - 1;
    if (index < 0 || index >= kVoices) return nullptr;
    Voice& v = voices_[static_cast<std::size_t>(index)];
    // The generation must match as well as the slot, or an old handle would steer whatever now
    // plays in the same voice.
    return v.active && (v.generation & kGenerationMask) == (h.id >> 8) ? &v : nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceHandle h) const {
    return const_cast<Mixer*>(this)->Find(h);
}

Mixer::SongSlot* Mixer::Find(SongHandle h) {
    const int index = static_cast<int>(h.id & 0xFFu) - 1;
    if (index < 0 || index >= kSongs) return nullptr;
    SongSlot& s = songs_[static_cast<std::size_t>(index)];
    return s.active && (s.generation & kGenerationMask) == (h.id >> 8) ? &s : nullptr;
}

const Mixer::SongSlot* Mixer::Find(SongHandle h) const {
    return const_cast<Mixer*>(this)->Find(h);
}

Mixer::Voice* Mixer::TakeVoice(int priority) {
    Voice* best = nullptr;
    for (Voice& v : voices_) {
        // A free voice ends the search at once, so nothing is taken while there is room.
        if (!v.active) return &v;
        // A loop is meant to last: only a play that outranks it takes it.
        const bool takeable = v.loop ? v.priority < priority : v.priority <= priority;
        if (!takeable) continue;
        // Lowest priority first, then the smallest serial, which is the oldest. For a play at
        // priority 0 against a loop and a one-shot both at 0, only the one-shot can go.
        if (!best || v.priority < best->priority || (v.priority == best->priority && v.serial < best->serial))
            best = &v;
    }
    if (best) {
        ++stats_.voicesTaken;
        Free(*best);
    }
    return best;
}

void Mixer::Free(Voice& v) {
    v.active = false;
    v.clip = nullptr;
    // This is what makes all handles to the ended voice stale. Ending a voice any other way would
    // leave them working on its successor.
    NextGeneration(v.generation);
}

VoiceHandle Mixer::Play(const AudioClip& clip, const PlayParams& p) {
    // Checked before a voice is taken, so a bad clip never costs a playing sound. MixVoice relies
    // on it: it needs at least one frame and picks its fast path by channels - 1.
    if (clip.frames() <= 0 || (clip.channels != 1 && clip.channels != 2)) {
        ++stats_.playsRefused;
        return {};
    }
    Voice* v = TakeVoice(p.priority);
    if (!v) {
        ++stats_.playsRefused;
        return {};
    }
    const int index = static_cast<int>(v - voices_.data());
    v->active = true;
    // Only the address is kept, so the clip must stay alive and in place for as long as the voice
    // plays.
    v->clip = &clip;
    v->bus = p.bus;
    v->song = -1;
    v->pos = 0.0;
    v->gain.Set(std::clamp(Finite(p.gain, 1.0f), 0.0f, 4.0f));
    const int fadeIn = Frames(p.fadeIn);
    // The fade is a ramp apart from the gain, so SetGain during a fade-in or fade-out doesn't
    // cancel it.
    v->fade.Set(fadeIn > 0 ? 0.0f : 1.0f);
    if (fadeIn > 0) v->fade.To(1.0f, fadeIn);
    v->rate.Set(std::clamp(Finite(p.pitch, 1.0f), 0.125f, 8.0f));
    const float cutoff = Finite(p.lowpass, 0.0f);
    v->filtered = cutoff > 0.0f && cutoff < 20000.0f;
    v->cutoff.Set(v->filtered ? cutoff : 20000.0f);
    // Clears what the slot's last sound left in the filter, which would otherwise be heard at the
    // start of this one.
    v->ic1[0] = v->ic1[1] = v->ic2[0] = v->ic2[1] = 0.0f;
    v->send = std::clamp(Finite(p.reverb, 0.0f), 0.0f, 1.0f);
    v->loop = p.loop;
    v->stopWhenSilent = false;
    v->whilePaused = p.playsWhilePaused;
    v->priority = p.priority;
    v->serial = ++serial_;
    v->delay = std::max(0, p.delayFrames);
    v->releaseIn = kNoRelease;
    v->releaseFrames = 0;
    // Goes through Find, so the voice has to be active already with its final generation.
    SetPan(VoiceHandle{Pack(index, v->generation)}, p.pan);
    return VoiceHandle{Pack(index, v->generation)};
}

void Mixer::Stop(VoiceHandle h, float fadeSeconds) {
    Voice* v = Find(h);
    if (!v) return;
    const int frames = Frames(fadeSeconds);
    if (frames == 0) {
        Free(*v);
        return;
    }
    // The voice stays active and its handle valid until MixVoice sees the fade end. A Stop during
    // a fade-in falls from the level reached so far.
    v->fade.To(0.0f, frames);
    v->stopWhenSilent = true;
}

bool Mixer::IsPlaying(VoiceHandle h) const {
    return Find(h) != nullptr;
}

void Mixer::SetGain(VoiceHandle h, float gain, float seconds) {
    // A gain that isn't finite falls back to the target, so the voice keeps heading where it was.
    if (Voice* v = Find(h)) v->gain.To(std::clamp(Finite(gain, v->gain.target), 0.0f, 4.0f), Frames(seconds));
}

void Mixer::SetPitch(VoiceHandle h, float pitch, float seconds) {
    if (Voice* v = Find(h))
        v->rate.To(std::clamp(Finite(pitch, v->rate.target), 0.125f, 8.0f), Frames(seconds));
}

void Mixer::SetLowpass(VoiceHandle h, float hz, float seconds) {
    Voice* v = Find(h);
    if (!v) return;
    float cutoff = Finite(hz, v->cutoff.target);
    // Zero, a negative or anything above the range means open; a small positive cutoff such as 5
    // becomes 20 below.
    if (cutoff <= 0.0f || cutoff > 20000.0f) cutoff = 20000.0f;
    if (!v->filtered) {
        // A filter switched on starts open, so the change is a ramp like any other.
        v->filtered = true;
        v->cutoff.Set(20000.0f);
    }
    v->cutoff.To(std::max(cutoff, 20.0f), Frames(seconds));
}

void Mixer::SetPan(VoiceHandle h, float pan) {
    Voice* v = Find(h);
    if (!v) return;
    const float p = std::clamp(Finite(pan, 0.0f), -1.0f, 1.0f);
    // Balance: the centre plays full on both sides, a side turns the other one down.
    v->panL = std::min(1.0f, 1.0f - p);
    v->panR = std::min(1.0f, 1.0f + p);
}

SongHandle Mixer::PlaySong(const Song& song, float fadeInSeconds, float gain) {
    // Sequence moves on by the loop's length, so a song of no length would keep it looping
    // forever.
    if (song.loopFrames <= 0) return {};
    for (int i = 0; i < kSongs; ++i) {
        SongSlot& s = songs_[static_cast<std::size_t>(i)];
        // Songs don't take each other's slots: with all of them busy the new one is refused.
        if (s.active) continue;
        s.active = true;
        s.stopping = false;
        // Kept by address like a clip, so the song must outlive its slot's use.
        s.song = &song;
        s.pos = 0;
        s.next = 0;
        const float g = std::clamp(Finite(gain, 1.0f), 0.0f, 4.0f);
        const int frames = Frames(fadeInSeconds);
        s.gain.Set(frames > 0 ? 0.0f : g);
        if (frames > 0) s.gain.To(g, frames);
        return SongHandle{Pack(i, s.generation)};
    }
    ++stats_.playsRefused;
    return {};
}

void Mixer::StopSong(SongHandle h, float fadeSeconds) {
    SongSlot* s = Find(h);
    if (!s) return;
    s->stopping = true;
    // During the fade the song goes on starting notes, and Render ends it when the gain reaches 0.
    // With no fade the ramp lands at once and the song ends here.
    s->gain.To(0.0f, Frames(fadeSeconds));
    if (s->gain.remaining == 0) {
        // Must come before the slot is given up: its voices read the slot's gain and would
        // otherwise follow the next song placed there.
        StopSongVoices(static_cast<int>(s - songs_.data()));
        s->active = false;
        NextGeneration(s->generation);
    }
}

bool Mixer::IsPlaying(SongHandle h) const {
    return Find(h) != nullptr;
}

std::int64_t Mixer::SongPosition(SongHandle h) const {
    const SongSlot* s = Find(h);
    // The position moves a whole step at a time, so this is where the last rendered step ended.
    return s ? s->pos : -1;
}

void Mixer::StopSongVoices(int slot) {
    for (Voice& v : voices_)
        if (v.active && v.song == slot) Free(v);
}

void Mixer::SetBusVolume(Bus bus, float volume, float seconds) {
    Ramp& r = bus_[static_cast<std::size_t>(bus)];
    r.To(std::clamp(Finite(volume, r.target), 0.0f, 4.0f), Frames(seconds));
}

float Mixer::BusVolume(Bus bus) const {
    return bus_[static_cast<std::size_t>(bus)].target;
}

void Mixer::StopAll(float fadeSeconds) {
    for (int i = 0; i < kVoices; ++i) {
        Voice& v = voices_[static_cast<std::size_t>(i)];
        // Notes of a song are left to StopSong, which fades them together through the song's gain.
        if (v.active && v.song < 0) Stop(VoiceHandle{Pack(i, v.generation)}, fadeSeconds);
    }
    for (int i = 0; i < kSongs; ++i) {
        SongSlot& s = songs_[static_cast<std::size_t>(i)];
        if (s.active) StopSong(SongHandle{Pack(i, s.generation)}, fadeSeconds);
    }
}

void Mixer::Pause(float fadeSeconds) {
    paused_ = true;
    // The mix is frozen only once Render finds this ramp at 0. Until then voices and songs keep
    // moving, so the fade has sound to fade.
    pause_.To(0.0f, Frames(fadeSeconds));
}

void Mixer::Resume(float fadeSeconds) {
    paused_ = false;
    frozen_ = false;
    pause_.To(1.0f, Frames(fadeSeconds));
}

int Mixer::activeVoices() const {
    // Counts song notes, delayed voices and held ones too, not only what can be heard.
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void Mixer::Sequence(int slot, int frames) {
    SongSlot& s = songs_[static_cast<std::size_t>(slot)];
    const Song& song = *s.song;
    int done = 0;
    // Cuts the step at the loop's end. With a loop of 100 frames, a position of 90 and a step of
    // 64, the first pass covers 10 frames and the second 54 from the top. A note at 5 then gets a
    // delay of 10 + 5 = 15.
    while (done < frames) {
        const std::int64_t span = std::min<std::int64_t>(frames - done, song.loopFrames - s.pos);
        const std::int64_t end = s.pos + span;
        // Stops at the first note beyond the span, so the notes must be sorted by time.
        while (s.next < song.notes.size() && song.notes[s.next].at < end) {
            const SongNote& note = song.notes[s.next++];
            if (!note.clip || note.at < s.pos) continue;
            PlayParams p;
            p.bus = Bus::Music;
            p.gain = note.gain;
            p.pitch = note.pitch;
            p.pan = note.pan;
            p.reverb = note.reverb;
            p.priority = -1; // a fading note is the first thing to give up its voice
            p.loop = note.clip->loops && note.hold >= 0; // a sustained note repeats its span until let go
            p.delayFrames = done + static_cast<int>(note.at - s.pos);
            const VoiceHandle h = Play(*note.clip, p);
            // Play may have been refused for want of a voice; the note is then dropped and the
            // song goes on.
            if (Voice* v = Find(h)) {
                v->song = slot;
                // A negative hold leaves the voice without a release, so it plays to the clip's
                // end.
                if (note.hold >= 0) v->releaseIn = note.hold;
                v->releaseFrames = note.release;
            }
        }
        s.pos = end;
        done += static_cast<int>(span);
        if (s.pos >= song.loopFrames) {
            s.pos = 0;
            s.next = 0;
        }
    }
}

void Mixer::MixVoice(Voice& v, float* out, float* send, int n, float pause0, float pause1) {
    // Returns before the delay, ramps and position are touched, so the voice resumes exactly where
    // it stood.
    if (frozen_ && !v.whilePaused) return;
    int start = 0;
    if (v.delay > 0) {
        // A delay of 100 uses up one 64-frame step in silence, then starts 36 frames into the next
        // with 28 to play. Past this point at least one frame is left, so the division by len is
        // sound.
        if (v.delay >= n) {
            v.delay -= n;
            return;
        }
        start = v.delay;
        v.delay = 0;
    }
    const int len = n - start;
    if (v.releaseIn != kNoRelease) {
        // A held note is let go at the first step after its hold: it sounds whole for all of it.
        if (v.releaseIn <= 0) {
            v.fade.To(0.0f, static_cast<int>(std::max<std::int64_t>(1, v.releaseFrames)));
            v.stopWhenSilent = true;
            v.releaseIn = kNoRelease;
        } else {
            v.releaseIn -= len;
        }
    }
    const std::size_t bus = static_cast<std::size_t>(v.bus);
    // Start gains come from the values Render saved before advancing the shared ramps, end gains
    // from the values after. Each step thus begins at the gain where the last one ended, unless a
    // call changed it in between.
    const float song0 = v.song >= 0 ? songStart_[static_cast<std::size_t>(v.song)] : 1.0f;
    const float song1 = v.song >= 0 ? songs_[static_cast<std::size_t>(v.song)].gain.value : 1.0f;
    const float p0 = v.whilePaused ? 1.0f : pause0, p1 = v.whilePaused ? 1.0f : pause1;
    const float g0 = v.gain.value * v.fade.value * busStart_[bus] * song0 * p0;
    v.gain.Advance(len);
    v.fade.Advance(len);
    const float g1 = v.gain.value * v.fade.value * bus_[bus].value * song1 * p1;
    // Pitch is held for the whole step, unlike gain, which moves on each frame.
    const double rate = v.rate.value;
    v.rate.Advance(len);

    const AudioClip& clip = *v.clip;
    const std::int64_t frames = clip.frames();
    // Loop points outside the clip are pulled in or replaced by the clip's end, so the loop is
    // always at least one frame long.
    const std::int64_t loopStart = std::clamp<std::int64_t>(clip.loopStart, 0, frames - 1);
    const std::int64_t loopEnd = clip.loopEnd > loopStart && clip.loopEnd <= frames ? clip.loopEnd : frames;
    // A voice that doesn't loop ignores the loop points and plays the whole clip.
    const std::int64_t end = v.loop ? loopEnd : frames;
    const double loopLength = static_cast<double>(loopEnd - loopStart);
    bool finished = false;

    if (g0 == 0.0f && g1 == 0.0f) {
        // Silent: time still passes for it, nothing is heard.
        v.pos += rate * len;
        // The remainder is needed because a fast voice may pass a short loop several times in one
        // step. With a loop from 100 to 300, position 750 becomes 100 + 50 = 150.
        if (v.pos >= static_cast<double>(end)) {
            if (v.loop)
                v.pos = static_cast<double>(loopStart) +
                        std::fmod(v.pos - static_cast<double>(loopStart), loopLength);
            else
                finished = true;
        }
    } else {
        VoiceRun r;
        if (v.filtered) {
            // The tangent is worked out once per step, not per frame. With k at the square root of
            // two the two-pole filter has its flat top.
            const float g = CutoffCoefficient(v.cutoff.value);
            constexpr float k = 1.41421356f;
            r.a1 = 1.0f / (1.0f + g * (g + k));
            r.a2 = g * r.a1;
            r.a3 = g * r.a2;
        }
        v.cutoff.Advance(len);
        r.data = clip.samples.data();
        r.out = out + 2 * start;
        r.send = send + start;
        r.g = g0;
        // From 0 to 0.64 over 64 frames the gain rises by 0.01 a frame.
        r.dg = (g1 - g0) / static_cast<float>(len);
        r.panL = v.panL;
        r.panR = v.panR;
        r.sendLevel = v.send;
        r.pos = v.pos;
        r.rate = rate;
        r.ic1 = v.ic1;
        r.ic2 = v.ic2;
        if (v.send > 0.0f) sent_ = true;
        const int channels = clip.channels;
        const RunFn fast = kRuns[channels - 1][v.filtered ? 1 : 0][v.send > 0.0f ? 1 : 0];
        int i = 0;
        while (i < len) {
            // The frames whose next sample is still inside the clip go through the fast path in one run.
            const double room = static_cast<double>(end - 1) - r.pos;
            // With the end at 1000, position 995.5 and rate 1.5, the room is 3.5 and two frames
            // run fast, leaving the position at 998.5. The next count is 0, so the slow path takes
            // over. The minimum is taken in double before the cast, so a long clip can't overflow
            // the int.
            const int count =
                room > 0.0 ? static_cast<int>(std::min<double>(len - i, std::floor(room / rate))) : 0;
            if (count > 0) {
                fast(r, count);
                i += count;
                continue;
            }
            // The last frame before the end: its neighbour is the loop's start, or silence.
            const std::int64_t idx = static_cast<std::int64_t>(r.pos);
            const float frac = static_cast<float>(r.pos - static_cast<double>(idx));
            const std::int64_t next = idx + 1 < end ? idx + 1 : (v.loop ? loopStart : -1);
            float x[2] = {0.0f, 0.0f};
            for (int c = 0; c < channels; ++c) {
                const float a = r.data[idx * channels + c];
                const float b = next >= 0 ? r.data[next * channels + c] : 0.0f;
                x[c] = Filter(r, c, (a + (b - a) * frac) * kSampleScale, v.filtered);
            }
            if (channels == 1) x[1] = x[0];
            Accumulate(r, x[0], x[1]);
            r.pos += rate;
            ++i;
            if (r.pos >= static_cast<double>(end)) {
                if (!v.loop) {
                    finished = true;
                    break;
                }
                r.pos -= loopLength;
            }
        }
        v.pos = r.pos;
    }
    // A voice ends at its clip's end or when a stopping fade is done. The remaining count matters:
    // a fade that is at 0 but still running isn't over yet.
    if (finished || (v.stopWhenSilent && v.fade.value <= 0.0f && v.fade.remaining == 0)) Free(v);
}

void Mixer::Render(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
    static const float kRelease = std::exp(-1.0f / (0.1f * kSampleRate));
    static const float kReleaseStep = std::exp(-static_cast<float>(kStep) / (0.1f * kSampleRate));
    for (int done = 0; done < frames; done += kStep) {
        // The last step of a call may be shorter than 64 frames, and the ramps advance by what was
        // really rendered.
        const int n = std::min(kStep, frames - done);
        float* o = out + 2 * done;
        // Worked out anew each step, so a pause takes hold at the step after its fade reaches 0,
        // even in the middle of one call.
        frozen_ = paused_ && pause_.value <= 0.0f && pause_.remaining == 0;
        if (!frozen_)
            for (int i = 0; i < kSongs; ++i)
                if (songs_[static_cast<std::size_t>(i)].active) Sequence(i, n);
        // Buses move even when the mix is frozen, since voices that play while paused are still
        // heard through them.
        for (int b = 0; b < kBusCount; ++b) {
            busStart_[static_cast<std::size_t>(b)] = bus_[static_cast<std::size_t>(b)].value;
            bus_[static_cast<std::size_t>(b)].Advance(n);
        }
        for (int i = 0; i < kSongs; ++i) {
            SongSlot& s = songs_[static_cast<std::size_t>(i)];
            songStart_[static_cast<std::size_t>(i)] = s.gain.value;
            if (s.active && !frozen_) s.gain.Advance(n);
        }
        const float pause0 = pause_.value;
        if (!frozen_) pause_.Advance(n);
        const float pause1 = pause_.value;
        std::fill(sendBuffer_.begin(), sendBuffer_.begin() + n, 0.0f);
        for (Voice& v : voices_)
            if (v.active) MixVoice(v, o, sendBuffer_.data(), n, pause0, pause1);
        // The room is left alone once nothing has been sent to it for longer than its echoes last.
        quietFrames_ = sent_ ? 0 : quietFrames_ + n;
        sent_ = false;
        if (!frozen_ && quietFrames_ < kRoomTail) room_.Process(sendBuffer_.data(), o, n);
        // Comes after the voices, so the last step of the fade is heard before the song's notes
        // are freed.
        for (int i = 0; i < kSongs; ++i) {
            SongSlot& s = songs_[static_cast<std::size_t>(i)];
            if (s.active && s.stopping && s.gain.value <= 0.0f && s.gain.remaining == 0) {
                StopSongVoices(i);
                s.active = false;
                NextGeneration(s.generation);
            }
        }
        // Limiter: instant attack, so nothing passes above the ceiling; a tenth of a second to let go. A
        // step that stays under the ceiling with the limiter let go passes as it is.
        float stepPeak = 0.0f;
        for (int i = 0; i < 2 * n; ++i)
            stepPeak = std::max(stepPeak, std::fabs(o[i]));
        // The second test keeps the limiter working after a loud step until it has let go, so the
        // level doesn't jump back up.
        if (stepPeak > kCeiling || limiterEnv_ > kCeiling) {
            stepPeak = 0.0f;
            for (int i = 0; i < n; ++i) {
                // Both channels are turned down by the louder one's amount, which keeps the stereo
                // picture in place.
                const float level = std::max(std::fabs(o[2 * i]), std::fabs(o[2 * i + 1]));
                limiterEnv_ = std::max(level, limiterEnv_ * kRelease);
                if (limiterEnv_ > kCeiling) {
                    // A level of 1.888 gives a gain of 0.5, which puts the sample exactly at
                    // 0.944.
                    const float g = kCeiling / limiterEnv_;
                    o[2 * i] *= g;
                    o[2 * i + 1] *= g;
                    ++stats_.framesLimited;
                }
                // Measured again after limiting, so the peak in the stats is that of the samples
                // written.
                stepPeak = std::max(stepPeak, std::max(std::fabs(o[2 * i]), std::fabs(o[2 * i + 1])));
            }
        } else {
            limiterEnv_ *= kReleaseStep; // what n frames of letting go would have left
        }
        stats_.peak = std::max(stats_.peak, stepPeak);
    }
    stats_.framesRendered += frames;
}

} // namespace engine::audio
