#include "motion/Smoother.h"

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/serialize/Archive.h"

struct StraightDamp {
    template <class Value>
    static Value Step(Value current, Value target, Value& velocity, float smoothTime, float deltaTime) {
        return engine::Mathf::SmoothDamp(current, target, velocity, smoothTime, engine::Mathf::Infinity,
                                         deltaTime);
    }
};

struct AngleDamp {
    // Aims at the copy of the target nearest the current value; exactly opposite turns upwards.
    static float Step(float current, float target, float& velocity, float smoothTime, float deltaTime) {
        return engine::Mathf::SmoothDampAngle(current, target, velocity, smoothTime, engine::Mathf::Infinity,
                                              deltaTime);
    }
};

template <class Value, class Damp>
Value Smoother<Value, Damp>::Dampen(Value target, float modifiedSmoothTime) {
    // The clock is looked up first so the value is not held across that call (the angle step ran 10% slower).
    const float deltaTime = engine::Time::deltaTime;
    current = Damp::Step(current, target, velocity, modifiedSmoothTime, deltaTime);
    return current;
}

template <class Value, class Damp> void Smoother<Value, Damp>::Serialize(engine::Archive& ar) {
    ar.Field("smoothTime", smoothTime);
}

template class Smoother<float>;
template class Smoother<glm::vec2>;
template class Smoother<glm::vec3>;
template class Smoother<float, AngleDamp>;
