// The main menu: the panels at start, which of Continue and Load it offers, the best result, and
// where each button leads.
#include <gtest/gtest.h>

#include "flow/FlowFixture.h"
#include "platform/ui/UiControls.h"
#include "ui/Options.h"

namespace flow_test {
namespace {

// Starts the program over a test preference store, presses the menu's buttons and reads the shown
// flags of the manager's scene objects. What the menu offers at start depends on the store, so
// tests that need an earlier run's values set them before Launch(). Most tests call the button
// methods directly and check the result at once, without running a frame. The last one goes
// through the engine's pointer queue instead, where frames must run before the menu reacts.
class Menus : public FlowFixture {
protected:
    std::string BestShown() {
        std::string digits;
        // Joins the labels in array order, highest digit first, so leading zeros are part of the
        // result: a best of 4321 reads "00004321".
        for (const platform::TextLabel* label : Menu().text_numbers_bestResult) digits += label->Text();
        return digits;
    }
};

TEST_F(Menus, FirstStartOffersNeitherContinueNorLoadAndABestOfZero) {
    Launch();
    GameManager& m = Manager();
    EXPECT_TRUE(Global::isPause);
    EXPECT_TRUE(Shown(m.GO_panelMainMenu));
    EXPECT_TRUE(Shown(m.GO_gameName));
    EXPECT_TRUE(Shown(m.GO_BG));
    EXPECT_FALSE(Shown(m.GO_panelMainMenu_buttonContinue));
    EXPECT_FALSE(Shown(m.GO_panelMainMenu_buttonLoadGame));
    EXPECT_TRUE(Shown(m.GO_panelOptions_Buttons)) << "the options screen will open on its button list";
    for (const platform::SceneObject* hidden :
         {m.GO_panelOptions, m.GO_panelOptions_Audio, m.GO_panelOptions_Language, m.GO_panelOptions_Controls,
          m.GO_panelAbout, m.GO_panelGameButtons, m.GO_panelScore, m.GO_panelExitGame,
          m.GO_panelTimerCounterAfterPause, m.GO_panelGameOver, m.GO_world_field, m.GO_world_boarder,
          m.GO_world_nextFigure}) {
        EXPECT_FALSE(Shown(hidden)) << hidden->Name();
    }
    EXPECT_EQ(BestShown(), "00000000");
}

TEST_F(Menus, AStartAfterAnUnfinishedGameOffersLoad) {
    // Only a mark of exactly 1 offers Load. The 2 is there to catch a check for any nonzero mark,
    // which would pass with 1 and 0 alone.
    for (const auto& [mark, offered] : {std::pair{1, true}, std::pair{0, false}, std::pair{2, false}}) {
        store.SetInt("isGameProcess", mark);
        store.SetInt("bestResult", 31337);
        Launch();
        EXPECT_EQ(Shown(Manager().GO_panelMainMenu_buttonLoadGame), offered) << mark;
        EXPECT_FALSE(Shown(Manager().GO_panelMainMenu_buttonContinue));
        EXPECT_EQ(BestShown(), "00031337");
    }
}

TEST_F(Menus, AfterAPauseContinueIsOfferedAndNotLoadEvenWithASavedGame) {
    // Starting a new game stores the mark 1 as well, so the mark alone would still call for Load
    // after the pause. Continue has to win because the game is still in memory.
    store.SetInt("isGameProcess", 1);
    Launch();
    Menu().Button_NewGame();
    Tap(platform::Key::Escape);
    EXPECT_TRUE(Shown(Manager().GO_panelMainMenu_buttonContinue));
    EXPECT_FALSE(Shown(Manager().GO_panelMainMenu_buttonLoadGame));
}

TEST_F(Menus, NewGameStartsAtOnceWithTheBoardAndControls) {
    Launch();
    Menu().Button_NewGame();
    GameManager& m = Manager();
    EXPECT_FALSE(Global::isPause);
    EXPECT_EQ(store.GetInt("isGameProcess"), 1);
    for (const platform::SceneObject* shown :
         {m.GO_world_field, m.GO_world_boarder, m.GO_world_nextFigure, m.GO_panelGameButtons, m.GO_panelScore}) {
        EXPECT_TRUE(Shown(shown)) << shown->Name();
    }
    EXPECT_FALSE(Shown(m.GO_panelMainMenu));
    EXPECT_FALSE(Shown(m.GO_gameName));
    EXPECT_FALSE(Shown(m.GO_panelTimerCounterAfterPause));
}

TEST_F(Menus, OptionsAboutAndExitOpenTheirScreensInPlaceOfTheMenu) {
    Launch();
    GameManager& m = Manager();
    const std::pair<void (MainMenu::*)(), platform::SceneObject*> buttons[] = {
        {&MainMenu::Button_Options, m.GO_panelOptions},
        {&MainMenu::Button_About, m.GO_panelAbout},
        {&MainMenu::Button_Exit, m.GO_panelExitGame},
    };
    for (const auto& [button, screen] : buttons) {
        (Menu().*button)();
        EXPECT_TRUE(Shown(screen)) << screen->Name();
        EXPECT_FALSE(Shown(m.GO_panelMainMenu));
        EXPECT_FALSE(Shown(m.GO_gameName));
        // Puts the menu back by hand for the next button. Otherwise the menu and title would still
        // be hidden from this round, and the next round's checks on them would pass whatever its
        // button did.
        screen->SetShown(false);
        m.GO_panelMainMenu->SetShown(true);
        m.GO_gameName->SetShown(true);
    }
}

// Back on the options screen: from a page to the button list, from the list to the menu.
TEST_F(Menus, OptionsBackReturnsOneLevel) {
    Launch();
    GameManager& m = Manager();
    Menu().Button_Options();
    // Sets up an open audio page through the flags alone. The same Button_Back call must then act
    // differently each time: first it swaps the page for the list, then it leaves the options.
    m.GO_panelOptions_Buttons->SetShown(false);
    m.GO_panelOptions_Audio->SetShown(true);
    m.script_options->Button_Back();
    EXPECT_TRUE(Shown(m.GO_panelOptions));
    EXPECT_TRUE(Shown(m.GO_panelOptions_Buttons));
    EXPECT_FALSE(Shown(m.GO_panelOptions_Audio));
    m.script_options->Button_Back();
    EXPECT_FALSE(Shown(m.GO_panelOptions));
    EXPECT_TRUE(Shown(m.GO_panelMainMenu));
    EXPECT_TRUE(Shown(m.GO_gameName));
}

TEST_F(Menus, TheBestResultDisplayIgnoresANumberThatDoesNotFit) {
    Launch();
    Menu().SetBestResult(4321);
    // Nine digits for eight labels; 99,999,999 is the largest number that fits. The call must
    // leave the earlier 4321 whole, not show a cut-off number.
    Menu().SetBestResult(100'000'000);
    EXPECT_EQ(BestShown(), "00004321");
}

// The menu's buttons answer taps on the canvas where they are drawn.
TEST_F(Menus, TappingNewGameStartsAGame) {
    Launch();
    const platform::Rect button = Engine().GetScene().Find("ButtonNewGame")->CanvasRect();
    const float x = button.x + button.w * 0.5f;
    const float y = button.y + button.h * 0.5f;
    // Press and release go into separate frames so that the state between them can be checked: the
    // game must start on the release.
    Engine().QueuePointer({1, platform::PointerPhase::Down, x, y});
    RunFrames(1);
    EXPECT_TRUE(Global::isPause) << "a press alone does nothing";
    Engine().QueuePointer({1, platform::PointerPhase::Up, x, y});
    RunFrames(1);
    EXPECT_FALSE(Global::isPause);
    EXPECT_TRUE(Shown(Manager().GO_world_field));
}

}  // namespace
}  // namespace flow_test
