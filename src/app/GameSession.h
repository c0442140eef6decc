#pragma once
// One run of the game: the engine, the content and the authored scene, started and ready for frames.
#include <cstdint>
#include <memory>

#include "platform/Engine.h"
#include "scene/GameContent.h"

class GameManager;

class GameSession {
public:
    // Builds the scene and runs its creation and scene-start steps. `content` must outlive the session.
    GameSession(platform::EngineServices services, std::uint64_t seed, const GameContent& content);

    platform::Engine& GetEngine() { return *engine_; }
    GameManager& Manager() { return *manager_; }

private:
    std::unique_ptr<platform::Engine> engine_;
    GameManager* manager_ = nullptr;
};
