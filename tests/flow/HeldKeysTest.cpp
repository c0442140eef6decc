// A key held when play stops (a pause, a game over) and let go before it goes on is let go: the
// next game or the continued one does not fall fast or slide by itself. A key still held when play
// goes on stays held, as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/FlowFixture.h"
#include "flow/GameOver.h"
#include "platform/ui/UiControls.h"
#include "motion/MovingLeftRight.h"
#include "view/DrawTiles.h"

namespace flow_test {
namespace {

using platform::Key;

struct HeldKey {
    Key key;
    bool* flag;
};

const HeldKey kHeldKeys[] = {
    {Key::DownArrow, &Global::isPressedDownKey}, {Key::S, &Global::isPressedDownKey},
    {Key::LeftArrow, &Global::isPressedLeftKey}, {Key::A, &Global::isPressedLeftKey},
    {Key::RightArrow, &Global::isPressedRightKey}, {Key::D, &Global::isPressedRightKey},
};

enum class Stop { Pause, GameOver };

struct HeldCase {
    HeldKey held;
    Stop stop;
};

void PrintTo(const HeldCase& c, std::ostream* out) {
    *out << platform::KeyName(c.held.key) << (c.stop == Stop::Pause ? " through a pause" : " through a game over");
}

std::string Name(const testing::TestParamInfo<HeldCase>& info) {
    return std::string(platform::KeyName(info.param.held.key)) + (info.param.stop == Stop::Pause ? "_Pause" : "_GameOver");
}

std::vector<HeldCase> AllCases() {
    std::vector<HeldCase> cases;
    for (const HeldKey& held : kHeldKeys) {
        cases.push_back({held, Stop::Pause});
        cases.push_back({held, Stop::GameOver});
    }
    return cases;
}

class StoppedPlay : public FlowFixture {
protected:
    void SetUp() override {
        Launch();
        Menu().Button_NewGame();
        RunFrames(2);
    }
    void Hold(Key key) {
        Engine().Keys().QueueDown(key);
        RunFrames(1);
    }
    void LetGo(Key key) {
        Engine().Keys().QueueUp(key);
        RunFrames(1);
    }
    // Play stops: Escape, or a figure that finds its spawn rows blocked.
    void StopPlay(Stop stop) {
        if (stop == Stop::Pause) {
            Tap(Key::Escape);
            return;
        }
        for (int x = 0; x < Global::sizeX; ++x) Global::field(x, 1) = 12;
        Manager().script_drawTiles->SetFigureOnField();
        RunFrames(1);
    }
    // Play goes on: Continue and its countdown, or the tap back to the menu and a new game.
    void GoOn(Stop stop) {
        if (stop == Stop::Pause) {
            Menu().Button_Continue();
            RunFrames(91);
        } else {
            Manager().script_gameOver->Button_ReturnToMainMenu();
            Menu().Button_NewGame();
        }
        ASSERT_FALSE(Global::isPause);
    }
    std::vector<std::pair<int, int>> FallingCells() {
        std::vector<std::pair<int, int>> cells;
        for (int y = 0; y < Global::sizeY; ++y) {
            for (int x = 0; x < Global::sizeX; ++x) {
                if (Global::field(x, y) >= 1 && Global::field(x, y) <= 9) cells.push_back({x, y});
            }
        }
        return cells;
    }
};

class HeldThroughAStop : public StoppedPlay, public testing::WithParamInterface<HeldCase> {};

TEST_P(HeldThroughAStop, ALetGoWhilePlayStandsIsALetGo) {
    const HeldCase& c = GetParam();
    Hold(c.held.key);
    ASSERT_TRUE(*c.held.flag);
    StopPlay(c.stop);
    LetGo(c.held.key);
    EXPECT_FALSE(*c.held.flag) << "let go while play stands";
    GoOn(c.stop);
    // A third of a second: less than the fall interval, more than two sideways repeats and many
    // fast-fall steps.
    const auto before = FallingCells();
    RunFrames(10);
    EXPECT_FALSE(*c.held.flag);
    EXPECT_EQ(FallingCells(), before) << "the figure moved with no key held";
}

TEST_P(HeldThroughAStop, AKeyStillHeldWhenPlayGoesOnStaysHeld) {
    const HeldCase& c = GetParam();
    Hold(c.held.key);
    StopPlay(c.stop);
    RunFrames(5);
    GoOn(c.stop);
    EXPECT_TRUE(*c.held.flag);
}

INSTANTIATE_TEST_SUITE_P(EveryHeldKey, HeldThroughAStop, testing::ValuesIn(AllCases()), Name);

// The same for a finger on an on-screen button: its release reaches the button though the buttons
// were hidden under it (the button's own release handler, which runs while paused too).
struct HeldButton {
    const char* name;
    bool* flag;
};

struct ButtonCase {
    HeldButton held;
    Stop stop;
};

void PrintTo(const ButtonCase& c, std::ostream* out) {
    *out << c.held.name << (c.stop == Stop::Pause ? " through a pause" : " through a game over");
}

class ButtonHeldThroughAStop : public StoppedPlay, public testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonHeldThroughAStop, ALiftWhilePlayStandsIsALetGo) {
    const ButtonCase& c = GetParam();
    const platform::Rect r = Engine().GetScene().Find(c.held.name)->CanvasRect();
    const float x = r.x + r.w * 0.5f;
    const float y = r.y + r.h * 0.5f;
    Engine().QueuePointer({1, platform::PointerPhase::Down, x, y});
    RunFrames(1);
    ASSERT_TRUE(*c.held.flag);
    StopPlay(c.stop);
    ASSERT_FALSE(Manager().GO_panelGameButtons->IsShown());
    Engine().QueuePointer({1, platform::PointerPhase::Up, x, y});
    RunFrames(1);
    EXPECT_FALSE(*c.held.flag);
    GoOn(c.stop);
    const auto before = FallingCells();
    RunFrames(10);
    EXPECT_EQ(FallingCells(), before) << "the figure moved with no button held";
}

INSTANTIATE_TEST_SUITE_P(EveryHeldButton, ButtonHeldThroughAStop,
                         testing::Values(ButtonCase{{"ButtonDown", &Global::isPressedDownKey}, Stop::Pause},
                                         ButtonCase{{"ButtonDown", &Global::isPressedDownKey}, Stop::GameOver},
                                         ButtonCase{{"ButtonLeft", &Global::isPressedLeftKey}, Stop::GameOver},
                                         ButtonCase{{"ButtonRight", &Global::isPressedRightKey}, Stop::GameOver}));

// The left-hand handler lets go only of what it holds, and restarts its repeat then: also while paused.
TEST_F(StoppedPlay, ALeftLetGoWhilePausedRestartsTheRepeatOnlyWhenHeld) {
    Hold(Key::LeftArrow);
    Tap(Key::Escape);
    Manager().script_movingLR->timerLeft = 0.05f;
    LetGo(Key::LeftArrow);
    EXPECT_FLOAT_EQ(Manager().script_movingLR->timerLeft, 0.0f);

    Manager().script_movingLR->timerLeft = 0.05f;
    Hold(Key::A);  // not seen while paused
    LetGo(Key::A);
    EXPECT_FLOAT_EQ(Manager().script_movingLR->timerLeft, 0.05f) << "nothing was held";
}

}  // namespace
}  // namespace flow_test
