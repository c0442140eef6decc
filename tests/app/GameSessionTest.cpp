// A game session owns the shared game state for its life: it starts from a fresh one, and ending
// the session leaves no pointer into its gone scene behind.
#include "app/GameSession.h"

#include <gtest/gtest.h>

#include "core/Global.h"
#include "support/SharedContent.h"

namespace {

TEST(GameSession, EndingTheSessionResetsTheSharedStateThatPointedIntoItsScene) {
    {
        GameSession session(platform::EngineServices{}, 1, SharedGameContent());
        ASSERT_GT(Global::tiles.SizeX(), 0);
        EXPECT_NE(Global::tiles(0, 0), nullptr);
        EXPECT_NE(Global::tilesNextFigure(0, 0), nullptr);
        Global::score = 300;
    }
    EXPECT_EQ(Global::tiles.SizeX(), 0);
    EXPECT_EQ(Global::tilesNextFigure.SizeX(), 0);
    EXPECT_EQ(Global::field.SizeX(), 0);
    EXPECT_EQ(Global::score, 0);
}

TEST(GameSession, ANewSessionStartsFromAFreshSharedState) {
    Global::score = 1200;
    Global::isGame = true;
    const GameSession session(platform::EngineServices{}, 1, SharedGameContent());
    EXPECT_EQ(Global::score, 0);
    EXPECT_FALSE(Global::isGame);
    EXPECT_TRUE(Global::isPause) << "the game waits in the main menu";
}

}  // namespace
