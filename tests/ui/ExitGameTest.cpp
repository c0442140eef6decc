// Leaving the game: Yes clicks, saves and then quits; No returns to the menu with its title.
#include <gtest/gtest.h>

#include "flow/FlowFixture.h"
#include "ui/ExitGame.h"

namespace flow_test {
namespace {

class Leaving : public FlowFixture {};

TEST_F(Leaving, YesClicksSavesThenQuits) {
    Launch();
    Global::isSound = true;  // the click sounds only while sound effects are on
    Menu().Button_NewGame();
    RunFrames(20);
    Global::score = 500;
    Tap(platform::Key::Escape);
    Menu().Button_Exit();
    RunFrames(30);  // the clicks so far have ended
    ASSERT_FALSE(EffectPlaying());

    bool savedFirst = false;
    bool clickedFirst = false;
    os.onQuit = [&] {
        savedFirst = store.GetInt("currentScore") == 500 && store.HasKey("field_9_19");
        clickedFirst = EffectPlaying();
    };
    Manager().script_exitGame->Button_Yes();
    EXPECT_TRUE(os.quitRequested);
    EXPECT_TRUE(savedFirst) << "the game is saved before the quit";
    EXPECT_TRUE(clickedFirst) << "the click comes first";
}

TEST_F(Leaving, NoReturnsToTheMenuWithTheTitle) {
    Launch();
    Menu().Button_Exit();
    Manager().script_exitGame->Button_No();
    EXPECT_FALSE(Shown(Manager().GO_panelExitGame));
    EXPECT_TRUE(Shown(Manager().GO_panelMainMenu));
    EXPECT_TRUE(Shown(Manager().GO_gameName));
    EXPECT_FALSE(os.quitRequested);
}

}  // namespace
}  // namespace flow_test
