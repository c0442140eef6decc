// The options screen: the audio switches with their click, the stored settings applied at start,
// the language page, the control schemes and the way back.
#include <gtest/gtest.h>

#include <limits>

#include "flow/FlowFixture.h"
#include "platform/ui/UiControls.h"
#include "ui/LangController.h"
#include "ui/MusicPlayer.h"
#include "ui/Options.h"

namespace flow_test {
namespace {

// Drives the options screen mostly by calling its handlers directly, then compares three things
// that must agree: the Global flags the game reads, the value in the store and what the screen
// shows. Tests of the start write to the store first and launch afterwards, since the settings are
// applied during Launch; the store keeps its values from one Launch to the next within a test.
// Tests that listen for a click call Quiet first, so that an earlier effect isn't taken for the
// new one.
class OptionsScreen : public FlowFixture {
protected:
    Options& Opt() { return *Manager().script_options; }
    bool SoundChecked() { return Opt().image_checkmarkSound->IsEnabled(); }
    bool MusicChecked() { return Opt().image_checkmarkMusic->IsEnabled(); }
    // Lets any effect that sounds end.
    void Quiet() {
        // The frames advance game time, which is what ends an effect. A failed ASSERT leaves only
        // this helper; the test that called it goes on.
        RunFrames(40);
        ASSERT_FALSE(EffectPlaying());
    }
};

TEST_F(OptionsScreen, TheStoredAudioSettingsApplyAtStart) {
    // Only 1 means on. The last pair stores 2 for music, which is neither switch value, and
    // expects it to count as off.
    for (const auto& [sound, music] : {std::pair{1, 1}, std::pair{0, 1}, std::pair{1, 0}, std::pair{0, 2}}) {
        store.SetInt("isSound", sound);
        store.SetInt("isMusic", music);
        Launch();
        EXPECT_EQ(Global::isSound, sound == 1);
        EXPECT_EQ(SoundChecked(), sound == 1);
        EXPECT_EQ(Global::isMusic, music == 1);
        EXPECT_EQ(MusicChecked(), music == 1);
        // Checked only with music off: with music on, the title depends on whether a frame has run
        // yet, and none has here.
        if (music != 1) {
            EXPECT_EQ(Opt().text_soundtrackName->Text(), "-");
        }
    }
}

TEST_F(OptionsScreen, SwitchingSoundOnClicksAndSwitchingItOffIsSilent) {
    Launch();
    Menu().Button_Options();
    Opt().Button_Audio();
    // Needed for the silence checked below: an effect still sounding from before would make
    // EffectPlaying true although the switch made no sound.
    Quiet();
    Opt().ChangeToggleSound();
    EXPECT_FALSE(Global::isSound);
    EXPECT_FALSE(SoundChecked());
    EXPECT_EQ(store.GetInt("isSound"), 0);
    EXPECT_FALSE(EffectPlaying()) << "switching off is silent";
    Opt().ChangeToggleSound();
    EXPECT_TRUE(Global::isSound);
    EXPECT_TRUE(SoundChecked());
    EXPECT_EQ(store.GetInt("isSound"), 1);
    EXPECT_TRUE(EffectPlaying()) << "switching on is heard";
}

TEST_F(OptionsScreen, SwitchingMusicOffShowsADashAndOnAgainTheNextTrackNextFrame) {
    Launch();
    RunFrames(1);  // the first track starts
    ASSERT_TRUE(Manager().musicPlayer->IsPlaying());
    // A copy of the text, taken while the track plays; the label itself turns to the dash as soon
    // as music goes off.
    const std::string title = Opt().text_soundtrackName->Text();
    EXPECT_NE(title, "-");
    Opt().ChangeToggleMusic();
    EXPECT_FALSE(Manager().musicPlayer->IsPlaying());
    EXPECT_EQ(Opt().text_soundtrackName->Text(), "-");
    EXPECT_EQ(store.GetInt("isMusic"), 0);
    // Several frames, to show that the player doesn't start the next track by itself while music
    // is off.
    RunFrames(5);
    EXPECT_FALSE(Manager().musicPlayer->IsPlaying());

    Opt().ChangeToggleMusic();
    // The switch only sets the flag and the store; the track and its title come with the frame
    // loop, so the dash is still there at this point.
    EXPECT_EQ(Opt().text_soundtrackName->Text(), "-") << "until the next frame";
    EXPECT_EQ(store.GetInt("isMusic"), 1);
    RunFrames(1);
    EXPECT_TRUE(Manager().musicPlayer->IsPlaying());
    EXPECT_NE(Opt().text_soundtrackName->Text(), "-");
}

TEST_F(OptionsScreen, TheFirstSchemeSelectionIsSilentAndEachShowsItsOwnObject) {
    Launch();
    // The flag is spent when Launch selects the stored scheme. If it were still set here, the
    // first selection in the loop would make no click.
    EXPECT_FALSE(Opt().isStart) << "the start's selection used up the silent one";
    Quiet();
    const auto& schemes = Manager().GO_panelOptions_Controls_controlPanelButtons;
    for (int scheme = 0; scheme < static_cast<int>(schemes.size()); ++scheme) {
        Opt().ChangeToggleControl(scheme);
        EXPECT_TRUE(EffectPlaying()) << "later selections click";
        // The click has to end before the next round, or EffectPlaying there would be true
        // whatever that selection did.
        Quiet();
        for (int i = 0; i < static_cast<int>(schemes.size()); ++i) {
            EXPECT_EQ(schemes[static_cast<std::size_t>(i)]->IsShown(), i == scheme) << scheme << " " << i;
            EXPECT_EQ(Opt().toggle_controls[static_cast<std::size_t>(i)]->IsOn(), i == scheme);
        }
        EXPECT_EQ(store.GetInt("control"), scheme);
        // Schemes 0 to 2 are layouts of buttons and 3 upwards use the joystick, so the flag turns
        // over between 2 and 3.
        EXPECT_EQ(Global::isJoystick, scheme >= 3);
    }
}

// A stored scheme the game cannot use (a damaged or foreign store) starts as the default one: one
// layout of buttons, its toggle on, no joystick; the selection stores it, as every selection does.
TEST_F(OptionsScreen, AStoredSchemeOutOfRangeStartsAsTheDefaultScheme) {
    // The usable schemes are 0 to 5: -1 and 6 are the nearest values outside, and the two limits
    // of int would show up arithmetic that overflows.
    for (const int stored : {-1, 6, 9, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        store.SetInt("control", stored);
        Launch();
        const auto& schemes = Manager().GO_panelOptions_Controls_controlPanelButtons;
        ASSERT_EQ(schemes.size(), 6u);
        for (std::size_t i = 0; i < schemes.size(); ++i) {
            EXPECT_EQ(schemes[i]->IsShown(), i == 0) << stored << ": scheme " << i;
            EXPECT_EQ(Opt().toggle_controls[i]->IsOn(), i == 0) << stored << ": toggle " << i;
        }
        EXPECT_FALSE(Global::isJoystick) << stored;
        // The bad value doesn't stay in the store: the selection at start writes 0 over it, so the
        // next start finds a usable scheme.
        EXPECT_EQ(store.GetInt("control"), 0) << stored;
    }
    // Usable values must come back unchanged, the two ends 0 and 5 included; otherwise a function
    // that returned 0 for everything would pass the loop above.
    for (const int stored : {0, 3, 5}) EXPECT_EQ(Options::LoadableControl(stored), stored);
}

TEST_F(OptionsScreen, TheLanguagePageTurnsOnTheStoredLanguageOrEnglish) {
    // The toggles stand in the order of the packs, so DE is 3 and RU 8. An unknown code and an
    // empty one both turn on English at 0.
    for (const auto& [stored, index] : {std::pair{"DE", 3}, std::pair{"RU", 8}, std::pair{"xx", 0}, std::pair{"", 0}}) {
        store.SetString("language", stored);
        Launch();
        Menu().Button_Options();
        Opt().Button_Language();
        for (int i = 0; i < 9; ++i) EXPECT_EQ(Opt().tougle_languages[static_cast<std::size_t>(i)]->IsOn(), i == index) << stored;
    }
}

TEST_F(OptionsScreen, ATapOnALanguageStoresItAndRewritesTheTexts) {
    Launch();
    Menu().Button_Options();
    Opt().Button_Language();
    // Click goes through the toggle itself, so this also covers its link to the options screen,
    // which a direct call to a handler would pass by.
    Opt().tougle_languages[6]->Click();  // TR
    EXPECT_EQ(store.GetString("language"), "TR");
    EXPECT_EQ(Manager().script_langController->lang, Manager().script_langController->languages[6]);
    EXPECT_EQ(Opt().tougle_languages[0]->IsOn(), false) << "the group keeps one on";
}

TEST_F(OptionsScreen, BackGoesFromAPageToTheListAndFromTheListToTheMenu) {
    Launch();
    Menu().Button_Options();
    GameManager& m = Manager();
    // Each round ends back on the list, which is where the next page is opened from.
    for (void (Options::*page)() : {&Options::Button_Audio, &Options::Button_Language, &Options::Button_Controls}) {
        (Opt().*page)();
        EXPECT_FALSE(Shown(m.GO_panelOptions_Buttons));
        Opt().Button_Back();
        EXPECT_TRUE(Shown(m.GO_panelOptions_Buttons));
        EXPECT_TRUE(Shown(m.GO_panelOptions));
        EXPECT_FALSE(Shown(m.GO_panelOptions_Audio) || Shown(m.GO_panelOptions_Language) || Shown(m.GO_panelOptions_Controls));
    }
    // The same call as in the loop, but with the list showing and no page open, so this time it
    // leaves the options for the menu.
    Opt().Button_Back();
    EXPECT_FALSE(Shown(m.GO_panelOptions));
    EXPECT_TRUE(Shown(m.GO_panelMainMenu));
    EXPECT_TRUE(Shown(m.GO_gameName));
}

}  // namespace
}  // namespace flow_test
