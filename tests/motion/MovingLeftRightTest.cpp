// Sideways moves: the hold-to-repeat timing of both key handlers and what blocks a move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Global.h"
#include "motion/MovingLeftRight.h"
#include "platform/audio/Audio.h"
#include "support/GameFixture.h"

namespace {

using platform::Key;

enum Direction { kRight, kLeft };

constexpr float kFrame = 1.0f / 32.0f;
constexpr float kRepeat = 4.0f * kFrame;  // a repeated move every fourth frame of holding

struct HoldCase {
    const char* name;
    Direction direction;
    bool heldBefore;    // the held flag already set, as the on-screen button leaves it
    float timerBefore;
    // Per frame: 'D' the key goes down, 'U' it goes up, 'c' the held flag is cleared from outside
    // (as the on-screen button's release does) while the key stays down, '.' nothing.
    std::string keys;
    std::string moves;  // per frame: moves made so far
    float timerAfter;
};

void PrintTo(const HoldCase& hold, std::ostream* out) { *out << hold.name; }

class HoldTest : public GameFixture, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldTest, MovesOnPressAndThenOncePerInterval) {
    const HoldCase& hold = GetParam();
    const bool right = hold.direction == kRight;
    const Key key = right ? Key::RightArrow : Key::LeftArrow;
    MovingLeftRight& moving = Get<MovingLeftRight>();
    Global::timeMoveDelayLR = kRepeat;
    bool& held = right ? Global::isPressedRightKey : Global::isPressedLeftKey;
    held = hold.heldBefore;
    float& timer = right ? moving.timerRight : moving.timerLeft;
    timer = hold.timerBefore;
    // A standing line at the far wall, with the whole width to travel.
    const int startColumn = right ? 0 : Global::sizeX - 1;
    Place(4, {{startColumn, 5}, {startColumn, 6}, {startColumn, 7}, {startColumn, 8}});

    std::string moves;
    for (const char event : hold.keys) {
        if (event == 'D') KeyDown(key);
        if (event == 'U') KeyUp(key);
        if (event == 'c') held = false;
        BeginInputFrame(kFrame);
        right ? moving.PressRight() : moving.PressLeft();
        const int travelled = FallingCells().front().x - startColumn;
        moves += std::to_string(right ? travelled : -travelled);
    }
    EXPECT_EQ(moves, hold.moves);
    EXPECT_FLOAT_EQ(timer, hold.timerAfter);
}

INSTANTIATE_TEST_SUITE_P(
    BothHandlers, HoldTest,
    ::testing::Values(HoldCase{"right held", kRight, false, 0.0f, "D.......", "11122223", 0.0f},
                      HoldCase{"left held", kLeft, false, 0.0f, "D.......", "11122223", 0.0f},
                      HoldCase{"right released and pressed again", kRight, false, 0.0f, "D.U.D", "11112", kFrame},
                      HoldCase{"left released and pressed again", kLeft, false, 0.0f, "D.U.D", "11112", kFrame},
                      HoldCase{"right pressed while already held", kRight, true, 0.0f, "D...", "1112", 0.0f},
                      HoldCase{"left pressed while already held", kLeft, true, 0.0f, "D...", "0001", 0.0f},
                      HoldCase{"right held by the flag alone", kRight, true, 0.0f, "....", "0001", 0.0f},
                      HoldCase{"right released after its flag was cleared", kRight, false, 0.0f, "DcU", "111", 0.0f},
                      HoldCase{"left released after its flag was cleared", kLeft, false, 0.0f, "DcU", "111", kFrame}));

struct MoveCase {
    const char* name;
    Direction direction;
    std::vector<std::string> before;  // rows 8 and 9
    std::vector<std::string> after;
};

void PrintTo(const MoveCase& move, std::ostream* out) { *out << move.name; }

class MoveTest : public GameFixture, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, MovesUnlessTheWallOrAStaticBlockIsBesideItAndAlwaysSounds) {
    const MoveCase& move = GetParam();
    Global::isSound = true;
    SetRows(8, move.before);
    move.direction == kRight ? Get<MovingLeftRight>().MoveRight() : Get<MovingLeftRight>().MoveLeft();
    EXPECT_EQ(Rows(8, 2), move.after);
    EXPECT_TRUE(BufferFieldIsEmpty());
    EXPECT_TRUE(Manager().soundPlayer->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveTest,
    ::testing::Values(
        MoveCase{"right in open space", kRight, {"...111....", "...1......"}, {"....111...", "....1....."}},
        MoveCase{"right at the wall", kRight, {".......111", ".......1.."}, {".......111", ".......1.."}},
        MoveCase{"right beside a block", kRight, {"...111....", "...1A....."}, {"...111....", "...1A....."}},
        MoveCase{"right past a diagonal block", kRight, {"...111....", "...1..A..."}, {"....111...", "....1.A..."}},
        MoveCase{"left in open space", kLeft, {"...111....", "...1......"}, {"..111.....", "..1......."}},
        MoveCase{"left at the wall", kLeft, {"111.......", "1........."}, {"111.......", "1........."}},
        MoveCase{"left beside a block", kLeft, {"..A111....", "...1......"}, {"..A111....", "...1......"}},
        MoveCase{"left with no figure", kLeft, {"..AA......", "...C......"}, {"..AA......", "...C......"}},
        MoveCase{"right with no figure", kRight, {"..AA......", "...C......"}, {"..AA......", "...C......"}}));

class SidewaysTest : public GameFixture {};

TEST_F(SidewaysTest, BothDirectionsHeldRunTheRightHandlerFirst) {
    StartGame();
    ClearField();
    Place(4, {{9, 5}, {9, 6}, {9, 7}, {9, 8}});  // against the right wall
    KeyDown(Key::D);
    KeyDown(Key::A);
    RunFrames(1);
    // Right is refused by the wall, then left moves: had left run first, right would undo it.
    EXPECT_EQ(FallingCells().front().x, 8);
    EXPECT_TRUE(Global::isPressedRightKey);
    EXPECT_TRUE(Global::isPressedLeftKey);
}

}  // namespace
