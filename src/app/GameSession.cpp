#include "app/GameSession.h"

#include "core/Global.h"
#include "scene/GameScene.h"

GameSession::GameSession(platform::EngineServices services, std::uint64_t seed, const GameContent& content,
                         config::BoardSize board) {
    Global::Reset();
    engine_ = std::make_unique<platform::Engine>(services, seed);
    engine_->SetSpriteAtlas(&content.sprites);
    manager_ = &BuildGameScene(*engine_, content, board);
    engine_->Start();
}

GameSession::~GameSession() {
    engine_.reset();  // the scene, and with it the tiles the shared state points to
    Global::Reset();
}
