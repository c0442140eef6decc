#pragma once
// The on-screen game controls: presses and releases of the move, fast-fall and turn buttons drive
// the same flags and moves as the keys, and each button shows its pressed look while held.
#include "platform/scene/Component.h"
#include "platform/draw/SpriteView.h"

namespace platform {
class Image;
}

class GameManager;

class Buttons : public platform::Component {
public:
    std::string_view TypeName() const override { return "Buttons"; }
    void Awake() override;
    void Start() override;
    void Reflect(platform::Reflection& reflection) override;

    // _Enter when a touch goes down on the button, _Exit when it lifts or leaves it.
    void Button_MoveLeft_Enter();
    void Button_MoveLeft_Exit();
    void Button_MoveRight_Enter();
    void Button_MoveRight_Exit();
    void Button_MoveDownFastFall_Enter();
    void Button_MoveDownFastFall_Exit();
    void Button_RotateRight_Enter();
    void Button_RotateRight_Exit();
    void Button_RotateLeft_Enter();
    void Button_RotateLeft_Exit();
    // The pause button's click.
    void Button_Pause();

    GameManager* gameManager = nullptr;
    // Set in the scene.
    platform::Image* image_buttonPause = nullptr;
    platform::SpriteId spr_buttonPause_unpressed_strong = platform::kNoSprite;
    platform::Image* image_buttonDown = nullptr;
    platform::SpriteId spr_buttonDown_unpressed_strong = platform::kNoSprite;
    platform::SpriteId spr_buttonDown_pressed_strong = platform::kNoSprite;
    platform::Image* image_buttonLeft = nullptr;
    platform::Image* image_buttonRight = nullptr;
    platform::SpriteId spr_buttonLeft_unpressed_strong = platform::kNoSprite;
    platform::SpriteId spr_buttonLeft_pressed_strong = platform::kNoSprite;
    platform::SpriteId spr_buttonRight_unpressed_strong = platform::kNoSprite;
    platform::SpriteId spr_buttonRight_pressed_strong = platform::kNoSprite;
    platform::Image* image_buttonRotateLeft = nullptr;
    platform::Image* image_buttonRotateRight = nullptr;
    platform::SpriteId spr_buttonRotateLeft_unpressed_strong = platform::kNoSprite;
    platform::SpriteId spr_buttonRotateLeft_pressed_strong = platform::kNoSprite;
    platform::SpriteId spr_buttonRotateRight_unpressed_strong = platform::kNoSprite;
    platform::SpriteId spr_buttonRotateRight_pressed_strong = platform::kNoSprite;
};
