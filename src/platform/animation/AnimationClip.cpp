/*
 * Builds a clip from one JSON entry and answers time and value questions about it. FromJson checks
 * keys, times and value counts while reading, which lets Curve::Sample index and divide without
 * checks of its own. The constructor only sorts events, so code that builds a clip directly has to
 * keep the same rules. A time in the state goes through ClipTime first, and the wrapped or clamped
 * result is what Sample expects.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/animation/AnimationJsonObject.h"
#include "platform/serialize/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {
namespace {
// The properties FromJson can match by name. A new enum value needs an entry here, a case in
// PropertyName and, unless it has three components, one in Components.
constexpr AnimationClip::Property kProperties[] = {
    AnimationClip::Property::LocalPosition, AnimationClip::Property::LocalRotation,
    AnimationClip::Property::LocalScale, AnimationClip::Property::Active, AnimationClip::Property::Color};
} // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop, std::vector<Curve> curves,
                             std::vector<Event> events)
    : name_(std::move(name)), length_(length), loop_(loop), curves_(std::move(curves)),
      events_(std::move(events)) {
    // Stable, so events with equal times keep their order in the file: times 0.5, 0.2, 0.5 become
    // 0.2, then the first 0.5, then the second.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
}

// This count is also the stride of Curve::values, so reading and sampling must both take it from
// here.
int AnimationClip::Components(Property property) {
    switch (property) {
    case Property::Active:
        return 1;
    case Property::Color:
        return 4;
    default:
        return 3;
    }
}

const char* AnimationClip::PropertyName(Property property) {
    switch (property) {
    case Property::LocalPosition:
        return "localPosition";
    case Property::LocalRotation:
        return "localRotation";
    case Property::LocalScale:
        return "localScale";
    case Property::Active:
        return "active";
    case Property::Color:
        return "color";
    }
    return "?";
}

// For a length of 2, a time of 5 gives 1 when looping and 2 when not. A looping clip at exactly 4
// gives 0, never the end time itself.
double AnimationClip::ClipTime(double timeInState) const {
    if (timeInState <= 0.0) return 0.0;
    if (loop_) {
        double t = std::fmod(timeInState, static_cast<double>(length_));
        return t < 0.0 ? 0.0 : t;
    }
    return std::min(timeInState, static_cast<double>(length_));
}

glm::vec4 AnimationClip::Curve::Sample(float clipTime) const {
    const int n = Components(property);
    glm::vec4 out(0.0f);
    // First key strictly after the time; the segment is [k - 1, k].
    const std::size_t k =
        static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), clipTime) - times.begin());
    // Holds one key instead of blending. With keys at 0.5 and 1, time 0.2 gives k = 0 and uses key
    // 0, while time 1 gives k = 2 and uses key 1. Activation at 0.7 gives k = 1 and stays on key
    // 0. The curve must have at least one key, since values is read here unchecked.
    if (k == 0 || k == times.size() || property == Property::Active) {
        const std::size_t i = k == 0 ? 0 : k - 1;
        for (int c = 0; c < n; ++c)
            out[c] = values[i * n + c];
        return out;
    }
    const float t0 = times[k - 1];
    const float t1 = times[k];
    // Strictly increasing times keep this divisor above zero. Between keys at 1 and 3, time 1.5
    // gives u = 0.25, so values 10 and 20 blend to 12.5.
    const float u = (clipTime - t0) / (t1 - t0);
    for (int c = 0; c < n; ++c) {
        const float a = values[(k - 1) * n + c];
        // Keys lie one after another in values: for a colour, component 1 of key 2 is at 2 * 4 + 1
        // = 9.
        const float b = values[k * n + c];
        out[c] = a + (b - a) * u;
    }
    return out;
}

// Everything after a failed check relies on Fail and FailAt not returning, as the values are then
// used as if valid.
AnimationClip AnimationClip::FromJson(ContentValue content, const std::string& file,
                                      const std::string& entry) {
    const nlohmann::json& value = JsonOf(content);
    AnimationJsonObject clip(value, file, entry);
    clip.AllowKeys({"name", "length", "loop", "curves", "events"});
    std::string name = clip.RequiredString("name");
    if (name.empty()) clip.FailAt("name", "must not be empty");
    clip.RequiredFloat("length"); // within a float's range: the clip keeps it as one
    // Kept as a double too, so that key and event times are compared with the length before either
    // is rounded to float.
    const double length = clip.RequiredNumber("length");
    // Zero has to be refused because ClipTime takes a remainder by the length; the negated test
    // would also catch a NaN.
    if (!(length > 0.0)) clip.FailAt("length", "must be greater than 0 seconds");
    const bool loop = clip.Bool("loop", false);

    std::vector<Curve> curves;
    if (const nlohmann::json* list = clip.OptionalArray("curves")) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            AnimationJsonObject c((*list)[i], file, clip.ChildEntry("curves", i));
            c.AllowKeys({"path", "property", "keys"});
            Curve curve;
            curve.path = c.RequiredString("path");
            const std::string prop = c.RequiredString("property");
            bool found = false;
            for (Property p : kProperties) {
                if (prop == PropertyName(p)) {
                    curve.property = p;
                    found = true;
                }
            }
            if (!found)
                c.FailAt("property",
                         "'" + prop +
                             "' is not one of: localPosition, localRotation, localScale, active, color");
            // Two curves for the same path and property would compete for one value. The same path
            // with another property is allowed.
            for (const Curve& other : curves) {
                if (other.path == curve.path && other.property == curve.property)
                    c.Fail("a second " + prop + " curve for path '" + curve.path + "'");
            }
            const nlohmann::json& keys = c.RequiredArray("keys");
            // Sample reads a first or last key without asking whether there is one.
            if (keys.empty()) c.FailAt("keys", "must hold at least one key");
            const int n = Components(curve.property);
            for (std::size_t k = 0; k < keys.size(); ++k) {
                AnimationJsonObject key(keys[k], file, c.ChildEntry("keys", k));
                key.AllowKeys({"time", "value"});
                const double t = key.RequiredNumber("time");
                if (t < 0.0 || t > length)
                    key.FailAt("time", "must lie within the clip (0 to " + std::to_string(length) + " s)");
                // Compares the times as floats, the way they are stored. 0.1 and 0.1000000001
                // differ as doubles but become the same float, which would make Sample divide by
                // zero.
                if (!curve.times.empty() && !(static_cast<float>(t) > curve.times.back()))
                    key.FailAt("time", "must be later than the previous key's time");
                curve.times.push_back(static_cast<float>(t));
                const nlohmann::json& v = key.Required("value");
                if (curve.property == Property::Active) {
                    if (!v.is_boolean())
                        key.FailAt("value", "must be true or false, got " + AnimationJsonObject::TypeName(v));
                    curve.values.push_back(v.get<bool>() ? 1.0f : 0.0f);
                    // Activation has added its single float, so the array handling below is
                    // skipped.
                    continue;
                }
                // The exact size matters: one number too few or too many would shift every later
                // key in the flat values list.
                if (!v.is_array() || static_cast<int>(v.size()) != n)
                    key.FailAt("value", "must be an array of " + std::to_string(n) + " numbers");
                for (const nlohmann::json& x : v) {
                    if (!x.is_number() || !std::isfinite(x.get<double>()))
                        key.FailAt("value", "must be an array of " + std::to_string(n) + " numbers");
                    curve.values.push_back(key.ToFloat(x, "value"));
                }
            }
            curves.push_back(std::move(curve));
        }
    }

    std::vector<Event> events;
    if (const nlohmann::json* list = clip.OptionalArray("events")) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            AnimationJsonObject e((*list)[i], file, clip.ChildEntry("events", i));
            e.AllowKeys({"time", "function", "arg"});
            Event ev;
            const double t = e.RequiredNumber("time");
            // Unlike keys, events may share a time or come in any order, since the constructor
            // sorts them.
            if (t < 0.0 || t > length)
                e.FailAt("time", "must lie within the clip (0 to " + std::to_string(length) + " s)");
            ev.time = static_cast<float>(t);
            ev.function = e.RequiredString("function");
            if (ev.function.empty()) e.FailAt("function", "must not be empty");
            // Without this key the argument stays in its empty state, which stands for a method
            // that takes none.
            if (e.Has("arg")) {
                const nlohmann::json* arg = &e.Required("arg");
                // The order of tests matters: is_number is also true for integers, so they are
                // tested first. In the file, 3 becomes an int and 3.0 a float.
                if (arg->is_boolean())
                    ev.arg = arg->get<bool>();
                else if (arg->is_number_integer()) {
                    // Read wide and checked before narrowing, so 3000000000 is refused instead of
                    // turning into another number.
                    const long long n = arg->get<long long>();
                    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                        e.FailAt("arg", "must be within the 32-bit integer range, got " + std::to_string(n));
                    ev.arg = static_cast<int>(n);
                } else if (arg->is_number())
                    ev.arg = e.ToFloat(*arg, "arg");
                else if (arg->is_string())
                    ev.arg = arg->get<std::string>();
                else
                    e.FailAt("arg", "must be a boolean, a number or a string");
            }
            events.push_back(std::move(ev));
        }
    }
    // Rounding to float preserves order, so key and event times checked against the double length
    // still do not exceed the stored one.
    return AnimationClip(std::move(name), static_cast<float>(length), loop, std::move(curves),
                         std::move(events));
}

} // namespace engine
