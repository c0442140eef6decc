// The one wiring of a session for every entry point: the seed and language each kind of run answers,
// a recording that starts from the store as the player left it, and the share target handed in with
// its notices on the session's board.
#include "app/SessionWiring.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ReplayApp.h"
#include "core/GameManager.h"
#include "flow/MainMenu.h"
#include "platform/script/HeadlessRunner.h"
#include "scene/Layout.h"
#include "support/HeadlessReplay.h"
#include "support/SharedContent.h"
#include "ui/About.h"
#include "ui/Vibration.h"

namespace {

TEST(SessionWiring, EachKindOfRunAnswersItsSeedAndLanguage) {
    platform::ReplayStart recorded;
    recorded.seed = 987654321;
    recorded.systemLanguage = "Japanese";
    AppOptions bare;
    AppOptions given;
    given.seed = 42;
    given.systemLanguage = "German";
    struct Case {
        const char* what;
        // A reference, so the options must outlive the table; bare and given are declared before
        // it.
        const AppOptions& options;
        const platform::ReplayStart* replay;
        bool scripted;
        std::optional<std::uint64_t> seed;  // nothing: a fresh one
        std::optional<std::string> language;  // nothing: the system's
    };
    const Case cases[] = {
        {"a replay: the recorded game's", bare, &recorded, true, 987654321, "Japanese"},
        {"scripted, bare: seed 1 and English, whatever the machine's", bare, nullptr, true, 1, "English"},
        {"scripted, given", given, nullptr, true, 42, "German"},
        {"live, given", given, nullptr, false, 42, "German"},
        {"live, bare: a fresh seed and the system's language", bare, nullptr, false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const RunAnswers answers = AnswersFor(c.options, c.replay, c.scripted);
        // A fresh seed cannot be foretold, so it goes unchecked here, and two of them are compared
        // after the loop instead.
        if (c.seed) {
            EXPECT_EQ(answers.seed, *c.seed) << c.what;
        }
        EXPECT_EQ(answers.systemLanguage, c.language) << c.what;
    }
    // Two live starts with no --seed play different games.
    EXPECT_NE(AnswersFor(bare, nullptr, false).seed, AnswersFor(bare, nullptr, false).seed);
}

// The order matters: the player's value is stored first, then the session is made and writes the
// game's defaults into the same store, and only then does recording begin. The recording must
// still tell the store as it was at first, or a replay would start from settings the player never
// had.
TEST(SessionWiring, ARecordingStartsFromTheStoreAsItWasBeforeTheGameStarted) {
    platform::MemoryPreferenceStore preferences;
    preferences.SetInt("bestResult", 300);
    platform::RecordingOsServices os;
    os.systemLanguage = "English";
    WiredSession session(SharedGameContent(), SessionSetup{.preferences = preferences,
                                                           .os = os,
                                                           .audio = nullptr,
                                                           .audioAnsweredInGameTime = false,
                                                           .share = nullptr,
                                                           .seed = 7,
                                                           .board = {},
                                                           .recordable = true,
                                                           .sharesGames = false,
                                                           .linkAddress = {}});
    // Shows that there is a default to leave out; without one, the last check of this test would
    // prove nothing.
    ASSERT_TRUE(preferences.HasKey("language")) << "the game's start writes its defaults";
    // A recordable session is not yet recording: there is no recorder until Record is given
    // somewhere to send its lines.
    EXPECT_EQ(session.Recorder(), nullptr);
    std::string recorded;
    session.Record([&recorded](const std::string& line) { recorded += line; });
    ASSERT_NE(session.Recorder(), nullptr);
    EXPECT_NE(recorded.find("#@ seed 7\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("#@ pref [\"bestResult\",\"int\",300]\n"), std::string::npos) << recorded;
    // The quotes belong to the search: the system-language line holds the word too, but with no
    // quote right before it.
    EXPECT_EQ(recorded.find("\"language\""), std::string::npos) << "a default the start wrote: " << recorded;
}

// A clipboard that takes every link.
class KeptShares : public platform::ClipboardShareTarget {
public:
    // Keeps the text for the test to compare and reports the link as copied straight away, which
    // is what the notice on the board tells.
    void Share(const platform::ShareRequest& request) override {
        texts.push_back(request.text);
        LinkCopied(true);
    }
    std::vector<std::string> texts;
};

// Goes by the game's own screens, from the main menu to About and from there to sharing. A frame
// is run after each button, before its effect is used or looked at.
TEST(SessionWiring, SharingReachesTheTargetHandedInAndItsNoticeTheBoard) {
    platform::MemoryPreferenceStore preferences;
    platform::RecordingOsServices os;
    // The shared link ends in this id, so the text expected below has to change along with it.
    os.applicationId = "io.stackfall.game";
    KeptShares shares;
    WiredSession session(SharedGameContent(), SessionSetup{.preferences = preferences,
                                                           .os = os,
                                                           .audio = nullptr,
                                                           .audioAnsweredInGameTime = false,
                                                           .share = &shares,
                                                           .seed = 1,
                                                           .board = {},
                                                           .recordable = false,
                                                           .sharesGames = false,
                                                           .linkAddress = {}});
    session.Session().Manager().script_mainMenu->Button_About();
    session.GetEngine().RunFrame(1.0f / 30.0f);
    session.Session().Manager().script_about->Button_ShareTheGame();
    session.GetEngine().RunFrame(1.0f / 30.0f);
    EXPECT_EQ(shares.texts, std::vector<std::string>{"https://play.google.com/store/apps/details?id=io.stackfall.game"});
    // The pointer is null when no notice is up, hence the ASSERT before its icon is read.
    const platform::Notice* notice = session.GetEngine().Notices().Current();
    ASSERT_NE(notice, nullptr) << "the link copied is told";
    EXPECT_EQ(notice->icon, "notice_clipboard");
}

// A game recorded where the system vibrates (a phone's browser) says so, and its replay answers the
// same: the player's tap on the Vibration switch and the pulse it gave end the same. Without the
// line the replay's system has no switch, and the end differs.
TEST(SessionWiring, ARecordingWhereTheSystemVibratesReplaysWithItsSwitch) {
    // Gives a rectangle's middle as the two numbers a pointer line takes: x 100, y 50, w 200 and h
    // 40 give "200.000000 70.000000".
    const auto centre = [](platform::Rect r) { return std::to_string(r.x + r.w * 0.5f) + " " + std::to_string(r.y + r.h * 0.5f); };
    // A press and a release on one point, then two frames for the game to answer in. Each %1 is
    // the place for the point and the pointer's id.
    const std::string tap = "pointer down %1\npointer up %1\nframes 2\n";
    std::string script;
    // Two taps lead to the switch and two more work it, so the setting ends on, and the second of
    // those gives the pulse checked below.
    for (const std::string& at : {centre(layout::MenuSlot(2)), centre(layout::ScreenSlot(0)), centre(layout::SwitchLabel(2)),
                                  centre(layout::SwitchLabel(2))}) {
        std::string line = tap;
        // Fills in both places; the loop ends because the text put in holds no %1 itself.
        for (std::size_t p; (p = line.find("%1")) != std::string::npos;) line.replace(p, 2, at + " 1");
        script += line;
    }
    for (const bool canVibrate : {false, true}) {
        platform::MemoryPreferenceStore preferences;
        platform::RecordingOsServices os;
        os.systemLanguage = "English";
        os.canVibrate = canVibrate;
        // Declared outside the block, since the recorder writes into it and it is read after the
        // session is gone.
        std::string recorded;
        {
            WiredSession session(SharedGameContent(), SessionSetup{.preferences = preferences,
                                                                   .os = os,
                                                                   .audio = nullptr,
                                                                   .audioAnsweredInGameTime = true,
                                                                   .share = nullptr,
                                                                   .seed = 5,
                                                                   .board = {},
                                                                   .recordable = true,
                                                                   .sharesGames = false,
                                                                   .linkAddress = {}});
            platform::HeadlessRunner runner(session.GetEngine());
            // Has to come before the script runs, which is handed the recorder: until this call
            // there is none.
            session.Record([&recorded](const std::string& line) { recorded += line; });
            std::istringstream lines(script);
            std::ostringstream out;
            std::ostringstream err;
            ASSERT_EQ(RunRecordedScript(lines, session.Session(), runner, session.Recorder(), out, err), 0) << err.str();
            // Closes the recording with the end its replay is measured against, while the session
            // still lives.
            session.Recorder()->End();
        }
        EXPECT_EQ(recorded.find("#@ vibration\n") != std::string::npos, canVibrate) << recorded;
        if (canVibrate) {
            EXPECT_EQ(preferences.GetInt("isVibration"), 1) << "off, then on again: two taps on the switch";
            EXPECT_EQ(os.LastVibration(), vibration::ForRowsCleared(1));
        }
        HeadlessReplay played;
        // The replay gets new services on which canVibrate is not set, so the switch can come only
        // from the recording's own line.
        ASSERT_NO_FATAL_FAILURE(PlayHeadless(recorded, platform::RecordingOsServices{}, played));
        EXPECT_EQ(played.status, 0) << played.said;
        // Without the line there is nothing to cut: find would give npos, and npos + 13 wraps
        // round to 12.
        if (!canVibrate) continue;
        EXPECT_NE(played.printed.find("\"vibration\":[40]"), std::string::npos) << played.printed;
        HeadlessReplay withoutLine;
        // The line is 13 characters long: three for '#@ ', nine for the word and one for the line
        // feed. Cutting exactly those leaves its neighbours whole.
        const std::size_t line = recorded.find("#@ vibration\n");
        ASSERT_NO_FATAL_FAILURE(
            PlayHeadless(recorded.substr(0, line) + recorded.substr(line + 13), platform::RecordingOsServices{}, withoutLine));
        EXPECT_NE(withoutLine.status, 0) << "the same game on a system without vibration ends otherwise";
    }
}

}  // namespace
