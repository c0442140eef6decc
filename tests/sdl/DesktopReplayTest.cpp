// A live desktop game, played in real time by SDL events as a player's arrive (mouse, keys,
// fingers, the window losing focus), recorded and replayed headless: the replay ends where the live
// game ended, frame for frame.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include "SdlTestSupport.h"
#include "app/GameScriptHost.h"
#include "app/GameSession.h"
#include "app/ReplayApp.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/script/Json.h"
#include "platform/script/Replay.h"
#include "platform/script/ScriptState.h"
#include "platform/sdl/DesktopLoop.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "support/SharedContent.h"

namespace {

using platform::Vec2;

// The time is counted from the moment the player's thread starts, not from the step before.
struct Scheduled {
    int atMilliseconds;
    std::function<void()> push;
};

// The live game and the replay each get their own services from here, so they start alike and
// share no state.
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
    // A machine without a sound device still runs the test, with no audio. The wrapper refers to
    // the device, which is declared first and so outlives it.
    if (device) audio = std::make_unique<platform::GameTimeAnsweredAudioOutput>(*device);

    // A player who has played before: settings and a best result in the store.
    platform::MemoryPreferenceStore preferences;
    preferences.SetString("language", "DE");
    preferences.SetInt("bestResult", 700);
    preferences.SetInt("isSound", 1);
    platform::RecordingOsServices os = GermanOs();
    // The start is taken before the live game runs, so it holds the language, best result and
    // sound setting put in above, whatever the game stores later.
    const platform::ReplayStart start = MakeReplayStart(4242, os.systemLanguage, preferences);

    std::string recorded;
    std::string liveField;
    std::string liveState;
    std::uint64_t liveFrames = 0;
    {
        platform::EngineServices services{&preferences, &os, audio.get()};
        GameSession session(services, 4242, content);
        // The audio has to exist before the session that uses it, but the clock belongs to the
        // session's engine, so the two are joined only now.
        if (audio) audio->FollowClock(session.GetEngine().Clock());
        platform::sdl::DesktopLoop loop(*desktop.window, *desktop.painter, session.GetEngine(), nullptr,
                                        platform::sdl::DesktopLoop::Mode::Live);
        GameScriptHost host;
        // The recorder must be in place before the loop runs, or the first input would be missing
        // from the recording.
        platform::ReplayRecorder recorder(session.GetEngine(), host, start,
                                          [&recorded](const std::string& line) { recorded += line; });

        // The geometry is taken once, so the points worked out from it hold only while the window
        // and the canvas keep their size.
        const platform::ViewGeometry view = desktop.window->Geometry(session.GetEngine().CanvasHeight());
        const auto mouse = [&view](Vec2 canvas) { return sdltest::WindowPointOf(view, canvas); };
        // SDL gives fingers as fractions of the window and the mouse in window coordinates, so the
        // same canvas point needs two conversions.
        const auto finger = [&view](Vec2 canvas) { return sdltest::NormalisedOf(view, canvas); };
        const Vec2 newGame{540, 884};
        const Vec2 continueButton{540, 712};
        const Vec2 pauseButton{982, 286};
        // The times must ascend, since the steps are taken in this order. Q and Down are pressed
        // shortly before the focus is lost and no release is scheduled for them, so the recording
        // also covers keys held as the window goes to the background.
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
                 // The quit event ends the loop's Run. SDL copies the event into its queue, so a
                 // local one is enough.
                 SDL_Event quit{};
                 quit.type = SDL_QUIT;
                 SDL_PushEvent(&quit);
             }},
        };
        // Run keeps this thread busy until the game is closed, so the input comes from a second
        // one; SDL allows events to be pushed from other threads.
        std::thread hands([&player] {
            const auto begin = std::chrono::steady_clock::now();
            for (const Scheduled& step : player) {
                // Waiting until a time counted from the start, rather than for a span, keeps small
                // delays from adding up over the steps.
                std::this_thread::sleep_until(begin + std::chrono::milliseconds(step.atMilliseconds));
                step.push();
            }
        });
        loop.Run();
        // The steps refer to local variables of this block, so the thread must be finished before
        // the block ends.
        hands.join();
        recorder.End();
        // The end state is read while the session still exists; the replay is compared with these
        // values after it is gone.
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

    platform::Replay replay;
    std::istringstream text(recorded);
    ASSERT_TRUE(platform::ReadReplay(text, replay, error)) << error;
    EXPECT_EQ(replay.start.seed, 4242u);
    EXPECT_EQ(replay.start.systemLanguage, "German");
    EXPECT_EQ(replay.endState, liveState);

    // The replay's preferences are rebuilt from the recording and not taken from the live store,
    // which the game may have changed.
    const std::unique_ptr<platform::MemoryPreferenceStore> again = ReplayPreferences(replay.start);
    EXPECT_EQ(again->Entries(), start.preferences);
    platform::RecordingOsServices replayOs = GermanOs();
    GameSession session(platform::EngineServices{again.get(), &replayOs, nullptr}, replay.start.seed, content);
    platform::HeadlessRunner runner(session.GetEngine());
    // The replay prints its end state to standard output, so the capture has to start before it
    // and be collected right after.
    testing::internal::CaptureStdout();
    const int status = PlayReplay(replay, session, runner);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    // The whole output must match, the field line and then the full state, with nothing printed
    // besides.
    EXPECT_EQ(printed, liveField + "\n" + liveState + "\n");
    // Equal frame counts show that the replay also took exactly as many steps as the live game,
    // though that one ran in real time.
    EXPECT_EQ(session.GetEngine().Clock().frame, liveFrames);
}

}  // namespace
