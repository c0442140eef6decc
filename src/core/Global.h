#pragma once
// The shared game state: static members only, alive for the whole run. Nothing is initialised
// explicitly: flags start false, numbers 0, grids absent until GameManager creates them.
#include <array>

#include "core/BoardTables.h"
#include "core/Grid.h"

class Tile;

using FigureTable = std::array<std::array<std::array<int, tables::kFigureCount>, 2>, 4>;  // [column offset][row][figure]

struct Global {
    static bool isPause;
    static bool isMusic;
    static bool isSound;
    static bool isGame;
    static bool isPressedDownKey;
    static bool isPressedLeftKey;
    static bool isPressedRightKey;
    static bool isRotating;
    static bool isJoystick;

    static int sizeX;
    static int sizeY;

    static Grid<int> field;
    static Grid<int> bufferField;
    static Grid<int> bufferFieldStaticBlocks;
    static Grid<int> gameOverField;
    static Grid<Tile*> tiles;
    static Grid<Tile*> tilesNextFigure;

    static int nextFigureNumber;
    static int score;
    static float timeMoveDelay;
    static float timeMoveDelayFastFall;
    static float timeMoveDelayLR;
    static int countOfDeletingRows;
    static FigureTable figures;

    // Back to the state of a fresh run (tests start every scene from here).
    static void Reset();
};
