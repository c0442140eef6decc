// The notice over the scene: shown at once over everything for its seconds of game time, fading out
// at the end, replaced by a newer one, never taking a tap; the system's notices in the game's words,
// those of the preference store after the one shown, none while the game holds the board; what the
// store and the system report after a frame reaches it.
#include <gtest/gtest.h>

#include <string>

#include "platform/draw/DrawList.h"
#include "platform/Engine.h"
#include "platform/services/ProgramNames.h"
#include "platform/ui/ClipboardShareTarget.h"
#include "platform/ui/Notice.h"
#include "platform/draw/SpriteAtlas.h"
#include "platform/ui/UiControls.h"

namespace platform {
namespace {

class Notices : public testing::Test {
protected:
    Notices() {
        // The board draws "notice" as the panel under the words and the picture named by the
        // Notice beside them, so the tests look both up by name.
        atlas_.sprites = {{"notice", 0, 0, 4, 4, 1}, {"notice_clipboard", 4, 0, 4, 4, 0}, {"scene", 8, 0, 4, 4, 0}};
        // The "said: " in front lets a test tell the game's wording from the bare name used when
        // no wording is set. Each of these notices lasts 1 second, which is ten of the frames run
        // by Frames().
        engine_.Notices().SetWording([](SystemNotice what) {
            return Notice{"notice_clipboard", "said: " + std::string(SystemNoticeName(what)), 1.0f};
        });
        engine_.SetSpriteAtlas(&atlas_);
        // The notice covers x 60 to 1020 and y 1756 to 1904, wholly inside the button below, which
        // covers x 0 to 1080 and y 1740 to 1920. A tap on the notice is therefore also a tap on
        // the button.
        engine_.Notices().SetPlace(Rect{60.0f, 1756.0f, 960.0f, 148.0f});
        SceneObject& button = engine_.GetScene().CreateCanvasObject("Button");
        button.SetPosition({540.0f, 1830.0f, 0.0f});
        button.SetSize({1080.0f, 180.0f});
        button.AddComponent<Image>().SetSprite(2);
        button.AddComponent<Button>().OnClick([this] { ++clicks_; });
        engine_.Start();
    }
    DrawList Drawn() {
        DrawList list;
        BuildDrawList(engine_, list);
        return list;
    }
    // Game time passes only through here or RunFrame: count frames of 0.1 s, so Frames(10) is one
    // second.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_.RunFrame(0.1f);
    }

    const Notice* Current() const { return engine_.Notices().Current(); }
    // Gives a readable word for an empty board, so a failed comparison prints text and no null
    // pointer is read.
    std::string CurrentText() const { return Current() != nullptr ? Current()->text : "(none)"; }

    SpriteAtlas atlas_;
    MemoryPreferenceStore store_;
    RecordingOsServices os_;
    // Built from the addresses of store_ and os_, so those have to be declared above it; they are
    // then also destroyed after it.
    Engine engine_{EngineServices{&store_, &os_}, 1};
    int clicks_ = 0;
};

TEST_F(Notices, AppearAtOnceOverEverythingAndLastTheirSeconds) {
    EXPECT_EQ(engine_.Notices().Current(), nullptr);
    // Counted before the notice is shown, so the notice's own items are the ones from this index
    // on.
    const std::size_t sceneItems = Drawn().size();
    const std::uint64_t before = engine_.GetScene().Revision();
    engine_.Notices().Show(Notice{"notice_clipboard", "https://stackfall.example/", 2.0f});
    EXPECT_GT(engine_.GetScene().Revision(), before) << "the next frame is drawn";
    const DrawList shown = Drawn();
    // Three items on top of the scene: panel, picture and text, in that order.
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
    // 1.5 s of the first notice's 2 s pass. The second then runs for 1.5 s as well; if it had
    // taken over the old clock, it would have ended after 0.5 s and the board would be empty.
    Frames(15);
    engine_.Notices().Show(Notice{"notice_clipboard", "second", 2.0f});
    Frames(15);
    ASSERT_NE(engine_.Notices().Current(), nullptr);
    EXPECT_EQ(engine_.Notices().Current()->text, "second");
    EXPECT_EQ(Drawn().back().label->Text(), "second");
}

TEST_F(Notices, TapsGoThroughToTheScene) {
    engine_.Notices().Show(Notice{"notice_clipboard", "https://stackfall.example/", 2.0f});
    // This is the middle of both the notice and the button under it. The two frames take 0.06 s,
    // so the notice is still up when the finger lifts.
    engine_.QueuePointer({1, PointerPhase::Down, 540.0f, 1830.0f});
    engine_.RunFrame(0.03f);
    engine_.QueuePointer({1, PointerPhase::Up, 540.0f, 1830.0f});
    engine_.RunFrame(0.03f);
    EXPECT_EQ(clicks_, 1);
}

TEST_F(Notices, TheSystemsNoticesAreInTheGamesWordsAndTheStoresWaitTheirTurn) {
    engine_.Notices().Tell(SystemNotice::LinkCopied);
    EXPECT_EQ(CurrentText(), "said: linkCopied");
    EXPECT_EQ(Drawn().back().label->Text(), "said: linkCopied");
    // TellNext puts a notice in line behind the one shown, while Tell replaces what is shown at
    // once. The two waiting here come up in the order they were told.
    engine_.Notices().TellNext(SystemNotice::SettingsDamaged);
    engine_.Notices().TellNext(SystemNotice::SettingsNotSaved);
    EXPECT_EQ(CurrentText(), "said: linkCopied") << "the one shown keeps its time";
    Frames(10);
    EXPECT_EQ(CurrentText(), "said: settingsDamaged");
    Frames(10);
    EXPECT_EQ(CurrentText(), "said: settingsNotSaved");
    engine_.Notices().Tell(SystemNotice::LinkNotOpened);
    EXPECT_EQ(CurrentText(), "said: linkNotOpened") << "told now: in place of the one shown";
    // After the replacing notice has had its second the board is empty: the one it pushed aside
    // does not return.
    Frames(10);
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(Notices, WhileTheGameHoldsTheBoardANoticeWaitsUndrawnAndThenLastsItsSeconds) {
    bool held = true;
    // The board keeps the function and asks it again as frames run, so changing held below is
    // enough. The variable is captured by reference and must outlive those frames.
    engine_.Notices().HoldWhile([&held] { return held; });
    const std::size_t sceneItems = Drawn().size();
    engine_.Notices().Tell(SystemNotice::SettingsNotKept);
    // Three seconds, three times the notice's length: had its time run while it waited, it would
    // have been lost without being seen.
    Frames(30);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(Drawn().size(), sceneItems);
    held = false;
    Frames(1);
    EXPECT_EQ(CurrentText(), "said: settingsNotKept");
    EXPECT_EQ(Drawn().size(), sceneItems + 3);
    // 0.8 of its 1 second is used up when the game takes the board back.
    Frames(8);
    EXPECT_NE(Current(), nullptr) << "its second starts when it shows";
    held = true;  // the controls come back before its time is up
    Frames(1);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(Drawn().size(), sceneItems) << "never over the controls";
    held = false;
    // The first of these frames shows the notice again and the other eight use 0.8 s. Had it gone
    // on from the 0.8 s spent before the hold, it would be gone by now. Two more frames complete
    // the full second.
    Frames(9);
    EXPECT_EQ(CurrentText(), "said: settingsNotKept") << "its whole time again";
    Frames(2);
    EXPECT_EQ(Current(), nullptr);
}

// What the preference store notes and the links no browser opened are told after the frame, the
// store's once each.
TEST_F(Notices, TheStoresConditionsAndUnopenedLinksReachTheBoardAfterAFrame) {
    // Reporting only notes the condition in the store; nothing shows until a frame has run and the
    // engine has passed it on.
    store_.ReportCondition(StoreCondition::NotKept);
    store_.ReportCondition(StoreCondition::Damaged);
    store_.ReportCondition(StoreCondition::NotKept);  // already noted: dropped
    EXPECT_EQ(Current(), nullptr);
    Frames(1);
    EXPECT_EQ(CurrentText(), "said: settingsNotKept");
    // Its second ends with the tenth frame, and the next condition in line takes its place in that
    // same frame.
    Frames(10);
    EXPECT_EQ(CurrentText(), "said: settingsDamaged");
    Frames(10);
    EXPECT_EQ(Current(), nullptr) << "each condition once";
    store_.ReportCondition(StoreCondition::Damaged);
    Frames(1);
    EXPECT_EQ(Current(), nullptr) << "a condition noted again is not said again";

    os_.OpenUrl("https://stackfall.example/privacy");
    Frames(1);
    EXPECT_EQ(Current(), nullptr) << "a link that opened";
    // From here the recording system answers as if no browser took the link.
    os_.opensLinks = false;
    os_.OpenUrl("https://stackfall.example/privacy");
    Frames(1);
    EXPECT_EQ(CurrentText(), "said: linkNotOpened");
    // Lets the first message run out, so that the text found after the second attempt must come
    // from a new notice.
    Frames(10);
    os_.OpenUrl("https://stackfall.example/privacy");
    Frames(1);
    EXPECT_EQ(CurrentText(), "said: linkNotOpened") << "every time";
}

// The desktop's clipboard and the browser's fallback to it: a link copied is told, a failure only said.
TEST_F(Notices, ALinkPutOnTheClipboardIsToldAndOneThatIsNotIsSaid) {
    // Stands in for a real clipboard: Share reports the outcome set by the test, so what is
    // checked is how the base class passes it on. Success goes to the board, failure to the error
    // output with the reason if there is one.
    class Clipboard final : public ClipboardShareTarget {
    public:
        void Share(const ShareRequest&) override { LinkCopied(copied, why); }
        bool copied = true;
        std::optional<std::string> why;
    };
    struct Case {
        const char* what;
        bool copied;
        std::optional<std::string> why;
        bool board;
        const char* told;
        const char* said;
    };
    // A copied link without a board is dropped quietly. In the last case the system's words hold
    // an escape character, which has to come out as the visible text \x1B, so that foreign text
    // cannot steer the terminal it is printed on.
    const Case cases[] = {
        {"copied", true, std::nullopt, true, "said: linkCopied", ""},
        {"copied, no board yet", true, std::nullopt, false, "(none)", ""},
        {"refused", false, std::nullopt, true, "(none)", "game: cannot put the link on the clipboard\n"},
        {"refused, with the system's words", false, std::string("no \x1b clipboard"), true, "(none)",
         "game: cannot put the link on the clipboard: no \\x1B clipboard\n"},
    };
    // The program names are shared by the whole process and the expected lines begin with "game:
    // ". They are saved here and put back at the end, so other tests see their own. The loop uses
    // EXPECT and not ASSERT, which would leave the test before that.
    const ProgramNames before = Program();
    SetProgramNames({"game", "Game", "item"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clipboard clipboard;
        clipboard.copied = c.copied;
        clipboard.why = c.why;
        if (c.board) clipboard.ShowNoticesOn(&engine_.Notices());
        testing::internal::CaptureStderr();
        clipboard.Share(ShareRequest{"https://stackfall.example/", "", "text/plain"});
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        EXPECT_EQ(CurrentText(), c.told);
        // Two seconds are enough for a one-second notice to go, so "(none)" in the next case is
        // not spoiled by this one.
        Frames(20);
    }
    SetProgramNames(before);
}

// No wording is set and the engine has no services: the text falls back to the name of the
// condition, so a notice is not blank.
TEST(NoticeBoard, WithoutTheGamesWordsANoticeNamesWhatHappened) {
    Engine engine{EngineServices{}, 1};
    engine.Notices().Tell(SystemNotice::SettingsNotSaved);
    ASSERT_NE(engine.Notices().Current(), nullptr);
    EXPECT_EQ(engine.Notices().Current()->text, "settingsNotSaved");
}

}  // namespace
}  // namespace platform
