/*
 * Keeps the tile views in step with the cell codes in Global::field. StartDrawGameField must come
 * first, because it fills Global::tiles and sizes the lit list that later drawing relies on. Each
 * tile reports to lit_ as its sprite comes or goes, which lets emptying pass over dark tiles.
 * SetFigureOnField writes falling codes into the field, then draws them and picks the next figure,
 * or ends the game when a cell it needs is taken.
 */
#include "view/DrawTiles.h"

#include <algorithm>

#include "core/BoardTables.h"
#include "core/CellCode.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "flow/GameOver.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"
#include "view/NextFigure.h"
#include "view/Tile.h"

void DrawTiles::Awake() { gameManager = GetObject().GetComponent<GameManager>(); }

void DrawTiles::StartDrawGameField() {
    platform::Scene& scene = GetObject().GetScene();
    // Must precede JoinBoard, which looks up the tile's place in this list at once.
    lit_.Resize(static_cast<std::size_t>(Global::sizeX * Global::sizeY));
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) {
            // On a 10 by 20 board cell (0, 0) stands at (-4.5, 10) and cell (9, 19) at (4.5, -9):
            // rows count downwards while y grows upwards.
            const platform::Vec3 position{static_cast<float>(x) - static_cast<float>(Global::sizeX) / 2.0f + 0.5f,
                                          static_cast<float>(Global::sizeY) / 2.0f - static_cast<float>(y), 0.0f};
            GO_tile = &scene.Instantiate(GO_pref_tile, position, "Tile");
            Tile* tile = GO_tile->GetComponent<Tile>();
            // Joining before SetTileEmpty means that a sprite set by the template is first listed
            // as lit and then properly taken off.
            tile->JoinBoard(y * Global::sizeX + x, lit_);
            Global::tiles(x, y) = tile;
            tile->SetTileEmpty();
            GO_tile->SetParent(GO_field);
        }
    }
}

// Every empty cell's tile emptied, every falling cell's tile drawn (in the order the board is
// scanned: each draws a random block sprite). Only the lit tiles can need emptying, so only they are
// looked at for it, and the tiles of the falling cells are the only ones the scan touches.
void DrawTiles::DrawField() {
    // The indices are gathered first because SetTileEmpty reaches lit_ through the tile's watcher
    // and removes the entry, which would upset a loop still walking that list.
    emptied_.clear();
    for (const int index : lit_.Cells()) {
        if (cell::IsEmpty(Global::field.AtIndex(static_cast<std::size_t>(index)))) emptied_.push_back(index);
    }
    for (const int index : emptied_) Global::tiles.AtIndex(static_cast<std::size_t>(index))->SetTileEmpty();
    for (int y = 0; y < Global::sizeY; ++y) {
        if (!cell::AnyFalling(Global::field.Row(y), Global::sizeX)) continue;
        for (int x = 0; x < Global::sizeX; ++x) {
            const int code = Global::field(x, y);
            if (cell::IsFalling(code)) Global::tiles(x, y)->SetTileAndColor(cell::FigureOfFalling(code));
        }
    }
}

void DrawTiles::DrawStaticBlocks() {
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) {
            const int code = Global::field(x, y);
            if (cell::IsStatic(code)) Global::tiles(x, y)->SetTileAndColor(cell::FigureOfStatic(code));
        }
    }
}

void DrawTiles::DrawFieldFallingStaticBlocks(int startYPos) {
    // Goes from the given row up to row 0, so rows further down keep their look. Falling cells
    // match neither branch and are left alone too.
    for (int y = std::min(startYPos, Global::sizeY - 1); y >= 0; --y) {  // (rows below the board do not exist)
        for (int x = 0; x < Global::sizeX; ++x) {
            const int code = Global::field(x, y);
            if (cell::IsStatic(code)) {
                Global::tiles(x, y)->SetTileAndColor(cell::FigureOfStatic(code));
            } else if (cell::IsEmpty(code) && lit_.IsLit(y * Global::sizeX + x)) {
                Global::tiles(x, y)->SetTileEmpty();  // (a tile that shows nothing stays so)
            }
        }
    }
}

void DrawTiles::DrawGameOverField() {
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) {
            // The picture replaces the field's own codes, so the state of the ended game is gone
            // from Global::field afterwards.
            Global::field(x, y) = Global::gameOverField(x, y);
            if (Global::field(x, y) == gameManager->numberGameOverTile) {
                Global::tiles(x, y)->SetTileGameOver();
            } else {
                Global::tiles(x, y)->SetTileEmpty();
            }
        }
    }
}

void DrawTiles::SetFigureOnField() {
    // A next figure past the figure table (set from outside by a way not checked) places the first.
    const int figure = tables::IsFigure(Global::nextFigureNumber) ? Global::nextFigureNumber : 0;
    // The figure's four columns straddle the middle: on a board 10 wide, middle is 5 and c = 0..3
    // lands in columns 3..6.
    const int middle = Global::sizeX / 2;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (Global::figures[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]
                               [static_cast<std::size_t>(figure)] != 1) {
                continue;
            }
            int& target = Global::field(middle + c - 2, r);
            if (cell::IsEmpty(target)) {
                target = cell::FallingCode(figure);
            } else if (!Global::isPause) {
                // The pause flag set here keeps a second blocked cell from ending the game again.
                // The loops still run on, so the figure's remaining free cells are filled.
                gameManager->script_gameOver->GameEnd();
                Global::isPause = true;
            }
        }
    }
    // Skipped when the figure did not fit or the game was already paused: the field is not redrawn
    // and the preview keeps its figure.
    if (!Global::isPause) {
        DrawField();
        gameManager->script_nextFigure->SetRandomNextFigure(GetEngine().GameRandom().Range(0, tables::kFigureCount));
    }
}

void DrawTiles::Reflect(platform::Reflection& r) {
    r.Operation("StartDrawGameField", [this] { StartDrawGameField(); });
    r.Operation("DrawField", [this] { DrawField(); });
    r.Operation("DrawStaticBlocks", [this] { DrawStaticBlocks(); });
    r.OperationIntIn("DrawFieldFallingStaticBlocks", [this](int row) { DrawFieldFallingStaticBlocks(row); },
                     {0, Global::sizeY - 1, "a row"});
    r.Operation("DrawGameOverField", [this] { DrawGameOverField(); });
    r.Operation("SetFigureOnField", [this] { SetFigureOnField(); });
}
