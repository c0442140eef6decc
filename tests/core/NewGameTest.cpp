// The start of the scene and of a new game: the state the main menu finds, what NewGame resets
// and what it leaves, the first figure and the one after the first landing.
#include <gtest/gtest.h>

#include "core/Global.h"
#include "motion/MovingDown.h"
#include "platform/Engine.h"
#include "scene/GameConfig.h"
#include "support/GameFixture.h"

namespace {

// The tests follow a game from the paused scene through NewGame to the landings and the end of the
// stack. A figure number from 0 to 6 is held in Global::nextFigureNumber, lies on the board as
// that number plus one, and selects the expected cells in kSpawnCells. Time reaches the game
// through RunFrames, while DropUntilLanded skips the timers and steps the fall directly.
class NewGameStart : public GameFixture {
protected:
    // Lets the falling figure drop step by step until it has landed.
    void DropUntilLanded() {
        // A landing is recognised by the number of static cells growing, as the falling figure is
        // not counted among them.
        const std::size_t blocksBefore = StaticCells().size();
        // The bound allows one step more than the board has rows, so a figure that never lands
        // ends in a failure and not in an endless loop.
        for (int step = 0; step <= Global::sizeY; ++step) {
            Fall().MoveDown();
            if (StaticCells().size() > blocksBefore) return;
        }
        ADD_FAILURE() << "the figure never landed";
    }
};

TEST_F(NewGameStart, SceneStartLeavesTheGamePausedWithAnEmptyBoardAndARandomPreview) {
    EXPECT_TRUE(Global::isPause);
    EXPECT_FALSE(Global::isGame);
    EXPECT_EQ(Global::sizeX, config::kBoardColumns);
    EXPECT_EQ(Global::sizeY, config::kBoardRows);
    EXPECT_TRUE(GridIsEmpty(Global::field));
    EXPECT_TRUE(GridIsEmpty(Global::bufferField));
    EXPECT_EQ(Global::timeMoveDelay, config::kFallInterval);
    EXPECT_EQ(Global::timeMoveDelayFastFall, config::kFastFallInterval);
    EXPECT_EQ(Global::timeMoveDelayLR, config::kSidewaysRepeatInterval);
    // The preview is random, so only its range can be tested. It must stay within 0 to 6 to be
    // usable as an index for the seven figures.
    ASSERT_GE(Global::nextFigureNumber, 0);
    ASSERT_LT(Global::nextFigureNumber, 7);
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) EXPECT_EQ(ViewOf(Global::tiles(x, y)).Sprite(), platform::kNoSprite);
    }
    EXPECT_EQ(Engine().Clock().vSyncCount, 0);
    // The assertion stops the test on a null pointer, which the next line would dereference.
    ASSERT_TRUE(Manager().GO_BG != nullptr);
    EXPECT_TRUE(Manager().GO_BG->IsShown());
}

TEST_F(NewGameStart, FrameLoopMovesNothingWhilePaused) {
    Global::field(4, 3) = 5;
    // With the down key marked as held, both the normal and the fast fall would have a reason to
    // run if the pause did not stop them.
    Global::isPressedDownKey = true;
    RunFrames(100);
    EXPECT_EQ(Global::field(4, 3), 5);
    EXPECT_EQ(FallingCells(), (Cells{{4, 3}}));
    // The timers must not gather time during a pause, or the figure would step early once play
    // goes on.
    EXPECT_EQ(Manager().timer, 0.0f);
    EXPECT_EQ(Manager().timerFastFall, 0.0f);
}

TEST_F(NewGameStart, FrameRateIsCappedAtTheConfiguredRate) {
    RunFrames(1);
    EXPECT_EQ(Engine().Clock().targetFrameRate, config::kFrameRate);
}

TEST_F(NewGameStart, FirstFigureIsThePreviewedOneAndComesAgainAfterTheFirstLanding) {
    // Read before the start, because the first figure placed is the one this number already names.
    const int previewed = Global::nextFigureNumber;
    StartGame();
    EXPECT_EQ(FallingCells(), kSpawnCells[static_cast<std::size_t>(previewed)]);
    EXPECT_EQ(Global::nextFigureNumber, previewed) << "the preview keeps showing the figure just placed";

    DropUntilLanded();
    EXPECT_EQ(FallingCells(), kSpawnCells[static_cast<std::size_t>(previewed)]) << "the same figure again";
    // The cells show only the shape, so the code is checked too: figure 3, for example, lies on
    // the board as code 4.
    EXPECT_EQ(Global::field(kSpawnCells[previewed][0].x, kSpawnCells[previewed][0].y), previewed + 1);

    // From then on the placed figure is always the one the preview showed.
    for (int landing = 0; landing < 5 && !Global::isPause; ++landing) {
        // Read before the drop, since the landing places this figure and may then choose another
        // preview.
        const int shown = Global::nextFigureNumber;
        DropUntilLanded();
        // A landing that ends the game leaves no new figure at the spawn cells to compare.
        if (Global::isPause) break;
        EXPECT_EQ(Global::field(kSpawnCells[shown][0].x, kSpawnCells[shown][0].y), shown + 1);
    }
}

TEST_F(NewGameStart, NewGameResetsTheGameButLeavesTheRunningTimers) {
    StartGame();
    // A full field makes the order inside NewGame matter: the old blocks must go before the first
    // figure is placed, or the placement would be blocked.
    Global::field.Fill(13);
    Global::bufferField.Fill(2);
    Global::bufferFieldStaticBlocks.Fill(14);
    Global::score = 700;
    // These intervals and timers get values of their own, so that a reset can be told from a value
    // left alone.
    Global::timeMoveDelay = 0.3f;
    Global::timeMoveDelayFastFall = 0.5f;
    Global::timeMoveDelayLR = 0.7f;
    Manager().timer = 0.6f;
    Manager().timerFastFall = 0.02f;
    Manager().timerFallStaticBlocks = 0.01f;
    const int next = Global::nextFigureNumber;

    Manager().NewGame();
    EXPECT_EQ(FallingCells(), kSpawnCells[static_cast<std::size_t>(next)]);
    EXPECT_TRUE(StaticCells().empty());
    EXPECT_TRUE(GridIsEmpty(Global::bufferField));
    EXPECT_TRUE(GridIsEmpty(Global::bufferFieldStaticBlocks));
    EXPECT_EQ(Global::score, 0);
    EXPECT_EQ(Global::timeMoveDelay, Manager().timeDelay);
    EXPECT_EQ(Global::timeMoveDelayFastFall, Manager().timeDelayFastFall);
    EXPECT_EQ(Global::timeMoveDelayLR, 0.7f) << "the sideways interval is set at creation only";
    EXPECT_EQ(Manager().timer, 0.6f);
    EXPECT_EQ(Manager().timerFastFall, 0.02f);
    EXPECT_EQ(Manager().timerFallStaticBlocks, 0.01f);
    EXPECT_TRUE(Global::isGame);
    // The stored mark is 1 while a game is unfinished, and the main menu offers Load on a later
    // start only for that value.
    EXPECT_EQ(Preferences().GetInt("isGameProcess"), 1);
}

TEST_F(NewGameStart, TimerLeftFromTheLastGameBringsTheFirstStepEarlier) {
    // The timer stands 0.1 s short of the interval and the start does not clear it, so three
    // frames are enough for a step that would otherwise take the full interval.
    Manager().timer = Manager().timeDelay - 0.1f;
    StartGame();
    const Cells start = FallingCells();
    RunFrames(3);  // 0.1 s
    EXPECT_EQ(FallingCells(), Shifted(start, 0, 1));
}

TEST_F(NewGameStart, NewGameStartsTheGameFromTheMainMenu) {
    StartGame();
    EXPECT_FALSE(Global::isPause);
    EXPECT_TRUE(Manager().GO_world_field->IsShown());
    EXPECT_TRUE(Manager().GO_world_boarder->IsShown());
    EXPECT_TRUE(Manager().GO_world_nextFigure->IsShown());
    EXPECT_FALSE(Manager().GO_panelMainMenu->IsShown());
}

TEST_F(NewGameStart, FiguresFallAtTheFallIntervalUntilTheColumnFills) {
    StartGame();
    // Set after the start, because NewGame puts the interval back to the manager's timeDelay.
    Global::timeMoveDelay = 1.0f;
    const Cells start = FallingCells();
    // Quarters of a second add up exactly in binary, so three frames give 0.75 with no step and
    // the fourth reaches 1.0.
    RunFrames(3, 0.25f);
    EXPECT_EQ(FallingCells(), start);
    RunFrames(1, 0.25f);
    EXPECT_EQ(FallingCells(), Shifted(start, 0, 1));
    // Four more frames give just one more step, so a step has to take the elapsed second off the
    // timer.
    RunFrames(4, 0.25f);
    EXPECT_EQ(FallingCells(), Shifted(start, 0, 2));

    // The frame limit ends the loop if the game never does, and the expectation after it then
    // fails.
    for (int frame = 0; frame < 5000 && !Global::isPause; ++frame) RunFrames(1, 1.0f);  // a step every frame
    EXPECT_TRUE(Global::isPause) << "the stack reached the top";
    EXPECT_TRUE(StaticCells().empty()) << "the game-over picture replaced the stack";
    EXPECT_EQ(Global::field(4, 9), Manager().numberGameOverTile);
}

}  // namespace
