/*
 * Checks the sprite atlas that BuildSpriteAtlas draws: which sprites it holds, how they are
 * packed, and what their pixels look like. Nearly all reads go through one atlas, built on first
 * use and shared by the tests: a sprite is looked up by name, then its pixels are read in
 * coordinates relative to its own corner. The packing tests establish that a sprite and the
 * one-pixel gutter around it lie inside the atlas, which the pixel reads rely on. Other tests
 * build a layout, a second atlas or an atlas drawn task by task, and compare it with the shared
 * one. The last group samples chosen areas against brightness, opacity and colour limits, so
 * artwork may change within those limits.
 */
#include "content/SpriteArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace content {
namespace {

// Built on the first call and kept until the process ends, so references into it stay valid across
// tests. It is const because the tests share it: a change made by one would reach the others.
const platform::SpriteAtlas& Sheet() {
    static const platform::SpriteAtlas sheet = BuildSpriteAtlas();
    return sheet;
}

// Channel levels from 0 to 255, widened to int for the sums, differences and shifts below.
struct Pixel {
    int r, g, b, a;
};

// Takes x and y relative to the sprite's top-left corner and checks no bounds. Values of -1 and of
// the sprite's width or height are used on purpose to read the gutter; they stay inside the buffer
// only while the sprite keeps one pixel of distance from the atlas's edges.
Pixel At(const platform::AtlasSprite& sprite, int x, int y) {
    const platform::Bitmap& atlas = Sheet().pixels;
    // Four bytes per pixel, row after row. The sum is unsigned, so x = -1 wraps round and comes
    // right again once sprite.x is in it: with sprite.x = 1 in atlas row 0 the index is 0 + 1 - 1
    // = 0.
    const std::uint8_t* p = &atlas.rgba[(static_cast<std::size_t>(sprite.y + y) * atlas.width + sprite.x + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Rec. 709 weights, which add up to 1, applied to the stored levels without undoing gamma: a grey
// of 204 gives 0.8 and white gives 1. Alpha is left out, so a transparent pixel counts with
// whatever colour it stores.
double Luminance(const Pixel& p) { return (0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b) / 255.0; }

// An unknown name fails the test but does not stop it: the index is raised to 0 and the caller
// goes on with the first sprite. On an atlas without sprites, at() throws instead of reading past
// the end.
const platform::AtlasSprite& Sprite(const std::string& name) {
    const int index = Sheet().Find(name);
    EXPECT_GE(index, 0) << name;
    return Sheet().sprites.at(static_cast<std::size_t>(std::max(index, 0)));
}

// Mean luminance over a rectangle of a sprite.
double MeanLuminance(const platform::AtlasSprite& sprite, int x0, int y0, int x1, int y1) {
    double sum = 0.0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            sum += Luminance(At(sprite, x, y));
        }
    }
    // x1 and y1 are exclusive: 16 to 48 both ways averages 32 * 32 = 1024 pixels. The rectangle
    // must not be empty, as the divisor would be 0.
    return sum / ((x1 - x0) * (y1 - y0));
}

// nineSlice only says whether the sprite must have a border; the border's width is not fixed here.
struct ExpectedSprite {
    const char* name;
    int w, h;
    bool nineSlice;
};

// The complete list: a sprite added to the atlas needs a row here, or the size comparison fails.
// The order of the rows is free, since they are looked up by name.
const ExpectedSprite kExpected[] = {
    {"block_0", 64, 64, false}, {"block_1", 64, 64, false}, {"block_2", 64, 64, false}, {"block_3", 64, 64, false},
    {"border_up_0", 64, 64, false}, {"border_up_1", 64, 64, false},
    {"border_vertical_0", 64, 64, false}, {"border_vertical_1", 64, 64, false}, {"border_vertical_2", 64, 64, false},
    {"border_horizontal_0", 64, 64, false}, {"border_horizontal_1", 64, 64, false},
    {"border_horizontal_2", 64, 64, false}, {"border_downleft_0", 64, 64, false},
    {"border_downright_0", 64, 64, false}, {"background", 270, 480, false}, {"panel", 96, 96, true},
    {"button", 96, 96, true}, {"button_pressed", 96, 96, true},
    {"button_left", 192, 192, false}, {"button_left_pressed", 192, 192, false},
    {"button_right", 192, 192, false}, {"button_right_pressed", 192, 192, false},
    {"button_down", 192, 192, false}, {"button_down_pressed", 192, 192, false},
    {"button_rotate_left", 192, 192, false}, {"button_rotate_left_pressed", 192, 192, false},
    {"button_rotate_right", 192, 192, false}, {"button_rotate_right_pressed", 192, 192, false},
    {"button_pause", 192, 192, false}, {"button_pause_pressed", 192, 192, false},
    {"button_share", 192, 192, false}, {"button_share_pressed", 192, 192, false},
    {"joystick_base", 256, 256, false}, {"joystick_handle", 128, 128, false},
    {"checkbox_off", 64, 64, false}, {"checkmark", 64, 64, false}, {"radio_off", 64, 64, false},
    {"radio_on", 64, 64, false}, {"flag_EN", 96, 64, false}, {"flag_FR", 96, 64, false},
    {"flag_IT", 96, 64, false}, {"flag_DE", 96, 64, false}, {"flag_ES", 96, 64, false},
    {"flag_PT", 96, 64, false}, {"flag_TR", 96, 64, false}, {"flag_UA", 96, 64, false},
    {"flag_RU", 96, 64, false}, {"house_banner", 1012, 150, false}, {"notice", 96, 96, true},
    {"notice_clipboard", 96, 96, false}, {"notice_warning", 96, 96, false}, {"particle", 16, 16, false}, {"white", 4, 4, false},
};

TEST(SpriteSheetTest, HoldsEveryNamedSpriteOnceWithItsSizeAndBorder) {
    const platform::SpriteAtlas& sheet = Sheet();
    // Equal counts, together with each listed name being found exactly once, leave no room for an
    // unlisted sprite.
    EXPECT_EQ(sheet.sprites.size(), std::size(kExpected));
    for (const ExpectedSprite& expected : kExpected) {
        SCOPED_TRACE(expected.name);
        // Counted over the whole list because a lookup by name yields a single index and would not
        // reveal a second sprite of that name.
        EXPECT_EQ(std::count_if(sheet.sprites.begin(), sheet.sprites.end(),
                                [&expected](const platform::AtlasSprite& s) { return s.name == expected.name; }),
                  1);
        const platform::AtlasSprite& sprite = Sprite(expected.name);
        EXPECT_EQ(sprite.w, expected.w);
        EXPECT_EQ(sprite.h, expected.h);
        if (expected.nineSlice) {
            EXPECT_GT(sprite.border, 0);
            // The borders of two opposite sides must leave a middle part to stretch. For a
            // 96-pixel sprite 47 passes (94 < 96) and 48 does not.
            EXPECT_LT(2 * sprite.border, sprite.w);
            EXPECT_LT(2 * sprite.border, sprite.h);
        } else {
            EXPECT_EQ(sprite.border, 0);
        }
        // Nothing is blank.
        int visible = 0;
        for (int y = 0; y < sprite.h; ++y) {
            for (int x = 0; x < sprite.w; ++x) {
                visible += At(sprite, x, y).a > 0 ? 1 : 0;
            }
        }
        // Any alpha above 0 counts as visible. The division rounds down: a 64 by 64 sprite needs
        // more than 409 visible pixels, the 4 by 4 one more than 1.
        EXPECT_GT(visible, sprite.w * sprite.h / 10);
    }
    EXPECT_EQ(sheet.Find("no_such_sprite"), platform::kNoSprite);
    EXPECT_EQ(sheet.Get(platform::kNoSprite), nullptr);
    // Ids are indexes into sprites, so the size is the first id past the end.
    EXPECT_EQ(sheet.Get(static_cast<platform::SpriteId>(sheet.sprites.size())), nullptr);
    EXPECT_EQ(sheet.NameOf(sheet.Find("particle")), "particle");
    EXPECT_EQ(sheet.NameOf(platform::kNoSprite), "");
}

TEST(SpriteSheetTest, SpritesLieInsideTheAtlasApartWithTransparentGutters) {
    const platform::SpriteAtlas& sheet = Sheet();
    const platform::Bitmap& atlas = sheet.pixels;
    // These are ASSERTs because the loops below index the buffer by width and height; with a
    // buffer of another size they could read outside it.
    ASSERT_LE(atlas.width, 2048);
    ASSERT_LE(atlas.height, 2048);
    ASSERT_EQ(atlas.rgba.size(), static_cast<std::size_t>(atlas.width) * atlas.height * 4);
    for (std::size_t i = 0; i < sheet.sprites.size(); ++i) {
        const platform::AtlasSprite& a = sheet.sprites[i];
        SCOPED_TRACE(a.name);
        // Column 0 and row 0 stay free for the gutter, so that the reads at -1 below land inside
        // the atlas.
        ASSERT_GE(a.x, 1);
        ASSERT_GE(a.y, 1);
        // The column just right of the sprite must exist too. A 64-pixel sprite at x = 1 covers
        // columns 1 to 64 and has its gutter in 65, so the atlas must be at least 66 wide.
        ASSERT_LE(a.x + a.w + 1, atlas.width);
        ASSERT_LE(a.y + a.h + 1, atlas.height);
        // Starting at i + 1 compares each pair once and no sprite with itself.
        for (std::size_t j = i + 1; j < sheet.sprites.size(); ++j) {
            const platform::AtlasSprite& b = sheet.sprites[j];
            // At least one gutter pixel between any two sprites.
            const bool apart = a.x + a.w < b.x || b.x + b.w < a.x || a.y + a.h < b.y || b.y + b.h < a.y;
            // The comparisons are strict, so touching sprites fail. If a covers columns 1 to 64,
            // a.x + a.w is 65: a neighbour starting at 65 is too near, one at 66 leaves column 65
            // free.
            EXPECT_TRUE(apart) << "overlaps " << b.name;
        }
        // Runs from -1 to a.w inclusive, so these two rows take in the gutter's four corners and
        // the side columns below need only the sprite's own rows. Sampling that blends
        // neighbouring pixels then meets transparent ones at a sprite's edge.
        for (int x = -1; x <= a.w; ++x) {
            EXPECT_EQ(At(a, x, -1).a, 0);
            EXPECT_EQ(At(a, x, a.h).a, 0);
        }
        for (int y = 0; y < a.h; ++y) {
            EXPECT_EQ(At(a, -1, y).a, 0);
            EXPECT_EQ(At(a, a.w, y).a, 0);
        }
    }
}

// A run that shows no picture gets the atlas's layout alone: every name, rectangle and border and the
// atlas's size as the drawn one has them, and no pixels.
TEST(SpriteSheetTest, TheLayoutWithoutPixelsIsTheDrawnAtlasesLayout) {
    const platform::SpriteAtlas layout = SpriteAtlasLayout();
    EXPECT_TRUE(layout.pixels.rgba.empty());
    EXPECT_FALSE(layout.pixels.HasPixels());
    EXPECT_EQ(layout.pixels.width, Sheet().pixels.width);
    EXPECT_EQ(layout.pixels.height, Sheet().pixels.height);
    ASSERT_EQ(layout.sprites.size(), Sheet().sprites.size());
    // Compared position by position, not by name: a sprite id is an index, so equal order is what
    // makes an id from one atlas fit the other.
    for (std::size_t i = 0; i < layout.sprites.size(); ++i) {
        const platform::AtlasSprite& a = layout.sprites[i];
        const platform::AtlasSprite& b = Sheet().sprites[i];
        SCOPED_TRACE(b.name);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(std::tie(a.x, a.y, a.w, a.h, a.border), std::tie(b.x, b.y, b.w, b.h, b.border));
    }
}

TEST(SpriteSheetTest, DrawsTheSamePixelsEveryTime) {
    // A second build in the same process, so anything the drawing carries over from one build to
    // the next, such as a random sequence that runs on, would show as a difference.
    const platform::SpriteAtlas again = BuildSpriteAtlas();
    EXPECT_EQ(again.pixels.width, Sheet().pixels.width);
    EXPECT_EQ(again.pixels.height, Sheet().pixels.height);
    // Compared inside EXPECT_TRUE, so a mismatch reports false and not the contents of the two
    // buffers.
    EXPECT_TRUE(again.pixels.rgba == Sheet().pixels.rgba);
    ASSERT_EQ(again.sprites.size(), Sheet().sprites.size());
    for (std::size_t i = 0; i < again.sprites.size(); ++i) {
        EXPECT_EQ(again.sprites[i].name, Sheet().sprites[i].name);
        EXPECT_EQ(again.sprites[i].x, Sheet().sprites[i].x);
        EXPECT_EQ(again.sprites[i].y, Sheet().sprites[i].y);
    }
}

// A backend may draw the tasks in any order, some long after the others: each sprite belongs to one
// task, and the atlas they draw is BuildSpriteAtlas's, pixel for pixel.
TEST(SpriteSheetTest, TheTasksDrawnOneByOneInAnyOrderMakeTheSameAtlas) {
    // One counter per sprite, indexed by its id.
    std::vector<int> owners(Sheet().sprites.size(), 0);
    for (std::size_t task = 0; task < SpriteArtTaskCount(); ++task) {
        EXPECT_FALSE(SpriteArtTaskLabel(task).empty());
        for (const std::string& name : SpriteArtTaskSprites(task)) {
            const int id = Sheet().Find(name);
            // Must stop the test: a negative id cast to size_t would index far outside owners.
            ASSERT_GE(id, 0) << name;
            ++owners[static_cast<std::size_t>(id)];
        }
    }
    // 0 means that no task draws the sprite, 2 or more that several tasks claim it.
    for (std::size_t id = 0; id < owners.size(); ++id) EXPECT_EQ(owners[id], 1) << Sheet().sprites[id].name;

    platform::SpriteAtlas pieces = BlankSpriteAtlas();
    EXPECT_EQ(pieces.pixels.rgba.size(), Sheet().pixels.rgba.size());
    EXPECT_TRUE(std::all_of(pieces.pixels.rgba.begin(), pieces.pixels.rgba.end(), [](std::uint8_t v) { return v == 0; }));
    // The test comes before the decrement, so an unsigned counter can run down to 0: a count of 3
    // draws tasks 2, 1 and 0.
    for (std::size_t task = SpriteArtTaskCount(); task-- > 0;) DrawSpriteArtTask(task, pieces);
    // A task that blended onto what is already there would make part-transparent pixels denser on
    // a second pass (alpha 128 over 128 gives about 192), so tasks have to replace what they find.
    DrawSpriteArtTask(0, pieces);  // drawn twice: the same pixels again
    EXPECT_TRUE(pieces.pixels.rgba == Sheet().pixels.rgba);
}

// A task drawn into each sheet of its own (as the desktop makes a texture of each) gives each of the
// sprites there, with the gutter around it, the atlas's pixels; its sheets hold its sprites, each
// once, the pressed looks apart, and hold them all in less than the atlas's room.
TEST(SpriteSheetTest, EachTaskDrawnIntoSheetsOfItsOwnGivesTheAtlasPixels) {
    // Area of the sheets of all tasks together, compared with the atlas's area at the end.
    std::size_t pixelsOfSheets = 0;
    for (std::size_t task = 0; task < SpriteArtTaskCount(); ++task) {
        SCOPED_TRACE(SpriteArtTaskLabel(task));
        std::vector<std::string> held;
        std::vector<platform::SpriteAtlas> sheets = SpriteArtTaskLayouts(task);
        for (std::size_t index = 0; index < sheets.size(); ++index) {
            platform::SpriteAtlas& own = sheets[index];
            EXPECT_TRUE(own.pixels.rgba.empty()) << "a layout, no pixels";
            // A layout comes without a buffer, so one has to be allocated before the task draws.
            // It starts at zero because the gutters are compared as well, and the atlas's are
            // transparent.
            own.pixels.rgba.assign(static_cast<std::size_t>(own.pixels.width) * own.pixels.height * 4, 0);
            DrawSpriteArtTask(task, own);
            pixelsOfSheets += static_cast<std::size_t>(own.pixels.width) * own.pixels.height;
            for (const platform::AtlasSprite& sprite : own.sprites) {
                SCOPED_TRACE(sprite.name);
                held.push_back(sprite.name);
                const auto pressed = [](const std::string& name) { return name.find("_pressed") != std::string::npos; };
                // Each name is compared with the first in the sheet, so a sheet is either all
                // pressed looks or has none. front() exists here, as the loop body runs only for a
                // sheet with sprites.
                EXPECT_EQ(pressed(sprite.name), pressed(own.sprites.front().name)) << "the pressed looks in a sheet apart";
                const platform::AtlasSprite& there = Sprite(sprite.name);
                EXPECT_EQ(std::tie(sprite.w, sprite.h, sprite.border), std::tie(there.w, there.h, there.border));
                // The same room for the gutter as in the atlas; the pixel loop below indexes this
                // sheet from -1 to w and h without a check.
                ASSERT_GE(sprite.x, 1);
                ASSERT_GE(sprite.y, 1);
                ASSERT_LE(sprite.x + sprite.w + 1, own.pixels.width);
                ASSERT_LE(sprite.y + sprite.h + 1, own.pixels.height);
                // Counted first and checked once, so a shifted sprite gives one failure and not
                // thousands.
                int differing = 0;
                for (int y = -1; y <= sprite.h; ++y) {
                    for (int x = -1; x <= sprite.w; ++x) {
                        // Indexed by hand, since At reads the shared atlas only. Both pointers use
                        // the same offset within the sprite, each with its own sheet's origin and
                        // width.
                        const std::uint8_t* mine =
                            &own.pixels.rgba[(static_cast<std::size_t>(sprite.y + y) * own.pixels.width + sprite.x + x) * 4];
                        const std::uint8_t* atlas = &Sheet().pixels.rgba[(static_cast<std::size_t>(there.y + y) *
                                                                              Sheet().pixels.width + there.x + x) * 4];
                        // Compares all four bytes, so the colour stored under a fully transparent
                        // pixel has to agree too.
                        differing += std::equal(mine, mine + 4, atlas) ? 0 : 1;
                    }
                }
                EXPECT_EQ(differing, 0) << "pixels of the sprite or its gutter differ from the atlas's";
            }
        }
        std::vector<std::string> sprites = SpriteArtTaskSprites(task);
        std::sort(sprites.begin(), sprites.end());
        std::sort(held.begin(), held.end());
        // With both lists sorted, equality finds a missing, a foreign and a doubled sprite alike.
        EXPECT_EQ(held, sprites) << "each of the task's sprites in one of its sheets";
    }
    EXPECT_LE(pixelsOfSheets, static_cast<std::size_t>(Sheet().pixels.width) * Sheet().pixels.height);
}

// Tinted sprites must be colourless, or the tint would come out shifted.
void ExpectGrey(const platform::AtlasSprite& sprite) {
    int coloured = 0;
    for (int y = 0; y < sprite.h; ++y) {
        for (int x = 0; x < sprite.w; ++x) {
            const Pixel p = At(sprite, x, y);
            // One level of difference is let through for rounding: (100, 101, 102) passes, (100,
            // 102, 102) counts as coloured. Fully transparent pixels are skipped.
            coloured += (p.a > 0 && (std::abs(p.r - p.g) > 1 || std::abs(p.g - p.b) > 1)) ? 1 : 0;
        }
    }
    EXPECT_EQ(coloured, 0) << sprite.name;
}

// Opaque everywhere but the given number of pixels into each corner (rounded corners).
void ExpectOpaque(const platform::AtlasSprite& sprite, int cornerAllowance) {
    for (int y = 0; y < sprite.h; ++y) {
        for (int x = 0; x < sprite.w; ++x) {
            const int fromSideX = std::min(x, sprite.w - 1 - x);
            const int fromSideY = std::min(y, sprite.h - 1 - y);
            // Leaves out a triangle at each corner. With an allowance of 3 those are the pixels
            // whose two distances add up to 0, 1 or 2, six per corner; with 0 every pixel must be
            // opaque.
            if (fromSideX + fromSideY >= cornerAllowance) {
                // Returns from this helper at the first bad pixel; the calling test carries on.
                ASSERT_EQ(At(sprite, x, y).a, 255) << sprite.name << " at " << x << "," << y;
            }
        }
    }
}

TEST(TintedSpriteTest, BlocksAreOpaqueLightGreysLitFromTheTopLeft) {
    for (int i = 0; i < 4; ++i) {
        const platform::AtlasSprite& block = Sprite("block_" + std::to_string(i));
        SCOPED_TRACE(block.name);
        ExpectGrey(block);
        ExpectOpaque(block, 3);
        const double face = MeanLuminance(block, 16, 16, 48, 48);
        EXPECT_GT(face, 0.7);   // light enough that a tint keeps its colour
        EXPECT_LT(face, 0.95);  // and below white, so highlights stand out
        // The four strips are 4 pixels thick, skip the outermost line and stay 10 pixels away from
        // the ends, so that one edge's shading is not mixed with its neighbours'. Columns 59 to 62
        // mirror columns 1 to 4.
        const double top = MeanLuminance(block, 10, 1, 54, 5);
        const double left = MeanLuminance(block, 1, 10, 5, 54);
        const double right = MeanLuminance(block, 59, 10, 63, 54);
        const double bottom = MeanLuminance(block, 10, 59, 54, 63);
        EXPECT_GT(top, face + 0.05);  // the highlight shows on the face's colour
        EXPECT_GT(left, face + 0.03);
        // With a face of 0.8, the right and bottom edges must lie below 0.7, while the top must
        // exceed 0.85 and the left 0.83.
        EXPECT_LT(right, face - 0.1);
        EXPECT_LT(bottom, face - 0.1);
    }
}

// Mean difference per channel between a line of pixels of one piece and a line of another.
double LineDifference(const platform::AtlasSprite& a, bool aRow, int aIndex, const platform::AtlasSprite& b, bool bRow, int bIndex) {
    double sum = 0.0;
    for (int i = 0; i < 64; ++i) {
        // A row flag of true walks along row aIndex, false walks down column aIndex. The length of
        // 64 is the side of a border piece.
        const Pixel pa = aRow ? At(a, i, aIndex) : At(a, aIndex, i);
        const Pixel pb = bRow ? At(b, i, bIndex) : At(b, bIndex, i);
        // Red stands for all channels, which holds because the pieces have gone through ExpectGrey
        // first.
        sum += std::abs(pa.r - pb.r);
    }
    return sum / 64.0;
}

TEST(TintedSpriteTest, BorderPiecesAreOpaqueGreysThatJoinWithoutSeams) {
    const std::vector<std::string> tops{"border_up_0", "border_up_1"};
    const std::vector<std::string> walls{"border_vertical_0", "border_vertical_1", "border_vertical_2"};
    const std::vector<std::string> floors{"border_horizontal_0", "border_horizontal_1", "border_horizontal_2"};
    const std::vector<std::string> corners{"border_downleft_0", "border_downright_0"};
    for (const auto* group : {&tops, &walls, &floors, &corners}) {
        for (const std::string& name : *group) {
            ExpectGrey(Sprite(name));
            EXPECT_GT(MeanLuminance(Sprite(name), 0, 0, 64, 64), 0.4) << name;
        }
    }
    // The caps in tops are left out: they need not be opaque all over.
    for (const auto* group : {&walls, &floors, &corners}) {
        for (const std::string& name : *group) {
            ExpectOpaque(Sprite(name), 0);
        }
    }
    constexpr double kSeam = 4.0;  // mean difference in levels across a joint
    // Bottom row of the upper piece against the top row of the lower one; expectBeside does the
    // same with the last and first columns.
    const auto expectAbove = [&](const std::string& upper, const std::string& lower) {
        EXPECT_LT(LineDifference(Sprite(upper), true, 63, Sprite(lower), true, 0), kSeam) << upper << " / " << lower;
    };
    const auto expectBeside = [&](const std::string& left, const std::string& right) {
        EXPECT_LT(LineDifference(Sprite(left), false, 63, Sprite(right), false, 0), kSeam) << left << " | " << right;
    };
    // Side walls stack in any order, with a cap above and a corner below.
    for (const std::string& wall : walls) {
        // All nine ordered pairs, a piece on top of itself included, since the same wall may
        // repeat.
        for (const std::string& other : walls) {
            expectAbove(other, wall);
        }
        for (const std::string& cap : tops) {
            expectAbove(cap, wall);
        }
        for (const std::string& corner : corners) {
            expectAbove(wall, corner);
        }
    }
    // The bottom wall runs from the left corner to the right corner in any order.
    for (const std::string& piece : floors) {
        for (const std::string& other : floors) {
            expectBeside(other, piece);
        }
        expectBeside("border_downleft_0", piece);
        expectBeside(piece, "border_downright_0");
    }
}

TEST(TintedSpriteTest, ParticleIsWhiteWithASolidCoreAndSoftEdge) {
    const platform::AtlasSprite& particle = Sprite("particle");
    ExpectGrey(particle);
    EXPECT_EQ(At(particle, 8, 8).a, 255);
    EXPECT_GE(Luminance(At(particle, 8, 8)), 0.99);
    EXPECT_LT(At(particle, 0, 0).a, 64);
    // Six pixels left of the centre the alpha must lie strictly between 0 and 255, which rules out
    // a hard-edged disc.
    EXPECT_GT(At(particle, 2, 8).a, 0);
    EXPECT_LT(At(particle, 2, 8).a, 255);
}

TEST(FinalColourSpriteTest, BackgroundIsOpaqueAndDarkAndWhiteIsWhite) {
    const platform::AtlasSprite& background = Sprite("background");
    ExpectOpaque(background, 0);
    EXPECT_LT(MeanLuminance(background, 0, 0, background.w, background.h), 0.15);
    const platform::AtlasSprite& white = Sprite("white");
    for (int y = 0; y < white.h; ++y) {
        for (int x = 0; x < white.w; ++x) {
            const Pixel p = At(white, x, y);
            // Exact levels, no tolerance: white multiplied by a tint gives precisely that tint.
            EXPECT_TRUE(p.r == 255 && p.g == 255 && p.b == 255 && p.a == 255);
        }
    }
}

TEST(FinalColourSpriteTest, PanelIsSemiOpaqueAndControlsAreOpaqueWithABrightIcon) {
    const platform::AtlasSprite& panel = Sprite("panel");
    EXPECT_NEAR(At(panel, 48, 48).a, 230, 8);
    EXPECT_EQ(At(panel, 0, 0).a, 0);  // rounded corner
    for (const char* name : {"button_left", "button_pause_pressed", "button_rotate_right"}) {
        const platform::AtlasSprite& button = Sprite(name);
        SCOPED_TRACE(name);
        EXPECT_EQ(At(button, 0, 0).a, 0);
        int bright = 0;
        // The middle 80 by 80 pixels of a 192-pixel button, 6400 in all. The icon must fill more
        // than 600 of them, and the face behind it must be opaque throughout.
        for (int y = 56; y < 136; ++y) {
            for (int x = 56; x < 136; ++x) {
                const Pixel p = At(button, x, y);
                EXPECT_EQ(p.a, 255);
                bright += (p.r > 240 && p.g > 240 && p.b > 240) ? 1 : 0;
            }
        }
        EXPECT_GT(bright, 600);  // the white icon
    }
}

TEST(FinalColourSpriteTest, TheHouseBannerFillsTheBannerStripWithBlocksAndAPlayButton) {
    const platform::AtlasSprite& banner = Sprite("house_banner");
    // 1012 / 150 is about 6.747 against 6.75 for the strip, so filling the strip hardly distorts
    // the picture.
    EXPECT_NEAR(static_cast<double>(banner.w) / banner.h, 1080.0 / 160.0, 0.05);  // drawn over the whole strip
    EXPECT_EQ(At(banner, 0, 0).a, 0);  // rounded corners
    EXPECT_EQ(At(banner, banner.w - 1, banner.h - 1).a, 0);
    int opaque = 0;
    for (int y = 0; y < banner.h; ++y) {
        for (int x = 0; x < banner.w; ++x) opaque += At(banner, x, y).a == 255 ? 1 : 0;
    }
    // Multiplied before dividing, so the integer division loses next to nothing: 151800 * 97 / 100
    // = 147246 pixels.
    EXPECT_GT(opaque, banner.w * banner.h * 97 / 100) << "a solid plate, not a cut-out";
    // The stack's bottom row: a block in one of the seven figure colours in every cell but the slot.
    std::vector<std::uint32_t> colours;
    for (int column = 0; column < 22; ++column) {
        // Samples the centre of each cell: cells are 34 pixels apart, starting at (30, 7), and row
        // 3 is the lowest. Column 0 is read at (47, 126), column 10, the slot, at (387, 126).
        const Pixel p = At(banner, 30 + 34 * column + 17, 7 + 34 * 3 + 17);
        // The spread between the strongest and weakest channel tells a coloured block from a
        // greyish plate.
        const bool saturated = std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 90;
        EXPECT_EQ(saturated, column != 10) << column;
        if (saturated) colours.push_back(static_cast<std::uint32_t>(p.r << 16 | p.g << 8 | p.b));
    }
    std::sort(colours.begin(), colours.end());
    // unique drops only neighbouring duplicates, hence the sort before it. Exactly seven values
    // among 21 cells also means that blocks of one colour have the very same centre pixel.
    EXPECT_EQ(std::unique(colours.begin(), colours.end()) - colours.begin(), 7);
    // A point at half the banner's height, to the right of the cells, which end at x = 30 + 34 *
    // 22 = 778.
    const Pixel arrow = At(banner, 915, 75);
    EXPECT_TRUE(arrow.r > 240 && arrow.g > 240 && arrow.b > 240);
}

TEST(FinalColourSpriteTest, TheNoticePlateIsNearlyOpaqueAndItsIconsAreBright) {
    const platform::AtlasSprite& plate = Sprite("notice");
    EXPECT_GT(At(plate, 48, 48).a, 230);
    EXPECT_LT(Luminance(At(plate, 48, 48)), 0.1);
    EXPECT_EQ(At(plate, 0, 0).a, 0);
    const platform::AtlasSprite& icon = Sprite("notice_clipboard");
    EXPECT_GT(MeanLuminance(icon, 28, 30, 64, 78), 0.6) << "the white sheet on the board";
    const platform::AtlasSprite& warning = Sprite("notice_warning");
    EXPECT_GT(MeanLuminance(warning, 20, 70, 36, 80), 0.5) << "the amber sign";
    // The middle of the 96-pixel icon has to be dark while the area at its lower left is bright,
    // so the mark stands out from the sign.
    EXPECT_LT(Luminance(At(warning, 48, 48)), 0.2) << "its dark exclamation mark";
    EXPECT_EQ(At(warning, 2, 2).a, 0);
}

}  // namespace
}  // namespace content
