/*
 * Start sets which panels are up and draws the stored best result; after that the button handlers
 * drive the menu. Each handler plays the button sound and swaps panels through the flow functions,
 * then begins a new game, starts the countdown or leaves another screen up. Global::isPause holds
 * play back: New Game clears it here, while Continue and Load leave that to the last step of the
 * countdown. Panels and scripts are all reached through the game manager found in Awake, so Awake
 * has to run before anything else.
 */
#include "flow/MainMenu.h"

#include <string>

#include "core/GameManager.h"
#include "core/Global.h"
#include "flow/LoadGame.h"
#include "flow/PanelSwitch.h"
#include "flow/PreferenceKeys.h"
#include "flow/SaveGame.h"
#include "flow/TimerAfterPause.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/UiControls.h"
#include "rows/Score.h"
#include "ui/SoundPlayer.h"

void MainMenu::Awake() {
    // The GameManager is looked up on the scene object named "World". Start already dereferences
    // the result, so the scene must have that object with a GameManager on it.
    platform::SceneObject* world = GetObject().GetScene().Find("World");
    gameManager = world != nullptr ? world->GetComponent<GameManager>() : nullptr;
}

void MainMenu::Start() {
    SetStartPanels();
    SetBestResult(Score::LoadableScore(GetEngine().Preferences().GetInt(pref::kBestResult)));
}

void MainMenu::SetStartPanels() {
    GameManager& gm = *gameManager;
    flow::ShowMainMenu(gm);
    // The board is compared only once the stored flag says a game is going on. With either
    // condition false, the Load button is hidden.
    if (GetEngine().Preferences().GetInt(pref::kIsGameProcess) == 1 && gm.script_saveGame->SavedBoardMatches()) {
        flow::Show(gm.GO_panelMainMenu_buttonLoadGame);
    } else {
        flow::Hide(gm.GO_panelMainMenu_buttonLoadGame);
    }
    // At scene start there is no paused game to return to; Pause::Paused shows this button when
    // there is one.
    flow::Hide(gm.GO_panelMainMenu_buttonContinue);
    flow::Hide(gm.GO_panelOptions);
    // The button group stays shown inside the hidden options panel, and its three pages stay
    // hidden. OpenScreen shows only the outer panel, so Options opens on its buttons.
    flow::Show(gm.GO_panelOptions_Buttons);
    flow::Hide(gm.GO_panelOptions_Audio);
    flow::Hide(gm.GO_panelOptions_Language);
    flow::Hide(gm.GO_panelOptions_Controls);
    flow::HidePlayScreen(gm);
    for (platform::SceneObject* panel :
         {gm.GO_panelAbout, gm.GO_panelExitGame, gm.GO_panelTimerCounterAfterPause, gm.GO_panelGameOver}) {
        flow::Hide(panel);
    }
}

void MainMenu::RecordBestResult(int score) {
    platform::PreferenceStore& store = GetEngine().Preferences();
    if (store.GetInt(pref::kBestResult) >= score) return;
    store.SetInt(pref::kBestResult, score);
    SetBestResult(score);
}

void MainMenu::SetBestResult(int score) {
    const std::optional<std::string> shown = Score::DisplayedDigits(score);
    if (!shown) return;
    // Character i goes to label i, and the shorter of the two ends the loop. With eight digits
    // 1250 is "00001250", so label 4 gets the 1. A null label is skipped and the rest still get
    // their digits.
    for (std::size_t i = 0; i < text_numbers_bestResult.size() && i < shown->size(); ++i) {
        if (text_numbers_bestResult[i] != nullptr) text_numbers_bestResult[i]->SetText(std::string(1, (*shown)[i]));
    }
}

void MainMenu::ShowGame(bool withCountdown) {
    flow::ShowPlayScreen(*gameManager);
    if (withCountdown) flow::Show(gameManager->GO_panelTimerCounterAfterPause);
    flow::HideMainMenu(*gameManager);
}

void MainMenu::Button_NewGame() {
    gameManager->script_soundPlayer->Sound();
    ShowGame(false);
    gameManager->NewGame();
    // New Game has no countdown to lift the pause, so it is lifted here.
    Global::isPause = false;
}

void MainMenu::Button_Continue() {
    gameManager->script_soundPlayer->Sound();
    ShowGame(true);
    gameManager->script_timerAfterPause->StartCounterTimerAfterPause();
}

void MainMenu::Button_LoadGame() {
    gameManager->script_soundPlayer->Sound();
    ShowGame(true);
    // The board is filled before the countdown starts, and Global::isPause stays as it is until
    // the countdown ends.
    gameManager->script_loadGame->Load();
    gameManager->script_timerAfterPause->StartCounterTimerAfterPause();
}

void MainMenu::OpenScreen(platform::SceneObject* panel) {
    gameManager->script_soundPlayer->Sound();
    flow::Show(panel);
    flow::HideMainMenu(*gameManager);
}

void MainMenu::Button_Options() { OpenScreen(gameManager->GO_panelOptions); }

void MainMenu::Button_About() { OpenScreen(gameManager->GO_panelAbout); }

void MainMenu::Button_Exit() { OpenScreen(gameManager->GO_panelExitGame); }

void MainMenu::Reflect(platform::Reflection& r) {
    r.Operation("SetStartPanels", [this] { SetStartPanels(); });
    r.OperationIntIn("SetBestResult", [this](int score) { SetBestResult(score); },
                     {0, Score::kLargestShown, "a score"});
    r.Operation("Button_NewGame", [this] { Button_NewGame(); });
    r.Operation("Button_Continue", [this] { Button_Continue(); });
    r.Operation("Button_LoadGame", [this] { Button_LoadGame(); });
    r.Operation("Button_Options", [this] { Button_Options(); });
    r.Operation("Button_About", [this] { Button_About(); });
    r.Operation("Button_Exit", [this] { Button_Exit(); });
    r.Labels("text_numbers_bestResult", text_numbers_bestResult);
}
