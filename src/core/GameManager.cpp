/*
 * Creates the shared board state, drives the game frame by frame and resets everything for a new
 * game. Awake finds the other components and builds the grids, and Start then fills and draws
 * through them, so this order has to hold. Update runs either the play steps or only the key
 * releases, depending on Global::isPause. A moved figure is prepared in Global::bufferField and
 * taken over into Global::field by CopyFigureFromBufferFieldToField.
 */
#include "core/GameManager.h"

#include "core/Arrays.h"
#include "core/BoardTables.h"
#include "core/CellCode.h"
#include "core/Global.h"
#include "controls/Buttons.h"
#include "controls/JoystickController.h"
#include "flow/GameOver.h"
#include "flow/LoadGame.h"
#include "flow/MainMenu.h"
#include "flow/Pause.h"
#include "flow/PreferenceKeys.h"
#include "flow/SaveGame.h"
#include "flow/TimerAfterPause.h"
#include "motion/MovingDown.h"
#include "motion/MovingLeftRight.h"
#include "motion/RotationLeft.h"
#include "motion/RotationRight.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/UiControls.h"
#include "rows/DeleteRows.h"
#include "rows/FallStaticBlocks.h"
#include "rows/Score.h"
#include "ui/About.h"
#include "ui/ExitGame.h"
#include "ui/LangController.h"
#include "ui/MusicPlayer.h"
#include "ui/NameGameAnimation.h"
#include "ui/Options.h"
#include "ui/SoundPlayer.h"
#include "view/DrawBoarder.h"
#include "view/DrawTiles.h"
#include "view/NextFigure.h"

void GameManager::Awake() {
    Global::isPause = false;
    // Global holds the working copies of the delays, while the configured values stay as they are,
    // so that NewGame can go back to them.
    Global::timeMoveDelay = timeDelay;
    Global::timeMoveDelayFastFall = timeDelayFastFall;
    Global::timeMoveDelayLR = timeDelayLeftRight;

    // TakeFrom stores null for a component that is absent, and most uses below do not test for it.
    // The scene therefore has to carry the components that Start, Update and NewGame call.
    platform::SceneObject* self = &GetObject();
    TakeFrom(self, script_drawBoarder);
    TakeFrom(self, script_drawTiles);
    TakeFrom(self, script_arrays);
    TakeFrom(self, script_nextFigure);
    TakeFrom(self, script_movingDown);
    TakeFrom(self, script_movingLR);
    TakeFrom(self, script_rotationRight);
    TakeFrom(self, script_rotationLeft);
    TakeFrom(self, script_deleteRows);
    TakeFrom(self, script_fallStaticBlocks);
    TakeFrom(self, script_score);
    TakeFrom(self, script_pause);
    TakeFrom(self, script_saveGame);
    TakeFrom(self, script_loadGame);
    TakeFrom(self, script_exitGame);
    TakeFrom(self, script_gameOver);
    TakeFrom(self, script_soundPlayer);
    TakeFrom(self, script_musicPlayer);
    TakeFrom(self, script_nameGameAnimation);
    TakeFrom(self, script_joystickController);

    platform::Scene& scene = GetObject().GetScene();
    // Find may give no object. TakeFrom accepts that and leaves the references null.
    platform::SceneObject* canvasWorldSpace = scene.Find("Canvas_WorldSpace");
    TakeFrom(canvasWorldSpace, script_options);
    TakeFrom(canvasWorldSpace, script_about);
    TakeFrom(canvasWorldSpace, script_timerAfterPause);
    TakeFrom(canvasWorldSpace, script_mainMenu);
    TakeFrom(canvasWorldSpace, script_langController);
    TakeFrom(scene.Find("Canvas"), script_buttons);

    // The sizes in Global and those of the grids must agree: the loops over the board run up to
    // Global::sizeX and Global::sizeY, and Grid does not check an index.
    Global::sizeX = sizeX;
    Global::sizeY = sizeY;
    Global::field = Grid<int>(sizeX, sizeY);
    Global::bufferField = Grid<int>(sizeX, sizeY);
    Global::bufferFieldStaticBlocks = Grid<int>(sizeX, sizeY);
    Global::gameOverField = Grid<int>(sizeX, sizeY);
    // The tile grids start with null pointers, because no tile exists at this point.
    Global::tiles = Grid<Tile*>(sizeX, sizeY, nullptr);
    Global::figures = FigureTable{};
    // Four columns by two rows, the box in which each figure of the table is described.
    Global::tilesNextFigure = Grid<Tile*>(4, 2, nullptr);
}

// Play stands from here on: with isPause set, Update takes its release branch until other code
// clears the flag.
void GameManager::Start() {
    if (GO_BG != nullptr) GO_BG->SetShown(true);
    Global::isPause = true;
    script_drawBoarder->SetField();
    script_drawTiles->StartDrawGameField();
    script_arrays->FiguresInitialization();
    // GameOver::GameEnd builds this picture again, so a later change of numberGameOverTile still
    // reaches it.
    script_arrays->FieldArreyGameOverInitialization();
    script_nextFigure->NextFigureTileInit(GetEngine().GameRandom().Range(0, tables::kFigureCount));
}

// The flag is read once a frame. If one of the play steps sets it, the remaining steps of that
// frame are still called, and the other branch is taken from the next frame on.
void GameManager::Update() {
    if (!Global::isPause) {
        script_movingDown->MovingDownFall();
        if (Global::isJoystick) script_joystickController->UpdateJoystick();
        script_movingDown->PressDown();
        script_movingLR->PressRight();
        script_movingLR->PressLeft();
        script_rotationRight->PressRightRotation();
        script_rotationLeft->PressLeftRotation();
        script_fallStaticBlocks->FallingOfStaticBlocks();
    } else {
        // While play stands (a pause, the countdown, a game over) the keys move nothing, but a key
        // let go is let go: held through a game over, the fast fall would go on in the next game.
        if (Global::isJoystick) script_joystickController->ReleaseIfLetGo();
        script_movingDown->ReleaseDown();
        script_movingLR->ReleaseRight();
        script_movingLR->ReleaseLeft();
    }
    // From here on the work does not depend on isPause: the menu animation, the escape key and the
    // music are served while play stands as well.
    if (GO_panelMainMenu != nullptr && GO_panelMainMenu->IsShown()) script_nameGameAnimation->UpdateGameNameAnimation();
    script_pause->PressEscape();
    script_musicPlayer->UpdateMusic();
}

// Brings the board, score, delays and saved state to the start of a game. It does not itself clear
// Global::isPause, so the caller decides when play begins.
void GameManager::NewGame() {
    // The frame is kept for GameOver::Button_ShareTheGame, which passes it on as the start of the
    // shared game.
    if (script_gameOver != nullptr) script_gameOver->gameStartFrame = GetEngine().Clock().frame;
    // A fall of static blocks still under way in the previous game must not go on in this one.
    // LoadGame::Load resets the same two values.
    script_fallStaticBlocks->isFallStaticBlocks = false;
    script_fallStaticBlocks->maxDeletingRows = 4;
    // The field and both buffers are emptied before SetFigureOnField and DrawField run, so neither
    // meets cells of the previous game.
    script_arrays->FieldArrayInitialization();
    ClearBufferField();
    ClearBufferFieldStatic();
    script_drawTiles->SetFigureOnField();
    script_drawTiles->DrawField();
    Global::score = 0;
    script_score->WriteScore(0);
    // The last game may have left a shorter interval, for instance one restored by LoadGame::Load,
    // so the configured starting value is put back.
    Global::timeMoveDelay = timeDelay;
    Global::timeMoveDelayFastFall = timeDelayFastFall;
    // GameOver::GameEnd sets this mark back to 0.
    GetEngine().Preferences().SetInt(pref::kIsGameProcess, 1);
    Global::isGame = true;
    // The new game replaces the saved one at once: the mark of a game in progress is never written
    // without the field, score and fall interval of that same game.
    script_saveGame->Save();
}

void GameManager::ClearBufferField() { Global::bufferField.Fill(cell::kEmpty); }

void GameManager::ClearBufferFieldStatic() { Global::bufferFieldStaticBlocks.Fill(cell::kEmpty); }

// Stops at the first falling cell, searching from the top row down. Codes 11 to 19 are static
// blocks and do not count, so a board full of them still gives false.
bool GameManager::IsCheckFigureOnField() const {
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) {
            if (cell::IsFalling(Global::field(x, y))) return true;
        }
    }
    return false;
}

// Replaces the figure on the field by the one in the buffer. If the figure's cell 7 moves from (4,
// 5) to (4, 6), the first pass empties (4, 5) and the second writes 7 to (4, 6). With no falling
// cell in the buffer the figure simply disappears from the field. The buffer itself is not
// cleared.
void GameManager::CopyFigureFromBufferFieldToField() {
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) {
            if (cell::IsFalling(Global::field(x, y))) Global::field(x, y) = cell::kEmpty;
        }
    }
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) {
            // Only falling codes are copied, so empty buffer cells leave the static blocks alone.
            // A falling cell does overwrite a static one at the same place, so the caller must
            // have checked that the new position is free.
            if (cell::IsFalling(Global::bufferField(x, y))) Global::field(x, y) = Global::bufferField(x, y);
        }
    }
}

// Within this class the sizes and timeDelayLeftRight are read in Awake alone, so changing them
// afterwards has no effect here. A new timeDelay or timeDelayFastFall is taken up by the next
// NewGame.
void GameManager::Reflect(platform::Reflection& r) {
    r.Field("sizeX", sizeX);
    r.Field("sizeY", sizeY);
    r.FieldIn("timeDelay", timeDelay, platform::kSeconds);
    r.FieldIn("timeDelayStep", timeDelayStep, platform::kSeconds);
    r.FieldIn("timeDelayMin", timeDelayMin, platform::kSeconds);
    r.FieldIn("timeDelayFastFall", timeDelayFastFall, platform::kSeconds);
    r.FieldIn("timeDelayLeftRight", timeDelayLeftRight, platform::kSeconds);
    r.FieldIn("timeDelayFallStaticBloks", timeDelayFallStaticBloks, platform::kSeconds);
    // The range goes beyond the static codes: a picture cell of 20 or more counts as neither
    // empty, falling nor static.
    r.FieldIn("numberGameOverTile", numberGameOverTile, {cell::kEmpty, cell::kLargestCode, "a cell code"});
    r.FieldIn("timer", timer, platform::kSeconds);
    r.FieldIn("timerFastFall", timerFastFall, platform::kSeconds);
    r.FieldIn("timerFallStaticBlocks", timerFallStaticBlocks, platform::kSeconds);
    r.Operation("NewGame", [this] { NewGame(); });
    r.Operation("ClearBufferField", [this] { ClearBufferField(); });
    r.Operation("ClearBufferFieldStatic", [this] { ClearBufferFieldStatic(); });
    r.Operation("CopyFigureFromBufferFieldToField", [this] { CopyFigureFromBufferFieldToField(); });

    r.Object("GO_panelMainMenu", GO_panelMainMenu);
    r.Object("GO_panelExitGame", GO_panelExitGame);
    r.Object("GO_panelGameButtons", GO_panelGameButtons);
    r.Object("GO_panelScore", GO_panelScore);
    r.Object("GO_panelTimerCounterAfterPause", GO_panelTimerCounterAfterPause);
    r.Object("GO_panelGameOver", GO_panelGameOver);
    r.Object("GO_gameName", GO_gameName);
    r.Object("GO_panelOptions", GO_panelOptions);
    r.Object("GO_panelOptions_Buttons", GO_panelOptions_Buttons);
    r.Object("GO_panelOptions_Audio", GO_panelOptions_Audio);
    r.Object("GO_panelOptions_Language", GO_panelOptions_Language);
    r.Object("GO_panelOptions_Controls", GO_panelOptions_Controls);
    // Registers as many entries as the list has at this moment, named with their index, as in
    // "[0]"; an empty list registers none.
    for (std::size_t i = 0; i < GO_panelOptions_Controls_controlPanelButtons.size(); ++i) {
        r.Object("GO_panelOptions_Controls_controlPanelButtons[" + std::to_string(i) + "]",
                 GO_panelOptions_Controls_controlPanelButtons[i]);
    }
    r.Object("GO_panelAbout", GO_panelAbout);
    r.Object("GO_world_field", GO_world_field);
    r.Object("GO_world_boarder", GO_world_boarder);
    r.Object("GO_world_nextFigure", GO_world_nextFigure);
    r.Object("GO_panelMainMenu_buttonLoadGame", GO_panelMainMenu_buttonLoadGame);
    r.Object("GO_panelMainMenu_buttonContinue", GO_panelMainMenu_buttonContinue);
    r.Object("GO_BG", GO_BG);

    // The name is used twice: above for the object, here for the Image component on it, which is
    // null when there is no object.
    r.Image("GO_BG", GO_BG != nullptr ? GO_BG->GetComponent<platform::Image>() : nullptr);
    r.Joystick("joystick", joystick);
}
