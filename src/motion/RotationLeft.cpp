#include "motion/RotationLeft.h"

#include "core/GameManager.h"
#include "core/Global.h"
#include "motion/RotationTables.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"

void RotationLeft::Awake() { gameManager = GetObject().GetComponent<GameManager>(); }

void RotationLeft::PressLeftRotation() {
    if (Global::isPause) return;
    const platform::Keyboard& keys = GetEngine().Keys();
    using platform::Key;
    if (keys.WasPressedThisFrame(Key::LeftControl) || keys.WasPressedThisFrame(Key::RightAlt) ||
        keys.WasPressedThisFrame(Key::Q)) {
        RotateLeft();
    }
}

void RotationLeft::RotateLeft() {
    rotation::Attempt(*gameManager, [this](int code, int n, int m) {
        switch (code) {
            case 1: RotateLeftFigure1(n, m); break;
            case 3: RotateLeftFigure3(n, m); break;
            case 4: RotateLeftFigure4(n, m); break;
            case 5: RotateLeftFigure5(n, m); break;
            case 6: RotateLeftFigure6(n, m); break;
            case 7: RotateLeftFigure7(n, m); break;
            default: break;  // the square (2) and the unused codes 8 and 9 do not turn
        }
    });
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
