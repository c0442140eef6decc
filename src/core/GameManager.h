/*
 * Serves as the hub through which the components reach each other: GameOver and LoadGame, for
 * example, hold one GameManager pointer and get to the score, the drawing and the panels through
 * it. The references are plain pointers that this class does not delete. Awake fills the script
 * references, so code using them has to run after it. The board itself lives in Global, and the
 * grid methods here work on that shared state.
 */
#pragma once
// The controller of the game: configuration set in the scene, the running timers, references to
// every other component and to the screen panels, the frame loop and the start of a new game.
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {
class VirtualJoystick;
}

// Forward declarations are enough for the pointers below. The full types are included in
// GameManager.cpp, where TakeFrom is used with them.
class About;
class Arrays;
class Buttons;
class DeleteRows;
class DrawBoarder;
class DrawTiles;
class ExitGame;
class FallStaticBlocks;
class GameOver;
class JoystickController;
class LangController;
class LoadGame;
class MainMenu;
class MovingDown;
class MovingLeftRight;
class MusicPlayer;
class NameGameAnimation;
class NextFigure;
class Options;
class Pause;
class RotationLeft;
class RotationRight;
class SaveGame;
class Score;
class SoundPlayer;
class TimerAfterPause;

class GameManager : public platform::Component {
public:
    std::string_view TypeName() const override { return "GameManager"; }
    void Awake() override;
    void Start() override;
    void Update() override;
    bool UpdatesEveryFrame() const override { return true; }
    void Reflect(platform::Reflection& reflection) override;

    void NewGame();
    // Grid operations over every row from the top and every column from the left.
    void ClearBufferField();
    void ClearBufferFieldStatic();
    bool IsCheckFigureOnField() const;
    // Moves the figure from Global::bufferField to Global::field and leaves static blocks in place
    // wherever the buffer has no falling cell.
    void CopyFigureFromBufferFieldToField();

    // Component references, filled at creation (absent components stay empty).
    DrawBoarder* script_drawBoarder = nullptr;
    DrawTiles* script_drawTiles = nullptr;
    Arrays* script_arrays = nullptr;
    NextFigure* script_nextFigure = nullptr;
    MovingDown* script_movingDown = nullptr;
    MovingLeftRight* script_movingLR = nullptr;
    RotationRight* script_rotationRight = nullptr;
    RotationLeft* script_rotationLeft = nullptr;
    DeleteRows* script_deleteRows = nullptr;
    FallStaticBlocks* script_fallStaticBlocks = nullptr;
    Score* script_score = nullptr;
    // This reference and those to TimerAfterPause, Options, About and LangController come from the
    // object "Canvas_WorldSpace", script_buttons from "Canvas", and the others from the object
    // that carries the GameManager.
    MainMenu* script_mainMenu = nullptr;
    TimerAfterPause* script_timerAfterPause = nullptr;
    Buttons* script_buttons = nullptr;
    Pause* script_pause = nullptr;
    SaveGame* script_saveGame = nullptr;
    LoadGame* script_loadGame = nullptr;
    ExitGame* script_exitGame = nullptr;
    // NewGame and LoadGame::Load test this one for null before they note the start frame.
    GameOver* script_gameOver = nullptr;
    Options* script_options = nullptr;
    About* script_about = nullptr;
    LangController* script_langController = nullptr;
    SoundPlayer* script_soundPlayer = nullptr;
    MusicPlayer* script_musicPlayer = nullptr;
    NameGameAnimation* script_nameGameAnimation = nullptr;
    JoystickController* script_joystickController = nullptr;

    // Configuration, set in the scene.
    int sizeX = 0;
    // Both sizes have to be set before Awake, which creates the grids from them; a later change
    // does not resize anything.
    int sizeY = 0;
    // The fall interval at the start of a game, in seconds. It is also the upper limit for an
    // interval read from a saved game.
    float timeDelay = 0.0f;
    float timeDelayStep = 0.0f;
    float timeDelayMin = 0.0f;
    float timeDelayFastFall = 0.0f;
    float timeDelayLeftRight = 0.0f;
    float timeDelayFallStaticBloks = 0.0f;
    // The cell code written wherever the game-over picture has an 'N'. With 0 those cells could
    // not be told from the empty ones.
    int numberGameOverTile = 0;

    // Running timers.
    float timer = 0.0f;
    // NewGame does not itself reset these timers.
    float timerFastFall = 0.0f;
    float timerFallStaticBlocks = 0.0f;

    platform::VirtualJoystick* joystick = nullptr;
    // The audio sources, not to be confused with the components script_soundPlayer and
    // script_musicPlayer. Awake does not fill them.
    platform::AudioSource* soundPlayer = nullptr;
    platform::AudioSource* musicPlayer = nullptr;

    // Screen panels and world objects, set in the scene.
    platform::SceneObject* GO_panelMainMenu = nullptr;
    platform::SceneObject* GO_panelExitGame = nullptr;
    platform::SceneObject* GO_panelGameButtons = nullptr;
    platform::SceneObject* GO_panelScore = nullptr;
    platform::SceneObject* GO_panelTimerCounterAfterPause = nullptr;
    platform::SceneObject* GO_panelGameOver = nullptr;
    platform::SceneObject* GO_gameName = nullptr;
    platform::SceneObject* GO_panelOptions = nullptr;
    platform::SceneObject* GO_panelOptions_Buttons = nullptr;
    platform::SceneObject* GO_panelOptions_Audio = nullptr;
    platform::SceneObject* GO_panelOptions_Language = nullptr;
    platform::SceneObject* GO_panelOptions_Controls = nullptr;
    // Has to reach its final length before Reflect runs, since that registers one entry for each
    // element.
    std::vector<platform::SceneObject*> GO_panelOptions_Controls_controlPanelButtons;
    platform::SceneObject* GO_panelAbout = nullptr;
    platform::SceneObject* GO_world_field = nullptr;
    platform::SceneObject* GO_world_boarder = nullptr;
    platform::SceneObject* GO_world_nextFigure = nullptr;
    // Hidden together with the continue button when a finished game returns to the main menu, as
    // its save is wiped then.
    platform::SceneObject* GO_panelMainMenu_buttonLoadGame = nullptr;
    platform::SceneObject* GO_panelMainMenu_buttonContinue = nullptr;
    // May be null; Start shows it only if it is there.
    platform::SceneObject* GO_BG = nullptr;

private:
    // T is deduced from the pointer passed in, so the field's type alone decides which component
    // is looked up. The field is assigned in both cases, so no earlier pointer survives when the
    // object is missing.
    template <class T>
    void TakeFrom(platform::SceneObject* object, T*& reference) {
        reference = object != nullptr ? object->GetComponent<T>() : nullptr;
    }
};
