#pragma once
// One run of the game: the engine, the content and the authored scene, started and ready for frames.
// The session owns the game's shared state for its life: it starts from a fresh one and, when the
// session ends, the shared state is reset with it (no pointer into the gone scene is left behind).
#include <cstdint>
#include <memory>

#include "platform/Engine.h"
#include "scene/GameConfig.h"
#include "scene/GameContent.h"

class GameManager;

class GameSession {
public:
    // Builds the scene on `board` and runs its creation and scene-start steps. `content` must outlive
    // the session.
    GameSession(platform::EngineServices services, std::uint64_t seed, const GameContent& content,
                config::BoardSize board = {});
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    platform::Engine& GetEngine() { return *engine_; }
    GameManager& Manager() { return *manager_; }

private:
    std::unique_ptr<platform::Engine> engine_;
    GameManager* manager_ = nullptr;
};
