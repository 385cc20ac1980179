#pragma once
// Critically damped smoothing of a value towards a moving target, one step per frame: one template for
// floats, vectors and angles, named Smoother1D, Smoother2D, Smoother3D and SmootherAngle where the game
// uses them. A value holder, not a component: the owner calls Dampen once per frame and uses the result.
// For a vector, passing the target is judged on the whole vector: a step that would go past it ends on it.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Archive;
}

// How a step moves the value (defined in Smoother.cpp): straight at the target, or, for an angle in
// degrees, the shorter way round; an angle is never wrapped, from 350 towards 10 it settles near 370.
struct StraightDamp;
struct AngleDamp;

template <class Value, class Damp = StraightDamp> class Smoother {
public:
    Smoother() = default;
    explicit Smoother(float smoothTime) : smoothTime(smoothTime) {}

    // One step over the frame's delta time with the stored smooth time; returns the new value.
    Value Dampen(Value target) { return Dampen(target, smoothTime); }
    // One step with modifiedSmoothTime for this call only; the stored smooth time is kept.
    Value Dampen(Value target, float modifiedSmoothTime);

    Value Current() const { return current; }
    // Moves the value without touching the velocity, so the next step carries on with it.
    void SetCurrent(Value value) { current = value; }
    Value Velocity() const { return velocity; }
    float SmoothTime() const { return smoothTime; }
    void SetSmoothTime(float value) { smoothTime = value; }

    // Scene data carries the smooth time only; value and velocity always start at zero.
    void Serialize(engine::Archive& ar);

private:
    float smoothTime = 0.0f;
    Value current{0.0f};
    Value velocity{0.0f};
};

// Defined for these only (Smoother.cpp).
extern template class Smoother<float>;
extern template class Smoother<glm::vec2>;
extern template class Smoother<glm::vec3>;
extern template class Smoother<float, AngleDamp>;
