#pragma once
// The authored scene: every object, its components, their settings and the wiring between them.
#include "scene/GameConfig.h"
#include "scene/GameContent.h"

namespace platform {
class Engine;
}
class GameManager;

// Builds the whole scene into the engine (before Engine::Start) and returns its controller. A board
// larger than the default is drawn smaller, so that the whole of it stands where the board stands.
GameManager& BuildGameScene(platform::Engine& engine, const GameContent& content, config::BoardSize board = {});
