/*
 * Restores a saved game from the preference store into Global and redraws the board. Stored values
 * pass through the Loadable functions first, so a missing or damaged entry becomes a usable value
 * instead of reaching the game.
 */
#include "flow/LoadGame.h"

#include <cmath>

#include "core/BoardTables.h"
#include "core/CellCode.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "flow/PreferenceKeys.h"
#include "flow/SaveGame.h"
#include "flow/GameOver.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"
#include "rows/FallStaticBlocks.h"
#include "rows/Score.h"
#include "view/DrawTiles.h"
#include "view/NextFigure.h"

void LoadGame::Awake() { gameManager = GetObject().GetComponent<GameManager>(); }

// An index outside 0 to 6 would reach past the figure table, so 7 or -1 becomes 0.
int LoadGame::LoadableFigure(int stored) { return tables::IsFigure(stored) ? stored : 0; }

// With seven figures the accepted codes are 1 to 7 and 11 to 17. Codes 8, 9, 18 and 19 lie in the
// ranges of CellCode.h but belong to no figure, so they load as empty.
int LoadGame::LoadableCell(int stored) {
    const bool falling = stored >= cell::FallingCode(0) && stored <= cell::FallingCode(tables::kFigureCount - 1);
    const bool fixed = stored >= cell::FallingCode(0) + cell::kStaticOffset &&
                       stored <= cell::FallingCode(tables::kFigureCount - 1) + cell::kStaticOffset;
    return falling || fixed ? stored : cell::kEmpty;
}

// With a starting interval of 1.0 a stored 0.4 is kept, while 0, 1.5 or NaN gives 1.0.
float LoadGame::LoadableFallInterval(float stored, float startingInterval) {
    return std::isfinite(stored) && stored > 0.0f && stored <= startingInterval ? stored : startingInterval;
}

void LoadGame::Load() {
    if (gameManager->script_gameOver != nullptr) gameManager->script_gameOver->gameStartFrame = GetEngine().Clock().frame;
    platform::PreferenceStore& store = GetEngine().Preferences();
    Global::score = Score::LoadableScore(store.GetInt(pref::kCurrentScore));
    gameManager->script_score->WriteScore(Global::score);
    gameManager->script_fallStaticBlocks->isFallStaticBlocks = false;
    gameManager->script_fallStaticBlocks->maxDeletingRows = 4;
    Global::timeMoveDelay = LoadableFallInterval(store.GetFloat(pref::kTimeMoveDelay), gameManager->timeDelay);
    Global::timeMoveDelayFastFall = gameManager->timeDelayFastFall;
    // The field must be filled before the drawing calls below.
    FieldArrayInitializationLoading();
    gameManager->ClearBufferField();
    gameManager->ClearBufferFieldStatic();
    gameManager->script_nextFigure->NextFigureTileInit(LoadableFigure(store.GetInt(pref::kNextFigure)));
    gameManager->script_drawTiles->DrawField();
    gameManager->script_drawTiles->DrawStaticBlocks();
    Global::isGame = true;
}

// Writes every cell of the board, so nothing of the previous game remains. The keys come from
// SaveGame::CellKey.
void LoadGame::FieldArrayInitializationLoading() {
    const platform::PreferenceStore& store = GetEngine().Preferences();
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) Global::field(x, y) = LoadableCell(store.GetInt(SaveGame::CellKey(x, y)));
    }
}

void LoadGame::Reflect(platform::Reflection& r) { r.Operation("Load", [this] { Load(); }); }
