#include "rows/FallStaticBlocks.h"

#include <algorithm>

#include "core/CellCode.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"
#include "view/DrawTiles.h"

namespace {
constexpr int kCycleLength = 4;
}

void FallStaticBlocks::Awake() { gameManager = GetObject().GetComponent<GameManager>(); }

void FallStaticBlocks::FallingOfStaticBlocks() {
    if (!isFallStaticBlocks) return;
    gameManager->timerFallStaticBlocks += GetEngine().Clock().deltaTime;
    if (gameManager->timerFallStaticBlocks < gameManager->timeDelayFallStaticBloks) return;
    if (maxDeletingRows >= 1) SettleStep();
    gameManager->timerFallStaticBlocks = 0.0f;
}

void FallStaticBlocks::SettleStep() {
    if (const std::optional<int> row = RowToExamine(maxDeletingRows); row && IsEmptyRow(*row)) {
        MoveStaticBlockFromFieldToBufferField(*row);
        MoveStaticBlockInBufferFieldForOneToDown(*row);
        --Global::countOfDeletingRows;
        gameManager->script_drawTiles->DrawFieldFallingStaticBlocks(*row);
    }
    --maxDeletingRows;
    if (maxDeletingRows == 0) maxDeletingRows = kCycleLength;
}

// The candidate s + cycle - 3; off the usable rows (negative, or the bottom row or below) the row
// above it instead, if that one lies on the board.
std::optional<int> FallStaticBlocks::RowToExamine(int cycle) const {
    // (In 64 bits: no anchor or cycle, however far off the board, overflows.)
    const long long candidate = static_cast<long long>(startYPosForCheckingUp) + cycle - 3;
    if (candidate >= 0 && candidate < Global::sizeY - 1) return static_cast<int>(candidate);
    const long long above = candidate - 1;
    if (above >= 0 && above < Global::sizeY) return static_cast<int>(above);
    return std::nullopt;
}

bool FallStaticBlocks::IsEmptyRow(int row) const {
    for (int x = 0; x < Global::sizeX; ++x) {
        if (cell::IsStatic(Global::field(x, row))) return false;
    }
    return true;
}

// Only the rows lifted are cleared in the buffer and read back from it: rows below startY are
// neither (they are as the last step left them, and no one reads them).
void FallStaticBlocks::MoveStaticBlockFromFieldToBufferField(int startY) {
    const int last = std::min(startY, Global::sizeY - 1);
    if (last < 0) return;
    Global::bufferFieldStaticBlocks.FillRows(0, last, cell::kEmpty);
    for (int y = last; y >= 0; --y) {
        for (int x = 0; x < Global::sizeX; ++x) {
            if (cell::IsStatic(Global::field(x, y))) {
                Global::bufferFieldStaticBlocks(x, y) = Global::field(x, y);
                Global::field(x, y) = cell::kEmpty;
            }
        }
    }
}

void FallStaticBlocks::MoveStaticBlockInBufferFieldForOneToDown(int startY) {
    for (int y = 0; y <= std::min(startY, Global::sizeY - 2); ++y) {
        for (int x = 0; x < Global::sizeX; ++x) {
            if (cell::IsStatic(Global::bufferFieldStaticBlocks(x, y))) {
                Global::field(x, y + 1) = Global::bufferFieldStaticBlocks(x, y);
            }
        }
    }
}

void FallStaticBlocks::Reflect(platform::Reflection& r) {
    r.Field("isFallStaticBlocks", isFallStaticBlocks);
    r.FieldIn("maxDeletingRows", maxDeletingRows, {0, kCycleLength, "a step of the settling cycle"});
    r.FieldIn("startYPosForCheckingUp", startYPosForCheckingUp, {0, Global::sizeY - 1, "a row"});
    r.Operation("FallingOfStaticBlocks", [this] { FallingOfStaticBlocks(); });
}
