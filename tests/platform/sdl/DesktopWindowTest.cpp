// The window, the canvas in it, when a frame is presented, and the notices of the window's life.
#include <gtest/gtest.h>

#include <cstring>

#include "app/AppInfo.h"
#include "platform/sdl/SdlTestSupport.h"
#include "platform/sdl/DesktopLoop.h"
#include "platform/sdl/SdlOsServices.h"

namespace {

using platform::sdl::DesktopLoop;

// Drives an SDL window and an engine by pushing made-up events into SDL's queue, then checks what
// the loop made of them: whether a frame is presented, which background notices reach the game,
// and when the loop ends. Apart from the first test, the tests share a fixture whose recorder
// component sits in the scene and notes frames and notices. They queue their events before calling
// PumpEvents, Run or RunFrames, which then find them waiting.
TEST(DesktopWindow, OpensPortraitResizableAndTitled) {
    platform::SetProgramNames(app_info::ProgramNames());  // as the program hands them in
    const platform::SpriteAtlas sheet = sdltest::TestSheet();
    sdltest::Desktop desktop(sheet);
    ASSERT_TRUE(desktop.window);
    SDL_Window* window = desktop.window->Handle();
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Stackfall");
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // The cast avoids an integer division, which would give 0 for a portrait window. 9 / 16 is
    // 0.5625, so 450 by 800 fits exactly, and 0.01 leaves room for rounding to whole pixels.
    EXPECT_NEAR(static_cast<double>(width) / height, 9.0 / 16.0, 0.01);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    EXPECT_LE(height, usable.h);
}

// Members are built in the order they are declared, and the rest leans on it: os_ exists before
// Services() gives its address to engine_, and loop_, which works on the window, the painter and
// the engine, comes last and so is destroyed first.
class DesktopLoopTest : public testing::Test {
protected:
    DesktopLoopTest() : desktop_(sheet_), engine_(Services(), 1) {
        recorder_ = &engine_.GetScene().CreateObject("Recorder").AddComponent<sdltest::NoticeRecorder>();
        engine_.Start();
        // With no window or painter loop_ stays null, and the tests stop at their ASSERT_TRUE
        // instead of dereferencing it.
        if (desktop_.window && desktop_.painter) {
            loop_ = std::make_unique<DesktopLoop>(*desktop_.window, *desktop_.painter, engine_, &os_,
                                                  DesktopLoop::Mode::Live);
        }
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what the window's opening queued
    }

    platform::EngineServices Services() {
        platform::EngineServices services;
        services.os = &os_;
        return services;
    }

    platform::SpriteAtlas sheet_ = sdltest::TestSheet();
    sdltest::Desktop desktop_;
    platform::sdl::SdlOsServices os_{std::nullopt, "io.stackfall.test", "0.0.1"};
    platform::Engine engine_;
    sdltest::NoticeRecorder* recorder_ = nullptr;
    std::unique_ptr<DesktopLoop> loop_;
};

TEST_F(DesktopLoopTest, PresentsOnlyWhenTheSceneChangedOrTheWindowAsks) {
    ASSERT_TRUE(loop_);
    EXPECT_TRUE(loop_->PresentIfChanged());   // the first picture
    engine_.RunFrame(1.0f / 30.0f);
    EXPECT_FALSE(loop_->PresentIfChanged());  // nothing changed
    engine_.GetScene().MarkChanged();
    EXPECT_TRUE(loop_->PresentIfChanged());
    sdltest::PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    loop_->PumpEvents();
    EXPECT_TRUE(loop_->PresentIfChanged());
    EXPECT_FALSE(loop_->PresentIfChanged());
    sdltest::PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    loop_->PumpEvents();
    engine_.GetScene().MarkChanged();
    EXPECT_FALSE(loop_->PresentIfChanged());  // nobody sees a minimised window
}

TEST_F(DesktopLoopTest, OnlyThePlayersLeavingGivesTheBackgroundNotice) {
    ASSERT_TRUE(loop_);
    // The window's start as SDL gives it with an OpenGL renderer (the window recreated: shown, hidden,
    // shown again) is no leaving; what follows is.
    const Uint8 steps[] = {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN,
                           SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_FOCUS_GAINED,
                           SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MINIMIZED,
                           SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_FOCUS_LOST,
                           SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_FOCUS_GAINED};
    for (const Uint8 step : steps) sdltest::PushWindowEvent(step);
    // True stands for going to the background, false for coming back. The first five events give
    // nothing; focus lost and gained give the first pair, minimised and restored the second.
    // Hidden then gives true, the focus loss and the showing after it add nothing, and the last
    // focus gain gives false.
    loop_->PumpEvents();
    // Hidden and unfocused at once is one stay in the background, left only when both are over.
    EXPECT_EQ(recorder_->notices, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(DesktopLoopTest, ClosingTheWindowDeliversTheBackgroundNoticeBeforeQuitting) {
    ASSERT_TRUE(loop_);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The quit event is already queued, so Run has a reason to return; with nothing to end it the
    // test would hang here.
    loop_->Run();
    EXPECT_TRUE(loop_->QuitRequested());
    EXPECT_EQ(recorder_->notices, std::vector<bool>{true});
}

TEST_F(DesktopLoopTest, ClosingWhileInTheBackgroundGivesNoSecondNotice) {
    ASSERT_TRUE(loop_);
    sdltest::PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    sdltest::PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    loop_->Run();
    EXPECT_EQ(recorder_->notices, std::vector<bool>{true});
}

TEST_F(DesktopLoopTest, TheGameQuittingEndsTheLoop) {
    ASSERT_TRUE(loop_);
    recorder_->onUpdate = [this](sdltest::NoticeRecorder& self) {
        // The count is still 3 after Run, so no further frame may run once the game has quit.
        if (self.frames == 3) engine_.Os().Quit();
    };
    loop_->Run();
    EXPECT_EQ(recorder_->frames, 3);
    EXPECT_EQ(recorder_->notices, std::vector<bool>{true});
}

TEST_F(DesktopLoopTest, F11TogglesFullscreen) {
    ASSERT_TRUE(loop_);
    SDL_Window* window = desktop_.window->Handle();
    for (const bool fullscreen : {true, false}) {
        sdltest::PushKey(SDL_SCANCODE_F11, true);
        sdltest::PushKey(SDL_SCANCODE_F11, true, /*repeat=*/true);  // held: no second toggle
        sdltest::PushKey(SDL_SCANCODE_F11, false);
        loop_->PumpEvents();
        // SDL_WINDOW_FULLSCREEN_DESKTOP is made of two bits and shares one with
        // SDL_WINDOW_FULLSCREEN, so testing for non-zero would accept the other kind of fullscreen
        // too.
        EXPECT_EQ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP,
                  fullscreen);
    }
}

TEST_F(DesktopLoopTest, ScriptedFramesTakeNoInputAndNoWindowNotices) {
    ASSERT_TRUE(desktop_.window && desktop_.painter);
    DesktopLoop scripted(*desktop_.window, *desktop_.painter, engine_, &os_, DesktopLoop::Mode::Scripted);
    sdltest::PushKey(SDL_SCANCODE_LEFT, true);
    sdltest::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    scripted.RunFrames(2, 0.5f);
    EXPECT_FALSE(engine_.Keys().IsHeld(platform::Key::LeftArrow));
    EXPECT_TRUE(recorder_->notices.empty());
    EXPECT_EQ(recorder_->frames, 2);
    EXPECT_DOUBLE_EQ(engine_.Clock().time, 1.0);  // game time, whatever the wall clock did
}

}  // namespace
