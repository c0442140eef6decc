// Pausing (Escape, the pause button, the application going to the background), the walk back
// through the menus with Escape, and the 3-2-1 countdown after Continue or Load.
#include <gtest/gtest.h>

#include "controls/Buttons.h"
#include "flow/FlowFixture.h"
#include "flow/Pause.h"
#include "flow/TimerAfterPause.h"
#include "platform/ui/UiControls.h"
#include "scene/GameConfig.h"

namespace flow_test {
namespace {

using platform::Key;

// Covers every way into and out of a pause, always from the same point: SetUp starts a new game
// and lets it run ten frames, so each test begins in running play. A frame lasts 1/30 second,
// which makes the three-second countdown 90 frames; the frame counts in the tests are built on
// that. Global::isPause tells play from pause and stays true during the countdown. Tests that
// expect a screen to stay the same compare Panels() from before and after, while those that expect
// a pause share ExpectMenuAfterPause().
class Pausing : public FlowFixture {
protected:
    void SetUp() override {
        Launch();
        Menu().Button_NewGame();
        RunFrames(10);
    }
    const platform::TextLabel& Count() { return *Manager().script_timerAfterPause->text_timerCount; }
    // Every panel's shown flag, to compare screens.
    std::vector<bool> Panels() {
        GameManager& m = Manager();
        std::vector<bool> shown;
        // The fixed order lets two results be compared entry by entry. The pages inside the
        // options screen are not in the list, so a change there goes unnoticed.
        for (const platform::SceneObject* panel :
             {m.GO_panelMainMenu, m.GO_gameName, m.GO_panelMainMenu_buttonContinue, m.GO_panelMainMenu_buttonLoadGame,
              m.GO_panelScore, m.GO_panelGameButtons, m.GO_world_boarder, m.GO_world_field, m.GO_world_nextFigure,
              m.GO_panelTimerCounterAfterPause, m.GO_panelExitGame, m.GO_panelOptions, m.GO_panelAbout,
              m.GO_panelGameOver}) {
            shown.push_back(Shown(panel));
        }
        return shown;
    }
    void ExpectMenuAfterPause() {
        GameManager& m = Manager();
        EXPECT_TRUE(Global::isPause);
        EXPECT_TRUE(Shown(m.GO_panelMainMenu));
        EXPECT_TRUE(Shown(m.GO_gameName));
        EXPECT_TRUE(Shown(m.GO_panelMainMenu_buttonContinue));
        EXPECT_FALSE(Shown(m.GO_panelMainMenu_buttonLoadGame));
        for (const platform::SceneObject* hidden : {m.GO_panelScore, m.GO_panelGameButtons, m.GO_world_boarder,
                                                    m.GO_world_field, m.GO_world_nextFigure,
                                                    m.GO_panelTimerCounterAfterPause}) {
            EXPECT_FALSE(Shown(hidden)) << hidden->Name();
        }
    }
};

TEST_F(Pausing, EscapeDuringPlayPausesKeepingTheGameAndStoringOnlyAHigherBest) {
    Global::score = 700;
    const Grid<int> field = Global::field;
    const float timer = Manager().timer;
    // Starting the game in SetUp has already written to the store; clearing the log leaves only
    // the pause's own writes to count.
    store.writes.clear();
    Tap(Key::Escape);
    ExpectMenuAfterPause();
    EXPECT_EQ(Global::field, field);
    EXPECT_NEAR(Manager().timer, timer + 1.0f / 30.0f, 1e-5f) << "the fall step of Escape's frame, then no more";
    EXPECT_EQ(store.GetInt("bestResult"), 700);
    // 700 is shown as 00000700, so index 5 holds the hundreds digit.
    EXPECT_EQ(Menu().text_numbers_bestResult[5]->Text(), "7");
    EXPECT_EQ(store.writes.size(), 1u) << "the best result is all a pause stores";

    // The same score again is not written again.
    Menu().Button_Continue();
    // The countdown takes 90 frames and the 91st is play again, so the next pause interrupts a
    // running game. The score is still 700, equal to the stored best and not above it.
    RunFrames(91);
    store.writes.clear();
    Manager().script_pause->Paused();
    EXPECT_EQ(store.Writes("bestResult"), 0);
}

TEST_F(Pausing, ContinueResumesAfterThreeSecondsCountingDownInThreeColours) {
    Tap(Key::Escape);
    Menu().Button_Continue();
    EXPECT_TRUE(Shown(Manager().GO_panelTimerCounterAfterPause));
    EXPECT_TRUE(Shown(Manager().GO_world_field));
    EXPECT_FALSE(Shown(Manager().GO_panelMainMenu));
    // No frame has run since Continue: the button itself must write the 3 and its colour, or an
    // old number would show at first.
    EXPECT_EQ(Count().Text(), "3");
    EXPECT_EQ(Count().GetColor(), config::kCountdownColors[0]);
    RunFrames(30);
    EXPECT_EQ(Count().Text(), "2");
    EXPECT_EQ(Count().GetColor(), config::kCountdownColors[1]);
    RunFrames(30);
    EXPECT_EQ(Count().Text(), "1");
    EXPECT_EQ(Count().GetColor(), config::kCountdownColors[2]);
    // 30 + 30 + 29 is 89 frames, one short of three seconds; the single frame after it must end
    // the pause.
    RunFrames(29);
    EXPECT_TRUE(Global::isPause) << "not before three seconds";
    RunFrames(1);
    EXPECT_FALSE(Global::isPause);
    EXPECT_FALSE(Shown(Manager().GO_panelTimerCounterAfterPause));
}

TEST_F(Pausing, EscapeDuringTheCountdownOnlyClicks) {
    Tap(Key::Escape);
    Menu().Button_Continue();
    RunFrames(10);
    const std::vector<bool> before = Panels();
    Tap(Key::Escape);
    EXPECT_EQ(Panels(), before);
    // 10 + 78 is 88 frames, and the frames Tap runs itself make up the rest of the 90. A countdown
    // that Escape had stopped or restarted would still be paused here.
    RunFrames(78);
    EXPECT_FALSE(Global::isPause) << "the countdown went on";
}

TEST_F(Pausing, ThePauseButtonStopsTheCountdownWhereItIsAndContinueCountsAfresh) {
    Tap(Key::Escape);
    Menu().Button_Continue();
    // 40 frames is a third of the way into the second number, with 50 left to run.
    RunFrames(40);
    EXPECT_EQ(Count().Text(), "2");
    Manager().script_buttons->Button_Pause();
    ExpectMenuAfterPause();
    // Far more than the 50 frames that were left, so a countdown still running out of sight would
    // have ended the pause by now.
    RunFrames(120);
    EXPECT_TRUE(Global::isPause) << "the stopped countdown never ends the pause";
    EXPECT_EQ(Count().Text(), "2") << "nor writes another number";

    Menu().Button_Continue();
    EXPECT_EQ(Count().Text(), "3");
    // A full 90 frames again: Continue starts from 3 and does not use up the remaining 50.
    RunFrames(90);
    EXPECT_FALSE(Global::isPause);
}

TEST_F(Pausing, EscapeWalksBackThroughTheMenus) {
    Tap(Key::Escape);  // play -> menu
    Tap(Key::Escape);  // menu -> exit panel
    EXPECT_TRUE(Shown(Manager().GO_panelExitGame));
    EXPECT_FALSE(Shown(Manager().GO_panelMainMenu));
    EXPECT_FALSE(Shown(Manager().GO_gameName));
    Tap(Key::Escape);  // exit panel -> menu with the title
    EXPECT_FALSE(Shown(Manager().GO_panelExitGame));
    EXPECT_TRUE(Shown(Manager().GO_panelMainMenu));
    EXPECT_TRUE(Shown(Manager().GO_gameName));

    Menu().Button_Options();
    Tap(Key::Escape);
    EXPECT_FALSE(Shown(Manager().GO_panelOptions));
    EXPECT_TRUE(Shown(Manager().GO_panelMainMenu));
    EXPECT_TRUE(Shown(Manager().GO_gameName));

    Menu().Button_About();
    Tap(Key::Escape);
    EXPECT_FALSE(Shown(Manager().GO_panelAbout));
    EXPECT_TRUE(Shown(Manager().GO_panelMainMenu));
}

TEST_F(Pausing, GoingToTheBackgroundDuringPlaySavesAndPauses) {
    // Set after the new game was saved with a score of 0, so a stored 300 can only come from the
    // background notice.
    Global::score = 300;
    Engine().NotifyApplicationPause(true);
    EXPECT_EQ(store.GetInt("currentScore"), 300);
    EXPECT_TRUE(store.HasKey("field_0_0"));
    ExpectMenuAfterPause();
    store.writes.clear();
    Engine().NotifyApplicationPause(false);
    EXPECT_TRUE(store.writes.empty()) << "coming back does nothing";
    EXPECT_TRUE(Global::isPause);
}

TEST_F(Pausing, GoingToTheBackgroundDuringTheCountdownOnlySaves) {
    Tap(Key::Escape);
    Menu().Button_Continue();
    // 15 frames here and 75 below make exactly 90, so the notice must neither hold up the
    // countdown nor restart it. During play the same notice opens the menu; here the panels have
    // to stay as they are.
    RunFrames(15);
    const std::vector<bool> before = Panels();
    store.writes.clear();
    Engine().NotifyApplicationPause(true);
    EXPECT_GT(store.Writes("currentScore"), 0);
    EXPECT_EQ(Panels(), before);
    RunFrames(75);
    EXPECT_FALSE(Global::isPause) << "the countdown still ends the pause";
}

TEST_F(Pausing, WhilePausedNothingMovesButEscapeStillWorks) {
    Tap(Key::Escape);
    // Copied after the tap, because the frame that handles Escape still takes a fall step.
    const Grid<int> field = Global::field;
    // Both keys go down and are not released, so they stay held through all 90 frames. Neither may
    // move the figure, and the down key may not set its pressed flag either.
    Engine().Keys().QueueDown(Key::DownArrow);
    Engine().Keys().QueueDown(Key::LeftArrow);
    RunFrames(90);
    EXPECT_EQ(Global::field, field);
    EXPECT_FALSE(Global::isPressedDownKey);
    // The second Escape must open the exit panel, which shows that keys are still read during a
    // pause and only the game's own controls are shut off.
    Tap(Key::Escape);
    EXPECT_TRUE(Shown(Manager().GO_panelExitGame));
}

}  // namespace
}  // namespace flow_test
