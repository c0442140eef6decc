#pragma once
// Turns the falling figure a quarter turn counter-clockwise as seen on the screen, by its figure's
// table: one attempt per press of Left Control, Right Alt or Q or of the on-screen button. A turn
// whose new cells are not all empty is refused; the square never turns.
// The straight line, S and Z have two orientations and turn to the left as they turn to the right.
#include "platform/scene/Component.h"

class GameManager;

class RotationLeft : public platform::Component {
public:
    std::string_view TypeName() const override { return "RotationLeft"; }
    void Awake() override;
    void Reflect(platform::Reflection& reflection) override;

    // Key handler, every frame while the game runs.
    void PressLeftRotation();
    // One turn attempt: plays the sound, turns the figure if it can, redraws the field.
    void RotateLeft();

    // The turn of each figure, named after its falling code; (n, m) is the figure's anchor.
    void RotateLeftFigure1(int n, int m);
    void RotateLeftFigure3(int n, int m);
    void RotateLeftFigure4(int n, int m);
    void RotateLeftFigure5(int n, int m);
    void RotateLeftFigure6(int n, int m);
    void RotateLeftFigure7(int n, int m);
    void RotateFigure2();  // the square: nothing to turn

    GameManager* gameManager = nullptr;
};
