// The canvas laid out for the screen's aspect: at 9:16 every place is the layout's own, and a
// taller canvas and back leaves them so; on a taller canvas (9:19.5, 9:21) the banner stays at the
// top edge, the controls at the bottom edge, the header and the board between them with the
// board's cell size kept, nothing overlapping and nothing outside; a tap where a control is drawn
// reaches it; the height may change while the game runs.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameScriptHost.h"
#include "app/GameSession.h"
#include "app/ReplayApp.h"
#include "controls/Buttons.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "flow/MainMenu.h"
#include "platform/draw/DrawList.h"
#include "platform/ui/HouseAds.h"
#include "platform/ui/VirtualJoystick.h"
#include "platform/script/HeadlessRunner.h"
#include "platform/Json.h"
#include "platform/script/Replay.h"
#include "scene/Layout.h"
#include "support/GameFixture.h"
#include "support/HeadlessReplay.h"
#include "support/SharedContent.h"
#include "ui/Options.h"

namespace {

using platform::DrawItem;
using platform::Rect;

struct Box {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    void Add(const Rect& r) {
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.x + r.w);
        bottom = std::max(bottom, r.y + r.h);
    }
};

class CanvasHeight : public GameFixture {
protected:
    // Each call moves the game on by one frame before it lists what is drawn. Callers therefore
    // use it after a change of height, and read the banner only after it.
    platform::DrawList Drawn() {
        RunFrames(1);  // the banner comes at the first frames
        platform::DrawList list;
        platform::BuildDrawList(Engine(), list);
        return list;
    }
    std::string SpriteName(const DrawItem& item) {
        return std::string(Engine().GetSpriteAtlas()->NameOf(item.sprite));
    }
    // Where the sprite named `name` is drawn (the first one), or nothing.
    std::optional<Rect> DrawnAt(const platform::DrawList& list, const std::string& name) {
        for (const DrawItem& item : list) {
            // The kind is tested first, so a name is looked up in the atlas only for items that
            // are sprites.
            if (item.kind == DrawItem::Kind::Sprite && SpriteName(item) == name) return item.dst;
        }
        return std::nullopt;
    }
    Box Border(const platform::DrawList& list) {
        Box border;
        for (const DrawItem& item : list) {
            if (item.kind == DrawItem::Kind::Sprite && SpriteName(item).rfind("border_", 0) == 0) border.Add(item.dst);
        }
        return border;
    }
    Rect Banner() {
        const std::vector<platform::HouseAds::Banner>& banners = Engine().OwnHouseAds()->Banners();
        EXPECT_EQ(banners.size(), 1u);
        // The check above does not stop the test, so an empty list must not reach front(), which
        // would be undefined. An empty place is returned and the comparisons that follow fail on
        // their own.
        return banners.empty() ? Rect{} : banners.front().place;
    }
    Rect Placed(const char* name) {
        const platform::SceneObject* object = Engine().GetScene().Find(name);
        EXPECT_NE(object, nullptr) << name;
        // A missing object is reported by its name, and the zero place keeps the test running
        // instead of crashing on a null pointer.
        return object != nullptr ? object->CanvasRect() : Rect{};
    }
    // The header: the next-figure box (a world object) and the score box, and the pause button.
    Box Header(const platform::DrawList& list) {
        // These places come from the scene's objects, not from the drawn items, so the list passed
        // in has no effect on the result.
        Box header;
        header.Add(Placed("ScoreFrame"));
        header.Add(Placed("ButtonPause"));
        const platform::SceneObject* frame = Engine().GetScene().Find("PreviewFrame");
        // The preview frame stands in world units, so its centre goes through the camera and its
        // size is multiplied by the pixels per unit. A Rect starts at its top left corner, hence
        // the half size taken off: a frame 2 units wide at 50 pixels per unit would be 100 wide
        // and start 50 left of its centre.
        const platform::Vec2 centre = Engine().GetCamera().WorldToCanvas(frame->Position());
        const platform::Vec2 size = frame->Size();
        const float ppu = Engine().GetCamera().pixelsPerUnit;
        header.Add(Rect{centre.x - size.x * ppu * 0.5f, centre.y - size.y * ppu * 0.5f, size.x * ppu, size.y * ppu});
        (void)list;
        return header;
    }
};

// Every drawn item, by its place, in order: what a picture of the frame is made of.
std::vector<std::array<float, 4>> Places(const platform::DrawList& list) {
    // Only position and size are kept. Two lists are equal when they have as many items with the
    // same places in the same order; a different sprite in the same place would not show.
    std::vector<std::array<float, 4>> places;
    for (const DrawItem& item : list) places.push_back({item.dst.x, item.dst.y, item.dst.w, item.dst.h});
    return places;
}

}  // namespace

namespace platform {
// It stands in the platform namespace so that argument-dependent lookup finds it wherever two
// Rects are compared. The comparison is exact, with no tolerance, so it suits places that must be
// the layout's own numbers.
bool operator==(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
}  // namespace platform

namespace {

TEST_F(CanvasHeight, AtNineSixteenEveryPlaceIsTheLayoutsOwnAndStaysSoAfterATallerCanvas) {
    EXPECT_EQ(Engine().CanvasHeight(), 1920.0f);
    StartGame();
    const platform::DrawList list = Drawn();
    const Box border = Border(list);
    // The edges are compared exactly: at 1920 nothing may be shifted or scaled, not even by a
    // rounding error.
    EXPECT_EQ(border.left, layout::kBoardLeft);
    EXPECT_EQ(border.right, layout::kBoardRight);
    EXPECT_EQ(border.top, layout::kBoardTopOnCanvas);
    EXPECT_EQ(border.bottom, layout::kBoardBottom);
    EXPECT_TRUE(Placed("ButtonPause") == layout::kPauseButton);
    EXPECT_TRUE(Placed("ScoreFrame") == layout::kScoreFrame);
    EXPECT_TRUE(Placed("ButtonLeft") == layout::ControlRect(0, 0));
    EXPECT_TRUE(Placed("ButtonRotateRight2") == layout::ControlRect(2, 4));
    EXPECT_TRUE(Placed("JoystickFixed") == layout::kFixedJoystickArea);
    EXPECT_TRUE(Placed("ButtonNewGame") == layout::MenuSlot(1));
    EXPECT_TRUE(Placed("VersionInfo") == layout::kVersionLine);
    EXPECT_TRUE(Placed("PanelGameOver") == (Rect{0.0f, 0.0f, 1080.0f, 1920.0f}));
    EXPECT_TRUE(Engine().Notices().Place() == layout::kNotice);
    EXPECT_TRUE(Banner() == (Rect{0.0f, 0.0f, 1080.0f, layout::kBannerHeight}));

    // The heights end at 1920 again. 2137 leaves 217 extra pixels, whose half is 108.5, so a shift
    // added to the current places and taken back inexactly would show up here.
    for (const float height : {2520.0f, 2137.0f, 1920.0f}) Engine().SetCanvasHeight(height);
    const platform::DrawList again = Drawn();
    // The two lists are one frame apart, because Drawn runs a frame, so this also relies on
    // nothing drawn moving in that frame.
    EXPECT_EQ(Places(again), Places(list)) << "every drawn place as before";
    EXPECT_TRUE(Engine().Notices().Place() == layout::kNotice);
}

TEST_F(CanvasHeight, TheHeightStaysWithinNineSixteenAndNineTwentyOneInWholePixels) {
    // Each pair is the height asked for and the height kept. On a canvas 1080 wide, 9:16 gives
    // 1920 and 9:21 gives 2520; values outside, even negative ones, go to the nearer limit, and
    // 2339.6 becomes the whole pixel 2340.
    const std::pair<float, float> cases[] = {{1000.0f, 1920.0f}, {2339.6f, 2340.0f}, {9000.0f, 2520.0f}, {-5.0f, 1920.0f}};
    for (const auto& [asked, got] : cases) {
        Engine().SetCanvasHeight(asked);
        EXPECT_EQ(Engine().CanvasHeight(), got) << asked;
    }
}

// The parameter comes through WithParamInterface because CanvasHeight already is a test fixture;
// TestWithParam would bring in a second Test base.
class TallCanvas : public CanvasHeight, public ::testing::WithParamInterface<float> {};

TEST_P(TallCanvas, BandsStandInOrderInsideTheCanvasAndTheBoardKeepsItsCells) {
    const float height = GetParam();
    // What the canvas has beyond 1920 is shared out by band: the controls move down by all of it,
    // the board by half. At 2340 that is 420 and 210.
    const float extra = height - 1920.0f;
    Engine().SetCanvasHeight(height);
    StartGame();
    const platform::DrawList list = Drawn();
    for (const DrawItem& item : list) {
        // Particles are left out of the check, so they may pass the canvas's edges; everything
        // else drawn must lie within its height.
        if (item.kind == DrawItem::Kind::Sprite && SpriteName(item) == "particle") continue;
        EXPECT_GE(item.dst.y, 0.0f) << SpriteName(item);
        EXPECT_LE(item.dst.y + item.dst.h, height) << SpriteName(item);
    }
    const Rect banner = Banner();
    const Box header = Header(list);
    const Box border = Border(list);
    Box controls;
    for (const char* name : {"ButtonLeft", "ButtonDown", "ButtonRight", "ButtonRotateLeft", "ButtonRotateRight"}) {
        controls.Add(Placed(name));
    }
    EXPECT_EQ(banner.y, 0.0f) << "the banner at the top edge";
    // The banner may touch the header, but the header, the board and the controls must have a gap
    // between them.
    EXPECT_LE(banner.y + banner.h, header.top);
    EXPECT_LT(header.bottom, border.top);
    EXPECT_LT(border.bottom, controls.top);
    // The distance from the controls' foot to the canvas's foot must be the same as on the 1920
    // canvas.
    EXPECT_EQ(height - controls.bottom, 1920.0f - (layout::kControlsTop + layout::kControlSize))
        << "the controls at the bottom edge";
    EXPECT_EQ(border.right - border.left, layout::kBoardRight - layout::kBoardLeft) << "the cells keep their size";
    EXPECT_EQ(border.bottom - border.top, layout::kBoardBottom - layout::kBoardTopOnCanvas);
    // Half the extra need not be a whole number: at 2107 it is 93.5, and the board is expected at
    // exactly that offset, not at a rounded one.
    EXPECT_EQ(border.top, layout::kBoardTopOnCanvas + extra * 0.5f) << "the board in the middle";
    // The joystick band reaches from the board's foot to the canvas's.
    const Rect band = Placed("JoystickFloating");
    // The band's top follows the board by half the extra while its foot follows the canvas by all
    // of it, so the band itself grows by the other half.
    EXPECT_EQ(band.y, border.bottom);
    EXPECT_EQ(band.y + band.h, height);
    // The notice stands at the foot; the menu's version line too, its column in the middle.
    const Rect notice = Engine().Notices().Place();
    EXPECT_EQ(height - (notice.y + notice.h), 1920.0f - (layout::kNotice.y + layout::kNotice.h));
    const Rect version = Placed("VersionInfo");
    EXPECT_EQ(version.y, layout::kVersionLine.y + extra);
    // The menu's buttons move by half the extra and the version line by all of it, so the space
    // between them widens on a taller canvas.
    EXPECT_EQ(Placed("ButtonExit").y, layout::MenuSlot(4).y + extra * 0.5f);
    EXPECT_LT(Placed("BestResultDigit7").y + Placed("BestResultDigit7").h, version.y);
    EXPECT_EQ(Placed("PanelGameOver").h, height) << "a tap anywhere on the canvas";
}

TEST_P(TallCanvas, ATapWhereAControlIsDrawnReachesIt) {
    Engine().SetCanvasHeight(GetParam());
    StartGame();
    const platform::DrawList list = Drawn();
    // The tap is aimed at the place that was drawn, not at the layout's numbers, so a button drawn
    // in one place and listening in another is caught.
    const std::optional<Rect> left = DrawnAt(list, "button_left");
    // The test must stop here when the sprite is not found, since the empty optional is read next.
    ASSERT_TRUE(left);
    // Pointer events wait in a queue until a frame runs. Down and Up are given a frame each so
    // that the held state can be seen between them.
    Engine().QueuePointer({1, platform::PointerPhase::Down, left->x + left->w * 0.5f, left->y + left->h * 0.5f});
    RunFrames(1);
    EXPECT_TRUE(Global::isPressedLeftKey);
    Engine().QueuePointer({1, platform::PointerPhase::Up, left->x + left->w * 0.5f, left->y + left->h * 0.5f});
    RunFrames(1);
    EXPECT_FALSE(Global::isPressedLeftKey);

    const std::optional<Rect> pause = DrawnAt(list, "button_pause");
    ASSERT_TRUE(pause);
    const float x = pause->x + pause->w * 0.5f;
    const float y = pause->y + pause->h * 0.5f;
    // Down and Up are both queued before a single frame, so a tap shorter than a frame must still
    // count as a press of the button.
    Engine().QueuePointer({2, platform::PointerPhase::Down, x, y});
    Engine().QueuePointer({2, platform::PointerPhase::Up, x, y});
    RunFrames(1);
    EXPECT_TRUE(Global::isPause);
    EXPECT_TRUE(Manager().GO_panelMainMenu->IsShown());
}

// On a width of 1080, 2340 is 9:19.5 and 2520 is 9:21, the tallest allowed. 2107 leaves an odd 187
// extra pixels, so its half is not whole.
INSTANTIATE_TEST_SUITE_P(Heights, TallCanvas, ::testing::Values(2340.0f, 2520.0f, 2107.0f));

TEST_F(CanvasHeight, TheHeightChangesWhileTheGameRuns) {
    StartGame();
    RunFrames(10);
    const std::vector<std::string> before = Rows(0, Global::sizeY);
    Engine().SetCanvasHeight(2400.0f);  // a phone's URL bar gone
    RunFrames(1);
    // 2400 is 480 more than 1920, so the board moves by 240 and the controls, checked next, by the
    // full 480.
    EXPECT_EQ(Border(Drawn()).top, layout::kBoardTopOnCanvas + 240.0f);
    EXPECT_TRUE(Placed("ButtonLeft") == (Rect{layout::ControlRect(0, 0).x, layout::kControlsTop + 480.0f,
                                              layout::kControlSize, layout::kControlSize}));
    EXPECT_FALSE(Global::isPause) << "the game goes on";
    Engine().SetCanvasHeight(2000.0f);
    // 2000 leaves 80 extra. The board must stand 40 below its layout place, not 40 below where the
    // last height put it, so shifts must not add up from one change to the next.
    EXPECT_EQ(Border(Drawn()).top, layout::kBoardTopOnCanvas + 40.0f);
    EXPECT_EQ(Placed("ButtonLeft").y, layout::kControlsTop + 80.0f);
}

}  // namespace

namespace {

// A game played on a tall canvas (the taps where its buttons stand there), recorded, plays again
// to the same end: the recording holds the canvas's height.
TEST(CanvasHeightReplay, AGameOnATallCanvasReplaysToTheSameEnd) {
    const GameContent& content = SharedGameContent();
    platform::MemoryPreferenceStore preferences;
    platform::RecordingOsServices os;
    // The start is taken before the session exists, so it holds the preferences as they were
    // before the game could write any.
    const platform::ReplayStart start = MakeReplayStart(99, os.systemLanguage, preferences);
    std::string recorded;
    std::string liveEnd;
    {
        GameSession session(platform::EngineServices{&preferences, &os, nullptr}, 99, content);
        platform::Engine& engine = session.GetEngine();
        GameScriptHost host;
        // The recorder is made before the height changes, because that change has to be part of
        // the recording.
        platform::ReplayRecorder recorder(engine, host, start, [&recorded](const std::string& line) { recorded += line; });
        engine.SetCanvasHeight(2340.0f);  // the window made taller
        const float extra = 2340.0f - 1920.0f;
        const auto tap = [&engine](int id, float x, float y) {
            engine.QueuePointer({id, platform::PointerPhase::Down, x, y});
            engine.QueuePointer({id, platform::PointerPhase::Up, x, y});
        };
        for (int i = 0; i < 5; ++i) engine.RunFrame(1.0f / 30.0f);
        const Rect newGame = layout::MenuSlot(1);
        // The menu is centred, so its button is 210 pixels below its layout place on this canvas,
        // while the controls tapped later are 420 below theirs.
        tap(1, newGame.x + newGame.w * 0.5f, newGame.y + newGame.h * 0.5f + extra * 0.5f);
        for (int i = 0; i < 60; ++i) engine.RunFrame(1.0f / 30.0f);
        const Rect left = layout::ControlRect(0, 0);
        for (int i = 0; i < 3; ++i) {
            tap(2, left.x + left.w * 0.5f, left.y + left.h * 0.5f + extra);
            for (int f = 0; f < 10; ++f) engine.RunFrame(1.0f / 30.0f);
        }
        // Without this check a tap that missed the button would give two equal idle runs, and the
        // comparison at the end would prove nothing.
        ASSERT_TRUE(Global::isGame) << "New Game was hit";
        recorder.End();
        liveEnd = platform::json::Line(host.FieldJson());
    }
    // The line breaks on both sides make sure that this is a whole line of the recording and not a
    // part of a longer one.
    EXPECT_NE(recorded.find("\ncanvas 1080x2340\n"), std::string::npos) << recorded;

    HeadlessReplay played;
    // The replay is given the recorded text and the services but no height, so the 2340 checked
    // below can only come from the recording. A fatal failure inside the helper ends this test as
    // well.
    ASSERT_NO_FATAL_FAILURE(PlayHeadless(recorded, platform::RecordingOsServices{}, played));
    EXPECT_EQ(played.status, 0) << played.said;
    // Only the first printed line, the field, is compared with the live game's end.
    EXPECT_EQ(played.printed.substr(0, played.printed.find('\n')), liveEnd);
    EXPECT_EQ(played.canvasHeight, 2340.0f);
}

}  // namespace
