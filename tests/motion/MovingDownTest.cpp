// The timed fall: a step moves the figure one row or lands it on the bottom or on a static block,
// the fast fall and its timers, the keys that request it, and never more than one step a frame.
#include <gtest/gtest.h>

#include <ostream>

#include "core/Global.h"
#include "motion/MovingDown.h"
#include "platform/Engine.h"
#include "platform/input/Keyboard.h"
#include "support/GameFixture.h"
#include "view/DrawTiles.h"
#include "view/Tile.h"

namespace {

using platform::Key;

// A square standing on columns 4 and 5, with its lower row at `bottomRow`.
Cells SquareAt(int bottomRow) { return {{4, bottomRow - 1}, {5, bottomRow - 1}, {4, bottomRow}, {5, bottomRow}}; }

// Base of all the suites here. Tests either call MoveDown directly, for one step without any
// timing, or shorten an interval and run frames to test the timers.
class FallAndLanding : public GameFixture {
protected:
    // The game running with an empty board, no timed step due for a long while, and only `cells`
    // of a square on it.
    void PlayingWith(const Cells& cells) {
        // The order matters: clearing after the start removes whatever the start put on the board,
        // and the timers and intervals set afterwards replace those the start left.
        StartGame();
        ClearField();
        // Code 2 is the square's falling code; a landed cell carries the code plus 10, hence the
        // 12 the tests look for.
        Place(2, cells);
        Manager().timer = 0.0f;
        Manager().timerFastFall = 0.0f;
        Global::timeMoveDelay = 1000.0f;
        Global::timeMoveDelayFastFall = 1000.0f;
        // Must stay the index used in LineAtTheTop, which the landing tests expect as the next
        // figure.
        Global::nextFigureNumber = 3;
        Drawing().DrawField();
    }
    static Cells LineAtTheTop() { return kSpawnCells[3]; }
};

TEST_F(FallAndLanding, StepMovesTheFigureOneRowDownInShape) {
    PlayingWith(SquareAt(5));
    // A static block away from the square's path, to show that a step moves falling cells and
    // leaves static ones where they are.
    Place(14, {{0, 19}});
    Fall().MoveDown();
    EXPECT_EQ(FallingCells(), SquareAt(6));
    // The square goes from rows 4 and 5 to rows 5 and 6, so (4, 4) is a cell it has left and (4,
    // 6) one it has just entered.
    EXPECT_EQ(Global::field(4, 4), 0);
    EXPECT_EQ(StaticCells(), (Cells{{0, 19}}));
    EXPECT_TRUE(GridIsEmpty(Global::bufferField)) << "the buffer is empty again after a step";
    EXPECT_NE(ViewOf(Global::tiles(4, 6)).Sprite(), platform::kNoSprite);
    EXPECT_EQ(ViewOf(Global::tiles(4, 4)).Sprite(), platform::kNoSprite) << "the field is redrawn after the step";
}

struct SupportCase {
    const char* label;
    int codeBelow;  // the code in the cell under the square's left column
    bool lands;
};

// GoogleTest finds this by argument lookup and prints the label in place of the struct's raw
// bytes.
void PrintTo(const SupportCase& c, std::ostream* out) { *out << c.label; }

// Static blocks are codes 11 to 19: both ends must hold a figure, while the neighbours 10 and 20,
// and 99, must not.
const SupportCase kSupports[] = {
    {"empty cell", 0, false},         {"static block 11", 11, true}, {"static block 19", 19, true},
    {"unused code 10", 10, false},    {"code 20", 20, false},        {"game-over code 99", 99, false},
};

class FallSupport : public FallAndLanding, public ::testing::WithParamInterface<SupportCase> {};

TEST_P(FallSupport, OnlyStaticBlocksAndTheBottomHoldAFigure) {
    const SupportCase& c = GetParam();
    PlayingWith(SquareAt(10));
    // Just the left column gets something beneath it; (5, 11) stays empty.
    Place(c.codeBelow, {{4, 11}});
    EXPECT_EQ(Fall().IsCheckBottom(), c.lands);
    // The check before this must leave the board as it was, since the step is still expected to
    // land or move the same square.
    Fall().MoveDown();
    if (c.lands) {
        // Four cells of the square and the block that held it.
        EXPECT_EQ(StaticCells().size(), 5u);
        EXPECT_EQ(Global::field(4, 10), 12) << "the square's cells became static blocks";
        EXPECT_EQ(FallingCells(), LineAtTheTop()) << "the next figure is placed at once";
    } else {
        // The square now covers (4, 11): a code that does not hold a figure is overwritten by it.
        EXPECT_EQ(FallingCells(), SquareAt(11));
    }
}

INSTANTIATE_TEST_SUITE_P(Supports, FallSupport, ::testing::ValuesIn(kSupports));

TEST_F(FallAndLanding, FigureInTheBottomRowLandsAtTheNextStep) {
    // Row 19 is the last one, so the floor itself has to stop the figure, with no cell below to
    // look at.
    PlayingWith(SquareAt(19));
    EXPECT_TRUE(Fall().IsCheckBottom());
    Fall().MoveDown();
    for (const CellPos& c : SquareAt(19)) EXPECT_EQ(Global::field(c.x, c.y), 12);
    EXPECT_EQ(FallingCells(), LineAtTheTop());
}

TEST_F(FallAndLanding, OneSupportedCellLandsTheWholeFigure) {
    // Set up by hand because PlayingWith places code 2 and this figure is code 1. The intervals
    // need no change, as no frame is run.
    StartGame();
    ClearField();
    const Cells l = {{4, 8}, {5, 8}, {6, 8}, {4, 9}};  // an L: its right end hangs over (6, 9)
    Place(1, l);
    // The block is under (6, 8) alone. (5, 8) and (4, 9) have empty cells below, and (4, 8) has
    // the figure's own cell, yet all four must turn into 11.
    Place(13, {{6, 9}});
    Global::nextFigureNumber = 1;
    Fall().MoveDown();
    for (const CellPos& c : l) EXPECT_EQ(Global::field(c.x, c.y), 11);
    EXPECT_EQ(FallingCells(), kSpawnCells[1]);
}

TEST_F(FallAndLanding, StepWithNoFigureOnTheBoardPlacesTheNextOne) {
    PlayingWith({});
    Fall().MoveDown();
    EXPECT_EQ(FallingCells(), LineAtTheTop());
    // An empty board must not be taken for the end of the game, which would leave it paused.
    EXPECT_FALSE(Global::isPause);
}

TEST_F(FallAndLanding, FigureRestsOneFullIntervalOnItsSupportBeforeItLands) {
    PlayingWith(SquareAt(18));
    Global::timeMoveDelay = 0.5f;
    // 0.5 and 0.25 are exact in binary, so the frame times add up to the interval without
    // rounding: one frame of 0.5 makes the first step, two of 0.25 the second.
    RunFrames(1, 0.5f);
    EXPECT_EQ(FallingCells(), SquareAt(19)) << "the step reaches the bottom row";
    RunFrames(1, 0.25f);
    EXPECT_EQ(FallingCells(), SquareAt(19)) << "and rests there";
    RunFrames(1, 0.25f);
    EXPECT_EQ(Global::field(4, 19), 12) << "the next step lands it";
}

TEST_F(FallAndLanding, LandedFigureKeepsTheLookOfItsLastFallingPosition) {
    PlayingWith(SquareAt(19));
    Drawing().DrawField();
    // Taken while the square is still falling. The next figure appears at the top, far from rows
    // 18 and 19, so the same cells can be compared after the landing.
    std::vector<platform::SpriteId> sprites;
    for (const CellPos& c : SquareAt(19)) sprites.push_back(ViewOf(Global::tiles(c.x, c.y)).Sprite());
    Fall().MoveDown();
    std::vector<platform::SpriteId> after;
    for (const CellPos& c : SquareAt(19)) {
        after.push_back(ViewOf(Global::tiles(c.x, c.y)).Sprite());
        EXPECT_EQ(ViewOf(Global::tiles(c.x, c.y)).GetColor(), Global::tiles(c.x, c.y)->color_tile[1]);
    }
    EXPECT_EQ(after, sprites);
}

TEST_F(FallAndLanding, EveryStepPlaysTheMoveSoundLandingIncluded) {
    // From row 10 the step moves the square; from row 19 it lands it.
    for (const int bottomRow : {10, 19}) {
        SCOPED_TRACE(bottomRow);
        PlayingWith(SquareAt(bottomRow));
        Global::isSound = true;
        // Silences the player first: a sound left from the round before would let the check pass
        // without a new one.
        Manager().soundPlayer->Stop();
        Fall().MoveDown();
        EXPECT_TRUE(Manager().soundPlayer->IsPlaying());
    }
}

struct HugeFrameCase {
    const char* label;
    bool fastFall;
};

void PrintTo(const HugeFrameCase& c, std::ostream* out) { *out << c.label; }

class FallOneStepPerFrame : public FallAndLanding, public ::testing::WithParamInterface<HugeFrameCase> {};

TEST_P(FallOneStepPerFrame, HugeFrameStepStillMovesOneRow) {
    PlayingWith(SquareAt(3));
    // A frame of 100 seconds holds 125 normal intervals or 2500 fast ones. One row is moved and
    // the rest of the time is dropped, so the second huge frame again gives a single row.
    Global::timeMoveDelay = 0.8f;
    Global::timeMoveDelayFastFall = 0.04f;
    Global::isPressedDownKey = GetParam().fastFall;
    RunFrames(1, 100.0f);
    EXPECT_EQ(FallingCells(), SquareAt(4));
    EXPECT_EQ(Manager().timer, 0.0f) << "the timer is set to 0, not reduced by the interval";
    EXPECT_EQ(Manager().timerFastFall, 0.0f);
    RunFrames(1, 100.0f);
    EXPECT_EQ(FallingCells(), SquareAt(5));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FallOneStepPerFrame,
                         ::testing::Values(HugeFrameCase{"normal fall", false}, HugeFrameCase{"fast fall", true}));

TEST_F(FallAndLanding, FastFallWithIntervalZeroStepsEveryFrame) {
    PlayingWith(SquareAt(1));
    // A timer that has merely reached its interval is enough for a step, so 0 is met in every
    // frame: five frames take the lower row from 1 to 6.
    Global::timeMoveDelayFastFall = 0.0f;
    Global::isPressedDownKey = true;
    for (int frame = 1; frame <= 5; ++frame) {
        RunFrames(1);
        EXPECT_EQ(FallingCells(), SquareAt(1 + frame)) << "frame " << frame;
    }
}

TEST_F(FallAndLanding, NormalFallWithIntervalZeroStepsEveryFrame) {
    PlayingWith(SquareAt(1));
    Global::timeMoveDelay = 0.0f;
    RunFrames(3);
    EXPECT_EQ(FallingCells(), SquareAt(4));
}

TEST_F(FallAndLanding, NormalTimerStandsStillWhileTheFastFallIsRequested) {
    PlayingWith(SquareAt(5));
    // The long intervals from PlayingWith keep either timer from causing a step, so the ten frames
    // show just which timer runs.
    Manager().timer = 0.3f;
    Global::isPressedDownKey = true;
    RunFrames(10);
    EXPECT_EQ(Manager().timer, 0.3f);
    EXPECT_GT(Manager().timerFastFall, 0.3f);
    EXPECT_EQ(FallingCells(), SquareAt(5));
}

TEST_F(FallAndLanding, EachKindOfStepResetsBothTimers) {
    PlayingWith(SquareAt(5));
    Global::timeMoveDelay = 0.5f;
    Global::timeMoveDelayFastFall = 0.1f;
    // Started above 0, so that the 0 checked after the normal step can come only from a reset. The
    // normal timer gets 0.4 below for the same reason.
    Manager().timerFastFall = 0.05f;
    RunFrames(1, 0.5f);  // a normal step
    EXPECT_EQ(FallingCells(), SquareAt(6));
    EXPECT_EQ(Manager().timerFastFall, 0.0f);

    Manager().timer = 0.4f;
    Global::isPressedDownKey = true;
    RunFrames(1, 0.1f);  // a fast step
    EXPECT_EQ(FallingCells(), SquareAt(7));
    EXPECT_EQ(Manager().timer, 0.0f);
}

TEST_F(FallAndLanding, ReleasingTheDownKeyKeepsTheFastFallTimer) {
    PlayingWith(SquareAt(5));
    // Equals four frames of dt, so the step is due when the fast timer has counted exactly four
    // fast frames, wherever the breaks fall.
    Global::timeMoveDelayFastFall = 0.25f;
    constexpr float dt = 0.0625f;  // exact in binary
    Engine().Keys().QueueDown(Key::DownArrow);
    RunFrames(1, dt);  // the key handler runs after the fall step: fast fall from the next frame
    EXPECT_TRUE(Global::isPressedDownKey);
    EXPECT_EQ(Manager().timerFastFall, 0.0f);
    RunFrames(2, dt);
    EXPECT_EQ(Manager().timerFastFall, 2 * dt);

    Engine().Keys().QueueUp(Key::DownArrow);
    RunFrames(1, dt);  // still fast in this frame's fall step, released after it
    EXPECT_FALSE(Global::isPressedDownKey);
    RunFrames(2, dt);
    EXPECT_EQ(Manager().timerFastFall, 3 * dt) << "releasing does not reset the fast-fall timer";
    EXPECT_EQ(FallingCells(), SquareAt(5));

    // The other key sets the same flag. This frame's fall step is over before the key is handled,
    // so the timer is still at 3 dt.
    Engine().Keys().QueueDown(Key::S);
    RunFrames(1, dt);
    EXPECT_EQ(FallingCells(), SquareAt(5));
    RunFrames(1, dt);  // 3 dt + dt reaches the interval: the fast fall continues where it was
    EXPECT_EQ(FallingCells(), SquareAt(6));
    EXPECT_EQ(Manager().timerFastFall, 0.0f);
}

TEST_F(FallAndLanding, RotationInProgressHoldsBackOnlyTheNormalStep) {
    PlayingWith(SquareAt(5));
    Global::timeMoveDelay = 0.5f;
    Global::timeMoveDelayFastFall = 0.25f;
    Global::isRotating = true;
    // Three frames of 0.25 bring the timer to 0.75, beyond the 0.5 interval, but the step is held
    // back.
    RunFrames(3, 0.25f);
    EXPECT_EQ(FallingCells(), SquareAt(5));
    EXPECT_EQ(Manager().timer, 0.75f) << "the blocked timer keeps running";
    Global::isRotating = false;
    // A frame of no length adds nothing to the timer, so the step can come only from the time
    // saved up during the rotation.
    RunFrames(1, 0.0f);
    EXPECT_EQ(FallingCells(), SquareAt(6)) << "the step comes in the first frame after the rotation";

    Global::isRotating = true;
    Global::isPressedDownKey = true;
    // The normal step reset the fast timer to 0, and this one frame brings it to its interval of
    // 0.25.
    RunFrames(1, 0.25f);
    EXPECT_EQ(FallingCells(), SquareAt(7)) << "the fast fall does not wait for a rotation";
}

struct DownKeyCase {
    Key key;
    const char* name;
};

void PrintTo(const DownKeyCase& c, std::ostream* out) { *out << c.name; }

// Runs the same press, hold and release for both keys that ask for the fast fall.
class FallDownKey : public FallAndLanding, public ::testing::WithParamInterface<DownKeyCase> {};

TEST_P(FallDownKey, PressRequestsTheFastFallAndReleaseEndsIt) {
    PlayingWith(SquareAt(5));
    const Key key = GetParam().key;
    Engine().Keys().QueueDown(key);
    // One frame is enough for the flag, because the key is handled within the frame that receives
    // it; the fall itself speeds up a frame later.
    RunFrames(1);
    EXPECT_TRUE(Global::isPressedDownKey);
    RunFrames(3);
    EXPECT_TRUE(Global::isPressedDownKey) << "held: stays requested";
    Engine().Keys().QueueUp(key);
    RunFrames(1);
    EXPECT_FALSE(Global::isPressedDownKey);
}

INSTANTIATE_TEST_SUITE_P(Keys, FallDownKey,
                         ::testing::Values(DownKeyCase{Key::DownArrow, "DownArrow"}, DownKeyCase{Key::S, "S"}));

TEST_F(FallAndLanding, PressDownTouchesNoTimer) {
    PlayingWith(SquareAt(5));
    Manager().timer = 0.125f;
    Manager().timerFastFall = 0.25f;
    Engine().Keys().QueueDown(Key::S);
    // Called by hand because no engine frame runs here: it turns the queued press into key state
    // that PressDown can read. With no fall step run, any change in the timers would be
    // PressDown's own.
    Engine().Keys().BeginFrame();
    Fall().PressDown();
    EXPECT_TRUE(Global::isPressedDownKey);
    EXPECT_EQ(Manager().timer, 0.125f);
    EXPECT_EQ(Manager().timerFastFall, 0.25f);
}

}  // namespace
