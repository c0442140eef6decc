/*
 * Clears the full rows left by a landing in one pass over the board, and sets off the rewards and
 * the settling. The number of rows goes into Global::countOfDeletingRows, which sets the sound's
 * vibration and the points, and which the settling later counts down. Each cleared row also leaves
 * its number with FallStaticBlocks, where the settling begins its search. The gaps stay open until
 * a short sequence arms that component.
 */
#include "rows/DeleteRows.h"

#include "core/CellCode.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "platform/scene/Reflection.h"
#include "rows/FallStaticBlocks.h"
#include "rows/Score.h"
#include "ui/SoundPlayer.h"
#include "ui/Vibration.h"
#include "view/DrawTiles.h"
#include "view/Tile.h"

void DeleteRows::Awake() { gameManager = GetObject().GetComponent<GameManager>(); }

// Clearing moves no other row, so the rows still to be tested keep their numbers during the pass.
// Going upward in row number leaves the lowest cleared row on the board as the anchor.
void DeleteRows::CheckForDeleteRows() {
    Global::countOfDeletingRows = 0;
    for (int row = 0; row < Global::sizeY; ++row) {
        if (IsFullRow(row)) {
            DeleteRow(row);
            ++Global::countOfDeletingRows;
        }
    }
    if (Global::countOfDeletingRows > 0) {
        gameManager->script_soundPlayer->Sound_DeleteRows();
        vibration::Play(GetEngine(), vibration::ForRowsCleared(Global::countOfDeletingRows));
        SpeedUpFall();
        // AddScore changes Global::score, so it has to come before WriteScore reads it.
        gameManager->script_score->AddScore(Global::countOfDeletingRows);
        gameManager->script_score->WriteScore(Global::score);
    }
    // Runs even when no row was full.
    StartFallStaticBlocks();
}

// Once per clearing, whatever the number of rows. The floor is tested before the step is taken,
// so the interval may end up to one step below the floor; the next clearing sets it back to it.
void DeleteRows::SpeedUpFall() {
    // With a floor of 0.15 and a step of 0.05, an interval of 0.17 passes the test and becomes
    // 0.12; the next clearing puts it at 0.15.
    if (Global::timeMoveDelay >= gameManager->timeDelayMin) {
        Global::timeMoveDelay -= gameManager->timeDelayStep;
    } else {
        Global::timeMoveDelay = gameManager->timeDelayMin;
    }
}

bool DeleteRows::IsFullRow(int rowNumber) const {
    for (int x = 0; x < Global::sizeX; ++x) {
        if (!cell::IsStatic(Global::field(x, rowNumber))) return false;
    }
    return true;
}

void DeleteRows::Explode(int x, int y) {
    Tile* tile = Global::tiles(x, y);
    tile->SetTileEmpty();
    // The colour of the block's figure; a code without a colour keeps the effect's last colour.
    const int colour = cell::FigureOfStatic(Global::field(x, y));
    if (colour >= 0 && colour < static_cast<int>(tile->color_tile.size())) {
        tile->ps_explosion->SetStartColor(tile->color_tile[static_cast<std::size_t>(colour)]);
    }
    tile->ps_explosion->Play();
}

void DeleteRows::DeleteRow(int rowNumber) {
    for (int x = 0; x < Global::sizeX; ++x) {
        // Explode takes the colour from the cell's code, so the cell may be emptied only
        // afterwards.
        Explode(x, rowNumber);
        Global::field(x, rowNumber) = cell::kEmpty;
    }
    // Overwritten by each call: after rows 17 and 19 are cleared in that order, 19 remains.
    gameManager->script_fallStaticBlocks->startYPosForCheckingUp = rowNumber;
    gameManager->script_drawTiles->DrawField();
}

void DeleteRows::StartFallStaticBlocks() {
    FallStaticBlocks* settling = gameManager->script_fallStaticBlocks;
    // With a step delay of 0.05 s the flag is set after 0.05 s. The settling's timer runs only
    // while the flag is set, so from zero it needs another 0.05 s before the first step.
    StartSequence(platform::Sequence()
                      .Wait(0.1f - gameManager->timeDelayFallStaticBloks)
                      .Do([settling] { settling->isFallStaticBlocks = true; }));
}

void DeleteRows::Reflect(platform::Reflection& r) {
    r.Operation("CheckForDeleteRows", [this] { CheckForDeleteRows(); });
    r.OperationIntIn("DeleteRow", [this](int row) {
        if (row >= 0 && row < Global::sizeY) DeleteRow(row);
    }, {0, Global::sizeY - 1, "a row"});
}
