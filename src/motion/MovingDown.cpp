/*
 * Turns elapsed time into single downward steps of the falling figure. MovingDownFall feeds one of
 * two timers, depending on Global::isPressedDownKey, and calls MoveDown when that timer is full.
 * MoveDown collects the falling cells into falling_, then either shifts them one row or treats the
 * step as a landing: blocks made static, rows checked, next figure placed, game saved. falling_
 * describes the board only within that step, so the public checks scan the field themselves.
 */
#include "motion/MovingDown.h"

#include "core/CellCode.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"
#include "flow/SaveGame.h"
#include "rows/DeleteRows.h"
#include "ui/SoundPlayer.h"
#include "view/DrawTiles.h"

void MovingDown::Awake() { gameManager = GetObject().GetComponent<GameManager>(); }

void MovingDown::Start() { gameManager->ClearBufferField(); }

void MovingDown::MovingDownFall() {
    const float dt = GetEngine().Clock().deltaTime;
    if (Global::isPressedDownKey) {
        gameManager->timerFastFall += dt;
        if (gameManager->timerFastFall >= Global::timeMoveDelayFastFall) {
            gameManager->timerFastFall = 0.0f;
            // The normal timer restarts too, so letting go of the key gives a full interval before
            // the next step. It does not grow while the fast fall is held.
            gameManager->timer = 0.0f;
            MoveDown();
        }
        return;
    }
    gameManager->timer += dt;
    // During a rotation the timer keeps growing but the step waits. With an interval of 0.5 s and
    // a rotation that ends at 0.6 s, the figure drops on the first call after it.
    if (gameManager->timer >= Global::timeMoveDelay && !Global::isRotating) {
        gameManager->timer = 0.0f;
        gameManager->timerFastFall = 0.0f;
        MoveDown();
    }
}

void MovingDown::PressDown() {
    const platform::Keyboard& keys = GetEngine().Keys();
    using platform::Key;
    if (keys.WasPressedThisFrame(Key::DownArrow) || keys.WasPressedThisFrame(Key::S)) {
        // A press only marks the fast fall as held; the steps come from MovingDownFall once
        // timerFastFall is full.
        Global::isPressedDownKey = true;
    } else {
        ReleaseDown();
    }
}

void MovingDown::ReleaseDown() {
    const platform::Keyboard& keys = GetEngine().Keys();
    using platform::Key;
    if (keys.WasReleasedThisFrame(Key::DownArrow) || keys.WasReleasedThisFrame(Key::S)) Global::isPressedDownKey = false;
}

void MovingDown::LetGoFastFall() {
    Global::isPressedDownKey = false;
    gameManager->timerFastFall = 0.0f;
}

void MovingDown::MoveDown() {
    gameManager->script_soundPlayer->Sound();
    gameManager->ClearBufferField();
    FindFalling();
    // A board with no falling cell takes the landing path too: nothing is made static, but the
    // rows are checked and a next figure can be placed.
    if (falling_.empty() || IsOnBottom()) {
        for (const FallingCell& c : falling_) Global::field(c.x, c.y) += cell::kStaticOffset;  // SetFigureToStatic
        // The landed cells must be static by now, so that the row check sees them as blocks.
        gameManager->script_deleteRows->CheckForDeleteRows();
        // This comes before the save, so the stored board includes the figure just placed.
        if (!gameManager->IsCheckFigureOnField()) gameManager->script_drawTiles->SetFigureOnField();
        // The saved game follows play at each landing (a page or a program may be closed without a
        // word): the whole game of this moment, written by the flush at the end of the frame.
        gameManager->script_saveGame->Save();
    } else {
        // Every falling cell one row down (none is in the bottom row, none stands on a block).
        for (const FallingCell& c : falling_) Global::field(c.x, c.y) = cell::kEmpty;
        // Writing waits until every old cell is empty. In a single loop, a cell moved from row 4
        // to row 5 would be wiped when the figure's own row 5 cell was cleared.
        for (const FallingCell& c : falling_) Global::field(c.x, c.y + 1) = c.code;
    }
    gameManager->script_drawTiles->DrawField();
}

void MovingDown::FindFalling() {
    falling_.clear();
    for (int y = 0; y < Global::sizeY; ++y) {
        // Rows without a falling cell are skipped whole.
        if (!cell::AnyFalling(Global::field.Row(y), Global::sizeX)) continue;
        for (int x = 0; x < Global::sizeX; ++x) {
            const int code = Global::field(x, y);
            if (cell::IsFalling(code)) falling_.push_back({x, y, code});
        }
    }
}

bool MovingDown::IsOnBottom() const {
    for (const FallingCell& c : falling_) {
        // The bottom row is tested first, so the field is never read below its last row: with 40
        // rows, y = 39 returns before y + 1 = 40 is looked up.
        if (c.y == Global::sizeY - 1 || cell::IsStatic(Global::field(c.x, c.y + 1))) return true;
    }
    return false;
}

// Gives the answer of IsOnBottom from the field itself, so it needs no FindFalling before it.
bool MovingDown::IsCheckBottom() const {
    const int bottom = Global::sizeY - 1;
    for (int x = 0; x < Global::sizeX; ++x) {
        if (cell::IsFalling(Global::field(x, bottom))) return true;
    }
    for (int y = 0; y < Global::sizeY - 1; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) {
            if (cell::IsFalling(Global::field(x, y)) && cell::IsStatic(Global::field(x, y + 1))) return true;
        }
    }
    return false;
}

// Does the landing conversion by scanning the whole field, independent of falling_. A converted
// cell must no longer count as falling, or a second call would add the offset again.
void MovingDown::SetFigureToStatic() {
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) {
            if (cell::IsFalling(Global::field(x, y))) Global::field(x, y) += cell::kStaticOffset;
        }
    }
}

void MovingDown::Reflect(platform::Reflection& r) {
    r.Operation("MovingDownFall", [this] { MovingDownFall(); });
    r.Operation("PressDown", [this] { PressDown(); });
    r.Operation("MoveDown", [this] { MoveDown(); });
    r.Operation("SetFigureToStatic", [this] { SetFigureToStatic(); });
}
