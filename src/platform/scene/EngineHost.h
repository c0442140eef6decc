#pragma once
// The engine as its own parts see it: the engine's components (a sequence's owner, a particle
// effect, an audio source) and the views its services draw over the scene (the notice board, the
// house banner) reach what they need of the engine through this, and so include nothing above
// them. The engine implements it; the game's components use the engine itself
// (Component::GetEngine).
#include <functional>
#include <string>

namespace platform {

class AudioOutput;
class OsServices;
class ParticleEffect;
class Random;
class Scene;
class SequenceRunner;
struct SpriteAtlas;
struct FrameClock;

class EngineHost {
public:
    virtual Scene& GetScene() = 0;
    virtual const FrameClock& Clock() const = 0;
    virtual SequenceRunner& Sequences() = 0;
    virtual Random& EffectsRandom() = 0;
    virtual AudioOutput& Audio() = 0;
    virtual OsServices& Os() = 0;
    // The atlas the scene's sprite ids index; nullptr until the game sets it.
    virtual const SpriteAtlas* GetSpriteAtlas() const = 0;
    virtual float CanvasHeight() const = 0;
    // `deliver` runs in the next frame's input step; `scriptLine` gives the same input to a
    // recording (empty: none does).
    virtual void QueueInput(std::function<void()> deliver, const std::string& scriptLine) = 0;
    // A particle effect began a burst: the engine moves its particles every frame until they die.
    virtual void ParticleStarted(ParticleEffect& effect) = 0;

protected:
    ~EngineHost() = default;
};

}  // namespace platform
