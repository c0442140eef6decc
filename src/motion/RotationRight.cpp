/*
 * Maps a right turn to the shared turn routines, which do the searching, checking and writing.
 * RotateRight passes its method table to rotation::Attempt; once the falling figure is found,
 * Attempt calls the matching method with the anchor, and that method names the table to apply.
 * gameManager comes from Awake, so no turn may run before it.
 */
#include "motion/RotationRight.h"

#include "core/GameManager.h"
#include "motion/RotationTables.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"

void RotationRight::Awake() { gameManager = GetObject().GetComponent<GameManager>(); }

void RotationRight::PressRightRotation() {
    using platform::Key;
    if (rotation::TurnKeyWentDown(GetEngine().Keys(), {Key::LeftAlt, Key::RightControl, Key::E})) RotateRight();
}

void RotationRight::RotateRight() {
    // The order must stay that of the figure indexes, because Attempt indexes this array directly:
    // swapping two entries would look for a figure among another's orientations. The null in slot
    // 1 leaves the square as it is.
    static constexpr rotation::FigureTurns<RotationRight> kTurns = {
        &RotationRight::RotateRightFigure1, nullptr, &RotationRight::RotateRightFigure3, &RotationRight::RotateRightFigure4,
        &RotationRight::RotateRightFigure5, &RotationRight::RotateRightFigure6, &RotationRight::RotateRightFigure7};
    rotation::Attempt(*gameManager, *this, kTurns);
}

void RotationRight::RotateRightFigure1(int n, int m) { rotation::ApplyTable(rotation::kRightL, n, m, *gameManager); }
void RotationRight::RotateRightFigure3(int n, int m) { rotation::ApplyTable(rotation::kRightJ, n, m, *gameManager); }
void RotationRight::RotateRightFigure4(int n, int m) { rotation::ApplyTable(rotation::kLine, n, m, *gameManager); }
void RotationRight::RotateRightFigure5(int n, int m) { rotation::ApplyTable(rotation::kS, n, m, *gameManager); }
void RotationRight::RotateRightFigure6(int n, int m) { rotation::ApplyTable(rotation::kZ, n, m, *gameManager); }
void RotationRight::RotateRightFigure7(int n, int m) { rotation::ApplyTable(rotation::kRightT, n, m, *gameManager); }
void RotationRight::RotateFigure2() {}

void RotationRight::Reflect(platform::Reflection& r) {
    r.Operation("PressRightRotation", [this] { PressRightRotation(); });
    r.Operation("RotateRight", [this] { RotateRight(); });
}
