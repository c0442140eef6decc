/*
 * Passes touches on the on-screen buttons to the movement, rotation and pause scripts reached
 * through the game manager, and swaps each button's sprite to match. Awake must have found the
 * manager before a handler runs, since the handlers go straight through it. Moves and the fast
 * fall also raise held flags in Global, which the joystick code sets too, and their releases go
 * through the scripts' LetGo calls. Presses check the pause flag before acting on the figure, but
 * releases do not.
 */
#include "controls/Buttons.h"

#include "core/GameManager.h"
#include "core/Global.h"
#include "flow/PanelSwitch.h"
#include "flow/Pause.h"
#include "motion/MovingDown.h"
#include "motion/MovingLeftRight.h"
#include "motion/RotationLeft.h"
#include "motion/RotationRight.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiControls.h"

namespace {
// A button without an image is skipped, so its handler still does its work when no picture is
// assigned.
void SetLook(platform::Image* image, platform::SpriteId sprite) {
    if (image != nullptr) image->SetSprite(sprite);
}
}  // namespace

void Buttons::Awake() {
    // The manager is looked up on the object named "World", so renaming that object in the scene
    // leaves gameManager null.
    platform::SceneObject* world = GetObject().GetScene().Find("World");
    gameManager = world != nullptr ? world->GetComponent<GameManager>() : nullptr;
}

// Puts every button in its unpressed look, replacing whatever sprite its image had before.
void Buttons::Start() {
    SetLook(image_buttonPause, spr_buttonPause_unpressed_strong);
    SetLook(image_buttonDown, spr_buttonDown_unpressed_strong);
    SetLook(image_buttonLeft, spr_buttonLeft_unpressed_strong);
    SetLook(image_buttonRight, spr_buttonRight_unpressed_strong);
    SetLook(image_buttonRotateLeft, spr_buttonRotateLeft_unpressed_strong);
    SetLook(image_buttonRotateRight, spr_buttonRotateRight_unpressed_strong);
}

// A press of move-left moves at once even while the flag is still down, so a tap shorter than the
// repeat interval gives exactly one step. During a pause it only shows the pressed look.
void Buttons::Button_MoveLeft_Enter() {
    if (!Global::isPause) {
        gameManager->script_movingLR->MoveLeft();
        Global::isPressedLeftKey = true;
    }
    SetLook(image_buttonLeft, spr_buttonLeft_pressed_strong);
}

void Buttons::Button_MoveLeft_Exit() {
    // Not gated by the pause: a button held when the pause began and lifted during it must still
    // let go, or the move would stay held when play resumes.
    gameManager->script_movingLR->LetGoLeft();
    SetLook(image_buttonLeft, spr_buttonLeft_unpressed_strong);
}

// Move-right, unlike move-left, does nothing at all during a pause, not even its pressed look.
void Buttons::Button_MoveRight_Enter() {
    if (Global::isPause) return;
    gameManager->script_movingLR->MoveRight();
    // Raised only after the immediate step, and only when play is running, so a press made during
    // a pause leaves no held move behind.
    Global::isPressedRightKey = true;
    SetLook(image_buttonRight, spr_buttonRight_pressed_strong);
}

void Buttons::Button_MoveRight_Exit() {
    gameManager->script_movingLR->LetGoRight();
    SetLook(image_buttonRight, spr_buttonRight_unpressed_strong);
}

void Buttons::Button_MoveDownFastFall_Enter() {
    // Unlike the sideways moves there is no immediate step here, only the held flag. A press
    // during a pause shows the pressed look without raising the flag, and this handler does not
    // raise it later if the finger stays down; that takes a new press.
    if (!Global::isPause) Global::isPressedDownKey = true;
    SetLook(image_buttonDown, spr_buttonDown_pressed_strong);
}

void Buttons::Button_MoveDownFastFall_Exit() {
    gameManager->script_movingDown->LetGoFastFall();
    SetLook(image_buttonDown, spr_buttonDown_unpressed_strong);
}

void Buttons::Button_RotateRight_Enter() {
    // A turn happens once per press. No held flag is raised, so keeping the finger down does not
    // turn the figure again from here.
    if (Global::isPause) return;
    gameManager->script_rotationRight->RotateRight();
    SetLook(image_buttonRotateRight, spr_buttonRotateRight_pressed_strong);
}

// With no held state to let go, a release only restores the look. It does so during a pause too,
// so a button pressed just before one does not stay drawn as pressed.
void Buttons::Button_RotateRight_Exit() { SetLook(image_buttonRotateRight, spr_buttonRotateRight_unpressed_strong); }

void Buttons::Button_RotateLeft_Enter() {
    if (Global::isPause) return;
    gameManager->script_rotationLeft->RotateLeft();
    SetLook(image_buttonRotateLeft, spr_buttonRotateLeft_pressed_strong);
}

void Buttons::Button_RotateLeft_Exit() { SetLook(image_buttonRotateLeft, spr_buttonRotateLeft_unpressed_strong); }

void Buttons::Button_Pause() {
    // The pause is requested first; then, if the panel is still showing, it is taken off the
    // screen, so a pause pressed while it is up does not leave it there.
    gameManager->script_pause->Paused();
    if (flow::IsShown(gameManager->GO_panelTimerCounterAfterPause)) flow::Hide(gameManager->GO_panelTimerCounterAfterPause);
    // This button has no pressed sprite in this class, so a click sets the unpressed look again.
    SetLook(image_buttonPause, spr_buttonPause_unpressed_strong);
}

// Publishes the handlers and image slots under text names, which must stay in step with whatever
// refers to them by name. Each lambda holds a plain pointer to this component, so it may be called
// only while the component lives.
void Buttons::Reflect(platform::Reflection& r) {
    r.Operation("Button_MoveLeft_Enter", [this] { Button_MoveLeft_Enter(); });
    r.Operation("Button_MoveLeft_Exit", [this] { Button_MoveLeft_Exit(); });
    r.Operation("Button_MoveRight_Enter", [this] { Button_MoveRight_Enter(); });
    r.Operation("Button_MoveRight_Exit", [this] { Button_MoveRight_Exit(); });
    r.Operation("Button_MoveDownFastFall_Enter", [this] { Button_MoveDownFastFall_Enter(); });
    r.Operation("Button_MoveDownFastFall_Exit", [this] { Button_MoveDownFastFall_Exit(); });
    r.Operation("Button_RotateRight_Enter", [this] { Button_RotateRight_Enter(); });
    r.Operation("Button_RotateRight_Exit", [this] { Button_RotateRight_Exit(); });
    r.Operation("Button_RotateLeft_Enter", [this] { Button_RotateLeft_Enter(); });
    r.Operation("Button_RotateLeft_Exit", [this] { Button_RotateLeft_Exit(); });
    r.Operation("Button_Pause", [this] { Button_Pause(); });
    r.Image("image_buttonPause", image_buttonPause);
    r.Image("image_buttonDown", image_buttonDown);
    r.Image("image_buttonLeft", image_buttonLeft);
    r.Image("image_buttonRight", image_buttonRight);
    r.Image("image_buttonRotateLeft", image_buttonRotateLeft);
    r.Image("image_buttonRotateRight", image_buttonRotateRight);
}
