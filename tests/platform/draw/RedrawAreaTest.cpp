// The part of the canvas the browser redraws: what every item that differs from the last frame's
// covered then and covers now, nothing more, and nothing when no item changed.
#include "platform/draw/RedrawArea.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::Color;
using platform::PixelRect;
using platform::ChangedArea;
using platform::PaintedItem;

// Covers exactly its place, so a case that wants the two to differ, as for the nine-slice sprite,
// sets covers itself.
PaintedItem Sprite(int sprite, PixelRect at) {
    PaintedItem item;
    item.sprite = sprite;
    item.place = at;
    item.covers = at;
    return item;
}

// The texture and size are fixed, so a text built twice from the same words and place compares
// equal, and a case can change one field alone.
PaintedItem Text(const std::string& words, PixelRect at) {
    PaintedItem item;
    item.texture = 3;
    item.text = words;
    item.textPixels = 40;
    item.place = at;
    item.covers = at;
    return item;
}

// A frame like the menu's: the background, a title tile, a button, its label (wider than the button).
std::vector<PaintedItem> Menu() {
    // The cases reach these by index: 1 is the tile, 2 the button, 3 the label, so inserting or
    // reordering items breaks them. The label spans x 200 to 880 and the button 240 to 840, which
    // tells their boxes apart.
    return {Sprite(1, {0, 0, 1080, 1920}), Sprite(7, {100, 300, 60, 60}), Sprite(4, {240, 1000, 600, 120}),
            Text("New game", {200, 1030, 680, 60})};
}

std::string Show(const std::optional<PixelRect>& r) {
    if (!r) return "nothing";
    return std::to_string(r->x) + "," + std::to_string(r->y) + " " + std::to_string(r->w) + "x" + std::to_string(r->h);
}

TEST(RedrawArea, TheBoxAroundWhatChangedThenAndNow) {
    struct Case {
        const char* what;
        void (*change)(std::vector<PaintedItem>&);
        std::optional<PixelRect> area;
    };
    // The moved tile spans x 100 to 160 before and 130 to 190 after, so its area runs from 100 to
    // 190, 90 wide.
    const Case cases[] = {
        {"nothing changed", [](std::vector<PaintedItem>&) {}, std::nullopt},
        {"a tile moved: where it was and where it is",
         [](std::vector<PaintedItem>& f) { f[1].place = f[1].covers = {130, 300, 60, 60}; }, PixelRect{100, 300, 90, 60}},
        {"a button tinted where it stands", [](std::vector<PaintedItem>& f) { f[2].tint = Color{200, 200, 200, 255}; },
         PixelRect{240, 1000, 600, 120}},
        {"a text's words: its whole picture, wider than its button",
         [](std::vector<PaintedItem>& f) { f[3].text = "Continue"; }, PixelRect{200, 1030, 680, 60}},
        {"a text's size", [](std::vector<PaintedItem>& f) { f[3].textPixels = 41; }, PixelRect{200, 1030, 680, 60}},
        {"a text made bold", [](std::vector<PaintedItem>& f) { f[3].bold = true; }, PixelRect{200, 1030, 680, 60}},
        {"a text wrapped otherwise", [](std::vector<PaintedItem>& f) { f[3].wrapWidth = 500; }, PixelRect{200, 1030, 680, 60}},
        {"a text aligned otherwise", [](std::vector<PaintedItem>& f) { f[3].align = 2; }, PixelRect{200, 1030, 680, 60}},
        {"another sprite in the same place", [](std::vector<PaintedItem>& f) { f[1].sprite = 8; }, PixelRect{100, 300, 60, 60}},
        {"a nine-slice sprite's quads reaching past its box",
         [](std::vector<PaintedItem>& f) { f[2].covers = {236, 996, 608, 128}; }, PixelRect{236, 996, 608, 128}},
        {"an item gone: what it covered", [](std::vector<PaintedItem>& f) { f.pop_back(); }, PixelRect{200, 1030, 680, 60}},
        {"an item added", [](std::vector<PaintedItem>& f) { f.push_back(Sprite(9, {10, 1800, 20, 20})); },
         PixelRect{10, 1800, 20, 20}},
        {"two changes far apart: one box around both",
         [](std::vector<PaintedItem>& f) {
             // One rectangle must hold both the tile and the label: x from 100 to 880 and y from
             // 300 to 1090, so 780 by 790.
             f[1].tint = Color{1, 2, 3, 255};
             f[3].tint = Color{1, 2, 3, 255};
         },
         PixelRect{100, 300, 780, 790}},
        {"an item that covers nothing, changed", [](std::vector<PaintedItem>& f) {
             // An empty rectangle must not pull the area towards the origin.
             f.push_back(Sprite(9, {}));
         }, std::nullopt},
        {"an item taken out of the middle: those after it compared at their new places",
         [](std::vector<PaintedItem>& f) { f.erase(f.begin() + 1); }, PixelRect{100, 300, 780, 820}},
    };
    // Items are paired by index. With the tile erased, the button stands against the old tile, the
    // label against the old button and nothing against the old label, so all three boxes count: x
    // 100 to 880, y 300 to 1120, 780 by 820.
    for (const Case& c : cases) {
        std::vector<PaintedItem> now = Menu();
        c.change(now);
        EXPECT_EQ(Show(ChangedArea(Menu(), now)), Show(c.area)) << c.what;
    }
}

}  // namespace
