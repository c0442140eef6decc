// "Canvas": the on-screen game controls: the moves and the fast fall for the left thumb, the two
// turns for the right, or one of three joysticks under the board; the pause button in the
// header's corner.
#include <array>
#include <string>
#include <vector>

#include "controls/Buttons.h"
#include "core/GameManager.h"
#include "platform/ui/VirtualJoystick.h"
#include "scene/Layout.h"
#include "scene/SceneParts.h"
#include "ui/Options.h"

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

// The joysticks of schemes 3, 4 and 5, each its own scheme object in the band under the board,
// handed to the options screen, which makes one of them the joystick in use.
void BuildJoysticks(platform::Scene& scene, const GameContent& content, SceneObject& panel,
                    std::vector<SceneObject*>& schemes) {
    using platform::JoystickKind;
    using platform::VirtualJoystick;
    SceneObject* canvasWorldSpace = scene.Find("Canvas_WorldSpace");
    Options* options = canvasWorldSpace != nullptr ? canvasWorldSpace->GetComponent<Options>() : nullptr;
    struct Stick {
        const char* name;
        JoystickKind kind;
        platform::Rect area;
        VirtualJoystick* Options::*slot;
    };
    const std::array<Stick, 3> sticks = {{
        {"JoystickFixed", JoystickKind::Fixed, layout::kFixedJoystickArea, &Options::fixedJoystick},
        {"JoystickFloating", JoystickKind::Floating, layout::kFloatingJoystickArea, &Options::floatingJoystick},
        {"JoystickDynamic", JoystickKind::Dynamic, layout::kFloatingJoystickArea, &Options::dynamicJoystick},
    }};
    for (const Stick& stick : sticks) {
        SceneObject& object = CanvasObject(scene, stick.name, panel, stick.area);
        object.SetAnchor(layout::kJoystickBandAnchor);
        auto& joystick = object.AddComponent<VirtualJoystick>();
        joystick.kind = stick.kind;
        joystick.baseSprite = content.Sprite("joystick_base");
        joystick.handleSprite = content.Sprite("joystick_handle");
        joystick.baseRadius = layout::kJoystickBaseRadius;
        joystick.handleRange = layout::kJoystickHandleRange;
        joystick.deadZone = layout::kJoystickDeadZone;
        if (options != nullptr) options->*stick.slot = &joystick;
        schemes.push_back(&object);
    }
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

    // Three layouts of the same five buttons; the options screen shows one. The buttons of the
    // first layout show their pressed pictures; those of the others darken while held.
    using Handler = void (Buttons::*)();
    struct Control {
        const char* name;
        platform::Image* Buttons::*image;
        Handler enter;
        Handler exit;
    };
    const std::array<Control, kControlCount> controls = {{
        {"ButtonLeft", &Buttons::image_buttonLeft, &Buttons::Button_MoveLeft_Enter, &Buttons::Button_MoveLeft_Exit},
        {"ButtonDown", &Buttons::image_buttonDown, &Buttons::Button_MoveDownFastFall_Enter,
         &Buttons::Button_MoveDownFastFall_Exit},
        {"ButtonRight", &Buttons::image_buttonRight, &Buttons::Button_MoveRight_Enter, &Buttons::Button_MoveRight_Exit},
        {"ButtonRotateLeft", &Buttons::image_buttonRotateLeft, &Buttons::Button_RotateLeft_Enter,
         &Buttons::Button_RotateLeft_Exit},
        {"ButtonRotateRight", &Buttons::image_buttonRotateRight, &Buttons::Button_RotateRight_Enter,
         &Buttons::Button_RotateRight_Exit},
    }};
    const std::array<platform::SpriteId, kControlCount> pictures = {
        buttons.spr_buttonLeft_unpressed_strong, buttons.spr_buttonDown_unpressed_strong,
        buttons.spr_buttonRight_unpressed_strong, buttons.spr_buttonRotateLeft_unpressed_strong,
        buttons.spr_buttonRotateRight_unpressed_strong};
    std::vector<SceneObject*> schemes;
    for (int scheme = 0; scheme < 3; ++scheme) {
        SceneObject& layoutObject = Panel(scene, ("ControlLayout" + std::to_string(scheme)).c_str(), panel);
        layoutObject.SetAnchor(kAnchorBottom);  // the controls' band at the canvas's foot
        for (int i = 0; i < kControlCount; ++i) {
            const Control& control = controls[static_cast<std::size_t>(i)];
            const std::string name = std::string(control.name) + (scheme == 0 ? "" : std::to_string(scheme));
            platform::Image* image = nullptr;
            platform::Button& button = ControlButton(scene, name, layoutObject, ControlRect(scheme, i), image);
            if (scheme == 0) {
                buttons.*control.image = image;
            } else {
                image->SetSprite(pictures[static_cast<std::size_t>(i)]);
                button.pressedTint = platform::Color::Rgb(0xA8B4C8);
            }
            BindHold(button, buttons, control.enter, control.exit);
        }
        schemes.push_back(&layoutObject);
    }
    BuildJoysticks(scene, content, panel, schemes);

    manager.GO_panelGameButtons = &panel;
    manager.GO_panelOptions_Controls_controlPanelButtons = schemes;
}

}  // namespace scene
