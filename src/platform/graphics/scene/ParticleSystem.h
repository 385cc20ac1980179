#pragma once
// ParticleSystem: bursts of camera-facing particles. Play() emits `burstCount` particles at once
// (more Play() calls add more bursts, up to maxParticles alive). Each particle leaves the emitter
// shape at `startSpeed`, falls with gravity (9.81 x gravityModifier, world down), lives
// `startLifetime` seconds and fades from startColor to endColor. With simulationSpace World (the
// default) particles live in world space: moving the object later does not drag them along. With Local
// they live in the object's own space and go wherever it goes (puffs that follow a character); gravity
// still pulls world down. The random stream is seeded by randomSeed, so the same settings and calls
// give the same particles.
//
// Each particle is a startSize quad facing the camera, filled as `particleShape` (square, circle, star or
// heart).
//
// isPlaying is true from Play() until the last particle has died; Stop() ends it at once and clears
// the particles. Particles age in Update with the frame's delta time (Simulate for code).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/graphics/model/Shapes.h"
#include "platform/graphics/scene/Renderer.h"

namespace engine {

class ParticleSystem : public Renderer {
public:
    enum class Shape { Cone = 0, Sphere = 1 };
    enum class SimulationSpace { World = 0, Local = 1 };

    // Start position and velocity are in the simulation space: world, or the object's own.
    struct Particle {
        glm::vec3 startPosition{0.0f};
        glm::vec3 startVelocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    // Bounds of what a file may ask for: each particle is drawn every frame it lives, and room for
    // maxParticles is made at the first burst. Level one's largest are 48 and 30.
    static constexpr int kMaxParticles = 10000;
    int burstCount = 30;     // 0..kMaxParticles
    int maxParticles = 1000; // 0..kMaxParticles
    float startLifetime = 1.0f;
    float startSpeed = 5.0f;
    float startSize = 0.2f;
    float gravityModifier = 0.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    Shape shape = Shape::Cone;
    float angle = 25.0f; // cone half-angle in degrees, around the object's forward axis
    float radius = 1.0f; // cone base disc or sphere
    // What each particle looks like: a plain square, or a circle, star or heart inside its quad.
    gfx::ParticleShape particleShape = gfx::ParticleShape::Square;
    std::uint32_t randomSeed = 1;
    bool playOnAwake = false;
    SimulationSpace simulationSpace = SimulationSpace::World;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Where a particle is (in the world) and what colour it has now.
    glm::vec3 PositionOf(const Particle& p) const;
    glm::vec4 ColorOf(const Particle& p) const;
    glm::vec3 gravity() const { return glm::vec3(0.0f, -9.81f * gravityModifier, 0.0f); }

    // Ages every particle by dt seconds and drops those whose life is over.
    void Simulate(float dt);

    Bounds bounds() const override;
    void Draw(gfx::DrawList& list, const RenderView& view) const override;
    void Serialize(Archive& ar) override;

protected:
    void Start() override;
    void Update() override;
    bool DefaultTransparent() const override { return true; }

private:
    float Random01();
    std::uint32_t rng_ = 0;
    bool seeded_ = false;
    bool playing_ = false;
    std::vector<Particle> particles_;
    mutable std::vector<gfx::Particle> quads_;
};

} // namespace engine
