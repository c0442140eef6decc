#pragma once
// Turns the falling figure a quarter turn clockwise as seen on the screen, by its figure's
// table: one attempt per press of Left Alt, Right Control or E or of the on-screen button. A turn
// whose new cells are not all empty is refused; the square never turns.
#include "platform/scene/Component.h"

class GameManager;

class RotationRight : public platform::Component {
public:
    std::string_view TypeName() const override { return "RotationRight"; }
    void Awake() override;
    void Reflect(platform::Reflection& reflection) override;

    // Key handler, every frame while the game runs.
    void PressRightRotation();
    // One turn attempt: plays the sound, turns the figure if it can, redraws the field.
    void RotateRight();

    // The turn of each figure, named after its falling code; (n, m) is the figure's anchor.
    void RotateRightFigure1(int n, int m);
    void RotateRightFigure3(int n, int m);
    void RotateRightFigure4(int n, int m);
    void RotateRightFigure5(int n, int m);
    void RotateRightFigure6(int n, int m);
    void RotateRightFigure7(int n, int m);
    void RotateFigure2();  // the square: nothing to turn

    GameManager* gameManager = nullptr;
};
