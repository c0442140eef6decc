// Two copies of the game on one preference file, each playing its own game: whichever saved last
// left its whole game in the file, never its score with the other's cells.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "flow/MainMenu.h"
#include "flow/SaveGame.h"
#include "platform/Engine.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "support/SharedContent.h"

namespace {

namespace fs = std::filesystem;
using platform::SqlitePreferenceStore;

class TwoRuns : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "stackfall_runs_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        Global::Reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    std::unique_ptr<SqlitePreferenceStore> Open() {
        std::string error;
        auto store = SqlitePreferenceStore::Open((folder_ / "prefs.db").string(), [](const std::string&) {}, error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }
    // A run of the game on `store`: the saved game continued (or a new one), `change` made to it,
    // saved and flushed. Returns the game it saved.
    struct Saved {
        Grid<int> field;
        int nextFigure = 0;
    };
    template <class Change>
    Saved Play(SqlitePreferenceStore& store, bool continueSaved, const Change& change, config::BoardSize board = {}) {
        Global::Reset();
        platform::RecordingOsServices os;
        GameSession session(platform::EngineServices{&store, &os, nullptr}, 3, SharedGameContent(), board);
        MainMenu& menu = *session.Manager().script_mainMenu;
        continueSaved ? menu.Button_LoadGame() : menu.Button_NewGame();
        change();
        session.Manager().script_saveGame->Save();
        store.Flush();
        return {Global::field, Global::nextFigureNumber};
    }

private:
    fs::path folder_;
};

TEST_F(TwoRuns, TheFileHoldsTheWholeGameOfTheRunThatSavedLast) {
    Play(*Open(), false, [] {
        Global::field(0, 19) = 13;
        Global::score = 100;
    });
    // Both start on that game; one puts a block at the left, the other one at the right.
    const auto first = Open();
    const auto second = Open();
    Play(*first, true, [] {
        Global::field(2, 19) = 12;
        Global::nextFigureNumber = 4;
        Global::score = 500;
    });
    const Saved saved = Play(*second, true, [] {
        Global::field(7, 19) = 15;
        Global::score = 900;
    });

    const auto later = Open();
    EXPECT_EQ(later->GetInt("currentScore"), 900);
    EXPECT_EQ(later->GetInt("nextFigure"), saved.nextFigure);
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) {
            EXPECT_EQ(later->GetInt(SaveGame::CellKey(x, y)), saved.field(x, y)) << SaveGame::CellKey(x, y);
        }
    }
}

// A run that saves only what changed in its game (as it may while it is alone on the file) must
// write its whole game once the other run has saved in between: the other's blocks never stay.
TEST_F(TwoRuns, ASaveAfterTheOtherRunsSaveWritesTheWholeGameAgain) {
    Play(*Open(), false, [] { Global::score = 100; });
    const auto first = Open();
    const auto second = Open();
    Play(*first, true, [] { Global::field(2, 19) = 12; });
    Play(*first, true, [] { Global::field(3, 19) = 12; });  // alone: a few rows written
    Play(*second, true, [] {
        Global::field(7, 19) = 15;
        Global::field(8, 18) = 16;
        Global::score = 900;
    });
    const Saved saved = Play(*first, true, [] { Global::field(4, 19) = 12; });

    const auto later = Open();
    EXPECT_EQ(later->GetInt("nextFigure"), saved.nextFigure);
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) {
            EXPECT_EQ(later->GetInt(SaveGame::CellKey(x, y)), saved.field(x, y)) << SaveGame::CellKey(x, y);
        }
    }
    EXPECT_NE(later->GetInt("currentScore"), 900);
}

// The board is part of the game: a game on the scene's board saved last leaves no other board in the
// file, which would offer its cells on that board.
TEST_F(TwoRuns, TheBoardOfTheOtherRunsGameDoesNotStayWithTheGameSavedLast) {
    Play(*Open(), false, [] { Global::score = 100; });
    const auto first = Open();
    const auto second = Open();
    Play(*first, false, [] { Global::score = 500; }, config::BoardSize{20, 40});
    ASSERT_EQ(Open()->GetString("board"), "20x40");
    Play(*second, true, [] { Global::score = 900; });
    const auto later = Open();
    EXPECT_EQ(later->GetInt("currentScore"), 900);
    EXPECT_FALSE(later->HasKey("board"));
}

}  // namespace
