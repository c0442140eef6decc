/*
 * Ends a game in two steps. GameEnd stops play, marks the game finished and draws the picture from
 * its own grid; Button_ReturnToMainMenu later empties the field, switches the panels and wipes the
 * save. Both work through the references of GameManager, so its Awake must have run.
 */
#include "flow/GameOver.h"

#include "core/Arrays.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "flow/MainMenu.h"
#include "flow/PanelSwitch.h"
#include "flow/PreferenceKeys.h"
#include "flow/SaveGame.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"
#include "ui/SoundPlayer.h"
#include "ui/Vibration.h"
#include "view/DrawTiles.h"

void GameOver::Awake() { gameManager = GetObject().GetComponent<GameManager>(); }

void GameOver::GameEnd() {
    GameManager& gm = *gameManager;
    GetEngine().Preferences().SetInt(pref::kIsGameProcess, 0);
    Global::isPause = true;
    GetEngine().Log().Write("GAME OVER");
    vibration::Play(GetEngine(), vibration::ForGameOver());
    flow::Show(gm.GO_panelGameOver);
    flow::Hide(gm.GO_panelGameButtons);
    flow::Hide(gm.GO_world_nextFigure);
    // No falling cell may stay in the buffers, or a later copy to the field could bring the old
    // figure back.
    gm.ClearBufferField();
    gm.ClearBufferFieldStatic();
    // The picture has to be in its grid before DrawGameOverField is called.
    gm.script_arrays->FieldArreyGameOverInitialization();
    gm.script_drawTiles->DrawGameOverField();
    gm.script_mainMenu->RecordBestResult(Global::score);
}

void GameOver::Button_ShareTheGame() {
    gameManager->script_soundPlayer->Sound();
    // Calling an empty std::function would throw, hence the test.
    if (shareGame) shareGame(gameStartFrame);
}

void GameOver::Button_ReturnToMainMenu() {
    GameManager& gm = *gameManager;
    gm.script_soundPlayer->Sound();
    flow::Hide(gm.GO_panelGameOver);
    flow::Hide(gm.GO_panelScore);
    flow::Hide(gm.GO_world_boarder);
    // GameEnd does not itself empty the field, so the finished game's blocks are removed here.
    gm.script_arrays->FieldArrayInitialization();
    gm.script_drawTiles->DrawField();
    flow::Hide(gm.GO_world_field);
    flow::Show(gm.GO_panelMainMenu);
    flow::Hide(gm.GO_panelMainMenu_buttonContinue);
    flow::Hide(gm.GO_panelMainMenu_buttonLoadGame);
    gm.script_saveGame->ClearSaves();
}

void GameOver::Reflect(platform::Reflection& r) {
    r.Operation("GameEnd", [this] { GameEnd(); });
    r.Operation("Button_ReturnToMainMenu", [this] { Button_ReturnToMainMenu(); });
    r.Operation("Button_ShareTheGame", [this] { Button_ShareTheGame(); });
}
