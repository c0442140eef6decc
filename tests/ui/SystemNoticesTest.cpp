// The game's words for the system's notices: each in the language in use, with its icon, from the
// first frame of a first start (the language the system reports); never over the on-screen controls
// (told during play, a notice waits for the menu).
#include <gtest/gtest.h>

#include <string>

#include "flow/FlowFixture.h"
#include "flow/MainMenu.h"
#include "platform/ui/Notice.h"
#include "ui/LangController.h"

namespace flow_test {
namespace {

// Tells the notice board of system events, or has the store report a condition, and compares the
// notice on show with the sentence in the pack of the language in use. A condition reported by the
// store reaches the screen through the frame loop, so those tests run frames before they look.
// Tell is followed by the check at once. While the on-screen controls are up the notice is held
// back, and it appears once the menu has returned.
class SystemNotices : public FlowFixture {
protected:
    // Null while no notice is on show, so the tests ASSERT on it before reading its text.
    const platform::Notice* Current() { return Engine().Notices().Current(); }
    const LangSO& Pack(const char* code) {
        const LangController& lang = *Manager().script_langController;
        return *lang.languages[LangController::PackIndex(code)];
    }
};

TEST_F(SystemNotices, EachIsWordedInTheLanguageInUseWithItsIcon) {
    Launch();
    LangController& lang = *Manager().script_langController;
    struct Case {
        platform::SystemNotice what;
        // A pointer to the field and not a text, so one table of cases serves each language: the
        // pack is chosen when the case is checked.
        std::string LangSO::*sentence;
        const char* icon;
    };
    const Case cases[] = {
        {platform::SystemNotice::LinkCopied, &LangSO::str_notice_linkCopied, "notice_clipboard"},
        {platform::SystemNotice::LinkNotOpened, &LangSO::str_notice_linkNotOpened, "notice_warning"},
        {platform::SystemNotice::SettingsDamaged, &LangSO::str_notice_settingsDamaged, "notice_warning"},
        {platform::SystemNotice::SettingsNotKept, &LangSO::str_notice_settingsNotKept, "notice_warning"},
        {platform::SystemNotice::SettingsNotSaved, &LangSO::str_notice_settingsNotSaved, "notice_warning"},
        {platform::SystemNotice::SettingsInUse, &LangSO::str_notice_settingsInUse, "notice_warning"},
        {platform::SystemNotice::LinkRefused, &LangSO::str_notice_linkRefused, "notice_warning"},
    };
    for (const char* code : {"EN", "IT", "PT", "RU"}) {
        lang.Translate(code);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(code) + " " + std::string(platform::SystemNoticeName(c.what)));
            // No frame runs between one notice and the next, so each must take the place of the
            // one before at once. The last English case is followed directly by the first Italian
            // one.
            Engine().Notices().Tell(c.what);
            ASSERT_NE(Current(), nullptr);
            EXPECT_EQ(Current()->text, Pack(code).*c.sentence);
            // Guards the comparison above, which would also hold if the pack's sentence and the
            // notice were both empty.
            EXPECT_FALSE(Current()->text.empty());
            EXPECT_EQ(Current()->icon, c.icon);
            EXPECT_GE(Current()->seconds, 2.5f) << "long enough to read";
        }
    }
    // Fixed wordings for two packs: the loop compares notices with the packs alone and would not
    // see a wrong sentence in a pack.
    EXPECT_EQ(Pack("EN").str_notice_linkCopied, "The link to the game was copied.");
    EXPECT_EQ(Pack("IT").str_notice_settingsNotSaved, "Impossibile salvare le impostazioni adesso. Il gioco riproverà.");
}

TEST_F(SystemNotices, AStoreNotKeptAtAFirstStartIsSaidInTheSystemsLanguage) {
    // No language has been stored yet, so the start takes the one the system reports, and Turkish
    // leads to the pack TR.
    os.systemLanguage = "Turkish";
    // Reported before Launch, when there is no screen to show it on; the condition has to be kept
    // until the game's first frame.
    store.ReportCondition(platform::StoreCondition::NotKept);
    Launch();
    RunFrames(1);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->text, Pack("TR").str_notice_settingsNotKept);
}

TEST_F(SystemNotices, DuringPlayANoticeWaitsForTheMenuNeverOverTheControls) {
    Launch();
    Menu().Button_NewGame();
    RunFrames(1);
    // Makes sure the controls really are up; without them the missing notice below would prove
    // nothing.
    ASSERT_TRUE(Shown(Manager().GO_panelGameButtons));
    store.ReportCondition(platform::StoreCondition::NotSaved);
    // Far more than the single frame that is enough in the menu, so the notice is held back and
    // not merely late.
    RunFrames(30);
    EXPECT_EQ(Current(), nullptr);
    Engine().NotifyApplicationPause(true);  // the pause brings the menu back
    RunFrames(1);
    ASSERT_FALSE(Shown(Manager().GO_panelGameButtons));
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->text, Pack("EN").str_notice_settingsNotSaved);
}

}  // namespace
}  // namespace flow_test
