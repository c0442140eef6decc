/*
 * Gives the shared state its storage. Static storage starts zeroed, so flags are false and numbers
 * 0 without initialisers, and the grids start with no cells.
 */
#include "core/Global.h"

bool Global::isPause;
bool Global::isMusic;
bool Global::isSound;
bool Global::isGame;
bool Global::isPressedDownKey;
bool Global::isPressedLeftKey;
bool Global::isPressedRightKey;
bool Global::isRotating;
bool Global::isJoystick;
int Global::sizeX;
int Global::sizeY;
Grid<int> Global::field;
Grid<int> Global::bufferField;
Grid<int> Global::bufferFieldStaticBlocks;
Grid<int> Global::gameOverField;
Grid<Tile*> Global::tiles;
Grid<Tile*> Global::tilesNextFigure;
int Global::nextFigureNumber;
int Global::score;
float Global::timeMoveDelay;
float Global::timeMoveDelayFastFall;
float Global::timeMoveDelayLR;
int Global::countOfDeletingRows;
FigureTable Global::figures;

// Grids return to size 0, so no cell may be indexed until GameManager::Awake creates them again.
// Tile pointers are dropped, not deleted. A member added to Global must be added here too, or its
// value carries over.
void Global::Reset() {
    isPause = isMusic = isSound = isGame = false;
    isPressedDownKey = isPressedLeftKey = isPressedRightKey = isRotating = isJoystick = false;
    sizeX = sizeY = 0;
    field = bufferField = bufferFieldStaticBlocks = gameOverField = Grid<int>();
    tiles = tilesNextFigure = Grid<Tile*>();
    nextFigureNumber = score = countOfDeletingRows = 0;
    timeMoveDelay = timeMoveDelayFastFall = timeMoveDelayLR = 0.0f;
    figures = FigureTable{};
}
