// The one wiring of a session for every entry point: the seed and language each kind of run answers,
// a recording that starts from the store as the player left it, and the share target handed in with
// its notices on the session's board.
#include "app/SessionWiring.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "flow/MainMenu.h"
#include "support/SharedContent.h"
#include "ui/About.h"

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
        if (c.seed) {
            EXPECT_EQ(answers.seed, *c.seed) << c.what;
        }
        EXPECT_EQ(answers.systemLanguage, c.language) << c.what;
    }
    // Two live starts with no --seed play different games.
    EXPECT_NE(AnswersFor(bare, nullptr, false).seed, AnswersFor(bare, nullptr, false).seed);
}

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
    ASSERT_TRUE(preferences.HasKey("language")) << "the game's start writes its defaults";
    EXPECT_EQ(session.Recorder(), nullptr);
    std::string recorded;
    session.Record([&recorded](const std::string& line) { recorded += line; });
    ASSERT_NE(session.Recorder(), nullptr);
    EXPECT_NE(recorded.find("#@ seed 7\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("#@ pref [\"bestResult\",\"int\",300]\n"), std::string::npos) << recorded;
    EXPECT_EQ(recorded.find("\"language\""), std::string::npos) << "a default the start wrote: " << recorded;
}

// A clipboard that takes every link.
class KeptShares : public platform::ClipboardShareTarget {
public:
    void Share(const platform::ShareRequest& request) override {
        texts.push_back(request.text);
        LinkCopied(true);
    }
    std::vector<std::string> texts;
};

TEST(SessionWiring, SharingReachesTheTargetHandedInAndItsNoticeTheBoard) {
    platform::MemoryPreferenceStore preferences;
    platform::RecordingOsServices os;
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
    const platform::Notice* notice = session.GetEngine().Notices().Current();
    ASSERT_NE(notice, nullptr) << "the link copied is told";
    EXPECT_EQ(notice->icon, "notice_clipboard");
}

}  // namespace
