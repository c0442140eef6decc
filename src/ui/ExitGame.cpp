/*
 * Answers the two buttons of the exit question and paints the tile face shown with it. Awake takes
 * the GameManager from the same object, and both buttons reach the sound, the saving and the
 * panels through it. The face is painted at Start and again on each No.
 */
#include "ui/ExitGame.h"

#include "core/GameManager.h"
#include "flow/PanelSwitch.h"
#include "flow/SaveGame.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"
#include "ui/SoundPlayer.h"

void ExitGame::Awake() { gameManager = GetObject().GetComponent<GameManager>(); }

void ExitGame::Start() { DrawSadSmileTiles(); }

void ExitGame::DrawSadSmileTiles() {
    if (colors_sadSmileTiles.empty() || sprt_figures.empty() || sr_smileTiles.empty()) return;
    platform::Random& random = GetEngine().GameRandom();
    // The result is used as an index as it stands, so Range has to leave its upper bound out:
    // three colours give 0, 1 or 2.
    const platform::Color colour =
        colors_sadSmileTiles[static_cast<std::size_t>(random.Range(0, static_cast<int>(colors_sadSmileTiles.size())))];
    for (platform::SpriteView* tile : sr_smileTiles) {
        tile->SetSprite(sprt_figures[static_cast<std::size_t>(random.Range(0, static_cast<int>(sprt_figures.size())))]);
        tile->SetColor(colour);
    }
}

void ExitGame::Button_Yes() {
    gameManager->script_soundPlayer->Sound();
    // Saving comes before Quit, while the game is still running.
    gameManager->script_saveGame->Save();
    GetEngine().Os().Quit();
}

void ExitGame::Button_No() {
    gameManager->script_soundPlayer->Sound();
    DrawSadSmileTiles();
    flow::BackToMainMenu(*gameManager, gameManager->GO_panelExitGame);
}

void ExitGame::Reflect(platform::Reflection& r) {
    r.Operation("DrawSadSmileTiles", [this] { DrawSadSmileTiles(); });
    r.Operation("Button_Yes", [this] { Button_Yes(); });
    r.Operation("Button_No", [this] { Button_No(); });
    r.SpriteViews("sr_smileTiles", sr_smileTiles);
}
