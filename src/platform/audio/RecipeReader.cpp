// Reads sound, instrument, song and voice recipes. Every field is checked against the range in which it
// makes sense, and every error names the file and the field's path ("layers[2].filter.cutoff").
#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/audio/Recipe.h"
#include "platform/core/ContentError.h"

namespace engine::audio {

namespace {

using json = nlohmann::json;

// A stream at its default settings drops trailing zeros, so an error reads "0.5" where
// std::to_string would give "0.500000".
std::string Fmt(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The checks shared by the recipe readers below. Its methods take the JSON value with the path
// that leads to it, and either return a value that passed its check or throw through Fail, so
// parsing stops at the first problem and a half-read recipe is never returned. It holds no state
// but the file's name.
class Reader {
public:
    // Keeps a reference, not a copy: the string must outlive the Reader. The Read... functions
    // satisfy this by making a local Reader from their own `file` parameter.
    explicit Reader(const std::string& file) : file_(file) {}

    // An empty path means the problem concerns the file as a whole, and only the problem is
    // printed. Because this is [[noreturn]], callers may use what they have just checked on the
    // next line, and functions such as Choice and Pitch can end in Fail without a return.
    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw ContentError(file_, (path.empty() ? "" : path + ": ") + problem);
    }

    // Guarantees a JSON object at the top level, which is what the readers' lookups by key rely
    // on. The size is tested before parsing, so a file over 262144 bytes is turned away without
    // building a tree from it.
    json Parse(const std::string& text) const {
        if (text.size() > RecipeLimits::kMaxFileBytes)
            Fail("", "is " + std::to_string(text.size()) + " bytes; a recipe may have at most " +
                         std::to_string(RecipeLimits::kMaxFileBytes));
        json j;
        try {
            j = json::parse(text);
        } catch (const json::parse_error& e) {
            // Turns the parser's own exception into a ContentError, so a syntax error also names
            // the file.
            Fail("", std::string("is not valid JSON: ") + e.what());
        }
        if (!j.is_object()) Fail("", "must be a JSON object");
        return j;
    }

    // Refuses fields outside `known`, so a misspelt field is named instead of ignored.
    void Only(const json& obj, const std::string& path, std::initializer_list<const char*> known) const {
        // Runs before any key is looked up, so a number or list standing where an object belongs
        // gets this message instead of seeming to lack its fields. Only this one level is checked;
        // nested objects need their own call.
        if (!obj.is_object()) Fail(path, "must be an object");
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* k : known)
                ok = ok || it.key() == k;
            if (ok) continue;
            std::string list;
            // The message lists every field allowed at this place, so the right spelling can be
            // read from the error itself.
            for (const char* k : known)
                list += (list.empty() ? "" : ", ") + std::string(k);
            Fail(Join(path, it.key()), "is not a field here (fields: " + list + ")");
        }
    }

    // At the top level the path is empty and the key stands alone: "length", but
    // "layers[2].filter" and "cutoff" give "layers[2].filter.cutoff".
    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }
    static std::string Index(const std::string& path, std::size_t i) {
        return path + "[" + std::to_string(i) + "]";
    }

    // The range is tested on the double, before it is narrowed, so a value too large for a float
    // is refused instead of being rounded into something else.
    float Number(const json& v, const std::string& path, float lo, float hi) const {
        if (!v.is_number()) Fail(path, "must be a number");
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < lo || d > hi)
            Fail(path,
                 "is " + Fmt(static_cast<float>(d)) + "; it must be between " + Fmt(lo) + " and " + Fmt(hi));
        return static_cast<float>(d);
    }
    // The fallback is returned as it is, without the range check. Callers use that for markers
    // outside the range: a layer's "dur" must be at least 0.001 when written, yet is -1 when left
    // out. The contains test must come first, since indexing a const json object with a key it
    // lacks is undefined.
    float Number(const json& obj, const std::string& path, const char* key, float lo, float hi,
                 float fallback) const {
        return obj.contains(key) ? Number(obj[key], Join(path, key), lo, hi) : fallback;
    }
    int Integer(const json& obj, const std::string& path, const char* key, int lo, int hi,
                int fallback) const {
        if (!obj.contains(key)) return fallback;
        const json& v = obj[key];
        // Goes by how the number is written: 4 passes, while 4.0 is a floating-point number to the
        // parser and is refused.
        if (!v.is_number_integer()) Fail(Join(path, key), "must be a whole number");
        // Compared as long long, so a number beyond the range of int is reported as out of range
        // and not cut down to one that happens to fit.
        const long long n = v.get<long long>();
        if (n < lo || n > hi)
            Fail(Join(path, key), "is " + std::to_string(n) + "; it must be between " + std::to_string(lo) +
                                      " and " + std::to_string(hi));
        return static_cast<int>(n);
    }
    bool Bool(const json& obj, const std::string& path, const char* key, bool fallback) const {
        if (!obj.contains(key)) return fallback;
        if (!obj[key].is_boolean()) Fail(Join(path, key), "must be true or false");
        return obj[key].get<bool>();
    }
    std::string String(const json& v, const std::string& path) const {
        if (!v.is_string()) Fail(path, "must be a string");
        return v.get<std::string>();
    }
    // dB written, linear kept.
    float Decibels(const json& obj, const std::string& path, const char* key, float lo, float hi) const {
        // Without the field the gain is 1, a level left unchanged. The bounds apply to the written
        // dB, before the conversion.
        return obj.contains(key) ? DecibelsToGain(Number(obj[key], Join(path, key), lo, hi)) : 1.0f;
    }
    // Maps a word to its enum value by exact, case-sensitive match. The names tried are gathered
    // on the way, so when none matches the message can list them all. The fallback need not be
    // among the names, which lets ReadFilter tell a missing type from a written one.
    template <class E>
    E Choice(const json& obj, const std::string& path, const char* key, E fallback,
             std::initializer_list<std::pair<const char*, E>> names) const {
        if (!obj.contains(key)) return fallback;
        const std::string v = String(obj[key], Join(path, key));
        std::string list;
        for (const auto& [n, e] : names) {
            if (v == n) return e;
            list += (list.empty() ? "" : ", ") + std::string(n);
        }
        Fail(Join(path, key), "is '" + v + "'; it must be one of " + list);
    }

    // A number (constant) or [[time, value], ...] with times that do not go back.
    Curve ReadCurve(const json& v, const std::string& path, float lo, float hi) const {
        Curve c;
        if (v.is_number()) {
            // A lone number becomes one point at time 0. Curve::At holds a point both before and
            // after it, so this reads as a constant, and unlike an empty curve it overrides the
            // reader's fallback.
            c.points.emplace_back(0.0f, Number(v, path, lo, hi));
            return c;
        }
        // An empty list is refused, so a curve is empty only when its field was left out.
        if (!v.is_array() || v.empty()) Fail(path, "must be a number or a list of [time, value] points");
        if (v.size() > static_cast<std::size_t>(RecipeLimits::kMaxCurvePoints))
            Fail(path, "has " + std::to_string(v.size()) + " points; at most " +
                           std::to_string(RecipeLimits::kMaxCurvePoints));
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::string at = Index(path, i);
            if (!v[i].is_array() || v[i].size() != 2) Fail(at, "must be [time, value]");
            // Times are bounded by the longest sound allowed. ReadSoundRecipe narrows this further
            // for the "follow" curves, whose times are not seconds.
            const float t = Number(v[i][0], at + "[0]", 0.0f, RecipeLimits::kMaxSoundSeconds);
            // Curve::At depends on this order. Equal times are allowed and make a jump: [1, 0.8]
            // followed by [1, 0.2] drops the value at once at 1 second.
            if (!c.points.empty() && t < c.points.back().first)
                Fail(at, "goes back in time (" + Fmt(t) + " after " + Fmt(c.points.back().first) + ")");
            c.points.emplace_back(t, Number(v[i][1], at + "[1]", lo, hi));
        }
        return c;
    }

    // Returns Hz from either spelling: "A4" and 69 both give 440.
    float Pitch(const json& v, const std::string& path) const {
        if (v.is_string()) {
            const int midi = ParseNote(v.get<std::string>());
            if (midi < 0) Fail(path, "'" + v.get<std::string>() + "' is not a note (C4, F#3, Bb5...)");
            return NoteFrequency(static_cast<float>(midi));
        }
        // Only whole numbers count as MIDI notes, from 12 (C0, about 16.4 Hz) to 120 (C9, about
        // 8372 Hz). 60.5 falls through to the error below; a pitch between notes is written as
        // "freq".
        if (v.is_number_integer()) return NoteFrequency(Number(v, path, 12, 120));
        Fail(path, "must be a note name (\"A4\") or a MIDI number");
    }

    // Shared by the layers' timed mouth shapes and the voice profiles. It accepts "m";
    // ReadProfile, which must not have a closed mouth, refuses that one itself.
    Vowel ReadVowel(const json& v, const std::string& path) const {
        const std::string s = String(v, path);
        static const std::pair<const char*, Vowel> kNames[] = {
            {"a", Vowel::A}, {"e", Vowel::E},     {"i", Vowel::I}, {"o", Vowel::O},
            {"u", Vowel::U}, {"@", Vowel::Schwa}, {"m", Vowel::M}};
        for (const auto& [n, e] : kNames)
            if (s == n) return e;
        Fail(path, "is '" + s + "'; a mouth shape is one of a, e, i, o, u, @ (a relaxed 'uh') or m (closed)");
    }

private:
    // A reference to the caller's string; see the constructor for how long it must live.
    const std::string& file_;
};

// Both a type and a cutoff are required once a filter is written; only "q" has a default.
void ReadFilter(const Reader& r, const json& j, const std::string& path, Filter& f) {
    r.Only(j, path, {"type", "cutoff", "q"});
    f.type = r.Choice<FilterType>(j, path, "type", FilterType::None,
                                  {{"lowpass", FilterType::Lowpass},
                                   {"highpass", FilterType::Highpass},
                                   {"bandpass", FilterType::Bandpass}});
    // None is not among the names above, so it can only come from the fallback: the field was left
    // out.
    if (f.type == FilterType::None)
        r.Fail(Reader::Join(path, "type"), "is missing (lowpass, highpass or bandpass)");
    if (!j.contains("cutoff")) r.Fail(Reader::Join(path, "cutoff"), "is missing (Hz)");
    // Read as a curve, so the cutoff may be one number or may sweep over time, with the same
    // bounds on each point.
    f.cutoff = r.ReadCurve(j["cutoff"], Reader::Join(path, "cutoff"), 20.0f, 20000.0f);
    f.q = r.Number(j, path, "q", 0.3f, 30.0f, 0.707f);
}

// The defaults describe a layer played once, with no spread. The spreads are sizes that apply
// either way, which is why their ranges start at 0.
void ReadRepeat(const Reader& r, const json& j, const std::string& path, Repeat& rep) {
    r.Only(j, path, {"count", "every", "time", "pitch", "gain", "pan", "speed"});
    rep.count = r.Integer(j, path, "count", 1, RecipeLimits::kMaxRepeats, 1);
    rep.every = r.Number(j, path, "every", 0.0f, RecipeLimits::kMaxSoundSeconds, 0.0f);
    rep.time = r.Number(j, path, "time", 0.0f, 10.0f, 0.0f);
    rep.pitch = r.Number(j, path, "pitch", 0.0f, 24.0f, 0.0f);
    rep.gain = r.Number(j, path, "gain", 0.0f, 40.0f, 0.0f);
    rep.pan = r.Number(j, path, "pan", 0.0f, 2.0f, 0.0f);
    // Kept below 1, so even the slowest repeat keeps a pace above zero.
    rep.speed = r.Number(j, path, "speed", 0.0f, 0.9f, 0.0f);
}

// Reads one layer in two stages. The type comes first because it decides which fields are allowed;
// after that check the fields are read without asking the type again, since one that does not
// belong has been refused and simply takes its default. Only partials, vowels and density sit
// behind a test of the type, because their types cannot do without them. `length` bounds the
// start, and `instrument` permits a missing note.
Layer ReadLayer(const Reader& r, const json& j, const std::string& path, float length, bool instrument) {
    Layer L;
    // Needed here because the type is read before Only is called. Without it, a layer that is not
    // an object would be reported as lacking a type.
    if (!j.is_object()) r.Fail(path, "must be an object");
    L.type = r.Choice<LayerType>(j, path, "type", LayerType::Tone,
                                 {{"tone", LayerType::Tone},
                                  {"fm", LayerType::Fm},
                                  {"partials", LayerType::Partials},
                                  {"noise", LayerType::Noise},
                                  {"pluck", LayerType::Pluck},
                                  {"voice", LayerType::Voice},
                                  {"crackle", LayerType::Crackle}});
    // Choice has already fallen back to Tone, so without this test a layer that forgot its type
    // would quietly be read as a tone.
    if (!j.contains("type")) r.Fail(Reader::Join(path, "type"), "is missing");
    // Each case lists the fields its type understands. A new field must be added to the list of
    // every type that takes it as well as read below, or recipes using it are refused.
    switch (L.type) {
    case LayerType::Tone:
        r.Only(j, path,
               {"type", "at", "dur", "gain", "pan", "attack", "release", "env", "decay", "note", "freq",
                "transpose", "pitch", "vibrato", "jitter", "wave", "width", "filter", "repeat"});
        break;
    case LayerType::Fm:
        r.Only(j, path,
               {"type", "at", "dur", "gain", "pan", "attack", "release", "env", "decay", "note", "freq",
                "transpose", "pitch", "vibrato", "jitter", "ratio", "index", "filter", "repeat"});
        break;
    case LayerType::Partials:
        r.Only(j, path,
               {"type", "at", "dur", "gain", "pan", "attack", "release", "env", "decay", "note", "freq",
                "transpose", "pitch", "vibrato", "jitter", "partials", "filter", "repeat"});
        break;
    case LayerType::Noise:
        r.Only(j, path,
               {"type", "at", "dur", "gain", "pan", "attack", "release", "env", "decay", "color", "filter",
                "repeat"});
        break;
    // A pluck takes a note and a transpose but no pitch curve, vibrato or jitter.
    case LayerType::Pluck:
        r.Only(j, path,
               {"type", "at", "dur", "gain", "pan", "attack", "release", "env", "decay", "note", "freq",
                "transpose", "bright", "filter", "repeat"});
        break;
    case LayerType::Voice:
        r.Only(j, path, {"type",   "at",     "dur",  "gain",   "pan",       "attack", "release",
                         "env",    "decay",  "note", "freq",   "transpose", "pitch",  "vibrato",
                         "jitter", "vowels", "size", "breath", "rough",     "filter", "repeat"});
        break;
    case LayerType::Crackle:
        r.Only(j, path,
               {"type", "at", "dur", "gain", "pan", "attack", "release", "env", "decay", "density", "filter",
                "repeat"});
        break;
    }
    const float maxT = RecipeLimits::kMaxSoundSeconds;
    L.at = r.Number(j, path, "at", 0.0f, maxT, 0.0f);
    // A start equal to the length is refused too, as no time would be left for the layer to sound.
    if (L.at >= length)
        r.Fail(Reader::Join(path, "at"), "is " + Fmt(L.at) + ", past the sound's length " + Fmt(length));
    // -1 stands for "to the sound's end" and can only come from leaving the field out, as a
    // written duration must be positive.
    L.dur = r.Number(j, path, "dur", 0.001f, maxT, -1.0f);
    L.gain = r.Decibels(j, path, "gain", -80.0f, 24.0f);
    L.pan = r.Number(j, path, "pan", -1.0f, 1.0f, 0.0f);
    L.attack = r.Number(j, path, "attack", 0.0f, 10.0f, 0.002f);
    L.release = r.Number(j, path, "release", 0.0f, 10.0f, 0.005f);
    // Levels are linear and may reach 4, so an envelope can raise a layer above its own gain as
    // well as lower it.
    if (j.contains("env")) L.env = r.ReadCurve(j["env"], Reader::Join(path, "env"), 0.0f, 4.0f);
    L.decay = r.Number(j, path, "decay", 0.0f, 60.0f, 0.0f);
    // Noise and crackle have no pitch, so they need neither a note nor a frequency; Only has
    // already refused both fields for them.
    const bool pitched = L.type != LayerType::Noise && L.type != LayerType::Crackle;
    // Tested before either is read, as the chain below would otherwise take the note and ignore
    // the frequency.
    if (j.contains("note") && j.contains("freq")) r.Fail(path, "has both a note and a freq; give one");
    if (j.contains("note")) {
        L.freq = r.Pitch(j["note"], Reader::Join(path, "note"));
        L.hasPitch = true;
    } else if (j.contains("freq")) {
        L.freq = r.Number(j["freq"], Reader::Join(path, "freq"), 10.0f, 20000.0f);
        L.hasPitch = true;
    } else if (pitched && !instrument) {
        r.Fail(path, "needs a note or a freq");
    }
    // 48 semitones are four octaves, so this alone can change a frequency by a factor of up to 16
    // either way.
    L.transpose = r.Number(j, path, "transpose", -48.0f, 48.0f, 0.0f);
    if (j.contains("pitch")) L.pitch = r.ReadCurve(j["pitch"], Reader::Join(path, "pitch"), -48.0f, 48.0f);
    // An empty object still turns vibrato on, at rate 5 and depth 0.2. Leaving the field out keeps
    // the layer's own zeros, which mean none.
    if (j.contains("vibrato")) {
        const std::string vp = Reader::Join(path, "vibrato");
        r.Only(j["vibrato"], vp, {"rate", "depth"});
        L.vibratoRate = r.Number(j["vibrato"], vp, "rate", 0.0f, 30.0f, 5.0f);
        L.vibratoDepth = r.Number(j["vibrato"], vp, "depth", 0.0f, 12.0f, 0.2f);
    }
    L.jitter = r.Number(j, path, "jitter", 0.0f, 12.0f, 0.0f);
    L.wave = r.Choice<Wave>(j, path, "wave", Wave::Sine,
                            {{"sine", Wave::Sine},
                             {"triangle", Wave::Triangle},
                             {"saw", Wave::Saw},
                             {"square", Wave::Square},
                             {"pulse", Wave::Pulse}});
    L.width = r.Number(j, path, "width", 0.05f, 0.95f, 0.5f);
    L.ratio = r.Number(j, path, "ratio", 0.01f, 32.0f, 1.0f);
    if (j.contains("index")) L.index = r.ReadCurve(j["index"], Reader::Join(path, "index"), 0.0f, 50.0f);
    if (L.type == LayerType::Partials) {
        const std::string pp = Reader::Join(path, "partials");
        // The tests run in this order so that nothing is indexed before it is known to exist and
        // to be a list. All three failures share a message that shows the expected form.
        if (!j.contains("partials") || !j["partials"].is_array() || j["partials"].empty())
            r.Fail(pp, "must list [ratio, gain dB, decay seconds] for each partial");
        const json& ps = j["partials"];
        if (ps.size() > static_cast<std::size_t>(RecipeLimits::kMaxPartials))
            r.Fail(pp, "has " + std::to_string(ps.size()) + " partials; at most " +
                           std::to_string(RecipeLimits::kMaxPartials));
        for (std::size_t i = 0; i < ps.size(); ++i) {
            const std::string at = Reader::Index(pp, i);
            if (!ps[i].is_array() || ps[i].size() != 3) r.Fail(at, "must be [ratio, gain dB, decay seconds]");
            Partial p;
            p.ratio = r.Number(ps[i][0], at + "[0]", 0.01f, 64.0f);
            // Written in dB like the other gains and kept linear, as Partial expects.
            p.gain = DecibelsToGain(r.Number(ps[i][1], at + "[1]", -80.0f, 24.0f));
            p.decay = r.Number(ps[i][2], at + "[2]", 0.001f, 60.0f);
            L.partials.push_back(p);
        }
    }
    L.color = r.Choice<NoiseColor>(
        j, path, "color", NoiseColor::White,
        {{"white", NoiseColor::White}, {"pink", NoiseColor::Pink}, {"brown", NoiseColor::Brown}});
    L.bright = r.Number(j, path, "bright", 0.0f, 1.0f, 0.5f);
    if (L.type == LayerType::Voice) {
        // The path is built before the field is known to exist, so that the error for a missing
        // one can name it too.
        const std::string vp = Reader::Join(path, "vowels");
        if (!j.contains("vowels")) r.Fail(vp, "is missing (a mouth shape, or [[time, shape], ...])");
        const json& v = j["vowels"];
        if (v.is_string()) {
            // One shape at time 0, which holds for the whole layer, just as a lone number does in
            // ReadCurve.
            L.vowels.emplace_back(0.0f, r.ReadVowel(v, vp));
        } else if (v.is_array() && !v.empty() &&
                   v.size() <= static_cast<std::size_t>(RecipeLimits::kMaxCurvePoints)) {
            for (std::size_t i = 0; i < v.size(); ++i) {
                const std::string at = Reader::Index(vp, i);
                if (!v[i].is_array() || v[i].size() != 2) r.Fail(at, "must be [time, shape]");
                const float t = r.Number(v[i][0], at + "[0]", 0.0f, maxT);
                // The same ordering rule as for curves: two shapes may share a time, but none may
                // come before the one in front of it.
                if (!L.vowels.empty() && t < L.vowels.back().first) r.Fail(at, "goes back in time");
                L.vowels.emplace_back(t, r.ReadVowel(v[i][1], at + "[1]"));
            }
        } else {
            r.Fail(vp, "must be a mouth shape or a list of at most " +
                           std::to_string(RecipeLimits::kMaxCurvePoints) + " [time, shape] points");
        }
    }
    L.size = r.Number(j, path, "size", 0.5f, 2.0f, 1.0f);
    L.breath = r.Number(j, path, "breath", 0.0f, 1.0f, 0.1f);
    L.rough = r.Number(j, path, "rough", 0.0f, 1.0f, 0.0f);
    // The density is required because an empty curve would leave the click rate to whatever
    // fallback its reader passes.
    if (L.type == LayerType::Crackle) {
        if (!j.contains("density")) r.Fail(Reader::Join(path, "density"), "is missing (clicks per second)");
        L.density = r.ReadCurve(j["density"], Reader::Join(path, "density"), 0.0f, 20000.0f);
    }
    if (j.contains("filter")) ReadFilter(r, j["filter"], Reader::Join(path, "filter"), L.filter);
    if (j.contains("repeat")) ReadRepeat(r, j["repeat"], Reader::Join(path, "repeat"), L.repeat);
    return L;
}

Bus ReadBus(const Reader& r, const json& j, const std::string& path) {
    return r.Choice<Bus>(j, path, "bus", Bus::Effects,
                         {{"effects", Bus::Effects}, {"voices", Bus::Voices}, {"music", Bus::Music}});
}

} // namespace

// Expects the points in time order, as ReadCurve leaves them. With points (0, 0) and (2, 10), t =
// 0.5 gives 0 + 10 * 0.5 / 2 = 2.5; t = -1 gives 0 and t = 3 gives 10.
float Curve::At(float t, float fallback) const {
    if (points.empty()) return fallback;
    // The ends are settled first, so the walk below always has a point on either side of t. A
    // curve of one point is answered here or on the next line.
    if (t <= points.front().first) return points.front().second;
    if (t >= points.back().first) return points.back().second;
    // Few points: a walk is as fast as a search.
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto& [t1, v1] = points[i];
        // The first point later than t closes the segment. Where two points share a time, t at
        // that time passes both and starts from the second, so a jump takes its new value at once.
        if (t < t1) {
            const auto& [t0, v0] = points[i - 1];
            const float span = t1 - t0;
            // The guard keeps two points at the same time from causing a division by zero.
            return span > 0.0f ? v0 + (v1 - v0) * (t - t0) / span : v1;
        }
    }
    // An ordinary t has been answered by now. NaN fails each comparison above and ends up here
    // with the last value.
    return points.back().second;
}

// Takes a letter in either case, an optional # or b, an optional minus and exactly one octave
// digit. "Bb5": B is 11, the flat makes it 10, and (5 + 1) * 12 + 10 = 82.
int ParseNote(const std::string& name) {
    // Semitones above C, indexed from A. Octaves change at C and not at A, so A and B hold the
    // highest numbers.
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    // The shortest name is like "C4", the longest like "C#-1". This also makes name[0] and name[1]
    // valid to read below.
    if (name.size() < 2 || name.size() > 4) return -1;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1;
    std::size_t at = 1;
    int n = kSemitone[letter - 'A'];
    if (name[at] == '#') {
        // May leave the octave, which the sum below carries over correctly: "B#4" gives 12 + 60 =
        // 72, the same as "C5", and "Cb4" gives -1 + 60 = 59, the same as "B3".
        ++n;
        ++at;
    } else if (name[at] == 'b') {
        --n;
        ++at;
    }
    bool negative = false;
    if (at < name.size() && name[at] == '-') {
        negative = true;
        ++at;
    }
    // Exactly one character must remain and it must be a digit. The length is tested first, so
    // "C#", which ends after its sharp, is refused before its missing digit is looked at.
    if (at + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[at]))) return -1;
    const int octave = (name[at] - '0') * (negative ? -1 : 1);
    const int midi = (octave + 1) * 12 + n;
    // "C-1" is 0 and "G9" is 127; "G#9" would be 128 and gives -1. Since -1 is no valid note,
    // callers can tell failure by the sign or by their own lower bound.
    return midi >= 0 && midi <= 127 ? midi : -1;
}

// Equal temperament around A4 = 69 = 440 Hz: 12 semitones double the frequency, so 81 gives 880.
// The argument is a float, so notes moved by fractions of a semitone work as well.
float NoteFrequency(float midi) {
    return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

// Reads a sound, or an instrument when the flag is set. The flag changes two things: "sustain" is
// allowed, and pitched layers may lack a note. The order matters in places: length comes first
// because it bounds the crossfade, the sustain span and each layer's start; release is read before
// sustain, and loop before follow, because the later ones check the earlier.
SoundRecipe ReadSoundRecipe(const std::string& text, const std::string& file, bool instrument) {
    const Reader r(file);
    const json j = r.Parse(text);
    r.Only(j, "",
           {"length", "channels", "peak", "loud", "gain", "seed", "loop", "loopCrossfade", "layers", "bus",
            "reverb", "follow", "release", "sustain"});
    SoundRecipe s;
    s.file = file;
    if (!j.contains("length")) r.Fail("length", "is missing (seconds)");
    s.length = r.Number(j, "", "length", 0.01f, RecipeLimits::kMaxSoundSeconds, 1.0f);
    s.channels = r.Integer(j, "", "channels", 1, 2, 1);
    // The cast makes the sum an integer count of the fields present. The three are rival ways to
    // set the final level, so two of them would contradict each other.
    if (static_cast<int>(j.contains("peak")) + j.contains("loud") + j.contains("gain") > 1)
        r.Fail("", "gives more than one of peak, loud and gain; give one");
    if (j.contains("peak")) s.peak = r.Number(j["peak"], "peak", -60.0f, 0.0f);
    if (j.contains("loud")) s.loud = r.Number(j["loud"], "loud", -60.0f, -3.0f);
    s.gain = r.Decibels(j, "", "gain", -80.0f, 24.0f);
    if (j.contains("seed")) {
        // Not read through Integer, whose result is an int: a seed may use all 32 bits. Negative
        // numbers and numbers with a fraction are not unsigned to the parser and fail the first
        // test.
        if (!j["seed"].is_number_unsigned() || j["seed"].get<unsigned long long>() > 0xFFFFFFFFull)
            r.Fail("seed", "must be a whole number from 0 to 4294967295");
        s.seed = static_cast<std::uint32_t>(j["seed"].get<unsigned long long>());
    }
    s.loop = r.Bool(j, "", "loop", false);
    // At most half the length, so the faded parts at the two ends cannot overlap. The default
    // shrinks for short sounds: 0.05 for a length of 1 second, but 0.025 for a length of 0.1.
    s.loopCrossfade =
        r.Number(j, "", "loopCrossfade", 0.001f, s.length / 2.0f, std::min(0.05f, s.length / 4.0f));
    s.bus = ReadBus(r, j, "");
    s.reverb = r.Number(j, "", "reverb", 0.0f, 1.0f, 0.0f);
    s.release = r.Number(j, "", "release", 0.0f, 10.0f, 0.0f);
    if (j.contains("sustain")) {
        if (!instrument) r.Fail("sustain", "is for instruments (a sound that loops sets \"loop\")");
        const json& v = j["sustain"];
        if (!v.is_array() || v.size() != 2) r.Fail("sustain", "must be [from, to] in seconds");
        s.sustainFrom = r.Number(v[0], "sustain[0]", 0.0f, s.length);
        s.sustainTo = r.Number(v[1], "sustain[1]", 0.0f, s.length);
        // A reversed span has a negative length, so this refuses it as well.
        if (s.sustainTo - s.sustainFrom < 0.05f) r.Fail("sustain", "must span at least 0.05 seconds");
        // The seam needs material after the span. From 0.5 to 1.1 the span is 0.6 and a third of
        // it 0.2, so the cap of 0.1 applies and the length must be at least 1.2. A span of 0.15
        // needs only 0.05 after it. The small constant forgives float rounding when the recipe
        // meets the limit exactly.
        if (s.length - s.sustainTo + 1e-4f < std::min((s.sustainTo - s.sustainFrom) / 3.0f, 0.1f))
            r.Fail("sustain",
                   "must end before the length by a third of its span (or 0.1 seconds): its seam is made "
                   "from what follows it");
        if (!(s.release > 0.0f)) r.Fail("sustain", "needs a release: a held note ends by fading");
    }
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
        r.Fail("layers", "must list at least one layer");
    const json& layers = j["layers"];
    if (layers.size() > static_cast<std::size_t>(RecipeLimits::kMaxLayers))
        r.Fail("layers", "has " + std::to_string(layers.size()) + " layers; at most " +
                             std::to_string(RecipeLimits::kMaxLayers));
    // Counts layers after repeating them, as that is the work a sound really asks for; the limits
    // on layers and on repeats alone would together still allow 64 * 256. Five layers repeated 250
    // times make 1250 and are over the 1024 allowed. A layer without "repeat" counts as one.
    int total = 0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        s.layers.push_back(ReadLayer(r, layers[i], Reader::Index("layers", i), s.length, instrument));
        total += s.layers.back().repeat.count;
    }
    if (total > 4 * RecipeLimits::kMaxRepeats)
        r.Fail("layers", "make " + std::to_string(total) + " layers with their repeats; at most " +
                             std::to_string(4 * RecipeLimits::kMaxRepeats));
    if (j.contains("follow")) {
        const json& f = j["follow"];
        r.Only(f, "follow", {"range", "gain", "lowpass", "pitch", "smooth"});
        // Set as soon as the object is there: a follow with a range and no curves is valid, and
        // its curves stay empty.
        s.follow.present = true;
        if (!f.contains("range") || !f["range"].is_array() || f["range"].size() != 2)
            r.Fail("follow.range", "must be [min, max] of the parameter");
        s.follow.min = r.Number(f["range"][0], "follow.range[0]", -1e6f, 1e6f);
        s.follow.max = r.Number(f["range"][1], "follow.range[1]", -1e6f, 1e6f);
        // Strictly rising, so mapping the parameter to 0..1 never divides by zero.
        if (!(s.follow.max > s.follow.min)) r.Fail("follow.range", "must go up (min below max)");
        // The curves' "time" is the parameter mapped to 0..1.
        if (f.contains("gain")) s.follow.gain = r.ReadCurve(f["gain"], "follow.gain", 0.0f, 4.0f);
        if (f.contains("lowpass"))
            s.follow.lowpass = r.ReadCurve(f["lowpass"], "follow.lowpass", 20.0f, 20000.0f);
        // Factors and not semitones, unlike a layer's pitch curve: 0.125 is three octaves down and
        // 8 three octaves up.
        if (f.contains("pitch")) s.follow.pitch = r.ReadCurve(f["pitch"], "follow.pitch", 0.125f, 8.0f);
        s.follow.smooth = r.Number(f, "follow", "smooth", 0.0f, 2.0f, 0.05f);
        // ReadCurve lets times run to 30 because it takes them for seconds. The points are in
        // order, so looking at the last one is enough to know that none lies past 1.
        for (const Curve* c : {&s.follow.gain, &s.follow.lowpass, &s.follow.pitch})
            if (!c->empty() && c->points.back().first > 1.0f)
                r.Fail("follow", "curves run over the parameter from 0 to 1; a point lies past 1");
        if (!s.loop) r.Fail("follow", "is for a looping sound (set \"loop\": true)");
    }
    return s;
}

namespace {

// A track's notes: whitespace-separated steps. A note ("C5"), a chord ("C4+E4+G4"), "." a rest, "-" holds
// the step before one step longer; ">" in front accents a step, "~" softens it; "|" marks a bar and must
// fall where a bar ends.
void ReadPattern(const Reader& r, const std::string& text, const std::string& path, int stepsPerBar,
                 Track& track) {
    std::istringstream in(text);
    std::string token;
    int step = 0;
    while (in >> token) {
        if (token == "|") {
            // Bar lines are optional and change nothing in the music; where written, they catch a
            // bar with a step too many or too few.
            if (step % stepsPerBar != 0)
                r.Fail(path, "a '|' falls after step " + std::to_string(step) + ", inside a bar of " +
                                 std::to_string(stepsPerBar) + " steps");
            continue;
        }
        if (token == ".") {
            ++step;
            continue;
        }
        if (token == "-") {
            // The last note must end exactly here. After "C4 -" it ends at 2, so another '-' fits;
            // after "C4 ." it ends at 1 while the step is 2, so a '-' would be holding a rest. A
            // bar line between them does not matter, so a note can be held into the next bar.
            if (track.notes.empty() || track.notes.back().step + track.notes.back().hold != step)
                r.Fail(path,
                       "the '-' at step " + std::to_string(step) + " holds nothing (it must follow a note)");
            ++track.notes.back().hold;
            ++step;
            continue;
        }
        TrackNote n;
        n.step = step;
        std::string chord = token;
        // One mark at most is taken off, and it applies to the whole chord. A mark with nothing
        // behind it leaves an empty name, which the note check below refuses.
        if (chord[0] == '>') {
            n.velocity = 1.4f;
            chord.erase(0, 1);
        } else if (chord[0] == '~') {
            n.velocity = 0.5f;
            chord.erase(0, 1);
        }
        std::size_t from = 0;
        // The bound includes the end of the string on purpose: in "C4+" the part after the plus is
        // empty but is still looked at, and so refused as a note.
        while (from <= chord.size()) {
            const std::size_t plus = chord.find('+', from);
            const std::string name =
                chord.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
            const int midi = ParseNote(name);
            // The same range as MIDI numbers in Pitch, C0 to C9. It is narrower than ParseNote's
            // own, and its lower bound also catches the -1 of a name that is no note.
            if (midi < 12 || midi > 120)
                r.Fail(path, "step " + std::to_string(step) + ": '" + token +
                                 "' is not a note, a chord (C4+E4), '.', '-' or '|'");
            n.notes.push_back(midi);
            if (n.notes.size() > 8)
                r.Fail(path, "step " + std::to_string(step) + ": a chord has at most 8 notes");
            if (plus == std::string::npos) break;
            from = plus + 1;
        }
        track.notes.push_back(std::move(n));
        ++step;
    }
    // A pattern without steps is refused here, before the song reader divides by patternSteps.
    if (step == 0) r.Fail(path, "has no steps");
    track.patternSteps = step;
}

} // namespace

// Tempo, bar length and bar count are read before the tracks, because each track is checked
// against the grid they make. A track's pattern may be shorter than the song, provided that whole
// passes of it fill the loop.
SongRecipe ReadSongRecipe(const std::string& text, const std::string& file) {
    const Reader r(file);
    const json j = r.Parse(text);
    r.Only(j, "", {"tempo", "beatsPerBar", "bars", "swing", "humanize", "reverb", "gain", "seed", "tracks"});
    SongRecipe s;
    s.file = file;
    s.tempo = r.Number(j, "", "tempo", 30.0f, 240.0f, 90.0f);
    s.beatsPerBar = r.Integer(j, "", "beatsPerBar", 1, 16, 4);
    s.bars = r.Integer(j, "", "bars", 1, RecipeLimits::kMaxSongBars, 8);
    s.swing = r.Number(j, "", "swing", 0.0f, 0.5f, 0.0f);
    s.humanize = r.Number(j, "", "humanize", 0.0f, 0.05f, 0.0f);
    s.reverb = r.Number(j, "", "reverb", 0.0f, 1.0f, 0.2f);
    s.gain = r.Decibels(j, "", "gain", -80.0f, 24.0f);
    // Goes through Integer, so a song's seed stops at 2^30 (1073741824), where a sound's may use
    // all 32 bits.
    s.seed = static_cast<std::uint32_t>(r.Integer(j, "", "seed", 0, 1 << 30, 1));
    // Beats in the loop times seconds per beat. The defaults give 8 * 4 * 60 / 90, about 21.3
    // seconds; 64 such bars would last about 171 and are refused, although 64 is within the limit
    // on bars.
    const float loopSeconds = static_cast<float>(s.bars * s.beatsPerBar) * 60.0f / s.tempo;
    if (loopSeconds > 120.0f)
        r.Fail("bars", "make a loop of " + Fmt(loopSeconds) + " seconds; a song loops within 120 seconds");
    if (!j.contains("tracks") || !j["tracks"].is_array() || j["tracks"].empty())
        r.Fail("tracks", "must list at least one track");
    const json& tracks = j["tracks"];
    if (tracks.size() > static_cast<std::size_t>(RecipeLimits::kMaxTracks))
        r.Fail("tracks", "has " + std::to_string(tracks.size()) + " tracks; at most " +
                             std::to_string(RecipeLimits::kMaxTracks));
    std::size_t total = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const std::string path = Reader::Index("tracks", i);
        const json& t = tracks[i];
        r.Only(t, path, {"instrument", "gain", "pan", "reverb", "step", "notes"});
        Track track;
        if (!t.contains("instrument")) r.Fail(Reader::Join(path, "instrument"), "is missing");
        track.instrument = r.String(t["instrument"], Reader::Join(path, "instrument"));
        track.gain = r.Decibels(t, path, "gain", -80.0f, 24.0f);
        track.pan = r.Number(t, path, "pan", -1.0f, 1.0f, 0.0f);
        // -1 lies outside the written range and so marks a track that takes the song's reverb.
        track.reverb = r.Number(t, path, "reverb", 0.0f, 1.0f, -1.0f);
        track.step = r.Number(t, path, "step", 1.0f / 16.0f, 4.0f, 0.5f);
        const float perBar = static_cast<float>(s.beatsPerBar) / track.step;
        // A bar must hold a whole number of steps: 4 beats in steps of 0.5 make 8, while steps of
        // 3 beats make 1.33 and fail. The tolerance is for fractions that have no exact decimal
        // form: a third of a beat must be written closely, as 0.333333, since 0.3333 gives 12.0012
        // steps. What passes is at least 1, as ReadPattern needs.
        const int stepsPerBar = static_cast<int>(std::lround(perBar));
        if (std::fabs(perBar - static_cast<float>(stepsPerBar)) > 1e-4f || stepsPerBar < 1)
            r.Fail(Reader::Join(path, "step"), "of " + Fmt(track.step) + " beats does not divide a bar of " +
                                                   std::to_string(s.beatsPerBar) + " beats");
        if (!t.contains("notes")) r.Fail(Reader::Join(path, "notes"), "is missing");
        ReadPattern(r, r.String(t["notes"], Reader::Join(path, "notes")), Reader::Join(path, "notes"),
                    stepsPerBar, track);
        const int loopSteps = stepsPerBar * s.bars;
        // With 8 steps to a bar and 8 bars, the loop has 64 steps: a pattern of 16 plays four
        // times, while one of 24 would be cut off in its third pass.
        if (track.patternSteps > loopSteps || loopSteps % track.patternSteps != 0)
            r.Fail(Reader::Join(path, "notes"), "has " + std::to_string(track.patternSteps) +
                                                    " steps, which do not fill the song's " +
                                                    std::to_string(loopSteps) + " steps evenly");
        for (const TrackNote& n : track.notes)
            if (n.step + n.hold > track.patternSteps)
                r.Fail(Reader::Join(path, "notes"), "a note held past the end of the pattern");
        // Counts what is played and not what is written: 10 entries in a pattern that passes four
        // times add 40. A chord counts once, whatever its number of notes.
        total += track.notes.size() * static_cast<std::size_t>(loopSteps / track.patternSteps);
        s.tracks.push_back(std::move(track));
    }
    if (total > static_cast<std::size_t>(RecipeLimits::kMaxSongNotes))
        r.Fail("tracks", "play " + std::to_string(total) + " notes a loop; at most " +
                             std::to_string(RecipeLimits::kMaxSongNotes));
    return s;
}

namespace {

// Reads one voice, for the default as well as the named speakers. A field left out takes its fixed
// default, not the value of the book's default voice.
VoiceProfile ReadProfile(const Reader& r, const json& j, const std::string& path, const std::string& name) {
    r.Only(j, path,
           {"pitch", "spread", "size", "breath", "jitter", "rough", "syllable", "letters", "glide", "gain",
            "pan", "brightness", "vowels"});
    VoiceProfile v;
    v.name = name;
    if (j.contains("pitch"))
        v.pitch = j["pitch"].is_string() ? r.Pitch(j["pitch"], Reader::Join(path, "pitch"))
                                         : r.Number(j["pitch"], Reader::Join(path, "pitch"), 40.0f, 1500.0f);
    v.spread = r.Number(j, path, "spread", 0.0f, 12.0f, 2.0f);
    v.size = r.Number(j, path, "size", 0.5f, 2.0f, 1.0f);
    v.breath = r.Number(j, path, "breath", 0.0f, 1.0f, 0.1f);
    v.jitter = r.Number(j, path, "jitter", 0.0f, 6.0f, 0.1f);
    v.rough = r.Number(j, path, "rough", 0.0f, 1.0f, 0.0f);
    v.syllable = r.Number(j, path, "syllable", 0.03f, 0.5f, 0.09f);
    v.letters = r.Integer(j, path, "letters", 1, 8, 3);
    v.glide = r.Number(j, path, "glide", -12.0f, 12.0f, -1.0f);
    // A narrower range than the -80 to 24 dB of layers, sounds and songs.
    v.gain = r.Decibels(j, path, "gain", -40.0f, 12.0f);
    v.pan = r.Number(j, path, "pan", -1.0f, 1.0f, 0.0f);
    v.brightness = r.Number(j, path, "brightness", 0.3f, 2.0f, 1.0f);
    if (j.contains("vowels")) {
        const std::string vp = Reader::Join(path, "vowels");
        // One string with a character per shape, such as "aeo", not a list. A shape may be written
        // twice and is then kept twice. Without the field the list stays empty, which stands for
        // the default set of shapes.
        const std::string shapes = r.String(j["vowels"], vp);
        if (shapes.empty() || shapes.size() > 7)
            r.Fail(vp, "must name one to seven mouth shapes (\"aeiou@\")");
        for (char c : shapes) {
            const Vowel vw = r.ReadVowel(std::string(1, c), vp);
            if (vw == Vowel::M) r.Fail(vp, "'m' is not a vowel; a syllable needs an open mouth");
            v.vowels.push_back(vw);
        }
    }
    return v;
}

} // namespace

// The default voice is required, so a book that was read can always answer for a speaker who is
// not in it.
VoiceBook ReadVoiceBook(const std::string& text, const std::string& file) {
    const Reader r(file);
    const json j = r.Parse(text);
    r.Only(j, "", {"default", "voices"});
    VoiceBook book;
    if (!j.contains("default")) r.Fail("default", "is missing (the voice of a speaker without one)");
    // The profile is named "default" as well, but is kept apart from the map, so a speaker with
    // that very name can still have an entry under "voices".
    book.fallback = ReadProfile(r, j["default"], "default", "default");
    if (j.contains("voices")) {
        const json& vs = j["voices"];
        if (!vs.is_object()) r.Fail("voices", "must map speaker names to voices");
        if (vs.size() > static_cast<std::size_t>(RecipeLimits::kMaxVoices))
            r.Fail("voices", "has " + std::to_string(vs.size()) + " voices; at most " +
                                 std::to_string(RecipeLimits::kMaxVoices));
        for (auto it = vs.begin(); it != vs.end(); ++it) {
            // Measured in bytes, so a name with letters outside ASCII reaches the limit with fewer
            // than 64 characters.
            if (it.key().empty() || it.key().size() > 64)
                r.Fail("voices", "a speaker's name must have 1 to 64 bytes");
            // The key is used three times: to find the voice, in the path of its errors, and as
            // the profile's own name.
            book.voices[it.key()] = ReadProfile(r, it.value(), "voices." + it.key(), it.key());
        }
    }
    return book;
}

} // namespace engine::audio
