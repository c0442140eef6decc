/*
 * Shows and hides the menu and the play screen as groups of the GameManager's panels, each passed
 * through Show or Hide, which skip a null one.
 */
#include "flow/PanelSwitch.h"

#include <array>

#include "core/GameManager.h"

namespace flow {
namespace {

// Both ShowPlayScreen and HidePlayScreen walk this list, so a panel added here (with the array
// size raised) is switched both ways.
std::array<platform::SceneObject*, 5> PlayScreen(const GameManager& gm) {
    return {gm.GO_world_field, gm.GO_world_boarder, gm.GO_world_nextFigure, gm.GO_panelGameButtons, gm.GO_panelScore};
}

}  // namespace

void ShowMainMenu(const GameManager& gm) {
    Show(gm.GO_panelMainMenu);
    Show(gm.GO_gameName);
}

void HideMainMenu(const GameManager& gm) {
    Hide(gm.GO_panelMainMenu);
    Hide(gm.GO_gameName);
}

void BackToMainMenu(const GameManager& gm, platform::SceneObject* screen) {
    Hide(screen);
    ShowMainMenu(gm);
}

void ShowPlayScreen(const GameManager& gm) {
    for (platform::SceneObject* panel : PlayScreen(gm)) Show(panel);
}

void HidePlayScreen(const GameManager& gm) {
    for (platform::SceneObject* panel : PlayScreen(gm)) Hide(panel);
}

}  // namespace flow
