/*
 * Particles are stored as a start position, start velocity and age, and where they are or what
 * colour they have is computed from those whenever it is asked for. Play appends a burst, Simulate
 * advances the ages and removes the dead, and bounds and Draw both go through PositionOf, so
 * culling and drawing agree. Positions carry no accumulated error, but a change to gravityModifier
 * or the colours also affects particles already in flight.
 */
#include "platform/graphics/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/serialize/Archive.h"

namespace engine {

// Seeds on the first draw, not at construction, so a randomSeed loaded by then is the one used.
// Stop does not reseed: a second burst continues the stream instead of repeating the first.
float ParticleSystem::Random01() {
    if (!seeded_) {
        rng_ = randomSeed ? randomSeed : 0x9e3779b9u; // xorshift must not start at 0
        seeded_ = true;
    }
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1): the largest is 16777215 /
    // 16777216.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Start() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    const Transform* t = transform();
    const glm::vec3 origin = t->position();
    const glm::quat rot = t->rotation();
    // The tangent grows without limit towards 90 degrees; the clamp to 89 keeps it near 57.3 at
    // most.
    const float tanAngle = std::tan(glm::radians(std::clamp(angle, 0.0f, 89.0f)));
    // Living particles count against the limit: with 990 alive of 1000, a burst of 30 emits 10.
    const int room = std::max(0, maxParticles - particleCount());
    const int n = std::min(std::max(0, burstCount), room);
    if (particles_.capacity() < static_cast<size_t>(std::max(0, maxParticles)))
        particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
    for (int i = 0; i < n; ++i) {
        glm::vec3 localPos, dir;
        if (shape == Shape::Cone) {
            // A point of the unit disc sets both where the particle starts on the base and how far
            // it leans out, so the spray widens evenly.
            const float a = Random01() * 6.2831853f;
            // The square root spreads points evenly over the disc's area. Half of them land within
            // 0.707 of the rim distance, a circle that holds half the area.
            const float r = std::sqrt(Random01());
            const glm::vec2 disc(std::cos(a) * r, std::sin(a) * r);
            localPos = glm::vec3(disc * radius, 0.0f);
            dir = glm::normalize(glm::vec3(disc * tanAngle, 1.0f));
        } else {
            // An even z with an even angle around it gives directions spread evenly over the
            // sphere, without crowding at the poles.
            const float z = Random01() * 2.0f - 1.0f;
            const float a = Random01() * 6.2831853f;
            const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = glm::vec3(std::cos(a) * s, std::sin(a) * s, z);
            // The cube root fills the volume evenly: a draw of 0.125 gives half the radius, which
            // encloses one eighth of the sphere.
            localPos = dir * (radius * std::cbrt(Random01()));
        }
        Particle p;
        if (simulationSpace == SimulationSpace::Local) {
            p.startPosition = localPos;
            p.startVelocity = dir * startSpeed;
        } else {
            // The emitter's position and rotation are baked in here, which is why later movement
            // leaves world-space particles alone.
            p.startPosition = origin + rot * localPos;
            p.startVelocity = rot * dir * startSpeed;
        }
        p.lifetime = std::max(0.0f, startLifetime);
        particles_.push_back(p);
    }
    playing_ = true;
    // An empty burst with nothing else alive must not count as playing, since Simulate returns
    // early on an empty list and would not reset the flag.
    if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Stop() {
    particles_.clear();
    playing_ = false;
}

glm::vec3 ParticleSystem::PositionOf(const Particle& p) const {
    // Added after the local-to-world transform, so that turning the object does not turn the fall.
    // With gravityModifier 1 and age 2 it is 19.62 units down.
    const glm::vec3 fall = 0.5f * gravity() * p.age * p.age;
    if (simulationSpace == SimulationSpace::Local)
        return transform()->TransformPoint(p.startPosition + p.startVelocity * p.age) + fall;
    return p.startPosition + p.startVelocity * p.age + fall;
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    // A zero lifetime would divide by zero; such a particle shows endColor.
    const float u = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return glm::mix(startColor, endColor, u);
}

void ParticleSystem::Simulate(float dt) {
    if (particles_.empty()) return;
    dt = std::max(0.0f, dt);
    for (Particle& p : particles_)
        p.age += dt;
    // Keeps the order of the survivors, so what tests and draws see does not shuffle.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime);
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return Bounds(transform()->position(), glm::vec3(0.0f));
    Bounds b(PositionOf(particles_[0]), glm::vec3(0.0f));
    for (const Particle& p : particles_)
        b.Encapsulate(PositionOf(p));
    // The box so far encloses particle centres; this makes room for the quads around them.
    b.Expand(startSize);
    return b;
}

void ParticleSystem::Draw(gfx::DrawList& list, const RenderView& view) const {
    if (particles_.empty()) return;
    const glm::vec4 tint = BindMaterial(list, view);
    quads_.resize(particles_.size());
    for (size_t i = 0; i < particles_.size(); ++i) {
        // Positions are already in world space, hence the identity matrix passed to AddParticles
        // below. The quads_ buffer is kept between frames to reuse its memory.
        quads_[i].position = PositionOf(particles_[i]);
        quads_[i].size = startSize;
        quads_[i].rotation = 0.0f;
        quads_[i].color = gfx::Color32::FromFloat(ColorOf(particles_[i]) * tint);
    }
    gfx::Shapes::AddParticles(list, glm::mat4(1.0f), quads_, gfx::kFullUv, view.right, view.up,
                              particleShape);
}

void ParticleSystem::Serialize(Archive& ar) {
    Renderer::Serialize(ar);
    ar.Field("burstCount", burstCount);
    ar.Field("maxParticles", maxParticles);
    ar.Field("startLifetime", startLifetime);
    ar.Field("startSpeed", startSpeed);
    ar.Field("startSize", startSize);
    ar.Field("gravityModifier", gravityModifier);
    ar.Field("startColor", startColor);
    ar.Field("endColor", endColor);
    ar.Field("shape", shape);
    if (shape != Shape::Cone && shape != Shape::Sphere) ar.Fail("shape", "expected 0 (cone) or 1 (sphere)");
    ar.Field("angle", angle);
    ar.Field("radius", radius);
    ar.Field("particleShape", particleShape);
    ar.Field("randomSeed", randomSeed);
    ar.Field("playOnAwake", playOnAwake);
    ar.Field("simulationSpace", simulationSpace);
    if (simulationSpace != SimulationSpace::World && simulationSpace != SimulationSpace::Local)
        ar.Fail("simulationSpace", "expected 0 (world) or 1 (local)");
    if (burstCount < 0 || burstCount > kMaxParticles)
        ar.Fail("burstCount",
                "must be 0 to " + std::to_string(kMaxParticles) + ", got " + std::to_string(burstCount));
    if (maxParticles < 0 || maxParticles > kMaxParticles)
        ar.Fail("maxParticles",
                "must be 0 to " + std::to_string(kMaxParticles) + ", got " + std::to_string(maxParticles));
}

} // namespace engine
