#pragma once
// Showing and hiding the screen panels. The scene sets every panel; a scene built without one
// (a test's) simply has nothing to show or hide there.
#include "platform/scene/SceneObject.h"

class GameManager;

namespace flow {

inline void Show(platform::SceneObject* panel) {
    if (panel != nullptr) panel->SetShown(true);
}

inline void Hide(platform::SceneObject* panel) {
    if (panel != nullptr) panel->SetShown(false);
}

inline bool IsShown(const platform::SceneObject* panel) { return panel != nullptr && panel->IsShown(); }

// The main menu with the game's title above it: they come and go together (only the return from a
// game over brings the menu back without the title).
void ShowMainMenu(const GameManager& gm);
void HideMainMenu(const GameManager& gm);
// The way back from a screen: `screen` hidden, the main menu and the title shown.
void BackToMainMenu(const GameManager& gm, platform::SceneObject* screen);

// The play screen: the board (the field, its border, the next-figure box), the score and the
// game's controls; shown while a game is played, hidden in the menus.
void ShowPlayScreen(const GameManager& gm);
void HidePlayScreen(const GameManager& gm);

}  // namespace flow
