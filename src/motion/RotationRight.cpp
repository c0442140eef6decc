#include "motion/RotationRight.h"

#include "core/GameManager.h"
#include "core/Global.h"
#include "motion/RotationTables.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"

void RotationRight::Awake() { gameManager = GetObject().GetComponent<GameManager>(); }

void RotationRight::PressRightRotation() {
    if (Global::isPause) return;
    const platform::Keyboard& keys = GetEngine().Keys();
    using platform::Key;
    if (keys.WasPressedThisFrame(Key::LeftAlt) || keys.WasPressedThisFrame(Key::RightControl) ||
        keys.WasPressedThisFrame(Key::E)) {
        RotateRight();
    }
}

void RotationRight::RotateRight() {
    rotation::Attempt(*gameManager, [this](int code, int n, int m) {
        switch (code) {
            case 1: RotateRightFigure1(n, m); break;
            case 3: RotateRightFigure3(n, m); break;
            case 4: RotateRightFigure4(n, m); break;
            case 5: RotateRightFigure5(n, m); break;
            case 6: RotateRightFigure6(n, m); break;
            case 7: RotateRightFigure7(n, m); break;
            default: break;  // the square (2) and the unused codes 8 and 9 do not turn
        }
    });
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
