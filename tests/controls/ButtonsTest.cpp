// The on-screen controls: the same flags and moves as the keys, their pressed looks, and what a
// press does while the game is paused (during the countdown, the controls are already up).
#include <gtest/gtest.h>

#include "controls/Buttons.h"
#include "core/CellCode.h"
#include "flow/FlowFixture.h"
#include "motion/MovingLeftRight.h"
#include "platform/ui/UiControls.h"

namespace flow_test {
namespace {

// Calls the button handlers directly in most tests; only the two-finger test goes through pointer
// input and the buttons' places on the screen.
class OnScreenButtons : public FlowFixture {
protected:
    // Each test starts in a fresh game with a figure falling, which FallingColumns needs.
    void SetUp() override {
        Launch();
        Menu().Button_NewGame();
    }
    Buttons& Controls() { return *Manager().script_buttons; }
    // One entry per falling cell, row by row from y = 0. Rows are not recorded, so a figure that
    // drops in the meantime gives the same list, while a sideways step changes each entry by one:
    // {3, 4, 5, 6} becomes {2, 3, 4, 5}.
    std::vector<int> FallingColumns() const {
        std::vector<int> columns;
        for (int y = 0; y < Global::sizeY; ++y) {
            for (int x = 0; x < Global::sizeX; ++x) {
                if (cell::IsFalling(Global::field(x, y))) columns.push_back(x);
            }
        }
        return columns;
    }
    // Escape pauses the game and Continue starts the countdown. The callers count on play still
    // being stopped when this returns.
    void PauseIntoCountdown() {
        Tap(platform::Key::Escape);
        Menu().Button_Continue();
    }
};

TEST_F(OnScreenButtons, SceneStartShowsEveryButtonUnpressed) {
    Buttons& b = Controls();
    EXPECT_EQ(b.image_buttonPause->Sprite(), b.spr_buttonPause_unpressed_strong);
    EXPECT_EQ(b.image_buttonDown->Sprite(), b.spr_buttonDown_unpressed_strong);
    EXPECT_EQ(b.image_buttonLeft->Sprite(), b.spr_buttonLeft_unpressed_strong);
    EXPECT_EQ(b.image_buttonRight->Sprite(), b.spr_buttonRight_unpressed_strong);
    EXPECT_EQ(b.image_buttonRotateLeft->Sprite(), b.spr_buttonRotateLeft_unpressed_strong);
    EXPECT_EQ(b.image_buttonRotateRight->Sprite(), b.spr_buttonRotateRight_unpressed_strong);
}

TEST_F(OnScreenButtons, ATapOnAMoveGivesExactlyOneStepAndHoldingRepeats) {
    const std::vector<int> start = FallingColumns();
    Controls().Button_MoveLeft_Enter();
    EXPECT_TRUE(Global::isPressedLeftKey);
    EXPECT_EQ(Controls().image_buttonLeft->Sprite(), Controls().spr_buttonLeft_pressed_strong);
    std::vector<int> shifted = start;
    // The expected list is worked out from the start, one column to the left for every cell.
    for (int& x : shifted) --x;
    // No frame has run since the press, so the step must come from the handler itself.
    EXPECT_EQ(FallingColumns(), shifted) << "the step comes at once";
    RunFrames(1);
    Controls().Button_MoveLeft_Exit();
    EXPECT_FALSE(Global::isPressedLeftKey);
    // The release has to clear the repeat timer, or the next press would begin with part of its
    // interval used up.
    EXPECT_FLOAT_EQ(Manager().script_movingLR->timerLeft, 0.0f);
    // Ten frames are about 0.33 s, long enough for two repeats at 0.12 s if the release had not
    // ended the move.
    RunFrames(10);
    EXPECT_EQ(FallingColumns(), shifted) << "one step for a tap";

    Controls().Button_MoveRight_Enter();
    RunFrames(4);  // 0.133 s: the repeat interval is 0.12 s
    Controls().Button_MoveRight_Exit();
    std::vector<int> twice = start;
    // The figure stood at start - 1. The press moves it back to start at once and the repeat after
    // 0.12 s to start + 1.
    for (int& x : twice) ++x;
    EXPECT_EQ(FallingColumns(), twice) << "back one, then one repeat further";
}

// During the countdown the controls are up but the game is paused: move-left and fast fall show
// their pressed look only; move-right and the turns do nothing at all, not even the look.
TEST_F(OnScreenButtons, DuringTheCountdownPressesChangeOnlySomePictures) {
    PauseIntoCountdown();
    Buttons& b = Controls();
    // A copy of the board, not a reference, so that it keeps the state from before the presses.
    const Grid<int> field = Global::field;
    b.Button_MoveLeft_Enter();
    b.Button_MoveDownFastFall_Enter();
    b.Button_MoveRight_Enter();
    b.Button_RotateRight_Enter();
    b.Button_RotateLeft_Enter();
    EXPECT_EQ(Global::field, field);
    // The flags stay clear even for the two buttons that change their picture, so nothing is left
    // held when play goes on.
    EXPECT_FALSE(Global::isPressedLeftKey);
    EXPECT_FALSE(Global::isPressedDownKey);
    EXPECT_FALSE(Global::isPressedRightKey);
    EXPECT_EQ(b.image_buttonLeft->Sprite(), b.spr_buttonLeft_pressed_strong);
    EXPECT_EQ(b.image_buttonDown->Sprite(), b.spr_buttonDown_pressed_strong);
    EXPECT_EQ(b.image_buttonRight->Sprite(), b.spr_buttonRight_unpressed_strong);
    EXPECT_EQ(b.image_buttonRotateRight->Sprite(), b.spr_buttonRotateRight_unpressed_strong);
    EXPECT_EQ(b.image_buttonRotateLeft->Sprite(), b.spr_buttonRotateLeft_unpressed_strong);
}

TEST_F(OnScreenButtons, ReleasesClearTheirFlagAndTimerEvenWhilePaused) {
    // Pressed before the pause, because during the countdown these handlers would not set the
    // flags that the releases have to clear.
    Controls().Button_MoveLeft_Enter();
    Controls().Button_MoveRight_Enter();
    Controls().Button_MoveDownFastFall_Enter();
    RunFrames(2);
    PauseIntoCountdown();
    // Set by hand after the pause, to values other than 0, so that the zeros checked below can
    // only come from the releases.
    Manager().script_movingLR->timerLeft = 0.05f;
    Manager().script_movingLR->timerRight = 0.05f;
    Manager().timerFastFall = 0.02f;
    Controls().Button_MoveLeft_Exit();
    Controls().Button_MoveRight_Exit();
    Controls().Button_MoveDownFastFall_Exit();
    EXPECT_FALSE(Global::isPressedLeftKey);
    EXPECT_FALSE(Global::isPressedRightKey);
    EXPECT_FALSE(Global::isPressedDownKey);
    EXPECT_FLOAT_EQ(Manager().script_movingLR->timerLeft, 0.0f);
    EXPECT_FLOAT_EQ(Manager().script_movingLR->timerRight, 0.0f);
    EXPECT_FLOAT_EQ(Manager().timerFastFall, 0.0f);
}

TEST_F(OnScreenButtons, KeysAndButtonsShareTheirFlags) {
    Controls().Button_MoveDownFastFall_Enter();
    EXPECT_TRUE(Global::isPressedDownKey);
    Engine().Keys().QueueDown(platform::Key::DownArrow);
    // A frame between the two queued events lets the press be handled before the release arrives.
    RunFrames(1);
    Engine().Keys().QueueUp(platform::Key::DownArrow);
    RunFrames(1);
    EXPECT_FALSE(Global::isPressedDownKey) << "the key's release ends the button's fast fall";
}

// Two fingers at once: one holds the fast fall while the other taps a turn.
TEST_F(OnScreenButtons, TwoFingersAtOnceReachTwoButtons) {
    // Looks the button up by its name in the scene and gives the middle of its canvas rectangle.
    // The result of Find is used unchecked, so the name must exist.
    const auto centre = [this](const char* name) {
        const platform::Rect r = Engine().GetScene().Find(name)->CanvasRect();
        return std::pair{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    };
    const auto [downX, downY] = centre("ButtonDown");
    const auto [turnX, turnY] = centre("ButtonRotateRight");
    // The first value is the pointer's id. It ties a later Up or Move to the finger that went
    // down, so lifting finger 2 leaves finger 1's hold alone.
    Engine().QueuePointer({1, platform::PointerPhase::Down, downX, downY});
    Engine().QueuePointer({2, platform::PointerPhase::Down, turnX, turnY});
    RunFrames(1);
    EXPECT_TRUE(Global::isPressedDownKey);
    EXPECT_EQ(Controls().image_buttonRotateRight->Sprite(), Controls().spr_buttonRotateRight_pressed_strong);
    Engine().QueuePointer({2, platform::PointerPhase::Up, turnX, turnY});
    RunFrames(1);
    EXPECT_TRUE(Global::isPressedDownKey) << "the other finger still holds";
    EXPECT_EQ(Controls().image_buttonRotateRight->Sprite(), Controls().spr_buttonRotateRight_unpressed_strong);
    // No Up is sent for finger 1: leaving the button's area must end the fast fall by itself.
    Engine().QueuePointer({1, platform::PointerPhase::Move, downX, downY - 400.0f});  // slides off
    RunFrames(1);
    EXPECT_FALSE(Global::isPressedDownKey);
}

}  // namespace
}  // namespace flow_test
