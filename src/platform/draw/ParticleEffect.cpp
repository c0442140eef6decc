/*
 * Throws particles out from the object's position and moves them until they age out. Play appends
 * a burst to those still flying and reports the effect to the host; Simulate advances the
 * particles, drops the expired ones and returns false once none is left.
 */
#include "platform/draw/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/Random.h"
#include "platform/scene/EngineHost.h"
#include "platform/scene/SceneObject.h"

namespace platform {

void ParticleEffect::Play() {
    Random& random = GetHost().EffectsRandom();
    const Vec3 origin = GetObject().Position();
    for (int i = 0; i < settings.count; ++i) {
        const float angle = random.Unit() * 6.2831853f;
        const float speed = settings.speedMin + (settings.speedMax - settings.speedMin) * random.Unit();
        Particle particle;
        particle.position = {origin.x + (random.Unit() - 0.5f) * 0.6f, origin.y + (random.Unit() - 0.5f) * 0.6f, 0.0f};
        // The extra 2 lifts the whole burst upwards before gravity pulls it down.
        particle.velocity = {std::cos(angle) * speed, std::sin(angle) * speed + 2.0f};
        // With Unit from 0 to 1, the default 0.55 s becomes 0.385 to 0.55 s, so the squares do not
        // all vanish together.
        particle.lifetime = settings.lifetime * (0.7f + 0.3f * random.Unit());
        particles_.push_back(particle);
    }
    GetHost().ParticleStarted(*this);
}

bool ParticleEffect::Simulate(float deltaTime) {
    for (Particle& particle : particles_) {
        particle.age += deltaTime;
        particle.velocity.y += settings.gravity * deltaTime;
        particle.position.x += particle.velocity.x * deltaTime;
        particle.position.y += particle.velocity.y * deltaTime;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& particle) { return particle.age >= particle.lifetime; }),
                     particles_.end());
    return !particles_.empty();
}

}  // namespace platform
