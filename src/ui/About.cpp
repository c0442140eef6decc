#include "ui/About.h"

#include "core/GameManager.h"
#include "flow/PanelSwitch.h"
#include "platform/Reflection.h"
#include "platform/Scene.h"
#include "ui/SoundPlayer.h"

void About::Awake() {
    platform::SceneObject* world = GetObject().GetScene().Find("World");
    gameManager = world != nullptr ? world->GetComponent<GameManager>() : nullptr;
}

void About::Button_Back() {
    gameManager->script_soundPlayer->Sound();
    if (!flow::IsShown(gameManager->GO_panelAbout)) return;
    flow::Hide(gameManager->GO_panelAbout);
    flow::Show(gameManager->GO_panelMainMenu);
    flow::Show(gameManager->GO_gameName);
}

void About::Reflect(platform::Reflection& r) { r.Operation("Button_Back", [this] { Button_Back(); }); }
