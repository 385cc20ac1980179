#include "motion/Smoother.h"

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/serialize/Archive.h"

struct StraightDamp {
    template <class Value> static Value Step(Value current, Value target, Value& velocity, float smoothTime) {
        return engine::Mathf::SmoothDamp(current, target, velocity, smoothTime, engine::Mathf::Infinity,
                                         engine::Time::deltaTime);
    }
};

struct AngleDamp {
    // Aims at the copy of the target nearest the current value; exactly opposite turns upwards.
    static float Step(float current, float target, float& velocity, float smoothTime) {
        return engine::Mathf::SmoothDampAngle(current, target, velocity, smoothTime, engine::Mathf::Infinity,
                                              engine::Time::deltaTime);
    }
};

template <class Value, class Damp> Value Smoother<Value, Damp>::Dampen(Value target, float modifiedSmoothTime) {
    current = Damp::Step(current, target, velocity, modifiedSmoothTime);
    return current;
}

template <class Value, class Damp> void Smoother<Value, Damp>::Serialize(engine::Archive& ar) {
    ar.Field("smoothTime", smoothTime);
}

template class Smoother<float>;
template class Smoother<glm::vec2>;
template class Smoother<glm::vec3>;
template class Smoother<float, AngleDamp>;
