// The soak's invariants hold in a game as it is played, and each one is caught when it is broken.
#include "soak/Invariants.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/GameManager.h"
#include "core/Global.h"
#include "flow/GameOver.h"
#include "support/GameFixture.h"

namespace {

class InvariantsTest : public GameFixture {
protected:
    // Turns "nothing broken" into an empty string, so a failed expectation prints the broken rule.
    // The field walk is always on here.
    std::string Broken() {
        const auto bad = checker.Check(Engine(), Manager(), true);
        return bad ? *bad : "";
    }
    // One checker serves the whole test, so the score it remembers carries over from one Broken()
    // to the next.
    InvariantChecker checker;
};

TEST_F(InvariantsTest, AGamePlayedHoldsThemAll) {
    EXPECT_EQ(Broken(), "");
    StartGame();
    EXPECT_EQ(Broken(), "");
    for (int frame = 0; frame < 300; ++frame) {
        RunFrames(1);
        ASSERT_EQ(Broken(), "") << "frame " << frame;
    }
    Get<GameOver>().GameEnd();
    EXPECT_EQ(Broken(), "");  // the skull's code, on the game-over screen
}

TEST_F(InvariantsTest, TwoFallingFiguresOrFiveCellsAreCaught) {
    StartGame();
    ClearField();
    Global::field(0, 19) = 1;
    Global::field(1, 19) = 2;
    EXPECT_EQ(Broken(), "falling cells of two figures (1 and 2) at column 1, row 19");
    ClearField();
    // The scan goes from left to right, so the fifth cell, at column 4, is the one named.
    for (int x = 0; x < 5; ++x) Global::field(x, 19) = 3;
    EXPECT_EQ(Broken(), "more than four falling cells at column 4, row 19");
}

TEST_F(InvariantsTest, ACodeOfNoKindIsCaught) {
    StartGame();
    Global::field(4, 10) = 55;
    EXPECT_EQ(Broken(), "cell code 55 at column 4, row 10 (no game-over screen)");
    // The picture's own code is just as wrong while the game-over panel is hidden.
    Global::field(4, 10) = Manager().numberGameOverTile;
    EXPECT_NE(Broken().find("no game-over screen"), std::string::npos);
}

TEST_F(InvariantsTest, ACellNotDrawnAsItIsIsCaught) {
    StartGame();
    Global::field(0, 19) = 13;  // no drawing call follows
    EXPECT_EQ(Broken(), "cell code 13 not drawn at column 0, row 19");
}

TEST_F(InvariantsTest, TwoScreensAtOnceAreCaught) {
    StartGame();
    // The panel is shown directly, past the game's own flow, which leaves the board up beside it.
    Manager().GO_panelAbout->SetShown(true);
    EXPECT_EQ(Broken(), "2 screens shown at once: board, about");
}

TEST_F(InvariantsTest, PlayUnderTheCountdownIsCaught) {
    StartGame();
    // The countdown may stand over the board; what breaks the rule is that play is not paused
    // beneath it.
    Manager().GO_panelTimerCounterAfterPause->SetShown(true);
    EXPECT_EQ(Broken(), "play running off the board or under a panel");
}

TEST_F(InvariantsTest, AScoreThatFallsWithinAGameIsCaught) {
    StartGame();
    Global::score = 300;
    // This call is needed: it makes the checker remember 300, against which 200 is then a fall.
    EXPECT_EQ(Broken(), "");
    Global::score = 200;
    EXPECT_EQ(Broken(), "the score fell within a game, from 300 to 200");
}

TEST_F(InvariantsTest, AScoreTheDisplayCannotShowIsCaught) {
    StartGame();
    // A rise, so the rule about falling scores stays quiet and the display's limit is what
    // answers.
    Global::score = 100'000'000;
    EXPECT_EQ(Broken(), "a score the display cannot show: 100000000");
}

TEST_F(InvariantsTest, ATimerThatIsNotFiniteIsCaught) {
    StartGame();
    Manager().timer = std::nanf("");
    EXPECT_EQ(Broken(), "GameManager.timer is not finite");
}

}  // namespace
