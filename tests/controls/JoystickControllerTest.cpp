// The joystick as a control of the figure: its rules played as sequences of snapped pushes, one
// per frame, through the whole frame loop (the fall step before it, the key handlers after it),
// the release step on its own, and when the frame loop reads the joystick at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/JoystickController.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "motion/MovingLeftRight.h"
#include "platform/ui/VirtualJoystick.h"
#include "support/GameFixture.h"
#include "ui/Options.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;  // the sideways repeat (0.12 s) comes every fourth frame
constexpr int kFixedJoystickScheme = 3;
constexpr int kButtonScheme = 1;

// The flags set, as letters in this order: D the fast fall, L and R a held move, T the push has
// been acted on (isTouchJoystick), U an upward push has turned the figure (isJoystickRotateFigure).
std::string Flags(const JoystickController& controller) {
    std::string flags;
    if (Global::isPressedDownKey) flags += 'D';
    if (Global::isPressedLeftKey) flags += 'L';
    if (Global::isPressedRightKey) flags += 'R';
    if (controller.isTouchJoystick) flags += 'T';
    if (controller.isJoystickRotateFigure) flags += 'U';
    return flags;
}

// The cells moved to their own top-left corner: the same for two places of one orientation.
Cells Shape(const Cells& cells) {
    int left = cells.front().x;
    int top = cells.front().y;
    for (const CellPos& c : cells) {
        left = std::min(left, c.x);
        top = std::min(top, c.y);
    }
    Cells shape;
    for (const CellPos& c : cells) shape.push_back({c.x - left, c.y - top});
    return shape;
}

class JoystickControl : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartGame();
        Manager().script_options->ChangeToggleControl(kFixedJoystickScheme);
        ASSERT_NE(Manager().joystick, nullptr);
        Global::timeMoveDelay = 1000.0f;  // only the fast fall moves the figure down
        // A standing straight line in the middle of an empty board, with room on both sides.
        ClearField();
        Place(4, {{4, 6}, {4, 7}, {4, 8}, {4, 9}});
    }
    JoystickController& Controller() { return Get<JoystickController>(); }
    platform::VirtualJoystick& Stick() { return *Manager().joystick; }
    MovingLeftRight& Moving() { return Get<MovingLeftRight>(); }

    // One frame with the stick pushed so; counts the columns the figure moved and its turns.
    void Frame(int h, int v) {
        const Cells before = FallingCells();
        Stick().SetPush(static_cast<float>(h), static_cast<float>(v));
        RunFrames(1, kFrame);
        const Cells after = FallingCells();
        ASSERT_EQ(after.size(), before.size()) << "the figure stays in play";
        if (Shape(after) == Shape(before)) {
            moved += after.front().x - before.front().x;
        } else {
            ++turns;
        }
    }

    int moved = 0;
    int turns = 0;
};

struct Push {
    int h;
    int v;
    const char* flags;  // after the frame
    int moved;          // columns moved so far, to the right positive
    int turns;          // clockwise turns so far
};

struct PushCase {
    const char* name;
    std::vector<Push> frames;
};

void PrintTo(const PushCase& c, std::ostream* out) { *out << c.name; }

class PushSequence : public JoystickControl, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushSequence, GivesTheFlagsMovesAndTurnsOfTheRules) {
    const PushCase& c = GetParam();
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        const Push& push = c.frames[i];
        SCOPED_TRACE("frame " + std::to_string(i + 1) + " (" + std::to_string(push.h) + ", " + std::to_string(push.v) + ")");
        Frame(push.h, push.v);
        EXPECT_EQ(Flags(Controller()), push.flags);
        EXPECT_EQ(moved, push.moved);
        EXPECT_EQ(turns, push.turns);
    }
}

const PushCase kPushCases[] = {
    {"down for one frame: the fast fall until the next release step", {{0, -1, "DT", 0, 0}, {0, 0, "", 0, 0}}},
    {"down held: the release step of every other frame keeps the fast fall",
     {{0, -1, "DT", 0, 0}, {0, -1, "D", 0, 0}, {0, -1, "DT", 0, 0}, {0, -1, "D", 0, 0}, {0, 0, "", 0, 0}}},
    {"up held turns once", {{0, 1, "TU", 0, 1}, {0, 1, "U", 0, 1}, {0, 1, "U", 0, 1}, {0, 1, "U", 0, 1}}},
    {"up, centre, up turns twice", {{0, 1, "TU", 0, 1}, {0, 0, "", 0, 1}, {0, 1, "TU", 0, 2}}},
    {"up, left, up turns once", {{0, 1, "TU", 0, 1}, {-1, 0, "LTU", 0, 1}, {0, 1, "U", 0, 1}, {0, 1, "U", 0, 1}}},
    {"down, then up: the fast fall ends, then one turn", {{0, -1, "DT", 0, 0}, {0, 1, "", 0, 0}, {0, 1, "TU", 0, 1}}},
    {"left sector to right sector: both held until a release step with H >= 0",
     {{-1, 0, "LT", -1, 0}, {1, 0, "LRT", -1, 0}, {1, 1, "R", -1, 0}, {0, 0, "", -1, 0}}},
    {"right held: two steps per repeat interval",
     {{1, 0, "RT", 1, 0},
      {1, 0, "RT", 1, 0},
      {1, 0, "RT", 1, 0},
      {1, 0, "R", 2, 0},
      {1, 0, "RT", 3, 0},
      {1, 0, "RT", 3, 0},
      {1, 0, "RT", 3, 0},
      {1, 0, "R", 4, 0},
      {1, 0, "RT", 5, 0}}},
    {"left held: one step per repeat interval",
     {{-1, 0, "LT", -1, 0},
      {-1, 0, "LT", -1, 0},
      {-1, 0, "LT", -1, 0},
      {-1, 0, "LT", -2, 0},
      {-1, 0, "LT", -2, 0},
      {-1, 0, "LT", -2, 0},
      {-1, 0, "LT", -2, 0},
      {-1, 0, "LT", -3, 0}}},
    {"down-right after right keeps the right repeat and no fast fall",
     {{1, 0, "RT", 1, 0}, {1, -1, "R", 1, 0}, {1, -1, "R", 1, 0}, {1, -1, "R", 2, 0}, {0, 0, "", 2, 0}}},
    {"down-right after down keeps the fast fall",
     {{0, -1, "DT", 0, 0}, {1, -1, "D", 0, 0}, {1, -1, "D", 0, 0}, {0, 0, "", 0, 0}}},
    {"a diagonal first acts on nothing", {{-1, 1, "", 0, 0}, {-1, -1, "", 0, 0}, {0, 0, "", 0, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Rules, PushSequence, ::testing::ValuesIn(kPushCases));

// The release step with every flag set and every timer running: each of its tests on its own.
struct ReleaseCase {
    int h;
    int v;
    const char* flagsKept;
    const char* timersKept;  // l the left repeat, r the right repeat, f the fast fall
};

void PrintTo(const ReleaseCase& c, std::ostream* out) { *out << "(" << c.h << ", " << c.v << ")"; }

class ReleaseStep : public JoystickControl, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseStep, LetsGoOfWhatIsNotHeldOnItsSide) {
    const ReleaseCase& c = GetParam();
    JoystickController& controller = Controller();
    Global::isPressedDownKey = Global::isPressedLeftKey = Global::isPressedRightKey = true;
    controller.isTouchJoystick = controller.isJoystickRotateFigure = true;  // no rule 1 to 6 applies
    Moving().timerLeft = Moving().timerRight = Manager().timerFastFall = 0.05f;
    const Grid<int> field = Global::field;

    Stick().SetPush(static_cast<float>(c.h), static_cast<float>(c.v));
    controller.UpdateJoystick();

    std::string timers;
    if (Moving().timerLeft != 0.0f) timers += 'l';
    if (Moving().timerRight != 0.0f) timers += 'r';
    if (Manager().timerFastFall != 0.0f) timers += 'f';
    EXPECT_EQ(Flags(controller), c.flagsKept);
    EXPECT_EQ(timers, c.timersKept);
    EXPECT_EQ(Global::field, field) << "the release step moves nothing";
}

INSTANTIATE_TEST_SUITE_P(EveryPushThatReachesIt, ReleaseStep,
                         ::testing::Values(ReleaseCase{0, 0, "", ""}, ReleaseCase{0, 1, "U", ""},
                                           ReleaseCase{0, -1, "D", "f"}, ReleaseCase{1, 1, "RU", "r"},
                                           ReleaseCase{1, -1, "DR", "rf"}, ReleaseCase{-1, 1, "LU", "l"},
                                           ReleaseCase{-1, -1, "DL", "lf"}));

TEST_F(JoystickControl, IsReadAfterTheFallStepAndBeforeTheKeys) {
    Frame(0, -1);
    EXPECT_TRUE(Global::isPressedDownKey);
    EXPECT_FLOAT_EQ(Manager().timerFastFall, 0.0f) << "the fall step of this frame ran before the push";
    Frame(0, -1);
    EXPECT_FLOAT_EQ(Manager().timerFastFall, kFrame) << "the next frame's fall step is fast";

    Frame(1, 0);
    KeyDown(platform::Key::RightArrow);
    RunFrames(1, kFrame);
    KeyUp(platform::Key::RightArrow);
    Stick().SetPush(1.0f, 0.0f);
    RunFrames(1, kFrame);
    EXPECT_FALSE(Global::isPressedRightKey) << "a key released in the frame has the last word";
    RunFrames(1, kFrame);
    EXPECT_TRUE(Global::isPressedRightKey) << "the held stick takes it back in the next frame";
}

// While play stands a push is not read, but a stick let go is let go (its release step), so that
// nothing held before the pause or the game over goes on when play does.
TEST_F(JoystickControl, WhilePausedOnlyALetGoIsReadAndNothingWhileAButtonSchemeIsChosen) {
    Frame(1, 0);
    const Cells held = FallingCells();
    Global::isPause = true;
    Frame(1, 0);
    Frame(0, -1);
    EXPECT_EQ(Flags(Controller()), "RT") << "flags set before the pause stay set while the stick is pushed";
    Frame(0, 0);
    EXPECT_EQ(Flags(Controller()), "") << "let go while paused";
    EXPECT_FLOAT_EQ(Moving().timerRight, 0.0f);
    EXPECT_EQ(FallingCells(), held);

    Global::isPause = false;
    Manager().script_options->ChangeToggleControl(kButtonScheme);
    EXPECT_FALSE(Global::isJoystick);
    EXPECT_EQ(Manager().joystick, Manager().script_options->fixedJoystick) << "the joystick in use is kept";
    Frame(0, 1);
    Frame(0, -1);
    EXPECT_EQ(Flags(Controller()), "") << "the controller is not called";
    EXPECT_EQ(turns, 0);
}

// The fast fall under way when play stopped: the frame play goes on in steps at the normal pace.
TEST_F(JoystickControl, AStickLetGoWhilePausedGivesNoFastStepWhenPlayGoesOn) {
    Frame(0, -1);
    Frame(0, -1);
    ASSERT_GT(Manager().timerFastFall, 0.0f);
    Global::isPause = true;
    Frame(0, 0);
    Global::isPause = false;
    const Cells before = FallingCells();
    Frame(0, 0);
    EXPECT_EQ(FallingCells(), before);
}

TEST_F(JoystickControl, NoJoystickInUseReadsAsNoPush) {
    Frame(-1, 0);
    Manager().joystick = nullptr;
    RunFrames(1, kFrame);
    EXPECT_EQ(Flags(Controller()), "") << "the release step of a stick at the centre";
    EXPECT_FLOAT_EQ(Moving().timerLeft, 0.0f);
}

// Every move to the right lets the joystick act on its push again, but only in a joystick scheme;
// a move to the left never does.
TEST_F(JoystickControl, OnlyMovesToTheRightClearTheTouchWhileAJoystickIsChosen) {
    struct MoveCase {
        bool joystickScheme;
        bool right;
        bool touchAfter;
    };
    const MoveCase cases[] = {{true, true, false}, {true, false, true}, {false, true, true}, {false, false, true}};
    for (const MoveCase& c : cases) {
        Global::isJoystick = c.joystickScheme;
        Controller().isTouchJoystick = true;
        c.right ? Moving().MoveRight() : Moving().MoveLeft();
        EXPECT_EQ(Controller().isTouchJoystick, c.touchAfter)
            << (c.right ? "right" : "left") << (c.joystickScheme ? " in a joystick scheme" : " in a button scheme");
    }
}

}  // namespace
