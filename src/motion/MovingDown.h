#pragma once
// The timed fall of the figure, faster while the fast fall is held; landing turns the figure into
// static blocks, starts the row clearing and places the next figure.
#include <vector>

#include "platform/scene/Component.h"

class GameManager;

class MovingDown : public platform::Component {
public:
    std::string_view TypeName() const override { return "MovingDown"; }
    void Awake() override;
    void Start() override;
    void Reflect(platform::Reflection& reflection) override;

    void MovingDownFall();
    void PressDown();
    // The release half of PressDown: the frame loop runs it also while play stands (a pause, the
    // countdown, a game over), so that a key let go then is let go.
    void ReleaseDown();
    // The fast fall let go by an on-screen button or the joystick: not held, and its step timer
    // back to 0 (a key let go keeps the timer).
    void LetGoFastFall();
    void MoveDown();
    bool IsCheckBottom() const;
    void SetFigureToStatic();

    GameManager* gameManager = nullptr;

private:
    struct FallingCell {
        int x;
        int y;
        int code;
    };
    // The falling cells, in the order the board is scanned (row by row from the top): one pass, and
    // the checks and the move of a step work on these alone.
    void FindFalling();
    bool IsOnBottom() const;  // IsCheckBottom over the cells found
    std::vector<FallingCell> falling_;
};
