/*
 * Renders recipes into 16-bit clips. For each repeat of each layer, RenderLayers has Generate
 * write the raw wave, ApplyFilter colour it and ApplyLevel shape it, then adds it to a float mix
 * that may exceed full scale. MakeClip turns the mix into a clip: it blends the loop seam,
 * measures the peak, picks the scale, trims a tail that does not loop, and converts. MakeSyllable
 * builds its recipe in code and goes the same way. One random generator per repeat is passed along
 * by reference, so the order of draws is part of the sound.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/core/ContentError.h"

namespace engine::audio {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr float kFs = static_cast<float>(kSampleRate);
constexpr float kLn1000 = 6.907755f; // a fall of 60 dB

// Two-pole state-variable filter (trapezoidal integration: stable at any cutoff, smooth to sweep).
struct Svf {
    // `ic1` and `ic2` are the filter's memory, the rest its coefficients. Until Set is called a1
    // to a3 are zero, and low and band stay silent.
    float ic1 = 0.0f, ic2 = 0.0f, k = 1.414f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    // Changes coefficients only and leaves the memory alone, so a cutoff can move in the middle of
    // a sound without a restart. The clamp keeps tan well away from half the sample rate, where it
    // runs to infinity.
    void Set(float hz, float q) {
        const float g = std::tan(kPi * std::clamp(hz, 10.0f, 0.45f * kFs) / kFs);
        k = 1.0f / q;
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // Gives all three outputs from one step. The band output peaks at q, so callers multiply it by
    // `k`, which is 1/q, to get a gain of one at the centre.
    void Tick(float x, float& low, float& band, float& high) {
        const float v3 = x - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        low = v2;
        band = v1;
        high = x - k * v1 - v2;
    }
};

// Smoothed random wobble in -1..1, a new target every `period` seconds, eased in between.
class Wobble {
public:
    // A step of at most 1 per call means the single subtraction in Next is enough to bring `t_`
    // back below 1. Two values are drawn here, which moves the shared generator on even if Next is
    // never called.
    Wobble(Random& rnd, float period) : rnd_(rnd), step_(1.0f / std::max(1.0f, period * kFs)) {
        from_ = rnd_.Signed();
        to_ = rnd_.Signed();
    }
    float Next() {
        t_ += step_;
        if (t_ >= 1.0f) {
            t_ -= 1.0f;
            from_ = to_;
            to_ = rnd_.Signed();
        }
        // Half a cosine wave: the slope is zero at both targets, so the curve has no corner where
        // one stretch meets the next.
        const float s = 0.5f - 0.5f * std::cos(kPi * t_);
        return from_ + (to_ - from_) * s;
    }

private:
    Random& rnd_;
    float step_, t_ = 0.0f, from_ = 0.0f, to_ = 0.0f;
};

// The correction that takes the step out of a naive saw or square at its jumps (polynomial BLEP).
float Blep(double phase, double dt) {
    // `phase` is in cycles, 0 up to 1, and `dt` is cycles per sample, so only the sample on either
    // side of the wrap is touched. The value climbs to 1 just before the wrap, is -1 just after it
    // and returns to 0. A saw reads 1 - 1 = 0 before and -1 + 1 = 0 after, so its jump passes
    // through the middle. With `dt` 0 neither branch is taken and nothing is divided by it.
    if (phase < dt) {
        const double t = phase / dt;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    if (phase > 1.0 - dt) {
        const double t = (phase - 1.0) / dt;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0.0f;
}

float Oscillator(Wave wave, double phase, double dt, float width) {
    switch (wave) {
    case Wave::Sine:
        return static_cast<float>(std::sin(kTwoPi * phase));
    case Wave::Triangle:
        // Has corners but no jumps, so it goes without the correction.
        return static_cast<float>(4.0 * std::fabs(phase - 0.5) - 1.0);
    case Wave::Saw:
        return static_cast<float>(2.0 * phase - 1.0) - Blep(phase, dt);
    case Wave::Square:
    case Wave::Pulse: {
        const double w = wave == Wave::Square ? 0.5 : width;
        float v = phase < w ? 1.0f : -1.0f;
        v += Blep(phase, dt);
        // Square and pulse jump up at phase 0 and down at `w`. Turning the phase by 1 - w puts the
        // fall at zero, where Blep expects a jump: with w 0.25, phase 0.25 becomes 0. The sign is
        // reversed because this jump goes down.
        v -= Blep(std::fmod(phase + 1.0 - w, 1.0), dt);
        return v;
    }
    }
    return 0.0f;
}

// Four resonances: centre in Hz, linear gain, and width in Hz. Voice layers run one filter for
// each.
struct Formants {
    std::array<float, 4> freq, gain, width;
};

Formants VowelFormants(Vowel v) {
    switch (v) {
    case Vowel::A:
        return {{730, 1090, 2440, 3400}, {1.0f, 0.50f, 0.25f, 0.10f}, {90, 110, 160, 220}};
    case Vowel::E:
        return {{530, 1840, 2480, 3500}, {1.0f, 0.45f, 0.30f, 0.12f}, {70, 110, 160, 220}};
    case Vowel::I:
        return {{300, 2290, 3010, 3700}, {1.0f, 0.30f, 0.25f, 0.10f}, {60, 110, 170, 220}};
    case Vowel::O:
        return {{570, 840, 2410, 3300}, {1.0f, 0.60f, 0.15f, 0.08f}, {80, 100, 160, 220}};
    case Vowel::U:
        return {{320, 870, 2240, 3200}, {1.0f, 0.35f, 0.08f, 0.05f}, {60, 100, 160, 220}};
    case Vowel::Schwa:
        return {{500, 1500, 2500, 3500}, {1.0f, 0.45f, 0.25f, 0.10f}, {80, 110, 160, 220}};
    case Vowel::M:
        return {{280, 1000, 2200, 3300}, {1.0f, 0.06f, 0.03f, 0.02f}, {60, 200, 300, 400}};
    }
    // Reached only by a value outside the enum, which gets the neutral vowel.
    return VowelFormants(Vowel::Schwa);
}

// `path` must hold at least one point, in order of time. Before the first and after the last the
// mouth holds still; between two, all values move in a straight line. Going from M at 0 s to A at
// 0.03 s, the first resonance at 0.015 s is halfway from 280 to 730, at 505 Hz.
Formants FormantsAt(const std::vector<std::pair<float, Vowel>>& path, float t) {
    if (t <= path.front().first || path.size() == 1) return VowelFormants(path.front().second);
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (t < path[i].first) {
            const float span = path[i].first - path[i - 1].first;
            const float u = span > 0.0f ? (t - path[i - 1].first) / span : 1.0f;
            const Formants a = VowelFormants(path[i - 1].second), b = VowelFormants(path[i].second);
            Formants f;
            for (int k = 0; k < 4; ++k) {
                f.freq[k] = a.freq[k] + (b.freq[k] - a.freq[k]) * u;
                f.gain[k] = a.gain[k] + (b.gain[k] - a.gain[k]) * u;
                f.width[k] = a.width[k] + (b.width[k] - a.width[k]) * u;
            }
            return f;
        }
    }
    return VowelFormants(path.back().second);
}

// What one repeat of a layer changes. `semis` is added to the pitch, `gain` and `pan` already
// include the layer's own, and `speed` scales the time at which the layer's curves are read.
struct Variation {
    float semis = 0.0f, gain = 1.0f, pan = 0.0f, speed = 1.0f;
};

// Frequency at time t (seconds from the layer's start) of a pitched layer.
class PitchTrack {
public:
    // Keeps references to the layer and the variation, so both must outlive it. The wobble's
    // period is divided by 16 because At asks it only once in 16 samples; a target thus lasts 0.12
    // seconds.
    PitchTrack(const Layer& L, float base, const Variation& var, Random& rnd)
        : L_(L), base_(base), var_(var), wobble_(rnd, 0.12f / 16.0f),
          steady_(L.pitch.points.size() <= 1 && L.vibratoDepth <= 0.0f && L.jitter <= 0.0f) {
        if (steady_)
            steadyHz_ =
                std::min(base_ * std::exp2((L.pitch.At(0.0f, 0.0f) + var.semis) / 12.0f), 0.45f * kFs);
    }
    bool steady() const { return steady_; }
    // Called for every sample in order; a moving pitch is worked out every 16 samples (a third of a
    // millisecond, far finer than any glide or vibrato) and held between.
    float At(float t) {
        if (steady_) return steadyHz_;
        // Counts calls and does not look at `t`, so a skipped or repeated call would shift the
        // grid. The first call works out a value.
        if (count_++ % 16 != 0) return held_;
        // The pitch curve runs at the repeat's speed, while the vibrato below uses plain time and
        // keeps its rate. Everything is summed in semitones and turned into a ratio once; the cap
        // stops short of half the sample rate, above which tones fold back.
        float semis = L_.pitch.At(t * var_.speed, 0.0f) + var_.semis;
        if (L_.vibratoDepth > 0.0f) semis += L_.vibratoDepth * std::sin(2.0f * kPi * L_.vibratoRate * t);
        if (L_.jitter > 0.0f) semis += L_.jitter * wobble_.Next();
        held_ = std::min(base_ * std::exp2(semis / 12.0f), 0.45f * kFs);
        return held_;
    }

private:
    const Layer& L_;
    float base_;
    const Variation& var_;
    Wobble wobble_;
    bool steady_;
    float steadyHz_ = 0.0f;
    float held_ = 0.0f;
    unsigned count_ = 0;
};

// Fills all of `buf`, whose size sets the length, with the layer's wave before filter and level. A
// fresh PitchTrack starts its sample count at zero, so each call needs its own.
void Generate(const Layer& L, float base, const Variation& var, Random& rnd, std::vector<float>& buf) {
    const int n = static_cast<int>(buf.size());
    switch (L.type) {
    case LayerType::Tone: {
        PitchTrack pitch(L, base, var, rnd);
        if (pitch.steady() && L.wave == Wave::Sine) {
            // A steady sine is made by turning a point on the unit circle by the same angle each
            // sample and reading its height, which costs four multiplications and no call to sin.
            const double w = kTwoPi * pitch.At(0.0f) / kFs;
            const double cw = std::cos(w), sw = std::sin(w);
            double re = 1.0, im = 0.0;
            for (int i = 0; i < n; ++i) {
                buf[i] = static_cast<float>(im);
                const double r2 = re * cw - im * sw;
                im = im * cw + re * sw;
                re = r2;
            }
            break;
        }
        double phase = 0.0;
        for (int i = 0; i < n; ++i) {
            const double dt = pitch.At(static_cast<float>(i) / kFs) / kFs;
            buf[i] = Oscillator(L.wave, phase, dt, L.width);
            phase += dt;
            // Keeping the phase within one cycle holds its precision in a long sound, and Blep
            // relies on that range.
            phase -= std::floor(phase);
        }
        break;
    }
    case LayerType::Fm: {
        PitchTrack pitch(L, base, var, rnd);
        double carrier = 0.0, modulator = 0.0;
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / kFs;
            const double f = pitch.At(t);
            const float depth = L.index.At(t * var.speed, 1.0f);
            // The modulator is added inside the sine, so `depth` is in radians and bends the phase
            // without moving the base pitch. With ratio 2 and a tone of 440 Hz the modulator runs
            // at 880.
            buf[i] = static_cast<float>(std::sin(kTwoPi * carrier + depth * std::sin(kTwoPi * modulator)));
            carrier += f / kFs;
            modulator += f * L.ratio / kFs;
            carrier -= std::floor(carrier);
            modulator -= std::floor(modulator);
        }
        break;
    }
    case LayerType::Partials: {
        PitchTrack pitch(L, base, var, rnd);
        std::fill(buf.begin(), buf.end(), 0.0f);
        if (pitch.steady()) {
            // Steady partials turn a phasor each sample instead of asking for a sine: the same tone,
            // many times faster. Each partial is added on its own so the rounding stays its own.
            const double f = pitch.At(0.0f);
            for (const Partial& part : L.partials) {
                const double fp = f * part.ratio;
                // A partial this high would fold back as a false tone, so it is left out.
                if (fp >= 0.45 * kFs) continue;
                // The factor per sample that takes the partial down 60 dB in its decay time. With
                // a decay of 2 seconds at speed 1, the level after 2 seconds is a thousandth; a
                // higher speed shortens that.
                const double fall = std::exp(-kLn1000 / (part.decay * kFs / var.speed));
                const double w = kTwoPi * fp / kFs;
                // The fall is multiplied into the turn, so one step both rotates and shrinks the
                // point.
                const double cw = std::cos(w) * fall, sw = std::sin(w) * fall;
                double re = part.gain, im = 0.0; // amplitude and phase in one number
                for (int i = 0; i < n; ++i) {
                    buf[i] += static_cast<float>(im);
                    const double r2 = re * cw - im * sw;
                    im = im * cw + re * sw;
                    re = r2;
                }
            }
            break;
        }
        // With a moving pitch the angle differs from sample to sample, so each partial keeps its
        // own phase and level.
        std::vector<double> phases(L.partials.size(), 0.0);
        std::vector<float> falls(L.partials.size());
        for (std::size_t p = 0; p < L.partials.size(); ++p)
            falls[p] = std::exp(-kLn1000 / (L.partials[p].decay * kFs / var.speed));
        std::vector<float> levels(L.partials.size());
        for (std::size_t p = 0; p < L.partials.size(); ++p)
            levels[p] = L.partials[p].gain;
        for (int i = 0; i < n; ++i) {
            const double f = pitch.At(static_cast<float>(i) / kFs);
            float sum = 0.0f;
            for (std::size_t p = 0; p < L.partials.size(); ++p) {
                const double fp = f * L.partials[p].ratio;
                // A partial over the limit is only muted. Its phase and level go on below, so if
                // the pitch glides back down it returns as far decayed as it should be.
                if (fp < 0.45 * kFs) sum += levels[p] * static_cast<float>(std::sin(kTwoPi * phases[p]));
                phases[p] += fp / kFs;
                phases[p] -= std::floor(phases[p]);
                levels[p] *= falls[p];
            }
            buf[i] = sum;
        }
        break;
    }
    case LayerType::Noise: {
        // Pink by summing rows of random values that change at halving rates (each octave its own row).
        std::array<float, 8> rows{};
        // Filled for all colours, before the first sample, so pink noise starts at its usual level
        // and needs no run-up.
        for (float& r : rows)
            r = rnd.Signed();
        float brown = 0.0f;
        for (int i = 0; i < n; ++i) {
            const float white = rnd.Signed();
            switch (L.color) {
            case NoiseColor::White:
                buf[i] = white;
                break;
            case NoiseColor::Pink: {
                const unsigned counter = static_cast<unsigned>(i) + 1;
                // The count of trailing zero bits picks the row: odd counters refresh row 0, every
                // second sample, and row 1 changes every fourth. Counter 12 is 1100 in binary and
                // picks row 2. Multiples of 128 all go to row 7.
                const int row = std::min(7, std::countr_zero(counter));
                rows[static_cast<std::size_t>(row)] = rnd.Signed();
                float sum = white;
                for (float r : rows)
                    sum += r;
                buf[i] = sum / 3.0f;
                break;
            }
            case NoiseColor::Brown:
                // Sums the white noise but forgets 0.4 percent per sample, which keeps the sum
                // from wandering off without limit.
                brown = brown * 0.996f + white * 0.06f;
                buf[i] = brown * 2.5f;
                break;
            }
        }
        break;
    }
    case LayerType::Pluck: {
        // A string takes one fixed pitch here and does not follow the layer's pitch curve. The
        // upper limit keeps the period at 2.5 samples or more, so both read points stay behind the
        // write point.
        const float f = std::clamp(base * std::exp2(var.semis / 12.0f), 20.0f, 0.4f * kFs);
        const float period = kFs / f;
        // The two-tap loss filter delays by (1 - s) of a sample; the line makes up the rest.
        const float s = 0.5f + 0.49f * L.bright;
        // At bright 0.5, `s` is 0.745, so the filter delays by 0.255 of a sample and the line is
        // shortened by as much. Without this the string would sound flat, most audibly on high
        // notes.
        const float delay = period - (1.0f - s);
        const int size = static_cast<int>(delay) + 4;
        std::vector<float> line(static_cast<std::size_t>(size), 0.0f);
        // The string starts as a burst of noise, darker for a duller pluck.
        float smooth = 0.0f;
        // At bright 1 nothing is kept and the burst is plain white noise; at bright 0 nine tenths
        // of the last value stay, which dulls it.
        const float keep = 0.9f * (1.0f - L.bright);
        for (int i = 0; i < size; ++i) {
            smooth = smooth * keep + rnd.Signed() * (1.0f - keep);
            line[static_cast<std::size_t>(i)] = smooth;
        }
        const float ringFor = L.decay > 0.0f ? L.decay : 2.0f;
        // Applied once per trip round the line, and there are `f` trips a second. For 100 Hz
        // ringing 2 seconds that is 200 trips at about 0.966 each, which comes to -60 dB. The
        // two-tap filter takes more from the highs, so they die sooner.
        const float loss = std::pow(10.0f, -3.0f / (ringFor * f));
        int write = 0;
        float previous = 0.0f;
        for (int i = 0; i < n; ++i) {
            float readAt = static_cast<float>(write) - delay;
            // The read point trails the write point and wraps round the ring. It rarely falls on a
            // whole sample, so the two neighbours are blended; without that, pitches would snap to
            // whole periods.
            if (readAt < 0.0f) readAt += static_cast<float>(size);
            const int i0 = static_cast<int>(readAt);
            const int i1 = i0 + 1 == size ? 0 : i0 + 1;
            const float frac = readAt - static_cast<float>(i0);
            const float a = line[static_cast<std::size_t>(i0)];
            const float b = line[static_cast<std::size_t>(i1)];
            const float delayed = a + (b - a) * frac;
            const float y = loss * (s * delayed + (1.0f - s) * previous);
            previous = delayed;
            line[static_cast<std::size_t>(write)] = y;
            buf[i] = y;
            if (++write == size) write = 0;
        }
        break;
    }
    case LayerType::Voice: {
        PitchTrack pitch(L, base, var, rnd);
        std::array<Svf, 4> formant;
        Svf aspiration;
        aspiration.Set(1800.0f, 0.6f);
        Formants f = FormantsAt(L.vowels, 0.0f);
        double phase = 0.0;
        bool odd = false;
        float shimmer = 1.0f, tilt = 0.0f;
        // The share kept by a one-pole lowpass at 1200 Hz, used to tilt the buzz.
        const float tiltKeep = std::exp(-2.0f * kPi * 1200.0f / kFs);
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / kFs;
            // The resonances are moved every 32 samples, since working out four tangents for each
            // sample would be costly. The first pass sets them before any filter runs. A `size`
            // above 1 shifts them all up.
            if (i % 32 == 0) {
                f = FormantsAt(L.vowels, t * var.speed);
                for (int k = 0; k < 4; ++k)
                    formant[static_cast<std::size_t>(k)].Set(f.freq[k] * L.size,
                                                             f.freq[k] / (f.width[k] * L.size));
            }
            const double dt = pitch.At(t) / kFs;
            // The buzz: a saw with its steps smoothed, tilted down like the folds' own pulses.
            const float buzz = -(static_cast<float>(2.0 * phase - 1.0) - Blep(phase, dt));
            tilt = buzz * (1.0f - tiltKeep) + tilt * tiltKeep;
            float lo, band, hi;
            aspiration.Tick(rnd.Signed(), lo, band, hi);
            // Breath is loudest while the folds are open (the first half of each cycle).
            const float air = band * (phase < 0.5 ? 1.0f : 0.4f);
            // Breath trades buzz for air: at 0 there is only buzz, at 1 the buzz is down to 0.3
            // and the air at its fullest.
            float source = tilt * 4.0f * (1.0f - 0.7f * L.breath) + air * 2.0f * L.breath;
            // A growl: every other cycle weaker, and each a little unsteady.
            if (L.rough > 0.0f) source *= (odd ? 1.0f - 0.7f * L.rough : 1.0f) * shimmer;
            float out = 0.0f;
            for (int k = 0; k < 4; ++k) {
                Svf& s = formant[static_cast<std::size_t>(k)];
                s.Tick(source, lo, band, hi);
                // Scaled by `k` to a peak of one, so the vowel table's gains alone set the balance
                // whatever the width.
                out += band * s.k * f.gain[k];
            }
            buf[i] = out;
            phase += dt;
            // The pitch cap keeps `dt` below 0.45, so one subtraction is enough. This is where a
            // new cycle begins, so `odd` and the shimmer change here and hold for the whole cycle.
            if (phase >= 1.0) {
                phase -= 1.0;
                odd = !odd;
                shimmer = 1.0f - 0.3f * L.rough * rnd.Uniform();
            }
        }
        break;
    }
    case LayerType::Crackle: {
        for (int i = 0; i < n; ++i) {
            const float density = L.density.At(static_cast<float>(i) / kFs * var.speed, 0.0f);
            float v = 0.0f;
            // Density is in clicks per second, so this is the chance for one sample: at density 20
            // about twenty clicks fall in a second, unevenly spaced.
            if (rnd.Uniform() < density / kFs) {
                // Big clicks are rarer than small ones.
                const float u = rnd.Uniform();
                // Cubing favours small values: a middling draw of 0.5 gives 0.15 + 0.85 * 0.125,
                // about 0.26. The sign is random so the clicks do not push the wave to one side.
                v = (rnd.Uniform() < 0.5f ? -1.0f : 1.0f) * (0.15f + 0.85f * u * u * u);
            }
            buf[i] = v;
        }
        break;
    }
    }
}

void ApplyFilter(const Filter& filter, const Variation& var, std::vector<float>& buf) {
    if (filter.type == FilterType::None) return;
    Svf s;
    const int n = static_cast<int>(buf.size());
    // A repeat moved up or down in pitch takes its filter along (a higher clap, a smaller flake).
    const float shift = std::exp2(var.semis / 12.0f);
    const bool steady = filter.cutoff.points.size() <= 1;
    if (steady) s.Set(filter.cutoff.At(0.0f, 1000.0f) * shift, filter.q);
    for (int i = 0; i < n; ++i) {
        // A moving cutoff is set again every 16 samples, the first time before the first Tick; a
        // steady one was set once above.
        if (!steady && i % 16 == 0)
            s.Set(filter.cutoff.At(static_cast<float>(i) / kFs * var.speed, 1000.0f) * shift, filter.q);
        float lo, band, hi;
        s.Tick(buf[i], lo, band, hi);
        buf[i] = filter.type == FilterType::Lowpass    ? lo
                 : filter.type == FilterType::Highpass ? hi
                                                       : band * s.k;
    }
}

void ApplyLevel(const Layer& L, const Variation& var, std::vector<float>& buf) {
    const int n = static_cast<int>(buf.size());
    // The speed shortens the attack but not the release, which is measured back from the buffer's
    // end.
    const float attack = L.attack * kFs / var.speed, release = L.release * kFs;
    // Falls 60 dB over the decay time; a decay of 0 gives a factor of 1, so the level holds.
    const float fall = L.decay > 0.0f ? std::exp(-kLn1000 * var.speed / (L.decay * kFs)) : 1.0f;
    float level = 1.0f;
    float e0 = L.env.At(0.0f, 1.0f), e1 = e0;
    for (int i = 0; i < n; ++i) {
        // The envelope's points are far apart next to a sample: worked out every 16 and drawn straight
        // between.
        if (i % 16 == 0) {
            // At sample 0 both ends hold the envelope's first value, so the first stretch starts
            // exactly there. Each later stretch begins where the last one ended, and no step is
            // heard.
            e0 = e1;
            e1 = L.env.At(static_cast<float>(i + 16) / kFs * var.speed, 1.0f);
        }
        // Envelope, decay, attack and release are multiplied together, so they may overlap in a
        // short sound. With an attack or release of 0 its branch is skipped and there is no
        // division by zero.
        float a = (e0 + (e1 - e0) * static_cast<float>(i % 16) / 16.0f) * level;
        if (static_cast<float>(i) < attack) a *= static_cast<float>(i) / attack;
        const float left = static_cast<float>(n - i);
        if (left < release) a *= left / release;
        buf[i] *= a;
        level *= fall;
    }
}

} // namespace

// "-3.5", as the errors quote levels.
std::string Decibels(float db) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(db));
    return text;
}

// The highest root mean square over any stretch of 0.4 seconds, or over the whole sound if that is
// shorter. `samples` is interleaved, and the channels are averaged, so equal left and right count
// as one.
float LoudestWindow(const std::vector<float>& samples, int channels) {
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    const std::size_t window = std::min<std::size_t>(frames, kSampleRate * 4 / 10);
    double sum = 0.0, best = 0.0;
    auto power = [&](std::size_t f) {
        double p = 0.0;
        for (int c = 0; c < channels; ++c) {
            const double v = samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            p += v * v;
        }
        return p / channels;
    };
    for (std::size_t f = 0; f < frames; ++f) {
        sum += power(f);
        // The sum slides along: the newest frame comes in and the one that left the window goes
        // out. Only a full window is compared.
        if (f >= window) sum -= power(f - window);
        if (f + 1 >= window) best = std::max(best, sum / static_cast<double>(window));
    }
    // The floor keeps the result above zero, as MakeClip divides by it.
    return static_cast<float>(std::sqrt(std::max(best, 1e-20)));
}

// The increment must be odd for the generator to run through its full period, hence the shift and
// the set bit. Different streams give different sequences from the same seed.
Random::Random(std::uint64_t seed, std::uint64_t stream) : inc_((stream << 1u) | 1u) {
    Next();
    state_ += seed;
    Next();
}

std::uint32_t Random::Next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ull + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // A rotation to the right. The mask turns a left shift by 32, which is undefined and would
    // come up when `rot` is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::Uniform() {
    // Only the top 24 bits are used: a float holds them exactly, so the result cannot round up to
    // 1.
    return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
}

float Random::Signed() {
    return Uniform() * 2.0f - 1.0f;
}

// Returns the mix as floats, interleaved when there are two channels and not yet scaled; MakeClip
// brings it into range.
std::vector<float> RenderLayers(const SoundRecipe& recipe, std::optional<float> midi) {
    const int channels = recipe.channels;
    // A loop is rendered past its end by the length of the crossfade, which MakeClip blends into
    // the start and then cuts off.
    const float total = recipe.length + (recipe.loop ? recipe.loopCrossfade : 0.0f);
    const int frames = static_cast<int>(std::lround(total * kFs));
    std::vector<float> out(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels), 0.0f);
    std::vector<float> buf;
    for (std::size_t li = 0; li < recipe.layers.size(); ++li) {
        const Layer& L = recipe.layers[li];
        // A layer with a pitch of its own ignores the note. The others follow it, or get 0 when no
        // note was given.
        float base = L.hasPitch ? L.freq : (midi ? NoteFrequency(*midi) : 0.0f);
        base *= std::exp2(L.transpose / 12.0f);
        for (int r = 0; r < L.repeat.count; ++r) {
            // Each repeat has its own stream, so changing one layer leaves the random values of
            // the others as they were. The draws below happen even when their amounts are 0, so
            // setting one amount does not disturb the rest; a changed order would alter the
            // sounds.
            Random rnd(recipe.seed, li * 1000u + static_cast<std::uint64_t>(r));
            Variation var;
            float start = L.at + static_cast<float>(r) * L.repeat.every + rnd.Signed() * L.repeat.time;
            var.semis = rnd.Signed() * L.repeat.pitch;
            var.gain = L.gain * DecibelsToGain(rnd.Signed() * L.repeat.gain);
            var.pan = std::clamp(L.pan + rnd.Signed() * L.repeat.pan, -1.0f, 1.0f);
            var.speed = 1.0f + rnd.Signed() * L.repeat.speed;
            start = std::max(0.0f, start);
            const int first = static_cast<int>(std::lround(start * kFs));
            if (first >= frames) continue;
            // A duration of 0 runs to the end of the sound.
            const float dur = L.dur > 0.0f ? L.dur : total - start;
            const int n = std::min(frames - first, static_cast<int>(std::lround(dur * kFs)));
            if (n <= 0) continue;
            buf.assign(static_cast<std::size_t>(n), 0.0f);
            Generate(L, base, var, rnd, buf);
            ApplyFilter(L.filter, var, buf);
            ApplyLevel(L, var, buf);
            if (channels == 1) {
                for (int i = 0; i < n; ++i)
                    out[static_cast<std::size_t>(first + i)] += buf[static_cast<std::size_t>(i)] * var.gain;
            } else {
                // The centre leaves both sides at full gain and panning only lowers the far one:
                // at 0.5 the right stays at 1 and the left drops to 0.5.
                const float gl = std::min(1.0f, 1.0f - var.pan) * var.gain;
                const float gr = std::min(1.0f, 1.0f + var.pan) * var.gain;
                for (int i = 0; i < n; ++i) {
                    out[2 * static_cast<std::size_t>(first + i)] += buf[static_cast<std::size_t>(i)] * gl;
                    out[2 * static_cast<std::size_t>(first + i) + 1] += buf[static_cast<std::size_t>(i)] * gr;
                }
            }
        }
    }
    return out;
}

AudioClip MakeClip(const std::string& name, const SoundRecipe& recipe, std::optional<float> midi) {
    std::vector<float> samples = RenderLayers(recipe, midi);
    const int channels = recipe.channels;
    std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    // A sustain loops only its middle span, after an attack that is heard once; a plain loop
    // repeats from frame 0.
    const bool sustains = recipe.sustainTo > recipe.sustainFrom;
    std::size_t loopStart = 0;
    if (recipe.loop || sustains) {
        // What follows the loop's end is faded into its start, so the seam is the sound going on.
        const std::size_t from =
            sustains ? static_cast<std::size_t>(std::lround(recipe.sustainFrom * kFs)) : 0;
        const std::size_t to =
            static_cast<std::size_t>(std::lround((sustains ? recipe.sustainTo : recipe.length) * kFs));
        // A sustain's seam is faded over a third of its span, at most a tenth of a second.
        const std::size_t x =
            sustains ? std::min({frames - to, (to - from) / 3, static_cast<std::size_t>(0.1f * kFs)})
                     : std::min(frames - to, to);
        for (std::size_t i = 0; i < x; ++i) {
            const float theta = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(x);
            // The squares of the two gains add up to 1, which keeps the power even. At the first
            // frame only the sound after `to` is heard, exactly what would have followed the
            // loop's last frame.
            const float in = std::sin(theta), out = std::cos(theta);
            for (int c = 0; c < channels; ++c) {
                const std::size_t ch = static_cast<std::size_t>(c), n = static_cast<std::size_t>(channels);
                float& head = samples[(from + i) * n + ch];
                head = head * in + samples[(to + i) * n + ch] * out;
            }
        }
        frames = to;
        loopStart = from;
        // The frames after `to` now live on in the seam, so they are dropped. The peak is measured
        // after this, on what will really be played.
        samples.resize(frames * static_cast<std::size_t>(channels));
    }
    float peak = 0.0f;
    for (float v : samples)
        peak = std::max(peak, std::fabs(v));
    const std::string what =
        midi ? "note " + std::to_string(static_cast<int>(std::lround(*midi))) + ": " : "";
    // Stops here because the scale below divides by the peak.
    if (!(peak > 1e-6f)) throw ContentError(recipe.file, what + "renders silence");
    // Loudness wins over peak, and peak over plain gain, as each replaces the scale before it. A
    // rendered peak of 2 with -6 dB asked for gives about 0.5 / 2 = 0.25.
    float scale = recipe.gain;
    if (recipe.peak) scale = DecibelsToGain(*recipe.peak) / peak;
    if (recipe.loud) {
        const float loudest = LoudestWindow(samples, channels);
        scale = DecibelsToGain(*recipe.loud) / loudest;
        // A sound is as loud as asked only if its peaks still fit; a spiky one must ask for less.
        if (peak * scale > DecibelsToGain(-1.0f))
            throw ContentError(recipe.file, "loud: at " + Decibels(*recipe.loud) + " dBFS its peaks reach " +
                                                Decibels(GainToDecibels(peak * scale)) +
                                                " dBFS (above -1); ask for less loudness");
    }
    // Only a plain gain is checked, since the other two work out their scale from the samples. Too
    // much is an error and is not quietly clipped.
    if (!recipe.peak && !recipe.loud && peak * scale > 1.0f) {
        const float over = GainToDecibels(peak * scale);
        throw ContentError(recipe.file, what + "clips at its gain: the peak is +" + Decibels(over) +
                                            " dBFS; turn its gain down by at least that");
    }
    if (!recipe.loop && !sustains) {
        // A tail that has fallen 70 dB below the peak is silence under any mix: it is cut (with a short
        // fade), which keeps long ringing notes small.
        const float floor = peak * DecibelsToGain(-70.0f);
        std::size_t last = frames;
        // Walks back from the end and stops at the first frame where some channel is still over
        // the floor. Only the tail goes; pauses inside the sound stay.
        while (last > 0) {
            bool quiet = true;
            for (int c = 0; c < channels && quiet; ++c)
                quiet = std::fabs(samples[(last - 1) * static_cast<std::size_t>(channels) +
                                          static_cast<std::size_t>(c)]) < floor;
            if (!quiet) break;
            --last;
        }
        // Ten milliseconds are kept after the last audible frame, and the final five are faded
        // until the last sample is exactly 0, so the cut does not click.
        const std::size_t keep = std::min(frames, last + static_cast<std::size_t>(0.01f * kFs));
        const std::size_t fade = std::min<std::size_t>(keep, static_cast<std::size_t>(0.005f * kFs));
        for (std::size_t i = 0; i < fade; ++i)
            for (int c = 0; c < channels; ++c)
                samples[(keep - 1 - i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] *=
                    static_cast<float>(i) / static_cast<float>(fade);
        frames = keep;
        samples.resize(frames * static_cast<std::size_t>(channels));
    }
    AudioClip clip;
    clip.name = name;
    clip.channels = channels;
    clip.samples.resize(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        clip.samples[i] =
            static_cast<std::int16_t>(std::lrint(std::clamp(samples[i] * scale, -1.0f, 1.0f) * 32767.0f));
    clip.loops = recipe.loop || sustains;
    clip.loopStart = static_cast<std::int64_t>(loopStart);
    // The samples were cut at the loop's end, so the clip's own end is also where it jumps back.
    clip.loopEnd = clip.frames();
    return clip;
}

// Writes a recipe in memory and renders it with MakeClip, so syllables get the same checks,
// trimming and scaling as sounds from files. `seed` alone decides the random parts: the same
// arguments give the same clip.
AudioClip MakeSyllable(const VoiceProfile& voice, Vowel vowel, Onset onset, std::uint32_t seed) {
    SoundRecipe r;
    // There is no file, so errors name the voice instead.
    r.file = "voice '" + voice.name + "'";
    const float syl = voice.syllable;
    r.length = syl + 0.02f;
    r.seed = seed;
    // Scaled by peak, so syllables come out equally high whatever the vowel: -12 dBFS for a voice
    // with gain 1.
    r.peak = -12.0f + GainToDecibels(voice.gain);
    Layer v;
    v.type = LayerType::Voice;
    v.hasPitch = true;
    v.freq = voice.pitch;
    v.size = voice.size;
    v.breath = voice.breath;
    v.jitter = voice.jitter;
    v.rough = voice.rough;
    v.dur = syl;
    v.attack = onset == Onset::Hard ? 0.004f : 0.012f;
    v.release = 0.015f;
    // In semitones: with a glide of 2 the syllable starts 0.6 below the voice's pitch and ends 2
    // above it.
    v.pitch.points = {{0.0f, -0.3f * voice.glide}, {syl, voice.glide}};
    v.env.points = {{0.0f, 1.0f}, {syl * 0.55f, 0.9f}, {syl, 0.35f}};
    if (onset == Onset::Soft)
        v.vowels = {{0.0f, Vowel::M}, {std::min(0.03f, syl * 0.35f), vowel}};
    else
        v.vowels = {{0.0f, vowel}};
    v.filter.type = FilterType::Lowpass;
    v.filter.cutoff.points = {{0.0f, 3600.0f * voice.brightness}};
    r.layers.push_back(v);
    if (onset == Onset::Hard) {
        // The lips or tongue letting go: a tick of air before the voice.
        Layer burst;
        burst.type = LayerType::Noise;
        burst.dur = 0.014f;
        burst.attack = 0.002f;
        burst.release = 0.01f;
        burst.gain = DecibelsToGain(-18.0f);
        burst.filter.type = FilterType::Bandpass;
        burst.filter.cutoff.points = {{0.0f, 1800.0f * voice.size}};
        burst.filter.q = 2.0f;
        // Added as the second layer, so it draws from another random stream and the voice layer's
        // draws match those of a syllable without it.
        r.layers.push_back(burst);
    }
    return MakeClip(voice.name, r);
}

} // namespace engine::audio
