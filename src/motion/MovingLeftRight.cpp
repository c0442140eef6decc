/*
 * Moves the falling figure sideways, one column on a key press and again at intervals while the
 * direction is held. PressRight and PressLeft keep the held flags in Global and hand over to
 * RepeatWhileHeld, which calls the same move as the press did. A move first asks whether a wall or
 * a static block is in the way, and only then does ShiftFigure carry the figure across through
 * Global::bufferField. ShiftFigure itself tests nothing, so those checks must come before it.
 */
#include "motion/MovingLeftRight.h"

#include "controls/JoystickController.h"
#include "core/CellCode.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"
#include "ui/SoundPlayer.h"
#include "view/DrawTiles.h"

namespace {

bool WentDown(const platform::Keyboard& keys, platform::Key arrow, platform::Key letter) {
    return keys.WasPressedThisFrame(arrow) || keys.WasPressedThisFrame(letter);
}

bool WentUp(const platform::Keyboard& keys, platform::Key arrow, platform::Key letter) {
    return keys.WasReleasedThisFrame(arrow) || keys.WasReleasedThisFrame(letter);
}

// A falling cell at column x whose neighbour at x + dx is a static block.
bool IsBesideStaticBlock(int x, int y, int dx) {
    // Reads the neighbour without a bounds test, so callers pass only x values for which x + dx is
    // on the board.
    return cell::IsFalling(Global::field(x, y)) && cell::IsStatic(Global::field(x + dx, y));
}

bool ColumnHoldsFalling(int x) {
    for (int y = 0; y < Global::sizeY; ++y) {
        if (cell::IsFalling(Global::field(x, y))) return true;
    }
    return false;
}

}  // namespace

void MovingLeftRight::Awake() { gameManager = GetObject().GetComponent<GameManager>(); }

void MovingLeftRight::PressRight() {
    const platform::Keyboard& keys = GetEngine().Keys();
    using platform::Key;
    if (WentDown(keys, Key::RightArrow, Key::D)) {
        Global::isPressedRightKey = true;
        MoveRight();
    } else {
        ReleaseRight();
    }
    // Runs whichever branch was taken, because the held flag outlasts the frame of the press. The
    // press frame's own time counts towards the first repeat.
    RepeatWhileHeld(Global::isPressedRightKey, timerRight, &MovingLeftRight::MoveRight);
}

void MovingLeftRight::PressLeft() {
    const platform::Keyboard& keys = GetEngine().Keys();
    using platform::Key;
    if (WentDown(keys, Key::LeftArrow, Key::A)) {
        // Pressing A while LeftArrow already holds the direction adds no step and leaves the
        // repeat timer running. PressRight, by contrast, moves on every new press.
        if (!Global::isPressedLeftKey) {
            Global::isPressedLeftKey = true;
            MoveLeft();
        }
    } else {
        ReleaseLeft();
    }
    RepeatWhileHeld(Global::isPressedLeftKey, timerLeft, &MovingLeftRight::MoveLeft);
}

void MovingLeftRight::RepeatWhileHeld(bool held, float& timer, void (MovingLeftRight::*move)()) {
    if (!held) return;
    timer += GetEngine().Clock().deltaTime;
    if (timer >= Global::timeMoveDelayLR) {
        // The excess time is dropped, so one call makes at most one move: with a delay of 0.1 s, a
        // frame of 0.25 s still shifts the figure by one column.
        timer = 0.0f;
        (this->*move)();
    }
}

void MovingLeftRight::ReleaseRight() {
    if (WentUp(GetEngine().Keys(), platform::Key::RightArrow, platform::Key::D)) LetGoRight();
}

void MovingLeftRight::ReleaseLeft() {
    if (WentUp(GetEngine().Keys(), platform::Key::LeftArrow, platform::Key::A) && Global::isPressedLeftKey) LetGoLeft();
}

void MovingLeftRight::LetGoRight() {
    Global::isPressedRightKey = false;
    // An emptied timer makes the next hold wait the full delay before it repeats.
    timerRight = 0.0f;
}

void MovingLeftRight::LetGoLeft() {
    Global::isPressedLeftKey = false;
    timerLeft = 0.0f;
}

// Lifts the whole figure into the buffer, then puts it down dx columns away. The figure must have
// room: a cell at the edge it moves towards would be lifted and not put back, and a static block
// in the way would be overwritten.
void MovingLeftRight::ShiftFigure(int dx) {
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) {
            if (cell::IsFalling(Global::field(x, y))) {
                // Moving cells within the field in one scan would meet them again: going right, a
                // cell moved from column 3 to 4 would be found at 4 and moved once more.
                Global::bufferField(x, y) = Global::field(x, y);
                Global::field(x, y) = cell::kEmpty;
            }
        }
    }
    // Only columns whose target lies on the board: 1..W-1 to the left, 0..W-2 to the right.
    const int firstX = dx < 0 ? 1 : 0;
    const int lastX = dx < 0 ? Global::sizeX - 1 : Global::sizeX - 2;
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = firstX; x <= lastX; ++x) {
            if (cell::IsFalling(Global::bufferField(x, y))) {
                Global::field(x + dx, y) = Global::bufferField(x, y);
                // Each copy is removed as it is used; one left behind would be put down again by
                // the next shift.
                Global::bufferField(x, y) = cell::kEmpty;
            }
        }
    }
    gameManager->script_drawTiles->DrawField();
}

void MovingLeftRight::MoveLeft() {
    gameManager->script_soundPlayer->Sound();
    // IsCheckLeft returns true when the way is blocked. The sound above plays even when the figure
    // cannot move.
    if (!IsCheckLeft() && gameManager->IsCheckFigureOnField()) ShiftFigure(-1);
}

void MovingLeftRight::MoveRight() {
    gameManager->script_soundPlayer->Sound();
    if (!IsCheckRight() && gameManager->IsCheckFigureOnField()) ShiftFigure(+1);
    // Every move to the right, also a held one's repeat, lets the joystick act on its push again.
    if (Global::isJoystick && gameManager->script_joystickController != nullptr) {
        gameManager->script_joystickController->isTouchJoystick = false;
    }
}

bool MovingLeftRight::IsCheckLeft() const {
    // The wall is a case of its own, since column 0 has no left neighbour to test. The loop below
    // therefore starts at column 1.
    if (ColumnHoldsFalling(0)) return true;
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 1; x < Global::sizeX; ++x) {
            if (IsBesideStaticBlock(x, y, -1)) return true;
        }
    }
    return false;
}

bool MovingLeftRight::IsCheckRight() const {
    // The mirror case: the last column is tested for the wall, and the loop stops one column short
    // so that x + 1 stays on the board.
    if (ColumnHoldsFalling(Global::sizeX - 1)) return true;
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX - 1; ++x) {
            if (IsBesideStaticBlock(x, y, +1)) return true;
        }
    }
    return false;
}

void MovingLeftRight::Reflect(platform::Reflection& r) {
    r.FieldIn("timerLeft", timerLeft, platform::kSeconds);
    r.FieldIn("timerRight", timerRight, platform::kSeconds);
    r.Operation("PressRight", [this] { PressRight(); });
    r.Operation("PressLeft", [this] { PressLeft(); });
    r.Operation("MoveRight", [this] { MoveRight(); });
    r.Operation("MoveLeft", [this] { MoveLeft(); });
}
