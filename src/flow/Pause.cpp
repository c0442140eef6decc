/*
 * Takes the game from play to the main menu and handles Escape in the menus. Global::isPause
 * chooses the path: while it is clear Escape runs Paused, which sets it, and while it is set
 * Escape goes to EscapeInMenus.
 */
#include "flow/Pause.h"

#include "core/GameManager.h"
#include "core/Global.h"
#include "ui/About.h"
#include "flow/MainMenu.h"
#include "ui/Options.h"
#include "flow/PanelSwitch.h"
#include "flow/SaveGame.h"
#include "flow/TimerAfterPause.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"
#include "ui/SoundPlayer.h"

void Pause::Awake() { gameManager = GetObject().GetComponent<GameManager>(); }

void Pause::Paused() {
    GameManager& gm = *gameManager;
    gm.script_soundPlayer->Sound();
    Global::isPause = true;
    // A countdown still running would clear Global::isPause at its end, with the menu up.
    gm.script_timerAfterPause->StopCounterTimerAfterPause();
    flow::ShowMainMenu(gm);
    flow::Show(gm.GO_panelMainMenu_buttonContinue);
    // The game in memory is resumed by Continue, which takes the place of Load.
    flow::Hide(gm.GO_panelMainMenu_buttonLoadGame);
    flow::HidePlayScreen(gm);
    gm.script_mainMenu->RecordBestResult(Global::score);
}

void Pause::PressEscape() {
    if (!GetEngine().Keys().WasPressedThisFrame(platform::Key::Escape)) return;
    if (!Global::isPause) {
        Paused();
        return;
    }
    gameManager->script_soundPlayer->Sound();
    EscapeInMenus();
}

void Pause::EscapeInMenus() {
    GameManager& gm = *gameManager;
    // The first shown panel decides, so one press takes one step. During the countdown none of the
    // four is shown and no panel changes.
    if (flow::IsShown(gm.GO_panelMainMenu)) {
        flow::HideMainMenu(gm);
        flow::Show(gm.GO_panelExitGame);
    } else if (flow::IsShown(gm.GO_panelExitGame)) {
        flow::BackToMainMenu(gm, gm.GO_panelExitGame);
    } else if (flow::IsShown(gm.GO_panelOptions)) {
        gm.script_options->Button_Back();
    } else if (flow::IsShown(gm.GO_panelAbout)) {
        gm.script_about->Button_Back();
    }
}

void Pause::OnApplicationPause(bool isEnabled) {
    if (!isEnabled) return;
    gameManager->script_saveGame->Save();
    // If already paused, the current menu screen stays up.
    if (!Global::isPause) Paused();
}

void Pause::Reflect(platform::Reflection& r) {
    r.Operation("Paused", [this] { Paused(); });
    r.Operation("PressEscape", [this] { PressEscape(); });
}
