/*
 * Checks how an atlas split into sheets finds each sprite's sheet and rectangle, draws a sheet's
 * pixels on first use, and draws them again after a release. The fixture's draw callback stamps
 * pixels with numbers tied to sprite names and counts its calls, so the tests can tell both what
 * was drawn and how often. Looking up places and naming the sheets a draw list shows leave the
 * counts at zero; asking for pixels or drawing explicitly can raise them. The last test needs no
 * callback, as it wraps an already drawn atlas.
 */
#include "platform/draw/SpriteSheets.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/draw/DrawList.h"

namespace platform {
namespace {

// An atlas of five sprites, s0 to s4, in two sheets: s3 and s1 in sheet 0 (in that order), s0 and s2
// in sheet 1; s4 in none, and the sheet's "stray", which the atlas does not have, is left out.
// Drawing a sheet writes each sprite's number (plus one) into its first pixel and counts the draws.
struct Fixture {
    // Declaration order matters: sheets is built from atlas, and its callback reaches draws and
    // atlas through this. A copied fixture would keep a callback pointing at the old one.
    SpriteAtlas atlas = MakeAtlas();
    std::vector<int> draws = std::vector<int>(2, 0);
    SpriteSheets sheets{atlas, Layouts(), [this](std::size_t sheet, SpriteAtlas& into) {
                            ++draws[sheet];
                            for (const AtlasSprite& sprite : into.sprites) {
                                // Four bytes a pixel, row by row: s2 at 1,4 in a sheet 3 wide is
                                // pixel 13, so byte 52 gets 3. The plus one keeps s0's mark apart
                                // from a zero byte.
                                const std::size_t row = static_cast<std::size_t>(sprite.y) * into.pixels.width;
                                into.pixels.rgba[(row + sprite.x) * 4] = static_cast<std::uint8_t>(atlas.Find(sprite.name) + 1);
                            }
                        }};

    static SpriteAtlas MakeAtlas() {
        SpriteAtlas made;
        for (int i = 0; i < 5; ++i) made.sprites.push_back({"s" + std::to_string(i), i * 3 + 1, 1, 1, 1, 0});
        return made;
    }
    // Sizes and rectangles without pixels. s2 has a border of 2 here and 0 in the atlas, which
    // shows whose rectangle a lookup returns.
    static std::vector<SpriteAtlas> Layouts() {
        SpriteAtlas first;
        first.pixels.width = 6;
        first.pixels.height = 3;
        first.sprites = {{"s3", 1, 1, 1, 1, 0}, {"stray", 2, 1, 1, 1, 0}, {"s1", 4, 1, 1, 1, 0}};
        SpriteAtlas second;
        second.pixels.width = 3;
        second.pixels.height = 6;
        second.sprites = {{"s0", 1, 1, 1, 1, 0}, {"s2", 1, 4, 1, 1, 2}};
        return {first, second};
    }
    // The first pixel of a sprite in its drawn sheet.
    int DrawnMark(SpriteId id) {
        // The id must belong to a sheet, since the place is dereferenced as it comes. Asking for
        // Pixels below draws the sheet if needed, so this can raise draws.
        const SpriteSheets::Place* place = sheets.Find(id);
        const AtlasSprite& rect = sheets.Rect(*place);
        const SpriteAtlas& sheet = sheets.Pixels(place->sheet);
        return sheet.pixels.rgba[(static_cast<std::size_t>(rect.y) * sheet.pixels.width + rect.x) * 4];
    }
};

DrawList Showing(const std::vector<SpriteId>& sprites) {
    DrawList list;
    DrawItem text;
    text.kind = DrawItem::Kind::Text;
    text.sprite = 0;  // a text is no sprite, whatever its sprite field holds
    // s0 is in sheet 1, so counting this text would put sheet 1 into lists that expect none.
    list.push_back(text);
    for (const SpriteId id : sprites) {
        DrawItem item;
        item.sprite = id;
        list.push_back(item);
    }
    return list;
}

TEST(SpriteSheetsTest, EverySpriteIsFoundInItsSheetBeforeAnythingIsDrawn) {
    Fixture f;
    ASSERT_EQ(f.sheets.Count(), 2u);
    struct Case {
        SpriteId id;
        std::size_t sheet;
        int x, y, border;
    };
    for (const Case c : {Case{0, 1, 1, 1, 0}, Case{1, 0, 4, 1, 0}, Case{2, 1, 1, 4, 2}, Case{3, 0, 1, 1, 0}}) {
        SCOPED_TRACE(c.id);
        const SpriteSheets::Place* place = f.sheets.Find(c.id);
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->sheet, c.sheet);
        const AtlasSprite& rect = f.sheets.Rect(*place);
        EXPECT_EQ(rect.name, f.atlas.sprites[static_cast<std::size_t>(c.id)].name);
        EXPECT_EQ(std::vector<int>({rect.x, rect.y, rect.border}), std::vector<int>({c.x, c.y, c.border}));
    }
    // 4 is in the atlas but in no sheet; 5 is one past the last sprite.
    for (const SpriteId none : {4, kNoSprite, 5, 99}) EXPECT_EQ(f.sheets.Find(none), nullptr) << none;
    EXPECT_EQ(f.draws, std::vector<int>({0, 0}));
}

TEST(SpriteSheetsTest, ASheetIsDrawnWhenFirstAskedForAndLetGoOnceReleased) {
    Fixture f;
    EXPECT_EQ(f.DrawnMark(1), 2);
    EXPECT_EQ(f.DrawnMark(3), 4);
    EXPECT_EQ(f.draws, std::vector<int>({1, 0})) << "drawn once, the other sheet not at all";
    const SpriteAtlas& drawn = f.sheets.Pixels(0);
    EXPECT_TRUE(drawn.pixels.HasPixels());
    EXPECT_EQ(drawn.sprites.size(), 2u);

    f.sheets.Release(0);
    EXPECT_TRUE(f.sheets.Released(0));
    // Sheet 1 has not been drawn yet, which is not the same as released.
    EXPECT_FALSE(f.sheets.Released(1));
    EXPECT_TRUE(f.sheets.Pixels(1).pixels.HasPixels());
    f.sheets.Release(1);
    EXPECT_TRUE(f.sheets.Pixels(0).pixels.HasPixels()) << "asked for again: drawn again";
    EXPECT_EQ(f.draws, std::vector<int>({2, 1}));
    f.sheets.Release(7);  // no such sheet: nothing happens
}

TEST(SpriteSheetsTest, AListNamesTheSheetsItShowsThatAreNotReleasedEachOnceInTheOrderShown) {
    struct Case {
        const char* what;
        std::vector<SpriteId> shown;
        std::vector<std::size_t> released;
        std::vector<std::size_t> sheets;
    };
    // In the second case 2 names sheet 1 and 3 names sheet 0; 0, 1 and 2 then repeat them, which
    // leaves 1, 0.
    const Case cases[] = {
        {"nothing shown", {}, {}, {}},
        {"in the order first shown, once each", {2, 3, 0, 1, 2}, {}, {1, 0}},
        {"a released sheet is not named", {2, 3, 0}, {1}, {0}},
        {"sprites of no sheet and no sprites", {4, kNoSprite, 42}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        for (const std::size_t sheet : c.released) f.sheets.Release(sheet);
        std::vector<std::size_t> sheets{9, 9};  // emptied first
        f.sheets.NotReleasedIn(Showing(c.shown), sheets);
        EXPECT_EQ(sheets, c.sheets);
        EXPECT_EQ(f.draws, std::vector<int>({0, 0})) << "naming them draws nothing";
    }
}

TEST(SpriteSheetsTest, DifferentSheetsAreDrawnOnDifferentThreadsAtOnce) {
    Fixture f;
    // The threads raise different elements of draws, and join comes before the counts are read, so
    // the fixture needs no lock.
    std::thread other([&f] { f.sheets.Draw(1); });
    f.sheets.Draw(0);
    other.join();
    EXPECT_EQ(f.draws, std::vector<int>({1, 1}));
    EXPECT_EQ(f.DrawnMark(0), 1);
    EXPECT_EQ(f.DrawnMark(3), 4);

    // Side by side: each sheet not drawn yet once, whatever the list repeats or names that is no sheet.
    Fixture g;
    g.sheets.Draw(0);
    // Sheet 0 is drawn already, 1 is listed twice and 7 does not exist, so just one draw is added.
    g.sheets.DrawSideBySide({1, 0, 1, 7});
    EXPECT_EQ(g.draws, std::vector<int>({1, 1}));
    EXPECT_EQ(g.DrawnMark(2), 3);
    g.sheets.Release(0);
    g.sheets.Release(1);
    g.sheets.DrawSideBySide({0, 1});
    EXPECT_EQ(g.draws, std::vector<int>({2, 2})) << "released sheets are drawn again";
}

TEST(SpriteSheetsTest, TheWholeAtlasGivenDrawnIsOneSheetWithItsPixels) {
    SpriteAtlas atlas = Fixture::MakeAtlas();
    // Wide enough for s4, whose single pixel is at x 13. Here s4 is found too, as the whole atlas
    // is the sheet.
    atlas.pixels.width = 15;
    atlas.pixels.height = 3;
    atlas.pixels.rgba.assign(15 * 3 * 4, 7);
    SpriteSheets whole(atlas);
    ASSERT_EQ(whole.Count(), 1u);
    for (SpriteId id = 0; id < 5; ++id) {
        const SpriteSheets::Place* place = whole.Find(id);
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->sheet, 0u);
        EXPECT_EQ(whole.Rect(*place).x, atlas.sprites[static_cast<std::size_t>(id)].x);
    }
    EXPECT_TRUE(whole.Pixels(0).pixels.rgba == atlas.pixels.rgba);
}

}  // namespace
}  // namespace platform
