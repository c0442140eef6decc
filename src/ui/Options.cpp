#include "ui/Options.h"

#include "core/GameManager.h"
#include "flow/PanelSwitch.h"
#include "platform/Reflection.h"
#include "platform/Scene.h"
#include "ui/SoundPlayer.h"

void Options::Awake() {
    platform::SceneObject* world = GetObject().GetScene().Find("World");
    gameManager = world != nullptr ? world->GetComponent<GameManager>() : nullptr;
}

void Options::Button_Back() {
    GameManager& gm = *gameManager;
    gm.script_soundPlayer->Sound();
    if (flow::IsShown(gm.GO_panelOptions_Buttons)) {
        flow::Hide(gm.GO_panelOptions);
        flow::Show(gm.GO_panelMainMenu);
        flow::Show(gm.GO_gameName);
        return;
    }
    for (platform::SceneObject* page : {gm.GO_panelOptions_Audio, gm.GO_panelOptions_Language, gm.GO_panelOptions_Controls}) {
        if (flow::IsShown(page)) {
            flow::Hide(page);
            flow::Show(gm.GO_panelOptions_Buttons);
            return;
        }
    }
}

void Options::Reflect(platform::Reflection& r) { r.Operation("Button_Back", [this] { Button_Back(); }); }
