#pragma once
// A stick (a game controller's left stick, a gamepad's in the browser) as four directions. It takes
// a direction once pushed past kEngage of its travel along it and keeps it until it comes back below
// kRelease (so a stick resting near one threshold does not chatter, and the middle is a dead zone);
// held, it turns to another direction only when that one is clearly nearer (kTurnRatio times as far
// along), not at every wobble around a diagonal.
namespace platform {

enum class StickDirection { None, Left, Right, Up, Down };

class StickFilter {
public:
    static constexpr float kEngage = 0.5f;
    static constexpr float kRelease = 0.3f;
    static constexpr float kTurnRatio = 1.5f;

    // The stick's position, -1 to 1 on each axis (x right, y down, as SDL gives them).
    StickDirection Update(float x, float y);
    StickDirection Direction() const { return direction_; }

private:
    StickDirection direction_ = StickDirection::None;
};

}  // namespace platform
