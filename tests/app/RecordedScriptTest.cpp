// A script run on a game being recorded (a desktop --setup, a page's script) goes into the record as
// it runs: an input line by what it queued, a `frames` line by the frames that ran, and what the
// other lines changed of the game as one position before the next frame or input; the replay
// plays to the same end.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/GameScriptHost.h"
#include "app/GameSession.h"
#include "app/ReplayApp.h"
#include "app/ReplayPosition.h"
#include "platform/script/HeadlessRunner.h"
#include "platform/Json.h"
#include "platform/script/Replay.h"
#include "platform/script/ScriptState.h"
#include "support/HeadlessReplay.h"
#include "support/SharedContent.h"

namespace {

// The record's own lines, without the start and the end ("#@" lines) and its title.
std::string Body(const std::string& recorded) {
    std::istringstream lines(recorded);
    std::string body;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("#@ ", 0) == 0 || line.rfind("# A Stackfall replay", 0) == 0) continue;
        body += line + "\n";
    }
    return body;
}

TEST(RecordedScript, EachLineIsRecordedOnceInItsPlaceAndReplaysToTheSameEnd) {
    const GameContent& content = SharedGameContent();
    const std::string script =
        "# the pause button, then back\n"
        "#@ end 3  (a comment of the setup's, which no replay reads as its end)\n"
        "call MainMenu.Button_NewGame\n"
        "frames 30\n"
        "key LeftArrow down\n"
        "frames 5 0.05\n"
        "key LeftArrow up\n"
        "pointer down 982 286 1\n"
        "pointer up 982 286 1\n"
        "frames 3\n"
        "canvas 1080x2340\n"
        "set score 120\n"
        "app background\n"
        "app foreground\n"
        "frames 20\n";
    platform::MemoryPreferenceStore preferences;
    platform::RecordingOsServices os;
    const platform::ReplayStart start = MakeReplayStart(31, os.systemLanguage, preferences);
    std::string recorded;
    std::string liveField;
    std::string liveState;
    {
        GameSession session(platform::EngineServices{&preferences, &os, nullptr}, 31, content);
        platform::HeadlessRunner runner(session.GetEngine());
        GameScriptHost host;
        platform::ReplayRecorder recorder(session.GetEngine(), host, start,
                                          [&recorded](const std::string& line) { recorded += line; });
        std::istringstream lines(script);
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(RunRecordedScript(lines, session, runner, &recorder, out, err), 0) << err.str();
        recorder.End();
        liveField = platform::json::Line(host.FieldJson());
        liveState = platform::json::Line(platform::ScriptStateJson(session.GetEngine(), host));
    }
    EXPECT_EQ(Body(recorded), "frames 30\nkey LeftArrow down\nframes 5 0.05\nkey LeftArrow up\n"
                              "pointer down 982 286 1\npointer up 982 286 1\nframes 3\ncanvas 1080x2340\n"
                              "app background\napp foreground\nframes 20\n");
    // The new game's position before its first frame; the score set before the notice.
    const std::size_t newGame = recorded.find("\n#@ position {\"field\":");
    const std::size_t score = recorded.find("\n#@ position {\"score\":120}\napp background\n");
    EXPECT_LT(newGame, recorded.find("\nframes 30\n")) << recorded;
    EXPECT_NE(score, std::string::npos) << recorded;
    EXPECT_EQ(recorded.find("#@ end 3"), std::string::npos) << recorded;

    HeadlessReplay played;
    ASSERT_NO_FATAL_FAILURE(PlayHeadless(recorded, platform::RecordingOsServices{}, played));
    EXPECT_EQ(played.printed, liveField + "\n" + liveState + "\n");
    EXPECT_EQ(played.status, 0) << played.said;
    EXPECT_EQ(played.frames, 58u);
}

// A setup line that sets what no position holds (the store's host, a link) is said as it runs and
// stays out of the record: the replay holds only the game.
TEST(RecordedScript, ASetOfWhatNoPositionHoldsIsSaidAndLeftOut) {
    const GameContent& content = SharedGameContent();
    platform::MemoryPreferenceStore preferences;
    platform::RecordingOsServices os;
    GameSession session(platform::EngineServices{&preferences, &os, nullptr}, 5, content);
    platform::HeadlessRunner runner(session.GetEngine());
    GameScriptHost host;
    std::string recorded;
    platform::ReplayRecorder recorder(session.GetEngine(), host, MakeReplayStart(5, os.systemLanguage, preferences),
                                      [&recorded](const std::string& line) { recorded += line; });
    std::istringstream lines("set About.str_storeWebHost elsewhere.example\n"
                             "set About.str_urlPrivacyPolicy https://elsewhere.example/\n"
                             "set nextFigureNumber 4\n"
                             "frames 2\n"
                             "set field 2 3 99\n"  // the game-over picture's code, no cell of a game in play
                             "frames 1\n");
    std::ostringstream out;
    std::ostringstream err;
    testing::internal::CaptureStderr();
    ASSERT_EQ(RunRecordedScript(lines, session, runner, &recorder, out, err), 0) << err.str();
    const std::string said = testing::internal::GetCapturedStderr();
    recorder.End();
    for (const char* name : {"'About.str_storeWebHost'", "'About.str_urlPrivacyPolicy'"}) {
        EXPECT_NE(said.find(std::string("a replay holds only the game's position, not ") + name), std::string::npos)
            << said;
    }
    EXPECT_EQ(said.find("nextFigureNumber"), std::string::npos) << said;
    EXPECT_NE(recorded.find("\n#@ position {\"next\":4}\nframes 2\n"), std::string::npos) << recorded;
    const std::string body = recorded.substr(0, recorded.find("#@ end "));
    EXPECT_EQ(body.find("elsewhere"), std::string::npos) << recorded;
    // A value past a position's ranges is recorded as the nearest it takes (the empty cell, which is
    // what it was: no change to write), so that the record can be read.
    EXPECT_EQ(body.find("\"field\""), std::string::npos) << body;
    platform::Replay replay;
    std::istringstream text(recorded);
    std::string error;
    EXPECT_TRUE(platform::ReadReplay(text, replay, error, GameReplayRules())) << error;
}

}  // namespace
