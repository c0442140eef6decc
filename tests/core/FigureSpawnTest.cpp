// Placing a new figure at the top of the board: its cells for each figure and board width, and
// what an occupied spawn cell does.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

#include "core/Global.h"
#include "support/GameFixture.h"
#include "view/DrawTiles.h"
#include "view/NextFigure.h"
#include "view/Tile.h"

namespace {

// Checks SetFigureOnField, which reads the next figure's index from Global and writes that
// figure's cells into the shared field. Tests reach it through a new game or call it directly
// after preparing the field, then compare the result with the table of spawn cells. The pause flag
// steers the outcome: during play a placement that fits redraws the field and chooses a new next
// figure, and a blocked one ends the game, while a placement made under pause only writes cells.
class FigureSpawnRules : public GameFixture {
protected:
    // The game running on an empty board, with `figure` as the next figure.
    void PlayingWithNext(int figure) {
        // The order matters: clearing after the start removes the figure the start has placed, and
        // the index is set last so that the start cannot replace it.
        StartGame();
        ClearField();
        Global::nextFigureNumber = figure;
    }
    // The eight preview slots, row by row. Colours are left out, but each figure fills a different
    // set of slots, so a redraw with another figure would show.
    static std::vector<platform::SpriteId> PreviewSprites() {
        std::vector<platform::SpriteId> sprites;
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 4; ++c) sprites.push_back(Global::tilesNextFigure(c, r)->sr_tile->Sprite());
        }
        return sprites;
    }
};

class FigureSpawn : public FigureSpawnRules, public ::testing::WithParamInterface<int> {};

TEST_P(FigureSpawn, NewGamePlacesThePreviewedFigureAtTheTop) {
    const int figure = GetParam();
    // Must come before the start, because the new game places the figure that is next at that
    // moment.
    Preview().NextFigureTileInit(figure);
    StartGame();
    EXPECT_EQ(FallingCells(), kSpawnCells[static_cast<std::size_t>(figure)]);
    for (const CellPos& c : FallingCells()) EXPECT_EQ(Global::field(c.x, c.y), figure + 1) << "falling code = figure + 1";
    EXPECT_TRUE(StaticCells().empty());
    EXPECT_FALSE(Global::isPause);
}

TEST_P(FigureSpawn, PlacementDuringPlayDrawsTheFigureAndPreviewsTheNewNextFigure) {
    const int figure = GetParam();
    PlayingWithNext(figure);
    // Brings the tiles in line with the cleared field, so a sprite found in a spawn cell later
    // must come from the placement's own redraw.
    Drawing().DrawField();  // every tile empty
    Drawing().SetFigureOnField();

    EXPECT_FALSE(Global::isPause);
    const Cells& cells = kSpawnCells[static_cast<std::size_t>(figure)];
    EXPECT_EQ(FallingCells(), cells);
    for (const CellPos& c : cells) {
        const Tile* tile = Global::tiles(c.x, c.y);
        EXPECT_NE(tile->sr_tile->Sprite(), platform::kNoSprite) << "the field was redrawn";
        // Colours go by figure index, not by cell code: the line has code 4 and uses colour 3.
        EXPECT_EQ(tile->sr_tile->GetColor(), tile->color_tile[static_cast<std::size_t>(figure)]);
    }
    const int next = Global::nextFigureNumber;
    ASSERT_GE(next, 0);
    ASSERT_LT(next, 7);
    for (const CellPos& c : kSpawnCells[static_cast<std::size_t>(next)]) {
        // For example, the line spawns in columns 3 to 6 and so fills slots 0 to 3 of the lower
        // row.
        const Tile* slot = Global::tilesNextFigure(c.x - kSpawnBoxColumn, c.y);
        EXPECT_NE(slot->sr_tile->Sprite(), platform::kNoSprite);
        EXPECT_EQ(slot->sr_tile->GetColor(), slot->color_tile[static_cast<std::size_t>(next)]);
    }
}

// A next figure past the figure table, however it got there, is never read past the table: the
// first figure is placed.
TEST_F(FigureSpawnRules, ANextFigurePastTheTablePlacesTheFirst) {
    for (const int figure : {7, -1, 1000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        PlayingWithNext(figure);
        Drawing().SetFigureOnField();
        EXPECT_EQ(FallingCells(), kSpawnCells[0]) << figure;
        for (const CellPos& c : FallingCells()) EXPECT_EQ(Global::field(c.x, c.y), 1) << figure;
    }
}

TEST_F(FigureSpawnRules, PlacementsChooseEveryFigureAsTheNext) {
    PlayingWithNext(0);
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 200; ++i) {
        // Without this the second placement would hit the first figure and end the game.
        ClearField();
        Drawing().SetFigureOnField();
        ++seen[static_cast<std::size_t>(Global::nextFigureNumber)];
    }
    // An even choice gives about 28 of the 200 placements to each figure, so a bound of 10 leaves
    // wide room for chance.
    for (int figure = 0; figure < 7; ++figure) EXPECT_GT(seen[static_cast<std::size_t>(figure)], 10) << figure;
}

TEST_P(FigureSpawn, OneOccupiedCellStopsTheGameOnceAndTheOtherCellsAreStillWritten) {
    const int figure = GetParam();
    PlayingWithNext(figure);
    const Cells& cells = kSpawnCells[static_cast<std::size_t>(figure)];
    // With the first cell blocked, the game ends before any cell of the figure is written, so the
    // other three all land after the game-over picture and stay visible.
    Place(11, {cells[0]});  // the first cell the placement looks at
    const Cells free(cells.begin() + 1, cells.end());
    const std::vector<platform::SpriteId> previewBefore = PreviewSprites();

    Drawing().SetFigureOnField();
    EXPECT_TRUE(Global::isPause);
    for (const CellPos& c : free) EXPECT_EQ(Global::field(c.x, c.y), figure + 1) << testing::PrintToString(c);
    EXPECT_EQ(Global::nextFigureNumber, figure) << "no new next figure after a failed placement";
    EXPECT_EQ(PreviewSprites(), previewBefore) << "the preview is not redrawn";

    const Grid<int> stopped = Global::field;
    RunFrames(60);
    EXPECT_EQ(Global::field, stopped) << "nothing moves once the game has stopped";
}

// The end of the range is excluded: figures 0 to 6, the indices of the spawn table.
INSTANTIATE_TEST_SUITE_P(Figures, FigureSpawn, ::testing::Range(0, 7));

// The game ends at the blocked cell: the game-over picture replaces the field there, and the
// figure's cells after it in the scan are still written on top of the picture's empty rows.
TEST_F(FigureSpawnRules, EveryNonEmptyCodeBlocksASpawnCell) {
    for (const int code : {1, 7, 10, 11, 17, 20, 99}) {
        SCOPED_TRACE(code);
        // Each round needs a running game again, since the round before left it paused and a
        // blocked placement under pause does not end the game.
        PlayingWithNext(3);  // the line: row 1, columns 3 to 6
        Place(code, {{5, 1}});
        Drawing().SetFigureOnField();
        EXPECT_TRUE(Global::isPause);
        EXPECT_EQ(Global::field(3, 1), 0) << "written before the end, then covered by the picture";
        EXPECT_EQ(Global::field(4, 1), 0);
        EXPECT_EQ(Global::field(5, 1), 0);
        EXPECT_EQ(Global::field(6, 1), 4) << "written after the end";
        EXPECT_EQ(Global::field(4, 7), Manager().numberGameOverTile) << "the skull is on the board";
        EXPECT_EQ(Global::nextFigureNumber, 3);
    }
}

TEST_F(FigureSpawnRules, CollisionWhilePausedNeitherEndsTheGameAgainNorChangesTheNextFigure) {
    PlayingWithNext(6);
    Place(15, {{5, 0}});
    Global::isPause = true;
    Drawing().SetFigureOnField();
    EXPECT_TRUE(Global::isPause);
    EXPECT_EQ(Global::nextFigureNumber, 6);
    // The blocking cell keeps its code, and no game-over picture has replaced the field. Only the
    // three free cells of the figure are written.
    EXPECT_EQ(Global::field(5, 0), 15);
    EXPECT_EQ(FallingCells(), (Cells{{4, 1}, {5, 1}, {6, 1}}));
}

struct WidthCase {
    int width;
    int shift;  // columns relative to a board 10 wide: the box starts at width / 2 - 2
};

void PrintTo(const WidthCase& c, std::ostream* out) { *out << c.width << " columns"; }

class FigureSpawnWidth : public GameFixture, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(FigureSpawnWidth, BoxStartsAtHalfTheWidthRoundedDownLessTwo) {
    const WidthCase& c = GetParam();
    Global::sizeX = c.width;
    for (int figure = 0; figure < 7; ++figure) {
        SCOPED_TRACE(figure);
        // A fresh grid for each figure has the width under test, which the scan for falling cells
        // relies on, and holds nothing of the figure before.
        Global::field = Grid<int>(c.width, Global::sizeY);
        Global::isPause = true;  // the placement alone: no drawing, no new next figure
        Global::nextFigureNumber = figure;
        Drawing().SetFigureOnField();
        EXPECT_EQ(FallingCells(), Shifted(kSpawnCells[static_cast<std::size_t>(figure)], c.shift, 0));
    }
}

// Width 9 gives 4 - 2 = 2, one column left of the usual 3; width 13 gives 6 - 2 = 4, one to the
// right. Width 4 starts the box at column 0, where the line just fits in columns 0 to 3.
INSTANTIATE_TEST_SUITE_P(Widths, FigureSpawnWidth,
                         ::testing::Values(WidthCase{9, -1}, WidthCase{10, 0}, WidthCase{11, 0}, WidthCase{12, 1},
                                           WidthCase{13, 1}, WidthCase{4, -3}));

}  // namespace
