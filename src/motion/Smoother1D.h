#pragma once
// Critically damped smoothing of one float towards a moving target, one step per frame.
// A value holder, not a component: the owner calls Dampen once per frame and uses the result.
namespace engine {
class Archive;
}

class Smoother1D {
public:
    Smoother1D() = default;
    explicit Smoother1D(float smoothTime);

    // One step over the frame's delta time with the stored smooth time; returns the new value.
    float Dampen(float target);
    // One step with modifiedSmoothTime for this call only; the stored smooth time is kept.
    float Dampen(float target, float modifiedSmoothTime);

    float Current() const { return current; }
    // Moves the value without touching the velocity, so the next step carries on with it.
    void SetCurrent(float value) { current = value; }
    float Velocity() const { return velocity; }
    float SmoothTime() const { return smoothTime; }
    void SetSmoothTime(float value) { smoothTime = value; }

    // Scene data carries the smooth time only; value and velocity always start at zero.
    void Serialize(engine::Archive& ar);

private:
    float smoothTime = 0.0f;
    float current = 0.0f;
    float velocity = 0.0f;
};
