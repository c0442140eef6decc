// "Canvas": the on-screen game controls: the moves and the fast fall for the left thumb, the two
// turns for the right, the pause button in the header's corner.
#include <string>

#include "controls/Buttons.h"
#include "core/GameManager.h"
#include "scene/Layout.h"
#include "scene/SceneParts.h"

namespace scene {

namespace {

using platform::SceneObject;

// A control button: its picture, pressed and released by touch (a slide off it releases it).
platform::Button& ControlButton(platform::Scene& scene, const std::string& name, SceneObject& parent,
                                platform::Rect rect, platform::Image*& image) {
    SceneObject& object = CanvasObject(scene, name, parent, rect);
    image = &object.AddComponent<platform::Image>();
    auto& button = object.AddComponent<platform::Button>();
    button.pressedTint = platform::Color::White();  // the pressed look is the pressed picture
    return button;
}

void BindHold(platform::Button& button, Buttons& buttons, void (Buttons::*enter)(), void (Buttons::*exit)()) {
    button.OnPress([&buttons, enter] { (buttons.*enter)(); });
    button.OnRelease([&buttons, exit] { (buttons.*exit)(); });
}

}  // namespace

void BuildCanvas(platform::Scene& scene, const GameContent& content, GameManager& manager) {
    using namespace layout;
    SceneObject& canvas = scene.CreateCanvasObject("Canvas");
    canvas.SetDrawOrder(20);
    auto& buttons = canvas.AddComponent<Buttons>();
    SceneObject& panel = Panel(scene, "PanelGameButtons", canvas);

    buttons.spr_buttonPause_unpressed_strong = content.Sprite("button_pause");
    buttons.spr_buttonLeft_unpressed_strong = content.Sprite("button_left");
    buttons.spr_buttonLeft_pressed_strong = content.Sprite("button_left_pressed");
    buttons.spr_buttonRight_unpressed_strong = content.Sprite("button_right");
    buttons.spr_buttonRight_pressed_strong = content.Sprite("button_right_pressed");
    buttons.spr_buttonDown_unpressed_strong = content.Sprite("button_down");
    buttons.spr_buttonDown_pressed_strong = content.Sprite("button_down_pressed");
    buttons.spr_buttonRotateLeft_unpressed_strong = content.Sprite("button_rotate_left");
    buttons.spr_buttonRotateLeft_pressed_strong = content.Sprite("button_rotate_left_pressed");
    buttons.spr_buttonRotateRight_unpressed_strong = content.Sprite("button_rotate_right");
    buttons.spr_buttonRotateRight_pressed_strong = content.Sprite("button_rotate_right_pressed");

    platform::Button& pause = ControlButton(scene, "ButtonPause", panel, kPauseButton, buttons.image_buttonPause);
    pause.pressedTint = platform::Color::Rgb(0xB8C4D8);  // the pause button's pressed look is the control's own
    pause.OnClick([&buttons] { buttons.Button_Pause(); });

    SceneObject& layout0 = Panel(scene, "ControlLayout0", panel);
    BindHold(ControlButton(scene, "ButtonLeft", layout0, ControlFromLeft(0), buttons.image_buttonLeft), buttons,
             &Buttons::Button_MoveLeft_Enter, &Buttons::Button_MoveLeft_Exit);
    BindHold(ControlButton(scene, "ButtonDown", layout0, ControlFromLeft(1), buttons.image_buttonDown), buttons,
             &Buttons::Button_MoveDownFastFall_Enter, &Buttons::Button_MoveDownFastFall_Exit);
    BindHold(ControlButton(scene, "ButtonRight", layout0, ControlFromLeft(2), buttons.image_buttonRight), buttons,
             &Buttons::Button_MoveRight_Enter, &Buttons::Button_MoveRight_Exit);
    BindHold(ControlButton(scene, "ButtonRotateLeft", layout0, ControlFromRight(1), buttons.image_buttonRotateLeft),
             buttons, &Buttons::Button_RotateLeft_Enter, &Buttons::Button_RotateLeft_Exit);
    BindHold(ControlButton(scene, "ButtonRotateRight", layout0, ControlFromRight(0), buttons.image_buttonRotateRight),
             buttons, &Buttons::Button_RotateRight_Enter, &Buttons::Button_RotateRight_Exit);

    manager.GO_panelGameButtons = &panel;
    manager.GO_panelOptions_Controls_controlPanelButtons = {&layout0};
}

}  // namespace scene
