// The score: points per clearing, the eight-digit display and the half-second points text.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "core/Global.h"
#include "platform/ui/UiControls.h"
#include "rows/Score.h"
#include "support/GameFixture.h"

namespace {

class ScoreTest : public GameFixture {
protected:
    Score& score() { return Get<Score>(); }
    // Joins the labels in index order with a bar after each, so a digit in the wrong label or an
    // empty label shows up in the comparison.
    std::string Display() {
        std::string shown;
        for (const platform::TextLabel* label : score().text_numberOfScore) shown += label->Text() + "|";
        return shown;
    }
    std::string PointsText() { return score().text_addedPoints->Text(); }
};

struct DisplayCase {
    int score;
    const char* shown;  // the eight labels, index 0 first
};

class ScoreDisplayTest : public ScoreTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(ScoreDisplayTest, ShowsTheScoreRightAlignedWithLeadingZeros) {
    ASSERT_EQ(score().text_numberOfScore.size(), 8u);
    // Fills the labels with 00004321 first. Without it, a score of 0 could pass on labels that
    // were never written, and the score too large to show would have nothing recognisable to leave
    // in place.
    score().WriteScore(4321);
    score().WriteScore(GetParam().score);
    EXPECT_EQ(Display(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Values, ScoreDisplayTest,
                         ::testing::Values(DisplayCase{0, "0|0|0|0|0|0|0|0|"}, DisplayCase{7, "0|0|0|0|0|0|0|7|"},
                                           DisplayCase{1500, "0|0|0|0|1|5|0|0|"},
                                           DisplayCase{12345678, "1|2|3|4|5|6|7|8|"},
                                           DisplayCase{99999999, "9|9|9|9|9|9|9|9|"},
                                           // Too large to show: the labels keep what they showed.
                                           DisplayCase{100000000, "0|0|0|0|4|3|2|1|"}));

struct PointsCase {
    int rows;
    int points;
    int colour;  // entry of the colour table; -1 for no text
};

class PointsTest : public ScoreTest, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(PointsTest, AddsThePointsForTheRowsAndShowsThemInTheirColour) {
    const PointsCase& points = GetParam();
    // Starts above zero, so that points which replaced the score instead of adding to it would be
    // noticed.
    Global::score = 1000;
    score().AddScore(points.rows);
    EXPECT_EQ(Global::score, 1000 + points.points);
    // Row counts outside 1 to 4 earn nothing and show no text. The return also keeps -1 from being
    // used as an index into the colours below.
    if (points.colour < 0) {
        EXPECT_EQ(PointsText(), "");
        return;
    }
    EXPECT_EQ(PointsText(), "+" + std::to_string(points.points));
    EXPECT_EQ(score().text_addedPoints->GetColor(),
              score().colors_textAddedPoints.at(static_cast<std::size_t>(points.colour)));
}

// The colour entry is the row count less one. The points are not proportional to the rows: four
// rows bring 1500, not four times 100.
INSTANTIATE_TEST_SUITE_P(RowCounts, PointsTest,
                         ::testing::Values(PointsCase{1, 100, 0}, PointsCase{2, 300, 1}, PointsCase{3, 700, 2},
                                           PointsCase{4, 1500, 3}, PointsCase{0, 0, -1}, PointsCase{5, 0, -1}));

// The score stops at the largest the display shows: however long a game, it never passes it (nor
// overflows), and the points text still shows what the clearing was worth.
TEST_F(ScoreTest, TheScoreStopsAtTheLargestTheDisplayShows) {
    // 99,999,000 + 100 stays under the limit, while 99,998,600 + 1500 would be 100,000,100 and is
    // cut to 99,999,999. Near the largest int a plain addition would overflow, so the limit has to
    // be applied before adding. A negative score counts as zero: -500 with two rows gives 300, not
    // -200.
    for (const auto& [before, rows, after] : std::vector<std::tuple<int, int, int>>{
             {99'999'000, 1, 99'999'100},
             {99'998'600, 4, 99'999'999},
             {99'999'999, 1, 99'999'999},
             {std::numeric_limits<int>::max(), 1, 99'999'999},
             {std::numeric_limits<int>::max() - 50, 4, 99'999'999},
             {-500, 2, 300}}) {
        Global::score = before;
        score().AddScore(rows);
        EXPECT_EQ(Global::score, after) << before << " + " << rows << " rows";
        score().WriteScore(Global::score);
        std::string shown;
        // Builds the expected text in the form Display gives. If there were no digits, the
        // question mark would make the comparison fail instead of an empty optional being read.
        for (const char digit : Score::DisplayedDigits(after).value_or("?")) shown += std::string(1, digit) + "|";
        EXPECT_EQ(Display(), shown) << before;
    }
    EXPECT_EQ(Score::DisplayedDigits(-1), std::nullopt) << "a negative score is none the display shows";
}

TEST_F(ScoreTest, TheFourPointsColoursDiffer) {
    const auto& colours = score().colors_textAddedPoints;
    // Stops the test here on a wrong size, as the loops below would pass on an empty table without
    // comparing anything.
    ASSERT_EQ(colours.size(), 4u);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Starting at i + 1 compares each pair once and no colour with itself.
        for (std::size_t j = i + 1; j < colours.size(); ++j) EXPECT_NE(colours[i], colours[j]);
    }
}

TEST_F(ScoreTest, ThePointsTextLastsHalfASecond) {
    score().AddScore(1);
    // Four frames make 0.4 s and the text is still there; the fifth reaches 0.5 s and clears it.
    RunFrames(4, 0.1f);
    EXPECT_EQ(PointsText(), "+100");
    RunFrames(1, 0.1f);
    EXPECT_EQ(PointsText(), "");
}

TEST_F(ScoreTest, ASecondPointsTextIsClearedWhenTheFirstOneEnds) {
    score().AddScore(1);
    RunFrames(3, 0.1f);
    // Comes 0.3 s after the first clearing. It replaces the text and its colour but does not put
    // off the first clearing's end, so +300 is shown for only about 0.2 s.
    score().AddScore(2);
    EXPECT_EQ(PointsText(), "+300");
    EXPECT_EQ(score().text_addedPoints->GetColor(), score().colors_textAddedPoints[1]);
    RunFrames(1, 0.1f);
    EXPECT_EQ(PointsText(), "+300");
    RunFrames(1, 0.1f);  // half a second after the first clearing
    EXPECT_EQ(PointsText(), "");
}

TEST_F(ScoreTest, ANewGameShowsZero) {
    // Puts other digits on the display, so the zeros must come from the start of the game.
    score().WriteScore(4321);
    StartGame();
    EXPECT_EQ(Display(), "0|0|0|0|0|0|0|0|");
}

}  // namespace
