#pragma once
// Critically damped smoothing of an angle in degrees that always turns the shorter way round.
// The value itself is never wrapped: from 350 towards 10 it rises through 360 and settles near 370.
namespace engine {
class Archive;
}

class SmootherAngle {
public:
    SmootherAngle() = default;
    explicit SmootherAngle(float smoothTime);

    float Dampen(float target);
    float Dampen(float target, float modifiedSmoothTime);

    float Current() const { return current; }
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
