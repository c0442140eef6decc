// The settling of static blocks: the rows its four-step cycle examines around the anchor row,
// the lowering of the blocks above an empty row, and its timer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Global.h"
#include "rows/FallStaticBlocks.h"
#include "support/GameFixture.h"

namespace {

class SettlingTest : public GameFixture {
protected:
    FallStaticBlocks& settling() { return Get<FallStaticBlocks>(); }
    void Arm(int anchor, int cycle) {
        settling().isFallStaticBlocks = true;
        settling().startYPosForCheckingUp = anchor;
        settling().maxDeletingRows = cycle;
    }
    // One settling step: a frame step of exactly the step interval.
    void Step() {
        Engine().Clock().deltaTime = Manager().timeDelayFallStaticBloks;
        settling().FallingOfStaticBlocks();
    }
};

struct WindowCase {
    int anchor;                  // s; H = 20
    std::vector<int> examined;   // for the cycle positions 4, 3, 2, 1; -1: none
};

void PrintTo(const WindowCase& window, std::ostream* out) { *out << "anchor " << window.anchor; }

class SettlingWindowTest : public SettlingTest, public ::testing::WithParamInterface<WindowCase> {};

// A row is found to be examined when, as the only row without static blocks, it is lowered
// into (which lowers the count of rows to close).
TEST_P(SettlingWindowTest, EachCyclePositionExaminesItsRow) {
    const WindowCase& window = GetParam();
    for (std::size_t step = 0; step < window.examined.size(); ++step) {
        const int cycle = 4 - static_cast<int>(step);
        std::vector<int> lowered;
        for (int emptyRow = 0; emptyRow < Global::sizeY; ++emptyRow) {
            Global::field.Fill(11);
            for (int x = 0; x < Global::sizeX; ++x) Global::field(x, emptyRow) = 0;
            Arm(window.anchor, cycle);
            Global::countOfDeletingRows = 10;
            Step();
            if (Global::countOfDeletingRows == 9) lowered.push_back(emptyRow);
            EXPECT_EQ(settling().maxDeletingRows, cycle == 1 ? 4 : cycle - 1);
        }
        const std::vector<int> expected =
            window.examined[step] < 0 ? std::vector<int>{} : std::vector<int>{window.examined[step]};
        EXPECT_EQ(lowered, expected) << "cycle position " << cycle;
    }
}

INSTANTIATE_TEST_SUITE_P(Anchors, SettlingWindowTest,
                         ::testing::Values(WindowCase{8, {9, 8, 7, 6}},          // in the middle
                                           WindowCase{17, {18, 17, 16, 15}},     // H - 3
                                           WindowCase{18, {18, 18, 17, 16}},     // H - 2
                                           WindowCase{19, {19, 18, 18, 17}},     // H - 1: the bottom row
                                           WindowCase{1, {2, 1, 0, -1}}, WindowCase{0, {1, 0, -1, -1}},
                                           WindowCase{25, {-1, -1, -1, -1}}));  // off the board

struct SettleCase {
    const char* name;
    int anchor;
    int cycle;
    std::vector<std::string> before;  // the bottom rows
    int steps;
    std::vector<std::string> after;
    int emptyRowsExamined;  // each lowers the count of rows to close, whether or not blocks came down
};

void PrintTo(const SettleCase& settle, std::ostream* out) { *out << settle.name; }

class SettleTest : public SettlingTest, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(SettleTest, LowersTheBlocksAboveAnEmptyRowOneRowAtATime) {
    const SettleCase& settle = GetParam();
    SetBottomRows(settle.before);
    Arm(settle.anchor, settle.cycle);
    Global::countOfDeletingRows = 4;
    for (int i = 0; i < settle.steps; ++i) Step();
    EXPECT_EQ(BottomRows(static_cast<int>(settle.after.size())), settle.after);
    EXPECT_EQ(Global::countOfDeletingRows, 4 - settle.emptyRowsExamined);
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, SettleTest,
    ::testing::Values(
        // Row 15 cleared in a stack (anchor in the middle): examined 16, 15, 14, 13. The blocks
        // above come down at 15; row 13 is then empty too, with nothing above it to lower. The
        // falling figure is left where it is.
        SettleCase{"middle", 15, 4,
                   {"...33.....", "....3.....", "..........", "A.....G...", "AB.....GG.", "..........", "CCCC.CCCCC",
                    "DDDDDD.DDD", "EEEEEEEE.E", "FFFFFFFFF."},
                   4,
                   {"...33.....", "....3.....", "..........", "..........", "A.....G...", "AB.....GG.", "CCCC.CCCCC",
                    "DDDDDD.DDD", "EEEEEEEE.E", "FFFFFFFFF."},
                   2},
        // The cycle goes on from where it stands: 14, 13, then 16 and 15.
        SettleCase{"middle, cycle at 2", 15, 2,
                   {"AB.....GG.", "..........", "CCCC.CCCCC", "DDDDDD.DDD", "EEEEEEEE.E"},
                   4,
                   {"..........", "AB.....GG.", "CCCC.CCCCC", "DDDDDD.DDD", "EEEEEEEE.E"},
                   4},
        // Rows 16 and 17 cleared, anchor 17: one row comes down per cycle, at row 17.
        SettleCase{"two rows", 17, 4,
                   {"G.........", "AB.....GG.", "..........", "..........", "EEEEEEEE.E", "FFFFFFFFF."},
                   8,
                   {"..........", "..........", "G.........", "AB.....GG.", "EEEEEEEE.E", "FFFFFFFFF."},
                   3},
        // Rows 12 to 15 cleared: four lowerings, each at row 15 or 14, close the gap in three cycles.
        SettleCase{"four rows", 15, 4,
                   {"A.........", "BB........", "..........", "..........", "..........", "..........", "CCCC.CCCCC",
                    "DDDDDD.DDD", "EEEEEEEE.E", "FFFFFFFFF."},
                   12,
                   {"..........", "..........", "..........", "..........", "A.........", "BB........", "CCCC.CCCCC",
                    "DDDDDD.DDD", "EEEEEEEE.E", "FFFFFFFFF."},
                   5},
        // Row 18 cleared (H - 2): examined 18, 18, 17, 16.
        SettleCase{"row H - 2", 18, 4,
                   {"A.........", "BB.....GG.", "..........", "EEEEEEEE.E"},
                   4,
                   {"..........", "A.........", "BB.....GG.", "EEEEEEEE.E"},
                   2},
        // The bottom row cleared (H - 1): examined 19, 18, 18, 17.
        SettleCase{"bottom row", 19, 4,
                   {"A.........", "BB.....GG.", "CC........", ".........."},
                   4,
                   {"..........", "A.........", "BB.....GG.", "CC........"},
                   1}));

TEST_F(SettlingTest, ALoweredBlockReplacesAFallingCell) {
    SetBottomRows({"A.........", "4.........", "..........", "CCCCCCCCC."});
    Arm(18, 3);
    Global::countOfDeletingRows = 1;
    Step();
    EXPECT_EQ(BottomRows(4), (std::vector<std::string>{"..........", "A.........", "..........", "CCCCCCCCC."}));
}

TEST_F(SettlingTest, StepsComeOncePerIntervalOnlyWhileArmed) {
    Manager().timeDelayFallStaticBloks = 0.125f;
    SetBottomRows({"A.........", ".........."});
    Arm(19, 4);
    settling().isFallStaticBlocks = false;
    Engine().Clock().deltaTime = 1.0f;
    settling().FallingOfStaticBlocks();
    EXPECT_EQ(Manager().timerFallStaticBlocks, 0.0f);  // unarmed: the timer stands still
    EXPECT_EQ(settling().maxDeletingRows, 4);

    settling().isFallStaticBlocks = true;
    Engine().Clock().deltaTime = 0.0625f;
    settling().FallingOfStaticBlocks();
    EXPECT_EQ(settling().maxDeletingRows, 4);
    EXPECT_EQ(BottomRows(2), (std::vector<std::string>{"A.........", ".........."}));
    settling().FallingOfStaticBlocks();
    EXPECT_EQ(settling().maxDeletingRows, 3);
    EXPECT_EQ(BottomRows(2), (std::vector<std::string>{"..........", "A........."}));
    EXPECT_EQ(Manager().timerFallStaticBlocks, 0.0f);

    // Outside the cycle nothing is examined, but the timer still starts again.
    settling().maxDeletingRows = 0;
    Engine().Clock().deltaTime = 0.125f;
    settling().FallingOfStaticBlocks();
    EXPECT_EQ(settling().maxDeletingRows, 0);
    EXPECT_EQ(Manager().timerFallStaticBlocks, 0.0f);
}

TEST_F(SettlingTest, ANewGameDisarmsAndRestartsTheCycleButKeepsTheAnchor) {
    Arm(12, 2);
    StartGame();
    EXPECT_FALSE(settling().isFallStaticBlocks);
    EXPECT_EQ(settling().maxDeletingRows, 4);
    EXPECT_EQ(settling().startYPosForCheckingUp, 12);
}

}  // namespace
