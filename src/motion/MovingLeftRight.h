#pragma once
// Moves the falling figure one column sideways: once when a move key goes down, then again every
// repeat interval while it is held. The on-screen buttons and the joystick call the moves directly.
#include "platform/scene/Component.h"

class GameManager;

class MovingLeftRight : public platform::Component {
public:
    std::string_view TypeName() const override { return "MovingLeftRight"; }
    void Awake() override;
    void Reflect(platform::Reflection& reflection) override;

    // Key handlers, every frame while the game runs (the right-hand one first).
    void PressRight();
    void PressLeft();
    // Their release halves: the frame loop runs these also while play stands (a pause, the
    // countdown, a game over), so that a key let go then is let go.
    void ReleaseRight();
    void ReleaseLeft();
    // A held move let go (by a key, an on-screen button or the joystick): not held, and its repeat
    // timer back to 0.
    void LetGoRight();
    void LetGoLeft();
    // One move attempt each; the move sound plays whether or not the figure moves.
    void MoveRight();
    void MoveLeft();
    // True when the move is blocked by the wall or a static block.
    bool IsCheckRight() const;
    bool IsCheckLeft() const;

    GameManager* gameManager = nullptr;
    float timerLeft = 0.0f;   // time towards the next repeated left move
    float timerRight = 0.0f;  // time towards the next repeated right move

private:
    // Shifts every falling cell by `dx` columns (-1 or +1) through the buffer field.
    void ShiftFigure(int dx);
    // While `held`: the frame's time added to `timer`, and one more `move` once it reaches the
    // repeat interval (the timer then back to 0).
    void RepeatWhileHeld(bool held, float& timer, void (MovingLeftRight::*move)());
};
