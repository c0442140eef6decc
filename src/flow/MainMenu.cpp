#include "flow/MainMenu.h"

#include "core/GameManager.h"
#include "core/Global.h"
#include "platform/Reflection.h"
#include "platform/Scene.h"
#include "ui/SoundPlayer.h"

namespace {
void Show(platform::SceneObject* object, bool shown) {
    if (object != nullptr) object->SetShown(shown);
}
}  // namespace

void MainMenu::Awake() {
    platform::SceneObject* world = GetObject().GetScene().Find("World");
    gameManager = world != nullptr ? world->GetComponent<GameManager>() : nullptr;
}

void MainMenu::Button_NewGame() {
    gameManager->script_soundPlayer->Sound();
    Show(gameManager->GO_world_field, true);
    Show(gameManager->GO_world_boarder, true);
    Show(gameManager->GO_world_nextFigure, true);
    Show(gameManager->GO_panelGameButtons, true);
    Show(gameManager->GO_panelScore, true);
    Show(gameManager->GO_panelMainMenu, false);
    Show(gameManager->GO_gameName, false);
    gameManager->NewGame();
    Global::isPause = false;
}

void MainMenu::Reflect(platform::Reflection& r) { r.Operation("Button_NewGame", [this] { Button_NewGame(); }); }
