#include "controls/JoystickController.h"

#include "core/GameManager.h"
#include "core/Global.h"
#include "motion/MovingDown.h"
#include "motion/MovingLeftRight.h"
#include "motion/RotationRight.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/VirtualJoystick.h"

void JoystickController::Awake() { gameManager = GetObject().GetComponent<GameManager>(); }

// The rules are tried in order and the first that applies ends the update. The axes are snapped
// to -1, 0 and 1, so every comparison is exact.
void JoystickController::UpdateJoystick() {
    const platform::VirtualJoystick* stick = gameManager->joystick;
    const float h = stick != nullptr ? stick->Horizontal() : 0.0f;
    const float v = stick != nullptr ? stick->Vertical() : 0.0f;
    MovingLeftRight& moving = *gameManager->script_movingLR;

    if (v == -1.0f && h == 0.0f && !isTouchJoystick) {
        Global::isPressedDownKey = true;
        isTouchJoystick = true;
    } else if (v == 1.0f && h == 0.0f && !isTouchJoystick && !isJoystickRotateFigure) {
        gameManager->script_rotationRight->RotateRight();
        isTouchJoystick = true;
        isJoystickRotateFigure = true;
    } else if (h == -1.0f && v == 0.0f && !isTouchJoystick) {
        moving.MoveLeft();
        Global::isPressedLeftKey = true;
        isTouchJoystick = true;
    } else if (h == -1.0f && v == 0.0f) {
        Global::isPressedLeftKey = true;
    } else if (h == 1.0f && v == 0.0f && !isTouchJoystick) {
        // The move clears isTouchJoystick again, and so does every repeat of the held right move:
        // held right, this rule comes back on the frame after each repeat.
        moving.MoveRight();
        Global::isPressedRightKey = true;
        isTouchJoystick = true;
    } else if (h == 1.0f && v == 0.0f) {
        Global::isPressedRightKey = true;
    } else {
        ReleaseStep(h, v);
    }
}

void JoystickController::ReleaseIfLetGo() {
    const platform::VirtualJoystick* stick = gameManager->joystick;
    const bool centred = stick == nullptr || (stick->Horizontal() == 0.0f && stick->Vertical() == 0.0f);
    if (centred) ReleaseStep(0.0f, 0.0f);
}

// Each test on its own: a diagonal keeps whatever was held on its two sides.
void JoystickController::ReleaseStep(float horizontal, float vertical) {
    MovingLeftRight& moving = *gameManager->script_movingLR;
    if (horizontal >= 0.0f) moving.LetGoLeft();
    if (horizontal <= 0.0f) moving.LetGoRight();
    if (vertical >= 0.0f) gameManager->script_movingDown->LetGoFastFall();
    if (vertical <= 0.0f) isJoystickRotateFigure = false;
    isTouchJoystick = false;
}

void JoystickController::Reflect(platform::Reflection& r) {
    r.Field("isTouchJoystick", isTouchJoystick);
    r.Field("isJoystickRotateFigure", isJoystickRotateFigure);
    r.Operation("UpdateJoystick", [this] { UpdateJoystick(); });
}
