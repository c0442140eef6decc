#pragma once
// The main menu, the hub of the game: which panels are up when the scene starts, the best result
// on eight digit labels, and the six buttons (New Game, Continue, Load, Options, About, Exit).
#include <vector>

#include "platform/scene/Component.h"

namespace platform {
class TextLabel;
}

class GameManager;

class MainMenu : public platform::Component {
public:
    std::string_view TypeName() const override { return "MainMenu"; }
    void Awake() override;
    void Start() override;
    void Reflect(platform::Reflection& reflection) override;

    void SetStartPanels();
    // Shows `score` right-aligned with leading zeros; a score that does not fit changes nothing.
    void SetBestResult(int score);
    // A score above the stored best result becomes the best result: stored, and shown here. An
    // equal or lower one changes nothing and writes nothing.
    void RecordBestResult(int score);

    void Button_NewGame();
    void Button_Continue();
    void Button_LoadGame();
    void Button_Options();
    void Button_About();
    void Button_Exit();

    GameManager* gameManager = nullptr;
    // Set in the scene: index 0 the leftmost digit.
    std::vector<platform::TextLabel*> text_numbers_bestResult;

private:
    // What New Game, Continue and Load bring up in place of the menu: the board and the game's
    // controls, and for Continue and Load the countdown.
    void ShowGame(bool withCountdown);
    // What the buttons that leave the menu for another screen do.
    void OpenScreen(platform::SceneObject* panel);
};
