// The end of a game: the skull on the board under the game-over panel, the finished mark, the best
// result only when beaten, and the tap that returns to the menu and wipes the saved game.
#include <gtest/gtest.h>

#include "flow/FlowFixture.h"
#include "flow/GameOver.h"
#include "flow/SaveGame.h"
#include "platform/ui/UiControls.h"
#include "view/DrawTiles.h"
#include "view/Tile.h"

namespace flow_test {
namespace {

// Drives a running session to a lost game, then compares the board, panels, log and preference
// store with what the end should leave behind. TopOut ends the game inside its placement call, so
// most checks follow it directly without running frames. The store belongs to the fixture and
// outlives a session, so a test that needs an earlier stored value writes it and calls Launch
// again.
class GameEnding : public FlowFixture {
protected:
    void SetUp() override { Launch(); }
    // A game whose next figure cannot be placed: the spawn rows are blocked.
    void TopOut(int score) {
        Menu().Button_NewGame();
        // Set before the placement, because the score is compared with the best result during that
        // call.
        Global::score = score;
        // Each figure has at least one spawn cell in row 1, so filling this row blocks the
        // placement whichever figure is next.
        for (int x = 0; x < Global::sizeX; ++x) Global::field(x, 1) = 12;
        Manager().script_drawTiles->SetFigureOnField();
    }
    int PictureCells() {
        int count = 0;
        for (int y = 0; y < Global::sizeY; ++y) {
            // Counts the picture's code alone: cells of the failed figure that come after the
            // collision are still written, with their own codes.
            for (int x = 0; x < Global::sizeX; ++x) count += Global::field(x, y) == Manager().numberGameOverTile ? 1 : 0;
        }
        return count;
    }
};

TEST_F(GameEnding, ABlockedPlacementShowsTheSkullAndMarksTheGameFinished) {
    TopOut(0);
    GameManager& m = Manager();
    EXPECT_TRUE(Global::isPause);
    EXPECT_TRUE(Global::isGame);
    EXPECT_EQ(store.GetInt("isGameProcess"), 0);
    // Comparing the whole log also proves that the end ran once, though several cells of a figure
    // can hit the blocked row.
    EXPECT_EQ(Engine().Log().Lines(), std::vector<std::string>{"GAME OVER"});
    EXPECT_TRUE(Shown(m.GO_panelGameOver));
    EXPECT_TRUE(Shown(m.GO_panelScore)) << "the score stays in view";
    EXPECT_FALSE(Shown(m.GO_panelGameButtons));
    EXPECT_FALSE(Shown(m.GO_world_nextFigure));
    EXPECT_EQ(PictureCells(), 56);
    EXPECT_EQ(Global::field(1, 10), m.numberGameOverTile);
    EXPECT_EQ(Global::field(2, 10), 0) << "an eye";
    EXPECT_EQ(Global::tiles(1, 10)->sr_tile->GetColor(), Global::tiles(1, 10)->color_tileGameOver);
    EXPECT_EQ(Global::tiles(2, 10)->sr_tile->Sprite(), platform::kNoSprite);
    EXPECT_EQ(store.GetInt("bestResult"), 0) << "a score of 0 on a fresh installation";

    const Grid<int> picture = Global::field;
    RunFrames(60);
    EXPECT_EQ(Global::field, picture) << "nothing moves on the game-over screen";
}

TEST_F(GameEnding, TheBestResultIsWrittenOnlyWhenBeaten) {
    store.SetInt("bestResult", 1500);
    Launch();
    // The SetInt above was itself counted, so the counters start again here.
    store.writes.clear();
    TopOut(1500);
    EXPECT_EQ(store.Writes("bestResult"), 0) << "an equal score is not written";
    // Index 4 is the thousands digit and index 5 the hundreds, so 1500 shows "1" here and 2100
    // shows "2" then "1" below.
    EXPECT_EQ(Menu().text_numbers_bestResult[4]->Text(), "1");

    Launch();
    TopOut(2100);
    EXPECT_EQ(store.GetInt("bestResult"), 2100);
    EXPECT_EQ(Menu().text_numbers_bestResult[4]->Text(), "2") << "shown in the menu at once";
    EXPECT_EQ(Menu().text_numbers_bestResult[5]->Text(), "1");
}

TEST_F(GameEnding, TheTapReturnsToTheMenuWithoutTitleAndWipesTheSavedGame) {
    TopOut(800);
    Global::nextFigureNumber = 4;
    // From here a count of 0 means not written at all, which reading the value back could not tell
    // from the same value written again.
    store.writes.clear();
    Engine().NotifyApplicationPause(true);  // on the game-over screen: nothing is saved
    EXPECT_EQ(store.Writes("currentScore"), 0);
    EXPECT_EQ(store.Writes(SaveGame::CellKey(0, 1)), 0);

    Manager().script_gameOver->Button_ReturnToMainMenu();
    GameManager& m = Manager();
    EXPECT_FALSE(Shown(m.GO_panelGameOver));
    EXPECT_FALSE(Shown(m.GO_panelScore));
    EXPECT_FALSE(Shown(m.GO_world_boarder));
    EXPECT_FALSE(Shown(m.GO_world_field));
    EXPECT_TRUE(Shown(m.GO_panelMainMenu));
    EXPECT_FALSE(Shown(m.GO_gameName)) << "the title stays hidden";
    EXPECT_FALSE(Shown(m.GO_panelMainMenu_buttonContinue));
    EXPECT_FALSE(Shown(m.GO_panelMainMenu_buttonLoadGame));
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) {
            ASSERT_EQ(Global::field(x, y), 0);
            ASSERT_EQ(store.GetInt(SaveGame::CellKey(x, y)), 0);
        }
    }
    EXPECT_EQ(store.GetInt("currentScore"), 0);
    // The fall delay goes back to its starting value, not to zero like the score and the cells.
    EXPECT_FLOAT_EQ(store.GetFloat("timeMoveDelay"), m.timeDelay);
    EXPECT_EQ(store.Writes("nextFigure"), 0) << "untouched";
    EXPECT_EQ(store.GetInt("isGameProcess"), 0);
    EXPECT_TRUE(Global::isPause);

    Menu().Button_NewGame();
    EXPECT_FALSE(Global::isPause);
    EXPECT_EQ(store.GetInt("isGameProcess"), 1);
}

TEST_F(GameEnding, ATapAnywhereOnThePanelIsTheReturn) {
    TopOut(0);
    RunFrames(1);
    for (const float y : {300.0f, 1000.0f, 1800.0f}) {
        // Stops once the panel has closed, so that a later tap does not land on the menu.
        if (!Shown(Manager().GO_panelGameOver)) break;
        Engine().QueuePointer({1, platform::PointerPhase::Down, 540.0f, y});
        Engine().QueuePointer({1, platform::PointerPhase::Up, 540.0f, y});
        RunFrames(1);
    }
    EXPECT_FALSE(Shown(Manager().GO_panelGameOver));
    EXPECT_TRUE(Shown(Manager().GO_panelMainMenu));
}

}  // namespace
}  // namespace flow_test
