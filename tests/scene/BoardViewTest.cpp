// A board of any size is drawn whole in the place of the 10 x 20 board: its border fills that
// place's width or its height, centred in it, and every cell's tile stands inside the border. The
// 10 x 20 board is drawn through the world's own camera, so it stays where it always was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/GameSession.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "flow/MainMenu.h"
#include "platform/draw/DrawList.h"
#include "scene/Layout.h"
#include "support/SharedContent.h"
#include "view/Tile.h"

namespace {

// The box starts inside out, so the first Add sets all four edges. A box nothing was added to
// stays that way: its edges would pass the one-sided limits below, but its middle comes out at 0
// and it fills neither the width nor the height, so missing border sprites still fail the test.
struct Box {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    void Add(const platform::Rect& r) {
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.x + r.w);
        bottom = std::max(bottom, r.y + r.h);
    }
};

class BoardView : public ::testing::TestWithParam<config::BoardSize> {};

TEST_P(BoardView, TheWholeBoardShowsInTheBoardsPlace) {
    const config::BoardSize board = GetParam();
    GameSession session(platform::EngineServices{}, 1, SharedGameContent(), board);
    session.Manager().script_mainMenu->Button_NewGame();
    // Every cell gets a tile first, so that the blocks drawn can be counted against columns times
    // rows and their box spans the whole field.
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) Global::tiles(x, y)->SetTileAndColor(0);
    }
    platform::DrawList list;
    platform::BuildDrawList(session.GetEngine(), list);

    const platform::SpriteAtlas& atlas = *session.GetEngine().GetSpriteAtlas();
    Box border;
    Box blocks;
    int blockCount = 0;
    for (const platform::DrawItem& item : list) {
        const std::string name(atlas.NameOf(item.sprite));
        // Searching backwards from position 0 can only match at the very start of the name, so
        // this is a prefix test.
        if (name.rfind("border_", 0) == 0) border.Add(item.dst);
        // The board's blocks: the preview's and the title's are elsewhere, and not drawn in the game.
        if (name.rfind("block_", 0) == 0 && item.dst.y > layout::kBoardTopOnCanvas - 1.0f) {
            blocks.Add(item.dst);
            ++blockCount;
        }
    }
    const float tolerance = 0.01f;
    EXPECT_GE(border.left, layout::kBoardLeft - tolerance);
    EXPECT_LE(border.right, layout::kBoardRight + tolerance);
    EXPECT_GE(border.top, layout::kBoardTopOnCanvas - tolerance);
    EXPECT_LE(border.bottom, layout::kBoardBottom + tolerance);
    // Both sides must touch the place's edges, so a border pushed against one side does not count
    // as filling it. A 40 x 20 board is wider in shape than 10 x 20 and should be limited by the
    // width, a 10 x 90 board by the height.
    const bool fillsWidth = border.left - layout::kBoardLeft < tolerance && layout::kBoardRight - border.right < tolerance;
    const bool fillsHeight =
        border.top - layout::kBoardTopOnCanvas < tolerance && layout::kBoardBottom - border.bottom < tolerance;
    EXPECT_TRUE(fillsWidth || fillsHeight) << "the border fills the place one way";
    EXPECT_NEAR((border.left + border.right) * 0.5f, layout::kCentreX, tolerance);
    EXPECT_NEAR((border.top + border.bottom) * 0.5f, layout::kBoardCentreY, tolerance);

    // The count is taken from the parameter, not from Global: 200 blocks for 10 x 20, 12800 for 80
    // x 160.
    EXPECT_EQ(blockCount, board.columns * board.rows);
    EXPECT_GT(blocks.left, border.left);
    EXPECT_LT(blocks.right, border.right);
    // The top is the one side where a tile may be level with the border's edge; the other three
    // must lie strictly inside.
    EXPECT_GE(blocks.top, border.top - tolerance);
    EXPECT_LT(blocks.bottom, border.bottom);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoardView,
                         ::testing::Values(config::BoardSize{10, 20}, config::BoardSize{11, 20}, config::BoardSize{20, 40},
                                           config::BoardSize{40, 20}, config::BoardSize{10, 90},
                                           config::BoardSize{80, 160}));

TEST(BoardView, TheDefaultBoardIsDrawnThroughTheWorldsCamera) {
    GameSession session(platform::EngineServices{}, 1, SharedGameContent());
    const platform::Camera& world = session.GetEngine().GetCamera();
    const platform::Camera* board = Global::tiles(0, 0)->GetObject().CameraInUse();
    ASSERT_NE(board, nullptr);
    // The numbers are compared exactly, without the tolerance used above, so a camera fitted again
    // with even a small rounding difference would fail. Only the values matter: it need not be the
    // same camera object.
    EXPECT_EQ(board->pixelsPerUnit, world.pixelsPerUnit);
    EXPECT_EQ(board->centre.x, world.centre.x);
    EXPECT_EQ(board->centre.y, world.centre.y);
    EXPECT_EQ(board->canvasCentre.x, world.canvasCentre.x);
    EXPECT_EQ(board->canvasCentre.y, world.canvasCentre.y);
}

}  // namespace
