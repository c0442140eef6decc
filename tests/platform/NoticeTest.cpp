// The notice over the scene: a link broken into short lines, shown at once over everything for its
// seconds of game time, fading out at the end, replaced by a newer one, never taking a tap.
#include <gtest/gtest.h>

#include <string>

#include "platform/DrawList.h"
#include "platform/Engine.h"
#include "platform/Notice.h"
#include "platform/SpriteAtlas.h"
#include "platform/UiControls.h"

namespace platform {
namespace {

TEST(BreakLink, BreaksAfterASlashOfThePathWhereItCan) {
    struct Case {
        const char* link;
        std::size_t length;
        const char* expected;
    };
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=io.stackfall.game", 36,
         "https://play.example.com/store/apps/\ndetails?id=io.stackfall.game"},
        {"https://stackfall.example/", 36, "https://stackfall.example/"},  // short enough
        {"https://a.example/one/two/three", 18, "https://a.example/\none/two/three"},
        {"https://a.example/one/two/three", 9, "https://a\n.example/\none/two/\nthree"},  // never inside "://"
        {"abcdefghij", 4, "abcd\nefgh\nij"},                                          // no slash: where it must
        {"", 10, ""},
        {"ab/cd", 0, "a\nb\n/\nc\nd"},  // a line holds at least one character
    };
    for (const Case& c : cases) EXPECT_EQ(BreakLink(c.link, c.length), c.expected) << c.link;
}

class Notices : public testing::Test {
protected:
    // The notice's place and the button share a centre: 60 + 960 / 2 = 540 and 1756 + 148 / 2 =
    // 1830. A tap at (540, 1830) therefore lands on both, which the tap test relies on.
    Notices() {
        atlas_.sprites = {{"notice", 0, 0, 4, 4, 1}, {"notice_clipboard", 4, 0, 4, 4, 0}, {"scene", 8, 0, 4, 4, 0}};
        engine_.SetSpriteAtlas(&atlas_);
        engine_.Notices().SetPlace(Rect{60.0f, 1756.0f, 960.0f, 148.0f});
        SceneObject& button = engine_.GetScene().CreateCanvasObject("Button");
        button.SetPosition({540.0f, 1830.0f, 0.0f});
        button.SetSize({1080.0f, 180.0f});
        // Sprites are addressed by their index in the atlas, so 2 is "scene", the third entry
        // above; reordering the list changes what the button draws.
        button.AddComponent<Image>().SetSprite(2);
        button.AddComponent<Button>().OnClick([this] { ++clicks_; });
        engine_.Start();
    }
    DrawList Drawn() {
        DrawList list;
        BuildDrawList(engine_, list);
        return list;
    }
    // Each frame advances 0.1 s, so counts read as tenths of a second: `Frames(15)` is 1.5 s of
    // game time.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_.RunFrame(0.1f);
    }

    // Declared before the engine because the engine is given a pointer to it: members are
    // destroyed in reverse order, so the atlas outlives the engine.
    SpriteAtlas atlas_;
    Engine engine_{EngineServices{}, 1};
    int clicks_ = 0;
};

TEST_F(Notices, AppearAtOnceOverEverythingAndLastTheirSeconds) {
    EXPECT_EQ(engine_.Notices().Current(), nullptr);
    // The number of items without a notice is also the index of the notice's first item, since its
    // items are appended after the scene's and so lie over them.
    const std::size_t sceneItems = Drawn().size();
    const std::uint64_t before = engine_.GetScene().Revision();
    engine_.Notices().Show(Notice{"notice_clipboard", "https://stackfall.example/", 2.0f});
    EXPECT_GT(engine_.GetScene().Revision(), before) << "the next frame is drawn";
    const DrawList shown = Drawn();
    // The three extra items come in a fixed order: the background, the icon named by the notice,
    // then the text.
    ASSERT_EQ(shown.size(), sceneItems + 3);
    EXPECT_EQ(shown[sceneItems].sprite, atlas_.Find("notice"));
    EXPECT_EQ(shown[sceneItems].dst.y, 1756.0f);
    EXPECT_EQ(shown[sceneItems + 1].sprite, atlas_.Find("notice_clipboard"));
    EXPECT_EQ(shown[sceneItems + 2].kind, DrawItem::Kind::Text);
    EXPECT_EQ(shown[sceneItems + 2].label->Text(), "https://stackfall.example/");
    EXPECT_EQ(shown[sceneItems].tint.a, 255) << "fully there at first";

    Frames(18);  // 1.8 s: fading out
    ASSERT_NE(engine_.Notices().Current(), nullptr);
    const std::uint8_t fading = Drawn()[sceneItems].tint.a;
    EXPECT_GT(fading, 0);
    EXPECT_LT(fading, 255);
    Frames(2);  // 2.0 s: gone
    EXPECT_EQ(engine_.Notices().Current(), nullptr);
    EXPECT_EQ(Drawn().size(), sceneItems);
}

TEST_F(Notices, ANewNoticeReplacesTheOneShownAndStartsAgain) {
    engine_.Notices().Show(Notice{"notice_clipboard", "first", 2.0f});
    Frames(15);
    engine_.Notices().Show(Notice{"notice_clipboard", "second", 2.0f});
    // 3.0 s have passed since the first notice but only 1.5 s since the second. Had the clock not
    // started again, a notice of 2 s would be gone by now.
    Frames(15);
    ASSERT_NE(engine_.Notices().Current(), nullptr);
    EXPECT_EQ(engine_.Notices().Current()->text, "second");
    EXPECT_EQ(Drawn().back().label->Text(), "second");
}

TEST_F(Notices, TapsGoThroughToTheScene) {
    engine_.Notices().Show(Notice{"notice_clipboard", "https://stackfall.example/", 2.0f});
    engine_.QueuePointer({1, PointerPhase::Down, 540.0f, 1830.0f});
    // The press and the release arrive in separate frames, with the notice up during both, and
    // must still add up to exactly one click.
    engine_.RunFrame(0.03f);
    engine_.QueuePointer({1, PointerPhase::Up, 540.0f, 1830.0f});
    engine_.RunFrame(0.03f);
    EXPECT_EQ(clicks_, 1);
}

}  // namespace
}  // namespace platform
