/*
 * Maps a left turn to the shared turn routines. A key press passes from PressLeftRotation to
 * RotateLeft and on to rotation::Attempt, which finds the figure and calls back the method that
 * kTurns holds for it; that method applies its table. Awake must have set gameManager before a
 * turn, since RotateLeft dereferences it.
 */
#include "motion/RotationLeft.h"

#include "core/GameManager.h"
#include "motion/RotationTables.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"

void RotationLeft::Awake() { gameManager = GetObject().GetComponent<GameManager>(); }

void RotationLeft::PressLeftRotation() {
    using platform::Key;
    if (rotation::TurnKeyWentDown(GetEngine().Keys(), {Key::LeftControl, Key::RightAlt, Key::Q})) RotateLeft();
}

void RotationLeft::RotateLeft() {
    // Slots go by figure index while the method names go by falling code, so RotateLeftFigure3
    // sits in slot 2. Slot 1, the square, is null and Attempt skips it; RotateFigure2 is not
    // called from here.
    static constexpr rotation::FigureTurns<RotationLeft> kTurns = {
        &RotationLeft::RotateLeftFigure1, nullptr, &RotationLeft::RotateLeftFigure3, &RotationLeft::RotateLeftFigure4,
        &RotationLeft::RotateLeftFigure5, &RotationLeft::RotateLeftFigure6, &RotationLeft::RotateLeftFigure7};
    rotation::Attempt(*gameManager, *this, kTurns);
}

void RotationLeft::RotateLeftFigure1(int n, int m) { rotation::ApplyTable(rotation::kLeftL, n, m, *gameManager); }
void RotationLeft::RotateLeftFigure3(int n, int m) { rotation::ApplyTable(rotation::kLeftJ, n, m, *gameManager); }
void RotationLeft::RotateLeftFigure4(int n, int m) { rotation::ApplyTable(rotation::kLine, n, m, *gameManager); }
void RotationLeft::RotateLeftFigure5(int n, int m) { rotation::ApplyTable(rotation::kS, n, m, *gameManager); }
void RotationLeft::RotateLeftFigure6(int n, int m) { rotation::ApplyTable(rotation::kZ, n, m, *gameManager); }
void RotationLeft::RotateLeftFigure7(int n, int m) { rotation::ApplyTable(rotation::kLeftT, n, m, *gameManager); }
void RotationLeft::RotateFigure2() {}

void RotationLeft::Reflect(platform::Reflection& r) {
    r.Operation("PressLeftRotation", [this] { PressLeftRotation(); });
    r.Operation("RotateLeft", [this] { RotateLeft(); });
}
