#pragma once
// One animation clip: a length, a loop flag, linear curves that key properties of child objects
// by relative path ("Body/Arm"; "" is the animated object itself), and named events.
//
// Sampling contract: before the first key a curve holds the first key's value, after the last
// key the last key's value. Numeric properties interpolate linearly per component (rotation is
// Euler degrees, interpolated per axis); activation steps (the last key at or before the time).
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/animation/AnimationBinding.h"
#include "platform/serialize/ContentValue.h"

namespace engine {

class AnimationClip {
public:
    enum class Property { LocalPosition, LocalRotation, LocalScale, Active, Color };

    struct Curve {
        std::string path;
        Property property = Property::LocalPosition;
        std::vector<float> times;  // strictly increasing, within [0, length]
        std::vector<float> values; // Components(property) floats per key; activation as 0 or 1

        // The value at `clipTime` (already wrapped or clamped); unused components are 0.
        glm::vec4 Sample(float clipTime) const;
    };

    struct Event {
        float time = 0.0f;
        std::string function;
        AnimationEventArg arg; // "arg" in the file; none when absent
    };

    AnimationClip(std::string name, float length, bool loop, std::vector<Curve> curves,
                  std::vector<Event> events);

    // Reads one entry of a controller's "clips" array; throws AnimationError naming file and entry.
    static AnimationClip FromJson(ContentValue value, const std::string& file, const std::string& entry);

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    bool Loop() const { return loop_; }
    const std::vector<Curve>& Curves() const { return curves_; }
    const std::vector<Event>& Events() const { return events_; } // sorted by time

    // Time within the clip for a time in its state: wrapped into [0, length) when looping,
    // clamped to [0, length] otherwise.
    double ClipTime(double timeInState) const;

    static int Components(Property property);
    static const char* PropertyName(Property property);

private:
    std::string name_;
    float length_;
    bool loop_;
    std::vector<Curve> curves_;
    std::vector<Event> events_;
};

} // namespace engine
