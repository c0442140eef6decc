// What the player feels on a phone: the patterns of rows cleared and of the game's end, the switch
// on the audio page (only where the system can vibrate), and a system without vibration untouched.
#include "ui/Vibration.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "flow/FlowFixture.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiControls.h"
#include "rows/DeleteRows.h"
#include "ui/Options.h"
#include "view/DrawTiles.h"

namespace flow_test {
namespace {

using Pattern = std::vector<int>;

// Plays rows cleared and lost games on a system that can or can't vibrate, and compares the last
// pattern the system received with the one expected. A pattern alternates vibration and pause,
// starting with vibration, so strength is compared by adding up the even entries: {50, 40, 50}
// counts 100, without the pause of 40. Start must come first in each test, because it sets what
// the system can do before the launch that builds the audio page.
int OnTime(const Pattern& pattern) {
    int on = 0;
    for (std::size_t i = 0; i < pattern.size(); i += 2) on += pattern[i];
    return on;
}

class Vibrating : public FlowFixture {
protected:
    // Starts the program on a system that can vibrate (or not).
    void Start(bool canVibrate) {
        os.canVibrate = canVibrate;
        Launch();
    }
    Options& Opt() { return *Manager().script_options; }
    // `rows` full rows at the bottom of the board, cleared as after a landing.
    void ClearRows(int rows) {
        // The new game comes first and the rows are filled in afterwards, so they are part of the
        // board that is then checked.
        Menu().Button_NewGame();
        for (int y = Global::sizeY - rows; y < Global::sizeY; ++y) {
            for (int x = 0; x < Global::sizeX; ++x) Global::field(x, y) = 13;
        }
        // Called directly, so no figure has to fall and land. The ASSERT below confirms that
        // exactly these rows were counted.
        Manager().GetObject().GetComponent<DeleteRows>()->CheckForDeleteRows();
        ASSERT_EQ(Global::countOfDeletingRows, rows);
    }
    // Ends a game without playing it: row 1 is filled across, near the top of the board, and
    // setting the figure then brings up the game over panel.
    void TopOut() {
        Menu().Button_NewGame();
        for (int x = 0; x < Global::sizeX; ++x) Global::field(x, 1) = 12;
        Manager().script_drawTiles->SetFigureOnField();
        ASSERT_TRUE(Shown(Manager().GO_panelGameOver));
    }
    const platform::SceneObject* Find(const std::string& name) { return Engine().GetScene().Find(name); }
};

TEST_F(Vibrating, MoreRowsClearedAtOnceAreFeltLongerAndTheGameOverLongest) {
    struct Case {
        int rows;
        Pattern pattern;
    };
    const Case cases[] = {
        {1, {40}},
        {2, {50, 40, 50}},
        {3, {60, 40, 60, 40, 60}},
        {4, {70, 40, 70, 40, 70, 40, 70}},
    };
    // Holds the on time of the case before. From 0 the cases climb through 40, 100, 180 and 280,
    // and the game over must exceed the last with 560.
    int weaker = 0;
    for (const Case& c : cases) {
        Start(true);
        ClearRows(c.rows);
        EXPECT_EQ(os.LastVibration(), c.pattern) << c.rows << " rows";
        EXPECT_GT(OnTime(os.LastVibration()), weaker) << c.rows << " rows are felt more than one row fewer";
        weaker = OnTime(os.LastVibration());
    }
    EXPECT_EQ(vibration::ForRowsCleared(0), Pattern{}) << "no row, nothing";
    // Counts above four use the pattern for four, so a large number can't reach past the known
    // patterns.
    EXPECT_EQ(vibration::ForRowsCleared(9), cases[3].pattern) << "no figure clears more than four rows";

    Start(true);
    TopOut();
    EXPECT_EQ(os.LastVibration(), (Pattern{120, 80, 120, 80, 320}));
    EXPECT_GT(OnTime(os.LastVibration()), weaker);
}

TEST_F(Vibrating, TheSwitchOffOrASystemWithoutVibrationFeelsNothing) {
    // The order matters: the store is kept between the rounds, and the round with vibration leaves
    // isVibration in it, which would break the HasKey check of the other.
    for (const bool canVibrate : {false, true}) {
        Start(canVibrate);
        if (canVibrate) {
            EXPECT_EQ(store.GetInt("isVibration"), 1) << "on by default";
            Opt().ChangeToggleVibration();
            EXPECT_EQ(store.GetInt("isVibration"), 0);
        } else {
            Opt().ChangeToggleVibration();  // a script's call: there is no switch to change
            EXPECT_FALSE(store.HasKey("isVibration")) << "nothing stored where nothing vibrates";
        }
        ClearRows(4);
        TopOut();
        EXPECT_EQ(os.LastVibration(), Pattern{}) << (canVibrate ? "switched off" : "no vibration");
    }
}

TEST_F(Vibrating, TheSwitchStandsOnTheAudioPageOnlyWhereTheSystemVibrates) {
    Start(false);
    EXPECT_EQ(Find("SwitchVibration"), nullptr);
    EXPECT_EQ(Opt().image_checkmarkVibration, nullptr);
    // Kept as a number, because the second Start launches the program again and the position then
    // has to be compared across both.
    const float captionAlone = Find("SoundtrackCaption")->Position().y;

    // The default is on, so a stored 0 shows that the checkmark follows the store.
    store.SetInt("isVibration", 0);
    Start(true);
    const platform::SceneObject* row = Find("SwitchVibration");
    ASSERT_NE(row, nullptr);
    // y grows downwards, so the greater value is the lower place on the page.
    EXPECT_GT(Find("SoundtrackCaption")->Position().y, row->Position().y) << "the track's title under the switch";
    EXPECT_NE(Find("SoundtrackCaption")->Position().y, captionAlone);
    EXPECT_FALSE(Opt().image_checkmarkVibration->IsEnabled()) << "the stored setting shown at start";

    Menu().Button_Options();
    Opt().Button_Audio();
    EXPECT_TRUE(row->IsShown());
    Opt().ChangeToggleVibration();
    EXPECT_TRUE(Opt().image_checkmarkVibration->IsEnabled());
    EXPECT_EQ(store.GetInt("isVibration"), 1);
    EXPECT_EQ(os.LastVibration(), vibration::ForRowsCleared(1)) << "switching on is felt at once";
    EXPECT_TRUE(EffectPlaying()) << "and clicks as the other switches";
}

}  // namespace
}  // namespace flow_test
