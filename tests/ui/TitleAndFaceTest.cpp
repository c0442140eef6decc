// The title in tiles over the menu (its step, wrap, shimmer and colours) and the exit question's
// sad face (a fresh look after No, the same one after Escape).
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "flow/FlowFixture.h"
#include "ui/ExitGame.h"
#include "ui/NameGameAnimation.h"

namespace flow_test {
namespace {

// Steps the launched scene by chosen frame lengths and compares snapshots of what the menu's tile
// pictures look like before and after. The title tests use the animation's own interval as the
// frame length, so each frame gives one step, and derive expected positions from its start and
// end. The face tests open and close the exit question in different ways and compare sprites and
// colours. Both fixtures launch in SetUp, so each test begins at the menu with a newly built
// scene.
class Title : public FlowFixture {
protected:
    void SetUp() override { Launch(); }
    NameGameAnimation& Anim() { return *Manager().script_nameGameAnimation; }
    float X() { return Manager().GO_gameName->Position().x; }
    // The sprites are listed letter by letter and tile by tile, so two snapshots differ as soon as
    // one tile has changed.
    std::vector<platform::SpriteId> Sprites() {
        std::vector<platform::SpriteId> sprites;
        for (const auto& group : Anim().letterGroups) {
            for (const platform::SpriteView* tile : group) sprites.push_back(tile->Sprite());
        }
        return sprites;
    }
    std::vector<platform::Color> LetterColours() {
        std::vector<platform::Color> colours;
        for (const auto& group : Anim().letterGroups) {
            // A letter has one colour, so its first tile can stand for it in the result; this
            // check fails if another tile of the group differs.
            for (const platform::SpriteView* tile : group) EXPECT_EQ(tile->GetColor(), group.front()->GetColor());
            colours.push_back(group.front()->GetColor());
        }
        return colours;
    }
};

TEST_F(Title, FifteenLettersStartAtTheStartAndStepOneUnitPerInterval) {
    EXPECT_EQ(Anim().letterGroups.size(), 15u);
    EXPECT_FLOAT_EQ(X(), Anim().startXPos);
    const float interval = Anim().timeAnimaSpeed;
    ASSERT_GT(interval, 0.0f);
    const std::vector<platform::SpriteId> before = Sprites();
    Engine().RunFrame(interval * 0.6f);
    EXPECT_FLOAT_EQ(X(), Anim().startXPos) << "not before the interval";
    // Two frames of 0.6 make 1.2 intervals: the first stays below the threshold and the second
    // crosses it, so time must add up across frames.
    Engine().RunFrame(interval * 0.6f);
    EXPECT_FLOAT_EQ(X(), Anim().startXPos - 1.0f);
    EXPECT_NE(Sprites(), before) << "every step draws fresh tile pictures";
    // Five intervals in one frame move the title by one unit, not five; the missed steps are not
    // caught up.
    Engine().RunFrame(interval * 5.0f);
    EXPECT_FLOAT_EQ(X(), Anim().startXPos - 2.0f) << "a long frame still gives one step";
}

TEST_F(Title, PassingTheEndWrapsToTheStartWithNewColours) {
    // Rounding up gives the first whole step that reaches or passes the end: a distance of 12.5
    // would need 13 steps, a distance of 12 exactly 12.
    const int steps = static_cast<int>(std::ceil(Anim().startXPos - Anim().endXPos));  // the step that wraps
    const std::vector<platform::Color> first = LetterColours();
    // Counting from 1 runs one step fewer than the wrap needs, so the title is still on its first
    // pass.
    for (int i = 1; i < steps; ++i) Engine().RunFrame(Anim().timeAnimaSpeed);
    EXPECT_FLOAT_EQ(X(), Anim().startXPos - static_cast<float>(steps - 1));
    EXPECT_EQ(LetterColours(), first) << "the colours stay for a pass";
    Engine().RunFrame(Anim().timeAnimaSpeed);
    EXPECT_FLOAT_EQ(X(), Anim().startXPos) << "the step that reaches the end wraps";
    // New colours are drawn per letter; over a few wraps they change.
    std::set<std::uint32_t> seen;
    // Each inner loop is one full pass ending in a wrap, so the colours are collected just after
    // they were drawn anew.
    for (int wrap = 0; wrap < 4; ++wrap) {
        for (int i = 0; i < steps; ++i) Engine().RunFrame(Anim().timeAnimaSpeed);
        for (const platform::Color c : LetterColours()) seen.insert(static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b));
    }
    EXPECT_GT(seen.size(), 3u);
}

TEST_F(Title, TheTitleHoldsStillWhileTheMenuIsHidden) {
    Engine().RunFrame(Anim().timeAnimaSpeed);
    Menu().Button_NewGame();
    const float x = X();
    // These frames would move the title 30 steps if the animation still ran behind the hidden
    // menu.
    for (int i = 0; i < 30; ++i) Engine().RunFrame(Anim().timeAnimaSpeed);
    EXPECT_FLOAT_EQ(X(), x);
}

TEST_F(Title, EveryStepWrapsWhenTheStartIsWithinAStepOfTheEnd) {
    // The gap of 0.5 is less than one step, so the first step already passes the end and the title
    // never shows at another position.
    Anim().endXPos = Anim().startXPos - 0.5f;
    Anim().timeAnimaSpeed = 0.0f;  // a step every frame
    for (int i = 0; i < 3; ++i) {
        Engine().RunFrame(1.0f / 30.0f);
        EXPECT_FLOAT_EQ(X(), Anim().startXPos);
    }
}

class SadFace : public FlowFixture {
protected:
    void SetUp() override { Launch(); }
    // Sprite and packed colour are paired in tile order, so comparing two looks covers both at
    // once.
    std::vector<std::pair<platform::SpriteId, std::uint32_t>> Look() {
        std::vector<std::pair<platform::SpriteId, std::uint32_t>> look;
        for (const platform::SpriteView* tile : Manager().script_exitGame->sr_smileTiles) {
            const platform::Color c = tile->GetColor();
            look.emplace_back(tile->Sprite(), static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b));
        }
        return look;
    }
};

TEST_F(SadFace, OneColourForTheWholeFaceAFreshLookAfterNoTheSameAfterEscape) {
    const auto first = Look();
    ASSERT_GT(first.size(), 20u);
    for (const auto& tile : first) {
        EXPECT_NE(tile.first, platform::kNoSprite);
        EXPECT_EQ(tile.second, first.front().second) << "one colour";
    }
    Tap(platform::Key::Escape);  // the menu's Escape opens the question
    ASSERT_TRUE(Shown(Manager().GO_panelExitGame));
    Tap(platform::Key::Escape);  // and closes it again: the face is kept
    EXPECT_EQ(Look(), first);
    // The second Escape closed the question, so it is opened again before answering No.
    Menu().Button_Exit();
    Manager().script_exitGame->Button_No();
    EXPECT_NE(Look(), first) << "No draws the face anew";
}

}  // namespace
}  // namespace flow_test
