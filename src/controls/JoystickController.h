#pragma once
// The on-screen joystick as a control of the figure: read once per frame, a push down holds the
// fast fall, a push up turns the figure clockwise once per push, a push left or right moves it one
// column at once and then goes on moving it while held (through the same held flags as the keys
// and the on-screen buttons).
#include "platform/scene/Component.h"

class GameManager;

class JoystickController : public platform::Component {
public:
    std::string_view TypeName() const override { return "JoystickController"; }
    void Awake() override;
    void Reflect(platform::Reflection& reflection) override;

    // Every frame while the game runs and a joystick scheme is chosen, after the fall step and
    // before the key handlers. The joystick in use is `GameManager::joystick`; none reads as no push.
    void UpdateJoystick();

    GameManager* gameManager = nullptr;
    // The current push has been acted on; cleared by a frame in which no held direction applies,
    // and by every move to the right (MovingLeftRight::MoveRight) while a joystick scheme is chosen.
    bool isTouchJoystick = false;
    // An upward push has turned the figure and the stick has not come back to vertical <= 0 since.
    bool isJoystickRotateFigure = false;

    // While play stands (a pause, the countdown, a game over): a stick let go (at the centre) lets go
    // of everything, as the release step of the next frame of play would, before that frame's fall
    // step. A stick still pushed waits for play.
    void ReleaseIfLetGo();

private:
    // No rule applies: lets go of every direction whose axis is not held on its side.
    void ReleaseStep(float horizontal, float vertical);
};
