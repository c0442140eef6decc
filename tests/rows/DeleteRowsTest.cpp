// Row clearing after a landing: which rows go, their explosions, the speed-up, the score and the
// arming of the settling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Global.h"
#include "motion/MovingDown.h"
#include "platform/audio/Audio.h"
#include "platform/draw/ParticleEffect.h"
#include "rows/DeleteRows.h"
#include "rows/FallStaticBlocks.h"
#include "support/GameFixture.h"
#include "view/Tile.h"

namespace {

// Calls the row check directly, so most tests here need no figure to land. They set up the board
// as text: a letter is a static block, a digit a falling cell and a dot an empty one.
class DeleteRowsTest : public GameFixture {
protected:
    void Check() { Get<DeleteRows>().CheckForDeleteRows(); }
    FallStaticBlocks& settling() { return Get<FallStaticBlocks>(); }
};

TEST_F(DeleteRowsTest, ClearsSeparatedFullRowsWithExplosionsInTheirBlocksColours) {
    Global::timeMoveDelay = 0.8f;
    // The last string is the bottom row, 19, so these six rows are 14 to 19.
    SetBottomRows({
        "...A......",
        "ABCDEFGHIA",  // row 15: full, in every colour and two codes without one
        "AAAA.AAAAA",
        "AAAA4AAAAA",  // a falling cell does not fill a row
        "GGGGGGGGGG",  // row 18: full
        "BB.BBBBBBB",
    });
    Check();
    EXPECT_EQ(BottomRows(6), (std::vector<std::string>{"...A......", "..........", "AAAA.AAAAA", "AAAA4AAAAA",
                                                       "..........", "BB.BBBBBBB"}));
    EXPECT_EQ(Global::countOfDeletingRows, 2);
    EXPECT_EQ(settling().startYPosForCheckingUp, 18);  // the lower of the two
    EXPECT_EQ(Global::score, 300);
    // Two rows cleared together shorten the delay by one step, not two.
    EXPECT_FLOAT_EQ(Global::timeMoveDelay, 0.8f - Manager().timeDelayStep);

    // The codes are kept here because the row on the board is already empty by now.
    const std::string row15 = "ABCDEFGHIA";
    for (int x = 0; x < Global::sizeX; ++x) {
        const Tile& tile = *Global::tiles(x, 15);
        EXPECT_TRUE(tile.ps_explosion->IsAlive()) << "column " << x;
        EXPECT_EQ(tile.sr_tile->Sprite(), platform::kNoSprite);
        // A is colour 0, B colour 1 and so on. Column 7 holds H, which gives 7, past the end of
        // the colour table, so the effect must keep white.
        const int colour = row15[static_cast<std::size_t>(x)] - 'A';
        const platform::Color expected = colour < static_cast<int>(tile.color_tile.size())
                                             ? tile.color_tile[static_cast<std::size_t>(colour)]
                                             : platform::Color::White();  // no colour: the effect's own
        EXPECT_EQ(tile.ps_explosion->StartColor(), expected) << "column " << x;
    }
    // Row 16 has a gap, so its tiles must not explode although it lies between the two cleared
    // rows.
    EXPECT_FALSE(Global::tiles(0, 16)->ps_explosion->IsAlive());
}

TEST_F(DeleteRowsTest, FourRowsScoreOnceAndSpeedUpOnce) {
    Global::timeMoveDelay = 0.8f;
    SetBottomRows({"A.........", "CCCCCCCCCC", "DDDDDDDDDD", "EEEEEEEEEE", "FFFFFFFFFF"});
    Check();
    // Clearing only empties the rows. The A stays at row 15, since lowering the blocks above is
    // the settling's work.
    EXPECT_EQ(BottomRows(5), (std::vector<std::string>{"A.........", "..........", "..........", "..........",
                                                       ".........."}));
    EXPECT_EQ(Global::countOfDeletingRows, 4);
    EXPECT_EQ(Global::score, 1500);
    EXPECT_FLOAT_EQ(Global::timeMoveDelay, 0.8f - Manager().timeDelayStep);
    // Rows 16 to 19 went, and the anchor is the lowest of them.
    EXPECT_EQ(settling().startYPosForCheckingUp, Global::sizeY - 1);
}

TEST_F(DeleteRowsTest, NoFullRowChangesNothingButStillArmsTheSettling) {
    // With the sound on, a silent player shows that no effect was started, not that sound was
    // switched off.
    Global::isSound = true;
    Global::timeMoveDelay = 0.8f;
    // A value the check would not arrive at here, so that an anchor written without a cleared row
    // would show.
    settling().startYPosForCheckingUp = 5;
    SetBottomRows({"AAAAAAAAA.", "AAAA.AAAAA"});
    Check();
    EXPECT_EQ(BottomRows(2), (std::vector<std::string>{"AAAAAAAAA.", "AAAA.AAAAA"}));
    EXPECT_EQ(Global::countOfDeletingRows, 0);
    EXPECT_EQ(Global::score, 0);
    EXPECT_FLOAT_EQ(Global::timeMoveDelay, 0.8f);
    EXPECT_EQ(settling().startYPosForCheckingUp, 5);
    EXPECT_FALSE(Manager().soundPlayer->IsPlaying());
    EXPECT_FALSE(settling().isFallStaticBlocks);
    // The flag is not set by the check itself but some frames later, and this happens even when no
    // row was full.
    RunFrames(4);
    EXPECT_TRUE(settling().isFallStaticBlocks);
}

TEST_F(DeleteRowsTest, SettlingIsArmedOnceTheWaitBeforeTheStepIntervalHasPassed) {
    struct ArmCase {
        float settlingInterval;
        int framesUnarmed;  // frames of 1/32 s after the clearing before the flag is set
    };
    // At 0.05 one frame (0.03125 s) is too short and two (0.0625 s) are enough. At 0 it takes four
    // frames (0.125 s). At 0.1 and 0.3 the first frame already arms, so a longer interval means a
    // shorter wait.
    for (const ArmCase& arm : {ArmCase{0.05f, 1}, ArmCase{0.0f, 3}, ArmCase{0.1f, 0}, ArmCase{0.3f, 0}}) {
        // The flag stays set from the case before and would hide a late arming.
        settling().isFallStaticBlocks = false;
        Manager().timeDelayFallStaticBloks = arm.settlingInterval;
        Check();
        // With a count of 0 no frame runs, so the next line checks that the flag is still down
        // straight after the clearing.
        RunFrames(arm.framesUnarmed, 1.0f / 32.0f);
        EXPECT_FALSE(settling().isFallStaticBlocks) << arm.settlingInterval;
        RunFrames(1, 1.0f / 32.0f);
        EXPECT_TRUE(settling().isFallStaticBlocks) << arm.settlingInterval;
    }
}

TEST_F(DeleteRowsTest, TheFloorIsTestedBeforeTheStepIsTaken) {
    Manager().timeDelayMin = 0.25f;
    Manager().timeDelayStep = 0.125f;
    Global::timeMoveDelay = 0.3125f;  // half a step above the floor
    // A delay at or above the floor loses a full step, even if that takes it below: 0.3125 - 0.125
    // = 0.1875. A delay already below is set to the floor, 0.25. That equals the floor, so the
    // next clearing steps to 0.125, and the two values then alternate. All are exact in binary.
    const float expected[] = {0.1875f, 0.25f, 0.125f, 0.25f, 0.125f};
    for (const float after : expected) {
        // The previous pass emptied the row, so it is filled again for each clearing.
        SetBottomRows({"CCCCCCCCCC"});
        Check();
        EXPECT_FLOAT_EQ(Global::timeMoveDelay, after);
    }
}

TEST_F(DeleteRowsTest, ALandingClearsItsRowsBeforeTheNextFigureIsPlaced) {
    StartGame();
    Global::isSound = true;
    Global::nextFigureNumber = 3;
    // The line stands in column 9 of rows 16 to 19. Landing turns its cells into A and fills rows
    // 16 to 18, three rows for 700 points, while row 19 keeps its gap at column 4.
    SetBottomRows({"AAAAAAAAA.", "BBBBBBBBB1", "CCCCCCCCC1", "DDDDDDDDD1", "EEEE.EEEE1"});
    Get<MovingDown>().MoveDown();  // the standing line is on the bottom row: it lands
    EXPECT_EQ(BottomRows(5), (std::vector<std::string>{"AAAAAAAAA.", "..........", "..........", "..........",
                                                       "EEEE.EEEEA"}));
    EXPECT_EQ(Global::score, 700);
    // Figure number 3 is drawn with the digit 4, one more than its number.
    EXPECT_EQ(Rows(1, 1), (std::vector<std::string>{"...4444..."}));  // the next figure
    const platform::AudioClip* clip = Manager().soundPlayer->Clip();
    ASSERT_NE(clip, nullptr);
    bool isRowClip = false;
    // Compares addresses, so the player must hold one of the shared clips itself; whichever one
    // was picked is accepted.
    for (const platform::AudioClip& rowClip : SharedGameContent().rowClearEffects) isRowClip |= &rowClip == clip;
    EXPECT_TRUE(isRowClip);
}

}  // namespace
