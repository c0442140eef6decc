// The next-figure preview: eight tiles in a box of four by two above the board, created once and
// drawn in the figure's colour.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Global.h"
#include "platform/Engine.h"
#include "scene/GameConfig.h"
#include "support/GameFixture.h"
#include "view/NextFigure.h"
#include "view/Tile.h"

namespace {

// Checks that the preview slots show the cells that kSpawnCells lists for a figure, tinted from
// kFigureColors, and that repeated initialisation reuses the same tiles. The tests drive the
// preview through Preview(), then read the tiles back through Global::tilesNextFigure. ExpectShows
// is the shared comparison, and Global::nextFigureNumber is the state that ties the drawing to the
// coming figure.
class NextFigurePreview : public GameFixture {
protected:
    static Tile& Slot(int c, int r) { return *Global::tilesNextFigure(c, r); }
    static bool ShowsBlock(int c, int r) { return ViewOf(&Slot(c, r)).Sprite() != platform::kNoSprite; }
    // The preview shows exactly the box cells of `figure`, in its colour.
    static void ExpectShows(int figure) {
        const Cells& cells = kSpawnCells[static_cast<std::size_t>(figure)];
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 4; ++c) {
                // The table holds board columns, so the slot column is shifted by kSpawnBoxColumn
                // before the lookup; rows need no shift. Slots outside the figure are compared
                // too, so a block left over from an earlier figure fails.
                const bool inFigure = std::find(cells.begin(), cells.end(), CellPos{c + kSpawnBoxColumn, r}) != cells.end();
                EXPECT_EQ(ShowsBlock(c, r), inFigure) << "figure " << figure << ", slot " << c << ", " << r;
                if (inFigure) {
                    EXPECT_EQ(ViewOf(&Slot(c, r)).GetColor(), config::kFigureColors[static_cast<std::size_t>(figure)]);
                }
            }
        }
    }
};

TEST_F(NextFigurePreview, SceneStartShowsTheRandomNextFigure) { ExpectShows(Global::nextFigureNumber); }

TEST_F(NextFigurePreview, StraightLineShowsInTheLowerRowOnly) {
    Preview().NextFigureTileInit(3);
    EXPECT_EQ(Global::nextFigureNumber, 3);
    // These expectations are written out by hand because ExpectShows reads the figure table itself
    // and would agree with a wrong entry.
    for (int c = 0; c < 4; ++c) {
        EXPECT_FALSE(ShowsBlock(c, 0));
        EXPECT_TRUE(ShowsBlock(c, 1));
    }
    ExpectShows(3);
}

TEST_F(NextFigurePreview, EachFigureIsDrawnFromTheFigureTable) {
    for (int figure = 0; figure < 7; ++figure) {
        // DrawNextFigure takes no argument, so the global has to be set first; SetRandomNextFigure
        // stores the number it is given and redraws.
        Global::nextFigureNumber = figure;
        Preview().DrawNextFigure();
        ExpectShows(figure);
        // Adding 3 modulo 7 gives a number other than the one just drawn (5 becomes 1), so a
        // missing redraw can't pass unnoticed.
        Preview().SetRandomNextFigure((figure + 3) % 7);
        EXPECT_EQ(Global::nextFigureNumber, (figure + 3) % 7);
        ExpectShows((figure + 3) % 7);
    }
}

// The box of slots keeps its shape (one unit apart, three rows above the board, towards its left);
// the scene centres whatever figure it shows on the middle of its framed box.
TEST_F(NextFigurePreview, SlotsFormTheBoxAndTheFigureStandsCentredInTheFrame) {
    struct Case {
        int c;
        int r;
        float x;
        float y;
    };
    // Local x is -7.5 + c and y is 13 - r: slot (2, 1) lies at (-5.5, 12).
    for (const Case& k : {Case{0, 0, -7.5f, 13.0f}, Case{3, 0, -4.5f, 13.0f}, Case{0, 1, -7.5f, 12.0f},
                          Case{3, 1, -4.5f, 12.0f}, Case{2, 1, -5.5f, 12.0f}}) {
        const platform::SceneObject& object = Slot(k.c, k.r).GetObject();
        EXPECT_FLOAT_EQ(object.LocalPosition().x, k.x) << k.c << ", " << k.r;
        EXPECT_FLOAT_EQ(object.LocalPosition().y, k.y) << k.c << ", " << k.r;
        EXPECT_EQ(object.Parent(), Preview().GO_nextFigure);
    }
    EXPECT_EQ(Preview().GO_nextFigure->Children().size(), 8u);

    // Stops the test here when there is no centre, since the loop below dereferences the optional.
    ASSERT_TRUE(Preview().figureCentre.has_value());
    for (int figure = 0; figure < 7; ++figure) {
        Preview().SetRandomNextFigure(figure);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 4; ++c) {
                if (!ShowsBlock(c, r)) continue;
                // Position() rather than LocalPosition(), because an offset within the parent
                // would not reveal where the parent itself stands.
                const platform::Vec3 at = Slot(c, r).GetObject().Position();
                minX = std::min(minX, at.x);
                maxX = std::max(maxX, at.x);
                minY = std::min(minY, at.y);
                maxY = std::max(maxY, at.y);
            }
        }
        EXPECT_NEAR((minX + maxX) * 0.5f, Preview().figureCentre->x, 1e-4f) << "figure " << figure;
        EXPECT_NEAR((minY + maxY) * 0.5f, Preview().figureCentre->y, 1e-4f) << "figure " << figure;
    }
}

TEST_F(NextFigurePreview, SecondInitCreatesNoTilesAndRedrawsTheEightItHas) {
    Preview().NextFigureTileInit(3);
    std::vector<Tile*> before;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) before.push_back(&Slot(c, r));
    }
    // Counted after the first init, so only objects added by the second one make a difference.
    const std::size_t objects = Engine().GetScene().Objects().size();

    Preview().NextFigureTileInit(0);
    EXPECT_EQ(Engine().GetScene().Objects().size(), objects);
    std::vector<Tile*> after;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) after.push_back(&Slot(c, r));
    }
    // Compares addresses slot by slot, which also catches tiles replaced one for one, where the
    // object count would stay equal.
    EXPECT_EQ(after, before);
    ExpectShows(0);
}

TEST_F(NextFigurePreview, NewGameLeavesThePreviewAsItIsAndTheFirstLandingRedrawsIt) {
    Preview().NextFigureTileInit(4);
    std::vector<platform::SpriteId> sprites;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) sprites.push_back(ViewOf(&Slot(c, r)).Sprite());
    }
    StartGame();
    std::vector<platform::SpriteId> afterStart;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) afterStart.push_back(ViewOf(&Slot(c, r)).Sprite());
    }
    EXPECT_EQ(afterStart, sprites) << "placing the first figure does not redraw the preview";

    Global::isPressedDownKey = true;
    Global::timeMoveDelayFastFall = 0.0f;
    // Ends at the first landed cell; the limit of 25 frames keeps a figure that never lands from
    // hanging the test.
    for (int frame = 0; frame < 25 && StaticCells().empty(); ++frame) RunFrames(1);
    ASSERT_FALSE(StaticCells().empty());
    ExpectShows(Global::nextFigureNumber);
}

}  // namespace
