// The field's tiles and the drawing operations: one tile per cell at its world position, and each
// operation redrawing exactly the cells of the kinds it names, in the rows it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <vector>

#include "core/Global.h"
#include "scene/GameConfig.h"
#include "support/GameFixture.h"
#include "view/DrawTiles.h"
#include "view/Tile.h"

namespace {

// Checks which tiles each drawing operation touches by first giving every tile a marker sprite and
// colour, then running one operation and looking at what changed. ExpectLook sorts a tile into
// untouched, emptied, block or game-over. The field codes decide what is drawn, so tests fill
// Global::field first, mark the tiles next and draw last; a mark set before the field is filled
// could be lost. Parameterised suites repeat this for single codes and for start rows, and the
// other tests cover tile layout and the game-over picture.
constexpr platform::SpriteId kUntouchedSprite = 4242;
const platform::Color kUntouchedColor = platform::Color::Rgb(0x123456);

class FieldDrawing : public GameFixture {
protected:
    // Gives every field tile a look no drawing operation produces, to see which ones it touched.
    static void MarkAllTiles() {
        for (int y = 0; y < Global::sizeY; ++y) {
            for (int x = 0; x < Global::sizeX; ++x) {
                ViewOf(Global::tiles(x, y)).SetSprite(kUntouchedSprite);
                ViewOf(Global::tiles(x, y)).SetColor(kUntouchedColor);
            }
        }
    }

    // Empty differs from Untouched in the sprite alone: the marker colour survives, because
    // emptying a cell takes away its picture and leaves its tint.
    enum class Look { Untouched, Empty, Block, GameOver };
    // `colour`: the figure index of a block.
    static void ExpectLook(const CellPos& c, Look look, int colour = 0) {
        const Tile& tile = *Global::tiles(c.x, c.y);
        const platform::SpriteView& view = *tile.sr_tile;
        SCOPED_TRACE(testing::PrintToString(c));
        // A block picks one of several sprites, so the test asks whether the sprite is in the
        // tile's list instead of expecting a certain one.
        const bool isBlockSprite =
            std::find(tile.spr_tiles.begin(), tile.spr_tiles.end(), view.Sprite()) != tile.spr_tiles.end();
        switch (look) {
            case Look::Untouched:
                EXPECT_EQ(view.Sprite(), kUntouchedSprite);
                EXPECT_EQ(view.GetColor(), kUntouchedColor);
                break;
            case Look::Empty:
                EXPECT_EQ(view.Sprite(), platform::kNoSprite);
                EXPECT_EQ(view.GetColor(), kUntouchedColor) << "emptying leaves the colour";
                break;
            case Look::Block:
                EXPECT_TRUE(isBlockSprite) << "sprite " << view.Sprite();
                // The index must be 0 to 6 here; the other looks ignore the colour argument.
                EXPECT_EQ(view.GetColor(), config::kFigureColors[static_cast<std::size_t>(colour)]);
                break;
            case Look::GameOver:
                EXPECT_TRUE(isBlockSprite) << "sprite " << view.Sprite();
                EXPECT_EQ(view.GetColor(), config::kGameOverTileColor);
                break;
        }
    }
};

TEST_F(FieldDrawing, EveryCellHasItsOwnTileUnderTheFieldObject) {
    std::set<const Tile*> distinct;
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) {
            const Tile* tile = Global::tiles(x, y);
            ASSERT_NE(tile, nullptr);
            distinct.insert(tile);
            EXPECT_EQ(tile->GetObject().Parent(), Manager().GO_world_field);
            EXPECT_EQ(tile->sr_tile, tile->GetObject().GetComponent<platform::SpriteView>());
            EXPECT_NE(tile->ps_explosion, nullptr);
        }
    }
    // A set keeps each pointer once, so 10 x 20 cells give 200 entries only if no two cells share
    // a tile.
    EXPECT_EQ(distinct.size(), 200u);
    const auto& children = Manager().GO_world_field->Children();
    ASSERT_EQ(children.size(), 200u) << "the field object holds the tiles and nothing else";
    // With this order the child at index y * 10 + x belongs to cell (x, y): index 1 is (1, 0) and
    // the last, 199, is (9, 19).
    EXPECT_EQ(children.front(), &Global::tiles(0, 0)->GetObject()) << "created row by row from the top";
    EXPECT_EQ(children[1], &Global::tiles(1, 0)->GetObject());
    EXPECT_EQ(children.back(), &Global::tiles(9, 19)->GetObject());
}

TEST_F(FieldDrawing, TilesStandOneWorldUnitApartCentredOnTheBoard) {
    struct Case {
        CellPos cell;
        float x;
        float y;
    };
    // The expected position is x = column - 4.5 and y = 10 - row, so cell (4, 10) stands at (-0.5,
    // 0). Row numbers grow downwards while world y grows upwards.
    const Case cases[] = {{{0, 0}, -4.5f, 10.0f}, {{9, 19}, 4.5f, -9.0f}, {{9, 0}, 4.5f, 10.0f},
                          {{0, 19}, -4.5f, -9.0f}, {{4, 10}, -0.5f, 0.0f}};
    for (const Case& c : cases) {
        const platform::Vec3 position = Global::tiles(c.cell.x, c.cell.y)->GetObject().Position();
        EXPECT_FLOAT_EQ(position.x, c.x) << testing::PrintToString(c.cell);
        EXPECT_FLOAT_EQ(position.y, c.y) << testing::PrintToString(c.cell);
        EXPECT_FLOAT_EQ(position.z, 0.0f);
    }
}

TEST_F(FieldDrawing, TileTemplateCarriesSevenDistinctFigureColours) {
    const Tile& tile = *Global::tiles(0, 0);
    ASSERT_GE(tile.color_tile.size(), 7u);
    ASSERT_FALSE(tile.spr_tiles.empty());
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < 7; ++i) {
        const platform::Color c = tile.color_tile[i];
        // Packing the channels into one integer gives the set something it can order and compare.
        colours.insert((static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b);
    }
    EXPECT_EQ(colours.size(), 7u);
}

// What each drawing operation does to a cell of one code.
struct CodeCase {
    int code;
    int colour;  // figure index of the code
    bool drawField;
    bool drawStatic;
    bool drawFallingStatic;
    bool emptyLook;  // drawn as empty rather than as a block
};

// GoogleTest finds this overload through the type's namespace and uses it to print the parameter
// when a case fails.
void PrintTo(const CodeCase& c, std::ostream* out) { *out << "code " << c.code; }

std::vector<CodeCase> CodeCases() {
    // Code 0 is an empty cell. DrawField and the settling redraw both empty it, while drawing
    // static blocks leaves it alone.
    std::vector<CodeCase> cases = {{0, 0, true, false, true, true}};
    // Each figure has two codes: index 3 is 4 while falling and 14 once static, and both have the
    // same colour.
    for (int figure = 0; figure < 7; ++figure) {
        cases.push_back({figure + 1, figure, true, false, false, false});
        cases.push_back({figure + 11, figure, false, true, true, false});
    }
    // These lie outside 0, 1 to 7 and 11 to 17, so no operation may touch a cell that holds them.
    for (const int other : {10, 20, 99, -1}) cases.push_back({other, 0, false, false, false, false});
    return cases;
}

class FieldDrawingCodes : public FieldDrawing, public ::testing::WithParamInterface<CodeCase> {
protected:
    // A plain function pointer is enough for the operation, since the lambdas passed in capture
    // nothing.
    void Check(void (*draw)(DrawTiles&), bool touches) {
        const CodeCase& c = GetParam();
        ClearField();
        Place(c.code, {{3, 7}});
        // Marking comes after placing, so a changed look can only come from the operation under
        // test.
        MarkAllTiles();
        draw(Drawing());
        // Being untouched is decided first: code 0 is drawn as empty, yet after DrawStaticBlocks
        // it must still carry the markers.
        const Look look = !touches ? Look::Untouched : c.emptyLook ? Look::Empty : Look::Block;
        ExpectLook({3, 7}, look, c.colour);
    }
};

TEST_P(FieldDrawingCodes, DrawFieldRedrawsEmptyAndFallingCellsOnly) {
    Check([](DrawTiles& d) { d.DrawField(); }, GetParam().drawField);
}
TEST_P(FieldDrawingCodes, DrawStaticBlocksRedrawsStaticBlocksOnly) {
    Check([](DrawTiles& d) { d.DrawStaticBlocks(); }, GetParam().drawStatic);
}
TEST_P(FieldDrawingCodes, DrawFieldFallingStaticBlocksRedrawsStaticAndEmptyCells) {
    // Row 19 is the bottom one, so the redraw covers the whole board and only the code decides the
    // outcome.
    Check([](DrawTiles& d) { d.DrawFieldFallingStaticBlocks(19); }, GetParam().drawFallingStatic);
}

// One empty code, two codes for each of seven figures and four others make 19 cases for each of
// the three tests.
INSTANTIATE_TEST_SUITE_P(Codes, FieldDrawingCodes, ::testing::ValuesIn(CodeCases()));

// The parameter is the row from which the settling redraw works upwards.
class FieldDrawingRows : public FieldDrawing, public ::testing::WithParamInterface<int> {};

TEST_P(FieldDrawingRows, SettlingRedrawTouchesOnlyTheRowsFromStartUpToTheTop) {
    const int start = GetParam();
    // Code 14 is a static block of figure index 3, the colour expected below. Clearing column 0
    // gives every row both an empty cell and a block to check.
    Global::field.Fill(14);
    for (int y = 0; y < Global::sizeY; ++y) Global::field(0, y) = 0;
    MarkAllTiles();
    Drawing().DrawFieldFallingStaticBlocks(start);
    // Row 0 is the top, so a start of 7 redraws rows 0 to 7 and leaves 8 to 19 with their markers.
    for (int y = 0; y < Global::sizeY; ++y) {
        ExpectLook({0, y}, y <= start ? Look::Empty : Look::Untouched);
        ExpectLook({5, y}, y <= start ? Look::Block : Look::Untouched, 3);
    }
}

// The values include both ends of the board and their neighbourhood, where a bound that is off by
// one would show.
INSTANTIATE_TEST_SUITE_P(StartRows, FieldDrawingRows, ::testing::Values(0, 1, 7, 18, 19));

TEST_F(FieldDrawing, DrawFieldLeavesABoardOfStaticBlocksAsItWas) {
    // Code 12 is static, and DrawField handles only empty and falling cells, so not one marker may
    // change.
    Global::field.Fill(12);
    MarkAllTiles();
    Drawing().DrawField();
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) ExpectLook({x, y}, Look::Untouched);
    }
}

TEST_F(FieldDrawing, EveryRedrawOfTheFallingFigurePicksFreshSpritesInTheSameColour) {
    // The figure with index 6 has the falling code 7, which is why the colour expected below is 6.
    const Cells cells = kSpawnCells[6];
    Place(7, cells);
    std::set<std::vector<platform::SpriteId>> looks;
    for (int redraw = 0; redraw < 12; ++redraw) {
        Drawing().DrawField();
        std::vector<platform::SpriteId> look;
        for (const CellPos& c : cells) {
            look.push_back(ViewOf(Global::tiles(c.x, c.y)).Sprite());
            ExpectLook(c, Look::Block, 6);
        }
        looks.insert(look);
    }
    // One redraw may repeat the sprites of another by chance, so the test asks only that the
    // twelve did not all look alike.
    EXPECT_GT(looks.size(), 1u);
}

TEST_F(FieldDrawing, GameOverDrawingCopiesThePictureIntoTheFieldAndShowsOnlyIt) {
    for (int y = 0; y < Global::sizeY; ++y) {
        // The diagonal pattern mixes falling blocks (3), static blocks (15) and empty cells, so
        // the picture has to replace each kind.
        for (int x = 0; x < Global::sizeX; ++x) Global::field(x, y) = (x + y) % 3 == 0 ? 3 : (x + y) % 3 == 1 ? 15 : 0;
    }
    MarkAllTiles();
    Drawing().DrawGameOverField();

    // The operation changes the field's codes as well as the tiles, so whatever was on the board
    // is gone afterwards.
    EXPECT_EQ(Global::field, Global::gameOverField);
    int pictureCells = 0;
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) {
            const bool inPicture = Global::field(x, y) == Manager().numberGameOverTile;
            pictureCells += inPicture ? 1 : 0;
            if (inPicture) {
                ExpectLook({x, y}, Look::GameOver);
            } else {
                EXPECT_EQ(Global::field(x, y), 0);
                ExpectLook({x, y}, Look::Empty);
            }
        }
    }
    EXPECT_EQ(pictureCells, 56);
    // The count alone would accept a shifted or mirrored picture, so a few filled cells are pinned
    // down.
    for (const CellPos& c : Cells{{3, 7}, {1, 9}, {8, 12}, {3, 14}, {2, 15}, {6, 17}}) {
        EXPECT_EQ(Global::field(c.x, c.y), Manager().numberGameOverTile) << testing::PrintToString(c);
    }
    // Some of these gaps lie right beside filled cells, such as (2, 7) next to (3, 7), which fixes
    // the picture's edges.
    for (const CellPos& c : Cells{{0, 0}, {2, 7}, {2, 10}, {6, 11}, {4, 14}, {5, 18}}) {
        EXPECT_EQ(Global::field(c.x, c.y), 0) << testing::PrintToString(c);
    }
}

}  // namespace
