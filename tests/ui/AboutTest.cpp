// The about screen: each link opens its exact address, silently, leaving the screen as it is (a link
// no browser opened is said on screen, in the player's language); the
// share button goes through the bridge in the nine steps and hands on the store's web link in a
// chooser titled "Share" in every language; Back clicks, and returns to the menu only from the
// screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/FlowFixture.h"
#include "platform/ui/UiControls.h"
#include "platform/services/ShareSheetBridge.h"
#include "ui/About.h"
#include "ui/LangController.h"
#include "ui/Options.h"

namespace flow_test {
namespace {

// Drives the about screen through a launched game and reads the result back from the fakes around
// it. Each test starts with the screen already open and silent, presses a button by its scene name
// or calls the operation directly, then compares what the recording OS services, the share bridge,
// the notices and the panels hold. The records grow with each press, so a test that looks at one
// press clears the list first or reads the newest entry. Panel visibility is compared as one
// triple, which catches a press that also moves the player elsewhere.
class AboutScreen : public FlowFixture {
protected:
    void SetUp() override {
        os.applicationId = "io.stackfall.game";
        Launch();
        Global::isSound = true;  // the click sounds only while sound effects are on
        Menu().Button_About();
        // Without this wait, the checks that a link or the share button is silent would hear the
        // menu's own click.
        RunFrames(30);  // the About click has ended
    }
    About& Screen() { return *Manager().script_about; }
    // The cast is to a reference, so a bridge of another type throws instead of giving a null to
    // work with.
    platform::ShareSheetBridge& Bridge() { return dynamic_cast<platform::ShareSheetBridge&>(Engine().Bridge()); }
    // A button of the scene clicked as a finger would.
    void Click(const char* object) {
        // The lookup is by object name, and the object must carry a Button. A missing name fails
        // the test, but the assertion returns only from this helper, so the calling test runs on.
        platform::SceneObject* found = Engine().GetScene().Find(object);
        ASSERT_NE(found, nullptr) << object;
        found->GetComponent<platform::Button>()->Click();
    }
    // Order matters to the callers: about panel, main menu, game title. The open screen reads
    // {true, false, false}, and the menu with its title {false, true, true}.
    std::vector<bool> Panels() {
        return {Shown(Manager().GO_panelAbout), Shown(Manager().GO_panelMainMenu), Shown(Manager().GO_gameName)};
    }
};

TEST_F(AboutScreen, EachLinkOpensItsAddressSilentlyAndLeavesTheScreen) {
    struct Case {
        const char* button;  // the scene's button, or none: the operation has no button
        // A pointer to the member function lets one loop call a different operation for each case.
        void (About::*operation)();
        std::string url;
    };
    const Case cases[] = {
        {"ButtonPrivacyPolicy", &About::Button_PrivacyPolicy, "https://stackfall.example/privacy"},
        {"ButtonRateTheGame", &About::Button_RateTheGame, "market://details?id=io.stackfall.game"},
        {nullptr, &About::Button_MySite, "https://stackfall.example/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Emptied for each case, so the comparisons below see only this case's addresses.
        os.openedUrls.clear();
        if (c.button != nullptr) {
            Click(c.button);
        } else {
            (Screen().*c.operation)();
        }
        // Comparing the whole list catches a missing or wrong address and also a link opened
        // twice.
        EXPECT_EQ(os.openedUrls, std::vector<std::string>{c.url});
        EXPECT_FALSE(EffectPlaying()) << "links make no sound";
        EXPECT_EQ(Panels(), (std::vector<bool>{true, false, false}));
        // The direct call must add the same address again, taking the list from one entry to two.
        if (c.button != nullptr) {  // the button and the operation are one
            (Screen().*c.operation)();
            EXPECT_EQ(os.openedUrls, (std::vector<std::string>{c.url, c.url}));
        }
    }
    EXPECT_EQ(Engine().GetScene().Find("ButtonMySite"), nullptr) << "no button of the screen opens the web site";
}

// Where no browser opens a link, the player is told on screen, in their language, each time; a
// link that opened says nothing.
TEST_F(AboutScreen, ALinkNoBrowserOpenedIsSaidOnScreenInThePlayersLanguage) {
    LangController& lang = *Manager().script_langController;
    Click("ButtonPrivacyPolicy");
    // The notice is looked at after a frame has run, here and in the loop below, so both outcomes
    // are judged at the same point.
    RunFrames(1);
    EXPECT_EQ(Engine().Notices().Current(), nullptr);
    // From here on the fake refuses links. The click above went through while they still opened,
    // which covers the silent case.
    os.opensLinks = false;
    for (const char* code : {"EN", "TR", "UA"}) {
        SCOPED_TRACE(code);
        lang.Translate(code);
        for (const char* button : {"ButtonPrivacyPolicy", "ButtonRateTheGame"}) {
            Click(button);
            RunFrames(1);
            const platform::Notice* notice = Engine().Notices().Current();
            ASSERT_NE(notice, nullptr) << button;
            // The expected text comes from the language pack itself, found by its code, so the
            // loop checks that the right pack is used for each of the three languages and both
            // buttons.
            EXPECT_EQ(notice->text, lang.languages[LangController::PackIndex(code)]->str_notice_linkNotOpened);
            EXPECT_EQ(notice->icon, "notice_warning");
            EXPECT_EQ(Panels(), (std::vector<bool>{true, false, false})) << "the screen stays";
        }
    }
    // The loop compares packs with themselves, so this literal pins the actual words. It fits the
    // last language of the loop, UA.
    EXPECT_EQ(Engine().Notices().Current()->text, "Не вдалося відкрити браузер для цього посилання.");
}

// The identifier is changed after launch and still shows up, so it is read at the press. Nothing
// is escaped: spaces and "&=?" go out unchanged, and an empty identifier leaves an address ending
// in "id=".
TEST_F(AboutScreen, RatingAppendsTheIdentifierAsItIs) {
    for (const char* id : {"io.stackfall.game", "com.example.a_b", "id with spaces&=?", ""}) {
        os.applicationId = id;
        os.openedUrls.clear();
        Screen().Button_RateTheGame();
        EXPECT_EQ(os.openedUrls, std::vector<std::string>{std::string("market://details?id=") + id});
    }
}

TEST_F(AboutScreen, ShareGoesThroughTheBridgeInTheNineSteps) {
    Click("ButtonShareTheGame");
    EXPECT_FALSE(EffectPlaying()) << "sharing makes no sound";
    EXPECT_EQ(Panels(), (std::vector<bool>{true, false, false}));

    struct Step {
        const char* op;
        // Object numbers run across classes in the order objects appear: the intent is #1, the
        // activity #2 and the chooser #3.
        const char* on;  // the object asked, as it describes itself ("" none)
        const char* name;
        std::vector<std::string> args;  // texts as they are, objects as "<its.Class#N>"
    };
    const std::string text = "https://play.google.com/store/apps/details?id=io.stackfall.game";
    const Step steps[] = {
        {"FindClass", "", "android.content.Intent", {}},
        {"FindClass", "", "io.stackfall.platform.GamePlayer", {}},
        {"NewObject", "android.content.Intent", "android.content.Intent", {}},
        {"GetStatic", "android.content.Intent", "ACTION_SEND", {}},
        {"Call", "android.content.Intent#1", "setAction", {"android.intent.action.SEND"}},
        {"GetStatic", "android.content.Intent", "EXTRA_TEXT", {}},
        {"Call", "android.content.Intent#1", "putExtra", {"android.intent.extra.TEXT", text}},
        {"Call", "android.content.Intent#1", "setType", {"text/plain"}},
        {"GetStatic", "io.stackfall.platform.GamePlayer", "currentActivity", {}},
        {"CallStatic", "android.content.Intent", "createChooser", {"<android.content.Intent#1>", "Share"}},
        {"Call", "io.stackfall.platform.GameActivity#2", "startActivity", {"<android.content.Intent#3>"}},
    };
    const std::vector<platform::BridgeCall>& calls = Bridge().Calls();
    // Fatal, because the loop indexes the table by the recorded calls and would run past its end
    // if there were more of them.
    ASSERT_EQ(calls.size(), std::size(steps));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].op, steps[i].op);
        // A call with no target object, such as FindClass, is compared as the empty string.
        EXPECT_EQ(calls[i].on ? calls[i].on->Describe() : "", steps[i].on);
        EXPECT_EQ(calls[i].name, steps[i].name);
        std::vector<std::string> args;
        for (const platform::BridgeValue& arg : calls[i].args) {
            // An argument is either a text or an object, and Text() is null for an object. The
            // angle brackets keep an object's description apart from a plain text with the same
            // words.
            args.push_back(arg.Text() != nullptr ? *arg.Text() : "<" + arg.Object()->Describe() + ">");
        }
        EXPECT_EQ(args, steps[i].args);
    }
    ASSERT_EQ(Bridge().Shared().size(), 1u);
    EXPECT_EQ(Bridge().Shared()[0].text, text);
    // Ties the literal address to the screen's own ShareText(), so the two cannot drift apart.
    EXPECT_EQ(Bridge().Shared()[0].text, Screen().ShareText());
    EXPECT_EQ(Bridge().Shared()[0].type, "text/plain");
}

TEST_F(AboutScreen, TheChooserIsTitledShareInEveryLanguage) {
    for (const std::string& code : Options::LanguageCodes()) {
        Manager().script_options->ChangeTougleLanguage(code);
        Screen().Button_ShareTheGame();
        EXPECT_EQ(Bridge().Shared().back().title, "Share") << code;
        EXPECT_EQ(Bridge().Shared().back().text, "https://play.google.com/store/apps/details?id=io.stackfall.game");
    }
    // Title and text are the same in each language, so back() alone could be reading an earlier
    // share. The count proves that each press added exactly one.
    EXPECT_EQ(Bridge().Shared().size(), Options::LanguageCodes().size());
}

TEST_F(AboutScreen, BackReturnsToTheMenuWithTheTitleAndClicksEvenWhenTheScreenIsGone) {
    Click("AboutBack");
    EXPECT_TRUE(EffectPlaying());
    EXPECT_EQ(Panels(), (std::vector<bool>{false, true, true}));

    // The first click has to end, or the later check would take it for the second one.
    RunFrames(30);
    ASSERT_FALSE(EffectPlaying());
    Menu().Button_NewGame();
    RunFrames(30);
    // A snapshot of the panels during play, so the test needs no assumption about which of them a
    // running game shows.
    const std::vector<bool> playing = Panels();
    // Called directly, since the point is what the operation does when its screen is not showing.
    Screen().Button_Back();  // the about panel is hidden
    EXPECT_TRUE(EffectPlaying()) << "the click sounds";
    EXPECT_EQ(Panels(), playing) << "and nothing else changes";
    // Still running: a Back that went to the menu here would have interrupted the game.
    EXPECT_FALSE(Global::isPause);
    EXPECT_TRUE(os.openedUrls.empty());
}

TEST_F(AboutScreen, TheLinkButtonsCarryTheirLabelsInTheLanguageChosen) {
    // Pairs each scene button with the controller's label field through a pointer to data member.
    // The expected texts below must keep the same order, as both are read with one index.
    const std::pair<const char*, platform::TextLabel* LangController::*> buttons[] = {
        {"ButtonPrivacyPolicy", &LangController::text_panelAbout_buttonPrivacyPolicy},
        {"ButtonRateTheGame", &LangController::text_panelAbout_buttonRateTheGame},
        {"ButtonShareTheGame", &LangController::text_panelAbout_buttonShareTheGame},
    };
    LangController& lang = *Manager().script_langController;
    lang.Translate("DE");
    const LangSO& german = *lang.languages[LangController::PackIndex("DE")];
    const std::string expected[] = {german.str_panelAbout_buttonPrivacyPolicy, german.str_panelAbout_buttonRateTheGame,
                                    german.str_panelAbout_buttonShareTheGame};
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        platform::TextLabel* label = lang.*buttons[i].second;
        ASSERT_NE(label, nullptr);
        // Compares object identity, so a label with the right text on the wrong button still
        // fails.
        EXPECT_EQ(label->GetObject().Parent(), Engine().GetScene().Find(buttons[i].first)) << "on its button";
        EXPECT_EQ(label->Text(), expected[i]);
    }
}

}  // namespace
}  // namespace flow_test
