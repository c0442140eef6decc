#pragma once
// A particle effect: a short burst of small squares thrown out from its object, in its start
// colour, fading as they fly. Simulated by the engine in world units; drawn with one sprite.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/Math.h"
#include "platform/draw/SpriteView.h"

namespace platform {

struct ParticleSettings {
    int count = 14;
    float lifetime = 0.55f;     // seconds
    float speedMin = 1.5f;      // world units per second
    float speedMax = 5.0f;
    float sizeStart = 0.34f;    // world units
    float sizeEnd = 0.06f;
    float gravity = -9.0f;      // world units per second squared (y up)
    SpriteId sprite = kNoSprite;
};

struct Particle {
    Vec3 position{};
    Vec2 velocity{};
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleEffect : public Component {
public:
    ParticleEffect() : Component(DrawRole::Particles) {}
    std::string_view TypeName() const override { return "ParticleEffect"; }

    ParticleSettings settings;

    void SetStartColor(Color color) { startColor_ = color; }
    Color StartColor() const { return startColor_; }
    void Play();
    bool IsAlive() const { return !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }

    // Engine side: advances the particles; returns whether any is still alive.
    bool Simulate(float deltaTime);

private:
    Color startColor_ = Color::White();
    std::vector<Particle> particles_;
};

}  // namespace platform
