// The controller's grid operations and the fixed tables: which codes count as the falling figure,
// copying a figure back from the buffer, emptying the field, the figure table and the test position.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/Arrays.h"
#include "core/Global.h"
#include "support/GameFixture.h"

namespace {

// Each test writes codes straight into the global grids, makes one or more calls on the manager or
// its script_arrays, and reads the grids back. Codes 1 to 9 belong to the falling figure, and
// cells with higher codes have to survive whatever moves or removes it. Field, buffer and static
// buffer are separate grids, so several tests also check that the ones an operation does not own
// stay as they were.
class GridOperations : public GameFixture {};

TEST_F(GridOperations, OnlyCodesOneToNineAreAFallingFigure) {
    struct Case {
        int code;
        bool falling;
    };
    const Case cases[] = {{0, false}, {1, true}, {7, true}, {9, true}, {10, false}, {11, false}, {19, false},
                          {20, false}, {99, false}, {-1, false}};
    for (const Case& c : cases) {
        // The field is emptied for each case, because a 9 left from the case before would make the
        // check for 10 true.
        ClearField();
        // The code goes into the last column of the last row, so a scan that stops one cell short
        // misses it.
        Global::field(9, 19) = c.code;
        EXPECT_EQ(Manager().IsCheckFigureOnField(), c.falling) << "code " << c.code;
    }
}

TEST_F(GridOperations, CopyFromAnEmptyBufferRemovesTheFigureAndNothingElse) {
    Place(3, {{4, 0}, {5, 0}, {6, 0}, {6, 1}});
    // The bottom row holds 12, 10 and 20, where 10 is the first code above the falling range.
    Place(12, {{0, 19}});
    Place(10, {{1, 19}});
    Place(20, {{2, 19}});
    Manager().ClearBufferField();
    Manager().CopyFigureFromBufferFieldToField();
    EXPECT_TRUE(FallingCells().empty());
    EXPECT_EQ(Global::field(0, 19), 12);
    EXPECT_EQ(Global::field(1, 19), 10);
    EXPECT_EQ(Global::field(2, 19), 20);
}

TEST_F(GridOperations, CopyReplacesTheFigureByTheBuffersFallingCellsOnly) {
    Place(7, {{5, 0}, {4, 1}, {5, 1}, {6, 1}});
    Place(17, {{0, 19}});
    // Only two cells are set, so the copy has to work cell by cell and not expect a whole figure
    // of four.
    Global::bufferField(5, 2) = 7;
    Global::bufferField(5, 3) = 7;
    Global::bufferField(8, 8) = 14;  // not falling: not copied
    Global::bufferField(8, 9) = 10;
    // Taken before the call, so that the comparison at the end shows any change to the source.
    const Grid<int> buffer = Global::bufferField;
    Manager().CopyFigureFromBufferFieldToField();
    EXPECT_EQ(FallingCells(), (Cells{{5, 2}, {5, 3}}));
    EXPECT_EQ(StaticCells(), (Cells{{0, 19}}));
    EXPECT_EQ(Global::field(8, 9), 0);
    EXPECT_EQ(Global::bufferField, buffer) << "the buffer is left as it was";
}

TEST_F(GridOperations, ClearOperationsEmptyTheirGrids) {
    Global::bufferField.Fill(5);
    Global::bufferFieldStaticBlocks.Fill(15);
    Global::field.Fill(15);
    Manager().ClearBufferField();
    EXPECT_TRUE(GridIsEmpty(Global::bufferField));
    // The first clear must leave the static buffer alone, since that grid has a clear of its own.
    EXPECT_FALSE(GridIsEmpty(Global::bufferFieldStaticBlocks));
    Manager().ClearBufferFieldStatic();
    EXPECT_TRUE(GridIsEmpty(Global::bufferFieldStaticBlocks));
    EXPECT_FALSE(GridIsEmpty(Global::field));
}

TEST_F(GridOperations, FieldInitializationEmptiesEveryCellWhateverItHolds) {
    // The codes lie in two opposite corners and in between, and mix a falling code, higher codes
    // and 99.
    Place(10, {{0, 0}});
    Place(20, {{9, 19}});
    Place(99, {{5, 5}});
    Place(4, {{3, 1}});
    Place(16, {{2, 18}});
    // Without an argument the call empties the field, while passing true writes the test position.
    Manager().script_arrays->FieldArrayInitialization();
    EXPECT_TRUE(GridIsEmpty(Global::field));
}

TEST_F(GridOperations, FigureTableHoldsTheSevenFiguresInTheirBoxes) {
    // Row 0 and row 1 of each figure's box, offsets 0 to 3.
    const std::array<std::array<std::string, 2>, 7> boxes = {{
        {"0111", "0100"}, {"0110", "0110"}, {"0111", "0001"}, {"0000", "1111"},
        {"0011", "0110"}, {"0110", "0011"}, {"0010", "0111"},
    }};
    for (std::size_t figure = 0; figure < boxes.size(); ++figure) {
        for (std::size_t r = 0; r < 2; ++r) {
            std::string row;
            // The table is indexed by column, row and figure in that order. An entry of 0 or 1
            // becomes the matching character, so figure 0 reads "0111" in row 0 from columns 1 to
            // 3.
            for (std::size_t c = 0; c < 4; ++c) row += static_cast<char>('0' + Global::figures[c][r][figure]);
            EXPECT_EQ(row, boxes[figure][r]) << "figure " << figure << ", row " << r;
        }
    }
}

TEST_F(GridOperations, TestPositionWritesItsCellsAndLeavesTheOthers) {
    // Rows 12 to 19; '-' is a cell the test position does not write.
    const std::array<std::string, 8> rows = {
        "-  -  -  -  -  -  -  -  11 11", "16 16 16 16 16 16 -  16 16 16", "17 17 17 17 17 17 -  17 17 17",
        "17 17 17 17 17 17 -  17 17 17", "17 17 17 17 -  17 -  17 17 17", "17 17 17 17 17 17 -  17 17 17",
        "12 12 -  -  11 11 11 11 11 11", "12 12 12 -  11 11 11 11 11 11",
    };
    // Filling with 5, a code the test position does not use, tells an untouched cell from one that
    // was written.
    Global::field.Fill(5);
    Manager().script_arrays->FieldArrayInitialization(true);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 10; ++x) EXPECT_EQ(Global::field(x, y), 5) << x << ", " << y;
    }
    for (int r = 0; r < 8; ++r) {
        for (int x = 0; x < 10; ++x) {
            // A cell takes three characters, two for the code and one blank, so x = 8 starts at
            // character 24 and reads "11" in the first string.
            const std::string cellText = rows[static_cast<std::size_t>(r)].substr(static_cast<std::size_t>(x) * 3, 2);
            const int expected = cellText[0] == '-' ? 5 : std::stoi(cellText);
            EXPECT_EQ(Global::field(x, 12 + r), expected) << x << ", " << 12 + r;
        }
    }
}

}  // namespace
