// The saved game: written as play goes on (a new game, each landing), when the application goes
// to the background or the player confirms exit, rebuilt cell for cell by Load, wiped after a game over; stored values the game cannot use
// load as the nearest sound ones.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/CellCode.h"
#include "flow/FlowFixture.h"
#include "flow/LoadGame.h"
#include "flow/SaveGame.h"
#include "rows/FallStaticBlocks.h"
#include "rows/Score.h"
#include "view/Tile.h"

namespace flow_test {
namespace {

class SavedGame : public FlowFixture {
protected:
    void SetUp() override { Launch(); }
    SaveGame& Saver() { return *Manager().script_saveGame; }
    LoadGame& Loader() { return *Manager().script_loadGame; }

    // A game in mid-play: a figure in mid-air, a few static blocks, points and a faster fall.
    void PlayAGame() {
        Menu().Button_NewGame();
        RunFrames(40);
        Global::field(0, 19) = 13;
        Global::field(1, 19) = 17;
        Global::field(9, 12) = 11;  // a block left floating until settling runs again
        Global::score = 1200;
        Global::timeMoveDelay = 0.55f;
        Global::nextFigureNumber = 5;
    }
};

TEST_F(SavedGame, SaveThenLoadRestoresScoreIntervalNextFigureAndEveryCell) {
    PlayAGame();
    const Grid<int> field = Global::field;
    Saver().Save();
    EXPECT_EQ(store.GetInt("currentScore"), 1200);
    EXPECT_FLOAT_EQ(store.GetFloat("timeMoveDelay"), 0.55f);
    EXPECT_EQ(store.GetInt("nextFigure"), 5);
    EXPECT_EQ(store.GetInt("field_9_12"), 11);

    Launch();  // the program starts again over the same store
    EXPECT_TRUE(Shown(Manager().GO_panelMainMenu_buttonLoadGame));
    Menu().Button_LoadGame();
    EXPECT_EQ(Global::field, field);
    EXPECT_EQ(Global::score, 1200);
    EXPECT_FLOAT_EQ(Global::timeMoveDelay, 0.55f);
    EXPECT_FLOAT_EQ(Global::timeMoveDelayFastFall, Manager().timeDelayFastFall);
    EXPECT_EQ(Global::nextFigureNumber, 5);
    EXPECT_TRUE(Global::isGame);
    EXPECT_TRUE(Global::isPause) << "the countdown ends the pause";
    EXPECT_FALSE(Manager().script_fallStaticBlocks->isFallStaticBlocks);
    EXPECT_EQ(Manager().script_fallStaticBlocks->maxDeletingRows, 4);
    EXPECT_NE(Global::tiles(9, 12)->sr_tile->Sprite(), platform::kNoSprite) << "static blocks are drawn";
    EXPECT_EQ(Global::tiles(5, 5)->sr_tile->Sprite(), platform::kNoSprite);
}

// A page or a program may end without a word (a browser closed or killed, a phone that drops the
// app): the store holds the game of its last landing, whole, without any pause notice.
TEST_F(SavedGame, PlayKeepsTheSavedGameOfTheLastLandingForAStartWithoutAnyNotice) {
    Menu().Button_NewGame();
    Global::timeMoveDelay = 0.05f;  // figures land within a few frames
    const auto landed = [] {
        int count = 0;
        for (int y = 0; y < Global::sizeY; ++y) {
            for (int x = 0; x < Global::sizeX; ++x) count += cell::IsStatic(Global::field(x, y)) ? 1 : 0;
        }
        return count;
    };
    Grid<int> atLanding = Global::field;
    int nextAtLanding = -1;
    int landings = 0;
    for (int frame = 0; frame < 1000 && landings < 2; ++frame) {
        const int before = landed();
        RunFrames(1);
        if (landed() == before) continue;
        ++landings;
        atLanding = Global::field;
        nextAtLanding = Global::nextFigureNumber;
    }
    ASSERT_EQ(landings, 2);
    RunFrames(2);  // the new figure falls on: not a landing
    ASSERT_NE(Global::field, atLanding);

    Launch();  // no background notice, no exit: the program simply starts again
    ASSERT_TRUE(Shown(Manager().GO_panelMainMenu_buttonLoadGame));
    Menu().Button_LoadGame();
    EXPECT_EQ(Global::field, atLanding);
    EXPECT_EQ(Global::nextFigureNumber, nextAtLanding);
    EXPECT_FLOAT_EQ(Global::timeMoveDelay, 0.05f);
}

// A new game replaces the saved one at once: a start before its first landing loads the new, empty
// game, never the blocks and points of the one before with the new game's mark.
TEST_F(SavedGame, ANewGameIsSavedAtOnceInPlaceOfTheOneBefore) {
    PlayAGame();
    Saver().Save();
    Menu().Button_NewGame();
    Launch();
    ASSERT_TRUE(Shown(Manager().GO_panelMainMenu_buttonLoadGame));
    Menu().Button_LoadGame();
    EXPECT_EQ(Global::score, 0);
    EXPECT_FLOAT_EQ(Global::timeMoveDelay, Manager().timeDelay);
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) ASSERT_FALSE(cell::IsStatic(Global::field(x, y))) << x << "," << y;
    }
}

TEST_F(SavedGame, SaveWritesNothingWithoutARunningGame) {
    // Before any game of this run, a game from an earlier run stays as it was.
    store.SetInt("isGameProcess", 1);
    store.SetInt("currentScore", 900);
    store.writes.clear();
    Saver().Save();
    EXPECT_TRUE(store.writes.empty());

    // After a game over the game is finished: nothing is saved either.
    PlayAGame();
    store.SetInt("isGameProcess", 0);
    store.writes.clear();
    Saver().Save();
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(SavedGame, ClearSavesLeavesAnEmptyGameAndKeepsNextFigureAndTheGameMark) {
    PlayAGame();
    Saver().Save();
    store.SetInt("isGameProcess", 0);
    Saver().ClearSaves();
    EXPECT_EQ(store.GetInt("currentScore"), 0);
    EXPECT_FLOAT_EQ(store.GetFloat("timeMoveDelay"), Manager().timeDelay);
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) ASSERT_EQ(store.GetInt(SaveGame::CellKey(x, y)), 0) << x << "," << y;
    }
    EXPECT_EQ(store.GetInt("nextFigure"), 5);
    EXPECT_EQ(store.GetInt("isGameProcess"), 0);
}

TEST_F(SavedGame, CellKeysNameColumnThenRowInDecimal) {
    EXPECT_EQ(SaveGame::CellKey(3, 17), "field_3_17");
    EXPECT_EQ(SaveGame::CellKey(0, 0), "field_0_0");
    EXPECT_EQ(SaveGame::CellKey(12, 104), "field_12_104");
}

// Values from a damaged or hand-edited store never reach the tables they index.
TEST_F(SavedGame, StoredValuesTheGameCannotUseLoadAsSoundOnes) {
    for (const int figure : {0, 3, 6}) EXPECT_EQ(LoadGame::LoadableFigure(figure), figure);
    for (const int figure : {-1, 7, 99, std::numeric_limits<int>::min()}) EXPECT_EQ(LoadGame::LoadableFigure(figure), 0);
    for (const int code : {0, 1, 7, 11, 17}) EXPECT_EQ(LoadGame::LoadableCell(code), code);
    for (const int code : {-1, 8, 9, 10, 18, 19, 20, 99}) EXPECT_EQ(LoadGame::LoadableCell(code), cell::kEmpty) << code;
    EXPECT_FLOAT_EQ(LoadGame::LoadableFallInterval(0.3f, 0.8f), 0.3f);
    EXPECT_FLOAT_EQ(LoadGame::LoadableFallInterval(0.8f, 0.8f), 0.8f);
    for (const float interval : {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::infinity(), 0.81f, std::numeric_limits<float>::max()}) {
        EXPECT_FLOAT_EQ(LoadGame::LoadableFallInterval(interval, 0.8f), 0.8f) << interval;
    }

    // A score the eight digits cannot show: the nearest one they can.
    for (const auto& [stored, loaded] : std::vector<std::pair<int, int>>{
             {0, 0}, {99'999'999, 99'999'999}, {100'000'000, 99'999'999}, {std::numeric_limits<int>::max(), 99'999'999},
             {-1, 0}, {std::numeric_limits<int>::min(), 0}}) {
        EXPECT_EQ(Score::LoadableScore(stored), loaded) << stored;
    }

    store.SetInt("isGameProcess", 1);
    store.SetInt("currentScore", std::numeric_limits<int>::max());
    store.SetInt("nextFigure", 12);
    store.SetInt("field_4_10", 8);
    store.SetInt("field_5_10", 15);
    store.SetFloat("timeMoveDelay", -2.0f);
    Launch();
    Menu().Button_LoadGame();
    EXPECT_EQ(Global::nextFigureNumber, 0);
    EXPECT_EQ(Global::score, 99'999'999);
    EXPECT_EQ(Global::field(4, 10), cell::kEmpty);
    EXPECT_EQ(Global::field(5, 10), 15);
    EXPECT_FLOAT_EQ(Global::timeMoveDelay, Manager().timeDelay);
}

// A run that began a game and ended without saving leaves the mark and no saved game: Load gives an
// empty board at the starting fall interval (not a figure that drops a row every frame), and the
// first fall step places a new figure.
TEST_F(SavedGame, LoadWithNothingSavedStartsAnEmptyBoardAtTheStartingInterval) {
    store.SetInt("isGameProcess", 1);
    Launch();
    Menu().Button_LoadGame();
    EXPECT_EQ(Global::score, 0);
    EXPECT_EQ(Global::nextFigureNumber, 0);
    EXPECT_FLOAT_EQ(Global::timeMoveDelay, Manager().timeDelay);
    RunFrames(125);  // the countdown (3 s), then more than one fall interval
    EXPECT_FALSE(Global::isPause);
    int falling = 0;
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) falling += cell::IsFalling(Global::field(x, y)) ? 1 : 0;
    }
    EXPECT_EQ(falling, 4) << "a new figure was placed";
}

}  // namespace
}  // namespace flow_test
