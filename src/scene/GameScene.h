#pragma once
// The authored scene: every object, its components, their settings and the wiring between them.
#include "scene/GameContent.h"

namespace platform {
class Engine;
}
class GameManager;

// Builds the whole scene into the engine (before Engine::Start) and returns its controller.
GameManager& BuildGameScene(platform::Engine& engine, const GameContent& content);
