// A finished game shared as a link: the share icon on the game-over screen hands the link of the
// game until that moment to the share target (a tap elsewhere still returns to the menu), the link
// plays the same game to the same end, the recording with the tap in it replays the same, and a
// watched link runs at its own pace.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/GameScriptHost.h"
#include "app/ReplayApp.h"
#include "app/SessionWiring.h"
#include "core/GameManager.h"
#include "flow/GameOver.h"
#include "platform/script/HeadlessRunner.h"
#include "platform/script/ReplayLink.h"
#include "platform/script/ScriptState.h"
#include "scene/Layout.h"
#include "support/HeadlessReplay.h"
#include "support/SharedContent.h"

namespace {

class KeptShares : public platform::ClipboardShareTarget {
public:
    void Share(const platform::ShareRequest& request) override { texts.push_back(request.text); }
    std::vector<std::string> texts;
};

constexpr const char* kAddress = "https://stackfall.example/play/";

std::string Tap(float x, float y) {
    const std::string at = std::to_string(x) + " " + std::to_string(y) + " 1\n";
    return "pointer down " + at + "pointer up " + at + "frames 2\n";
}

// A game played to its end: moves and turns, then the fast fall held until the field tops out.
std::string TopOutGame() {
    return "frames 4\ncall MainMenu.Button_NewGame\nframes 20\nkey LeftArrow down\nframes 3\nkey LeftArrow up\n"
           "frames 30\nkey UpArrow down\nframes 1\nkey UpArrow up\nframes 40\nkey DownArrow down\nframes 300\n"
           "key DownArrow up\nframes 15\n";
}

struct Shared {
    std::vector<std::string> links;
    std::string field;   // `print field` when the link was made
    int score = -1;
    bool overAfterShare = false;
    bool menuAfterTapElsewhere = false;
    std::string recording;
    std::uint64_t started = 0;
};

void PlayAndShare(Shared& shared) {
    platform::MemoryPreferenceStore preferences;
    preferences.SetInt("bestResult", 40);
    platform::RecordingOsServices os;
    os.systemLanguage = "German";
    KeptShares shares;
    WiredSession session(SharedGameContent(), SessionSetup{.preferences = preferences,
                                                           .os = os,
                                                           .audio = nullptr,
                                                           .audioAnsweredInGameTime = true,
                                                           .share = &shares,
                                                           .seed = 77,
                                                           .board = {},
                                                           .recordable = true,
                                                           .sharesGames = true,
                                                           .linkAddress = kAddress});
    session.Record({});
    platform::HeadlessRunner runner(session.GetEngine());
    GameManager& gm = session.Session().Manager();
    std::ostringstream out;
    std::ostringstream err;
    const platform::Rect icon = layout::kGameOverShare;
    std::istringstream play(TopOutGame() + "print field\n" + Tap(icon.x + icon.w / 2, icon.y + icon.h / 2));
    ASSERT_EQ(RunRecordedScript(play, session.Session(), runner, session.Recorder(), out, err), 0) << err.str();
    shared.links = shares.texts;
    shared.field = out.str();
    shared.score = platform::ScriptStateJson(session.GetEngine(), session.Host())["score"].get<int>();
    shared.overAfterShare = gm.GO_panelGameOver->IsShown();
    shared.started = gm.script_gameOver->gameStartFrame;
    std::istringstream elsewhere(Tap(540.0f, 1000.0f));
    ASSERT_EQ(RunRecordedScript(elsewhere, session.Session(), runner, session.Recorder(), out, err), 0) << err.str();
    shared.menuAfterTapElsewhere = gm.GO_panelMainMenu->IsShown() && !gm.GO_panelGameOver->IsShown();
    session.Recorder()->End();
    shared.recording = session.Recorder()->SoFar();
}

TEST(GameLink, TheShareIconHandsOnTheLinkOfTheSameGame) {
    Shared shared;
    ASSERT_NO_FATAL_FAILURE(PlayAndShare(shared));
    ASSERT_EQ(shared.links.size(), 1u) << "the tap on the icon shares the game";
    EXPECT_EQ(shared.links[0].rfind(std::string(kAddress) + "#watch=U0YB", 0), 0u) << shared.links[0];
    EXPECT_TRUE(shared.overAfterShare) << "the tap on the icon does not return to the menu";
    EXPECT_TRUE(shared.menuAfterTapElsewhere) << "a tap elsewhere still returns to the menu";

    // The link plays the game from its start to the moment it was shared.
    std::string text;
    std::uint64_t watchFrom = 0;
    std::string error;
    ASSERT_TRUE(platform::DecodeReplayLink(shared.links[0], text, watchFrom, error)) << error;
    EXPECT_EQ(watchFrom, shared.started) << "watched from the game's start, not the menu before it";
    EXPECT_GT(watchFrom, 0u);
    platform::RecordingOsServices os;  // as a replay's run answers: the recorded system language
    os.systemLanguage = "German";
    HeadlessReplay fromLink;
    ASSERT_NO_FATAL_FAILURE(PlayHeadless(text, os, fromLink));
    EXPECT_EQ(fromLink.status, 0) << fromLink.said;
    const std::string field = fromLink.printed.substr(0, fromLink.printed.find('\n') + 1);
    EXPECT_EQ(field, shared.field);
    EXPECT_NE(field.find("99"), std::string::npos) << "the link's game ends on the skull";
    const auto state = platform::json::ParseOutside(fromLink.printed.substr(field.size())).value;
    EXPECT_EQ(state["score"], shared.score);
    EXPECT_EQ(state["isPause"], true) << "the game ended in the link as it did";
    EXPECT_EQ(fromLink.startPreferences.size(), 1u) << "the stored preferences at the start travel with it";

    // The whole recording, with the taps on the icon and beside it, replays the same.
    HeadlessReplay whole;
    ASSERT_NO_FATAL_FAILURE(PlayHeadless(shared.recording, os, whole));
    EXPECT_EQ(whole.status, 0) << whole.said;
}

TEST(GameLink, AWatchedGameRunsAtItsOwnPaceAndNeverRaces) {
    std::istringstream recorded("#@ replay 2\n#@ seed 3\n#@ system-language \"English\"\nframes 30\n"
                                "frames 10 0.1\nkey LeftArrow down\nframes 5 0.1\n");
    platform::Replay replay;
    std::string error;
    ASSERT_TRUE(platform::ReadReplay(recorded, replay, error)) << error;
    platform::MemoryPreferenceStore preferences;
    platform::RecordingOsServices os;
    WiredSession session(SharedGameContent(), SessionSetup{.preferences = preferences,
                                                           .os = os,
                                                           .audio = nullptr,
                                                           .audioAnsweredInGameTime = false,
                                                           .share = nullptr,
                                                           .seed = 3,
                                                           .board = {},
                                                           .recordable = false,
                                                           .sharesGames = true,
                                                           .linkAddress = {}});
    platform::HeadlessRunner runner(session.GetEngine());
    ReplayWatch watch(replay, 30, session.Session(), session.Host(), runner);
    ASSERT_EQ(watch.Problem(), "");
    const auto frame = [&] { return session.GetEngine().Clock().frame; };
    struct Step {
        double at;            // seconds of the page's clock
        std::uint64_t frame;  // the frames run by then
        bool more;
    };
    const Step steps[] = {
        {100.0, 30, true},   // the frames before the one watched from run at once
        {100.05, 30, true},  // a tenth of a second's frame is not due yet
        {100.21, 32, true},
        {100.21, 32, true},
        {160.0, 34, true},   // back after a minute away: a quarter of a second's frames, no race
        {160.2, 36, true},
        {160.4, 38, true},
        {160.6, 40, true},   // the key comes between the frames, in its place
        {160.8, 42, true},
        {161.0, 44, true},
        {161.2, 45, false},  // the end
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        EXPECT_EQ(watch.RunUntil(s.at), s.more);
        EXPECT_EQ(frame(), s.frame);
    }
    EXPECT_TRUE(watch.Ended());
    EXPECT_TRUE(session.GetEngine().Keys().IsHeld(platform::Key::LeftArrow));
}

}  // namespace
