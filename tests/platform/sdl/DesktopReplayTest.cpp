// A live desktop game, played in real time by SDL events as a player's arrive (mouse, keys,
// fingers, the window losing focus), recorded and replayed headless: the replay ends where the live
// game ended, frame for frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/sdl/SdlTestSupport.h"
#include "app/GameScriptHost.h"
#include "app/GameSession.h"
#include "app/ReplayApp.h"
#include "platform/script/HeadlessRunner.h"
#include "platform/Json.h"
#include "platform/script/Replay.h"
#include "platform/script/ScriptState.h"
#include "platform/sdl/DesktopLoop.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "support/HeadlessReplay.h"
#include "support/SharedContent.h"

namespace {

using platform::Vec2;

struct Scheduled {
    int atMilliseconds;
    std::function<void()> push;
};

// The desktop loop's frames, one at a time, with what the player and the window system do before
// some of them: SDL events that the loop hears as the frame starts, as a player's arrive.
class FramesWithHands final : public platform::FrameRunner {
public:
    FramesWithHands(platform::sdl::DesktopLoop& loop, platform::Engine& engine,
                    std::map<std::uint64_t, std::function<void()>> beforeFrame)
        : loop_(loop), engine_(engine), beforeFrame_(std::move(beforeFrame)) {}
    void RunFrames(int count, float deltaTime) override {
        for (int i = 0; i < count && !loop_.QuitRequested(); ++i) {
            if (const auto hands = beforeFrame_.find(engine_.Clock().frame + 1); hands != beforeFrame_.end()) {
                hands->second();
            }
            loop_.RunFrames(1, deltaTime);
        }
    }
    bool Screenshot(const std::string& path, std::string& error) override { return loop_.Screenshot(path, error); }
    void ShapeScreen(int width, int height, platform::Engine& engine) override { loop_.ShapeScreen(width, height, engine); }

private:
    platform::sdl::DesktopLoop& loop_;
    platform::Engine& engine_;
    std::map<std::uint64_t, std::function<void()>> beforeFrame_;
};

platform::RecordingOsServices GermanOs() {
    platform::RecordingOsServices os;
    os.systemLanguage = "German";
    os.applicationId = "io.stackfall.game";
    os.applicationVersion = "1";
    return os;
}

TEST(DesktopReplayTest, ALiveGameRecordedReplaysHeadlessToTheSameEnd) {
    const GameContent& content = SharedGameContent();
    sdltest::Desktop desktop(content.sprites);
    ASSERT_TRUE(desktop.window && desktop.painter);
    std::string error;
    const std::unique_ptr<platform::sdl::SdlAudioOutput> device = platform::sdl::SdlAudioOutput::Open(error);
    std::unique_ptr<platform::GameTimeAnsweredAudioOutput> audio;
    if (device) audio = std::make_unique<platform::GameTimeAnsweredAudioOutput>(*device);

    // A player who has played before: settings and a best result in the store.
    platform::MemoryPreferenceStore preferences;
    preferences.SetString("language", "DE");
    preferences.SetInt("bestResult", 700);
    preferences.SetInt("isSound", 1);
    platform::RecordingOsServices os = GermanOs();
    const platform::ReplayStart start = MakeReplayStart(4242, os.systemLanguage, preferences);

    std::string recorded;
    std::string liveField;
    std::string liveState;
    std::uint64_t liveFrames = 0;
    {
        platform::EngineServices services{&preferences, &os, audio.get()};
        GameSession session(services, 4242, content);
        if (audio) audio->FollowClock(session.GetEngine().Clock());
        platform::sdl::DesktopLoop loop(*desktop.window, *desktop.painter, session.GetEngine(), nullptr,
                                        platform::sdl::DesktopLoop::Mode::Live);
        GameScriptHost host;
        platform::ReplayRecorder recorder(session.GetEngine(), host, start,
                                          [&recorded](const std::string& line) { recorded += line; });

        const platform::ViewGeometry view = desktop.window->Geometry(session.GetEngine().CanvasHeight());
        const auto mouse = [&view](Vec2 canvas) { return sdltest::WindowPointOf(view, canvas); };
        const auto finger = [&view](Vec2 canvas) { return sdltest::NormalisedOf(view, canvas); };
        const Vec2 newGame{540, 884};
        const Vec2 continueButton{540, 712};
        const Vec2 pauseButton{982, 286};
        const std::vector<Scheduled> player = {
            {100, [] { sdltest::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); }},  // a focus to lose later
            {200, [&] { sdltest::PushMouseButton(true, mouse(newGame)); }},
            {260, [&] { sdltest::PushMouseButton(false, mouse(newGame)); }},
            {400, [] { sdltest::PushKey(SDL_SCANCODE_RIGHT, true); }},
            {700, [] { sdltest::PushKey(SDL_SCANCODE_RIGHT, false); }},
            {800, [] { sdltest::PushKey(SDL_SCANCODE_E, true); }},
            {830, [] { sdltest::PushKey(SDL_SCANCODE_E, false); }},
            {900, [] { sdltest::PushKey(SDL_SCANCODE_DOWN, true); }},
            {1500, [] { sdltest::PushKey(SDL_SCANCODE_DOWN, false); }},
            {1600, [] { sdltest::PushKey(SDL_SCANCODE_A, true); }},
            {1601, [] { sdltest::PushKey(SDL_SCANCODE_A, false); }},
            {1700, [&] { sdltest::PushFinger(SDL_FINGERDOWN, 3, finger(pauseButton)); }},
            {1760, [&] { sdltest::PushFinger(SDL_FINGERUP, 3, finger(pauseButton)); }},
            {1900, [&] { sdltest::PushMouseButton(true, mouse(continueButton)); }},
            {1950, [&] { sdltest::PushMouseButton(false, mouse(continueButton)); }},
            {5100, [] { sdltest::PushKey(SDL_SCANCODE_Q, true); }},
            {5150, [] { sdltest::PushKey(SDL_SCANCODE_DOWN, true); }},
            {5300, [] { sdltest::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }},
            {5500, [] { sdltest::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); }},
            {5550, [&] { sdltest::PushMouseButton(true, mouse(continueButton)); }},
            {5600, [&] { sdltest::PushMouseButton(false, mouse(continueButton)); }},
            {5700, [] {
                 SDL_Event quit{};
                 quit.type = SDL_QUIT;
                 SDL_PushEvent(&quit);
             }},
        };
        std::thread hands([&player] {
            const auto begin = std::chrono::steady_clock::now();
            for (const Scheduled& step : player) {
                std::this_thread::sleep_until(begin + std::chrono::milliseconds(step.atMilliseconds));
                step.push();
            }
        });
        loop.Run();
        hands.join();
        recorder.End();
        liveField = platform::json::Line(host.FieldJson());
        liveState = platform::json::Line(platform::ScriptStateJson(session.GetEngine(), host));
        liveFrames = session.GetEngine().Clock().frame;
    }
    // The game was played: a figure moved, the pause and the background notice were heard.
    EXPECT_NE(recorded.find("key RightArrow down"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("pointer down"), std::string::npos);
    EXPECT_NE(recorded.find("app background"), std::string::npos);
    EXPECT_NE(recorded.find("#@ check 150 "), std::string::npos);
    EXPECT_GT(liveFrames, 150u);

    HeadlessReplay played;
    ASSERT_NO_FATAL_FAILURE(PlayHeadless(recorded, GermanOs(), played));
    EXPECT_EQ(played.replay.start.seed, 4242u);
    EXPECT_EQ(played.replay.start.systemLanguage, "German");
    EXPECT_EQ(played.replay.endState, liveState);
    EXPECT_EQ(played.startPreferences, start.preferences);
    EXPECT_EQ(played.status, 0) << played.said;
    EXPECT_EQ(played.printed, liveField + "\n" + liveState + "\n");
    EXPECT_EQ(played.frames, liveFrames);
}

// A game started by a setup script (--setup), with SDL's default renderer: while the setup's frames
// run, the window and the player go on (a key, the window made taller, the focus lost and back) and
// the window is closed before the setup's last frames. The replay holds each in its place and no
// frame that was not run, and plays to the same end.
TEST(DesktopReplayTest, WhatHappensWhileTheSetupRunsIsRecordedInItsPlace) {
    const GameContent& content = SharedGameContent();
    sdltest::Desktop desktop(content.sprites);
    ASSERT_TRUE(desktop.window && desktop.painter);
    platform::MemoryPreferenceStore preferences;
    platform::RecordingOsServices os = GermanOs();
    const platform::ReplayStart start = MakeReplayStart(77, os.systemLanguage, preferences);
    int windowWidth = 1;
    int windowHeight = 1;
    SDL_GetWindowSize(desktop.window->Handle(), &windowWidth, &windowHeight);

    std::string recorded;
    std::string liveField;
    std::string liveState;
    std::uint64_t liveFrames = 0;
    float liveCanvas = 0.0f;
    {
        GameSession session(platform::EngineServices{&preferences, &os, nullptr}, 77, content);
        platform::Engine& engine = session.GetEngine();
        platform::sdl::DesktopLoop loop(*desktop.window, *desktop.painter, engine, nullptr,
                                        platform::sdl::DesktopLoop::Mode::Live);
        GameScriptHost host;
        platform::ReplayRecorder recorder(engine, host, start, [&recorded](const std::string& line) { recorded += line; });
        FramesWithHands frames(loop, engine, {
            {10, [] { sdltest::PushKey(SDL_SCANCODE_RIGHT, true); }},
            {16, [] { sdltest::PushKey(SDL_SCANCODE_RIGHT, false); }},
            {25, [&] { SDL_SetWindowSize(desktop.window->Handle(), windowWidth, windowWidth * 2340 / 1080); }},
            {30, [] { sdltest::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); }},
            {170, [] { sdltest::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }},
            {180, [] { sdltest::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); }},
            {200, [] {
                 SDL_Event quit{};
                 quit.type = SDL_QUIT;
                 SDL_PushEvent(&quit);
             }},
        });
        const std::string shot = testing::TempDir() + "setup-shot.png";
        std::istringstream setup("call MainMenu.Button_NewGame\n"
                                 "frames 40\n"
                                 "screenshot " + shot + "\n"
                                 "key DownArrow down\n"
                                 "frames 30\n"
                                 "key DownArrow up\n"
                                 "frames 400\n");
        ASSERT_EQ(RunRecordedScript(setup, session, frames, &recorder, std::cout, std::cerr), 0);
        loop.Run();  // closed already: only the notice a closing game hears
        recorder.End();
        liveField = platform::json::Line(host.FieldJson());
        liveState = platform::json::Line(platform::ScriptStateJson(engine, host));
        liveFrames = engine.Clock().frame;
        liveCanvas = engine.CanvasHeight();
        std::remove(shot.c_str());
    }
    EXPECT_EQ(liveFrames, 200u);  // the frame that heard the close was the last
    EXPECT_GT(liveCanvas, 1920.0f);
    // Each between the frames it came between: the new game's position before the first frame, the
    // key before frame 10, the focus lost before 170; the screenshot (which a replay does not take)
    // not at all.
    for (const char* heard : {"\n#@ position {\"field\":", "}\nframes 9\nkey RightArrow down\n", "canvas 1080x",
                              "frames 19\napp background\nframes 10\napp foreground\n"}) {
        EXPECT_NE(recorded.find(heard), std::string::npos) << heard << " in\n" << recorded;
    }
    EXPECT_EQ(recorded.find("screenshot"), std::string::npos) << recorded;

    HeadlessReplay played;
    ASSERT_NO_FATAL_FAILURE(PlayHeadless(recorded, GermanOs(), played));
    EXPECT_EQ(played.status, 0) << played.said;
    EXPECT_EQ(played.printed, liveField + "\n" + liveState + "\n");
    EXPECT_EQ(played.frames, liveFrames);
    EXPECT_EQ(played.canvasHeight, liveCanvas);
}

}  // namespace
