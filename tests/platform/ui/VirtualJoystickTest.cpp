/*
 * Drives an on-screen joystick with finger events and checks the direction it reads and the
 * pictures it draws. The fixture puts one joystick into an engine; events go through the engine's
 * pointer queue and a frame is run, after which the axes, the centres and the draw items are read
 * from the joystick. The axes come out as -1, 0 or 1, with up positive, while canvas y grows
 * downward. Build has to come first in a test, because it sets the pointer that the other helpers
 * use.
 */
#include "platform/ui/VirtualJoystick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/Engine.h"

namespace {

using platform::DrawItem;
using platform::DrawList;
using platform::JoystickKind;
using platform::PointerEvent;
using platform::PointerPhase;
using platform::Vec2;
using platform::VirtualJoystick;

constexpr float kPi = 3.14159265358979f;
// Different ids, so the tests can tell from a draw list which item is the base and which the
// handle.
constexpr platform::SpriteId kBase = 7;
constexpr platform::SpriteId kHandle = 8;

// A joystick on a 600 x 600 touch area centred at (300, 1500), range 100 canvas pixels.
class JoystickTest : public ::testing::Test {
protected:
    static constexpr float kCentreX = 300.0f;
    static constexpr float kCentreY = 1500.0f;
    static constexpr float kRange = 100.0f;

    // Call once per test, since each call adds another joystick to the scene. A test that needs
    // other settings changes the fields of the joystick afterwards; they take effect with the next
    // touch.
    void Build(JoystickKind kind) {
        auto& object = engine.GetScene().CreateCanvasObject("Joystick");
        object.SetPosition({kCentreX, kCentreY, 0.0f});
        object.SetSize({600.0f, 600.0f});
        joystick = &object.AddComponent<VirtualJoystick>();
        joystick->kind = kind;
        joystick->baseSprite = kBase;
        joystick->handleSprite = kHandle;
        joystick->baseRadius = 200.0f;
        // The range is given as a fraction of the base radius: 100 / 200 = 0.5, so the handle
        // travels at most 100 pixels from the middle of the base.
        joystick->handleRange = kRange / 200.0f;
        // A fraction of the handle's range, not of the base: 0.2 of 100 pixels, so a push under 20
        // pixels reads as none.
        joystick->deadZone = 0.2f;
        engine.Start();
    }

    // Sends one pointer event through the engine, as a finger on the screen does.
    void Pointer(PointerPhase phase, float x, float y, int id = 0) {
        engine.QueuePointer(PointerEvent{id, phase, x, y});
        engine.RunFrame(1.0f / 30.0f);
    }
    void Down(float x, float y, int id = 0) { Pointer(PointerPhase::Down, x, y, id); }
    void Move(float x, float y, int id = 0) { Pointer(PointerPhase::Move, x, y, id); }
    void Up(float x, float y, int id = 0) { Pointer(PointerPhase::Up, x, y, id); }

    // Asks the joystick itself and not the whole scene, so the list holds its items alone and may
    // be compared by count.
    DrawList Drawn() const {
        DrawList list;
        joystick->AppendDrawItems(list);
        return list;
    }

    // Exact comparison is right here because the axes are snapped to whole numbers; centres, which
    // are computed, go through ExpectNear.
    void ExpectAxes(float h, float v) const {
        EXPECT_EQ(joystick->Horizontal(), h);
        EXPECT_EQ(joystick->Vertical(), v);
    }

    platform::Engine engine{platform::EngineServices{}, 1};
    VirtualJoystick* joystick = nullptr;
};

void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

struct SectorCase {
    float degrees;  // 0 right, 90 up, counter-clockwise as on paper
    float h;
    float v;
};

void PrintTo(const SectorCase& c, std::ostream* out) { *out << c.degrees << " degrees"; }

// Eight sectors of 45 degrees, centred on 0, 45, 90 and so on, tested just beside their borders. A
// border belongs to the straight direction and not to the diagonal: 22.5 still reads (1, 0) and
// 67.5 already (0, 1), while 22.6 and 67.4 are diagonal.
const SectorCase kSectors[] = {
    {0.0f, 1, 0},     {10.0f, 1, 0},    {22.4f, 1, 0},    {22.5f, 1, 0},    {22.6f, 1, 1},
    {45.0f, 1, 1},    {67.4f, 1, 1},    {67.5f, 0, 1},    {67.6f, 0, 1},    {90.0f, 0, 1},
    {112.5f, 0, 1},   {112.6f, -1, 1},  {135.0f, -1, 1},  {157.4f, -1, 1},  {157.5f, -1, 0},
    {180.0f, -1, 0},  {202.5f, -1, 0},  {202.6f, -1, -1}, {225.0f, -1, -1}, {247.4f, -1, -1},
    {247.5f, 0, -1},  {270.0f, 0, -1},  {292.5f, 0, -1},  {292.6f, 1, -1},  {315.0f, 1, -1},
    {337.4f, 1, -1},  {337.5f, 1, 0},   {350.0f, 1, 0},
};

class JoystickSectorTest : public JoystickTest, public ::testing::WithParamInterface<SectorCase> {};

TEST_P(JoystickSectorTest, FingerPushSnapsToEightDirectionsWithCanvasYDown) {
    Build(JoystickKind::Fixed);
    const SectorCase& c = GetParam();
    const float radians = c.degrees * kPi / 180.0f;
    // Half the range: beyond the dead zone, and a full push must read the same.
    for (const float reach : {0.5f * kRange, 2.5f * kRange}) {
        SCOPED_TRACE(reach);
        // The sine is subtracted because canvas y grows downward: at 90 degrees and 50 pixels the
        // finger is at y 1450, above the centre, and reads (0, 1). The longer reach of 250 pixels
        // still lies within the touch area, which ends 300 pixels from the centre.
        Down(kCentreX + reach * std::cos(radians), kCentreY - reach * std::sin(radians));
        ExpectAxes(c.h, c.v);
        // Lifted before the next reach, so that one starts as a new touch and not as a second
        // finger.
        Up(kCentreX, kCentreY);
    }
}

TEST_P(JoystickSectorTest, SetPushReadsLikeAFinger) {
    Build(JoystickKind::Fixed);
    const SectorCase& c = GetParam();
    const double radians = c.degrees * 3.14159265358979323846 / 180.0;
    // SetPush takes up as positive, so unlike the finger's position the sine is not negated here.
    joystick->SetPush(static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians)));
    ExpectAxes(c.h, c.v);
}

INSTANTIATE_TEST_SUITE_P(Sectors, JoystickSectorTest, ::testing::ValuesIn(kSectors));

TEST_F(JoystickTest, DeadZoneIsAFractionOfTheHandleRange) {
    Build(JoystickKind::Fixed);
    struct Case {
        float deadZone;
        float push;  // pixels to the right
        float h;
    };
    // With 0.2 the border is at 20 pixels, so 19 reads 0 and 21 reads 1; with 0.5 it is at 50.
    // With no dead zone one pixel is enough, but a finger exactly at the centre still has no
    // direction and reads 0.
    const Case cases[] = {
        {0.2f, 0.0f, 0}, {0.2f, 19.0f, 0}, {0.2f, 21.0f, 1}, {0.2f, 250.0f, 1},
        {0.5f, 49.0f, 0}, {0.5f, 51.0f, 1}, {0.0f, 0.0f, 0}, {0.0f, 1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dead zone " << c.deadZone << ", push " << c.push);
        joystick->deadZone = c.deadZone;
        Down(kCentreX + c.push, kCentreY);
        ExpectAxes(c.h, 0);
        Up(kCentreX, kCentreY);
    }
}

TEST_F(JoystickTest, FixedBaseStaysAtTheCentreAndTheHandleIsClampedToTheRange) {
    Build(JoystickKind::Fixed);
    ASSERT_EQ(Drawn().size(), 2u);  // shown before any touch
    // About 255 pixels from the centre, well beyond the range of 100, and slightly downward so
    // that the direction can be checked too.
    Down(kCentreX + 250.0f, kCentreY + 50.0f);
    ExpectNear(joystick->BaseCentre(), {kCentreX, kCentreY});

    const DrawList list = Drawn();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].sprite, kBase);
    EXPECT_FLOAT_EQ(list[0].dst.x, kCentreX - 200.0f);
    EXPECT_FLOAT_EQ(list[0].dst.w, 400.0f);
    EXPECT_EQ(list[1].sprite, kHandle);
    EXPECT_FLOAT_EQ(list[1].dst.w, 200.0f);
    // An item's place is its top left corner, so half the size is added to get the middle of the
    // handle.
    const Vec2 handle{list[1].dst.x + list[1].dst.w * 0.5f, list[1].dst.y + list[1].dst.h * 0.5f};
    EXPECT_NEAR(std::hypot(handle.x - kCentreX, handle.y - kCentreY), kRange, 1e-3f);
    // Clamping must shorten the push without turning it: 50 / 250 = 0.2 stays the slope, with the
    // handle about 98 pixels to the right and 20 down.
    EXPECT_NEAR((handle.y - kCentreY) / (handle.x - kCentreX), 50.0f / 250.0f, 1e-5f);
}

TEST_F(JoystickTest, FloatingBaseAppearsWhereTheTouchBeginsAndHidesOnRelease) {
    Build(JoystickKind::Floating);
    EXPECT_TRUE(Drawn().empty());

    Down(150.0f, 1400.0f);
    ExpectNear(joystick->BaseCentre(), {150.0f, 1400.0f});
    ExpectNear(joystick->HandleCentre(), {150.0f, 1400.0f});
    ExpectAxes(0, 0);  // touching alone is no push
    ASSERT_EQ(Drawn().size(), 2u);

    // y 1100 is also above the touch area, which begins at 1200: once the touch is taken the
    // finger may leave the area and still steer.
    Move(150.0f, 1400.0f - 300.0f);  // far up: a floating base does not follow
    ExpectNear(joystick->BaseCentre(), {150.0f, 1400.0f});
    ExpectNear(joystick->HandleCentre(), {150.0f, 1400.0f - kRange});
    ExpectAxes(0, 1);

    Up(150.0f, 1100.0f);
    EXPECT_TRUE(Drawn().empty());
    ExpectAxes(0, 0);
}

TEST_F(JoystickTest, TouchOutsideTheAreaIsNotTaken) {
    Build(JoystickKind::Floating);
    // The area ends 300 pixels from its centre, so this is one pixel outside.
    Down(kCentreX + 301.0f, kCentreY);
    EXPECT_FALSE(joystick->IsTouched());
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(JoystickTest, DynamicBaseFollowsAFingerDraggedBeyondTheRange) {
    Build(JoystickKind::Dynamic);
    Down(200.0f, 1500.0f);
    Move(200.0f + 40.0f, 1500.0f);  // inside the range: the base stays
    ExpectNear(joystick->BaseCentre(), {200.0f, 1500.0f});

    Move(200.0f + 300.0f, 1500.0f);
    // The base is pulled along just far enough to keep the finger at the edge of the range: the
    // finger is at 500, so the base moves from 200 to 400.
    ExpectNear(joystick->BaseCentre(), {200.0f + 300.0f - kRange, 1500.0f});
    ExpectNear(joystick->HandleCentre(), {500.0f, 1500.0f});
    ExpectAxes(1, 0);

    // The push is measured from the moved base: 450 - 400 = 50 to the right, beyond the dead zone
    // of 20, so it still reads right although the finger went left.
    Move(500.0f - 50.0f, 1500.0f);  // back left, within the range of the moved base
    ExpectNear(joystick->BaseCentre(), {400.0f, 1500.0f});
    ExpectAxes(1, 0);
    Move(400.0f - 60.0f, 1500.0f);  // past the moved base: now a push to the left
    ExpectNear(joystick->BaseCentre(), {400.0f, 1500.0f});
    ExpectAxes(-1, 0);

    Up(340.0f, 1500.0f);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(JoystickTest, ReleaseReadsZeroForEveryKind) {
    Build(JoystickKind::Fixed);
    for (const JoystickKind kind : {JoystickKind::Fixed, JoystickKind::Floating, JoystickKind::Dynamic}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // The kind is changed between touches, when no finger is down. Starting at the centre
        // gives the three kinds the same first base, so one set of expected values serves them.
        joystick->kind = kind;
        Down(kCentreX, kCentreY);
        // Left and down on the canvas. The distance is about 113 pixels, so the dynamic base
        // shifts a little, but the direction remains the diagonal.
        Move(kCentreX - 80.0f, kCentreY + 80.0f);
        ExpectAxes(-1, -1);
        Up(kCentreX - 80.0f, kCentreY + 80.0f);
        ExpectAxes(0, 0);
        ExpectNear(joystick->HandleCentre(), joystick->BaseCentre());
        EXPECT_FALSE(joystick->IsTouched());
    }
}

TEST_F(JoystickTest, SecondFingerNeitherSteersNorReleases) {
    Build(JoystickKind::Fixed);
    // Finger 1 takes the joystick. Until it lifts, events with id 2 must change nothing, whether
    // down, move or up.
    Down(kCentreX + 80.0f, kCentreY, 1);
    Down(kCentreX - 80.0f, kCentreY, 2);
    ExpectAxes(1, 0);
    Move(kCentreX, kCentreY + 80.0f, 2);
    ExpectAxes(1, 0);
    Up(kCentreX, kCentreY + 80.0f, 2);
    ExpectAxes(1, 0);
    Up(kCentreX + 80.0f, kCentreY, 1);
    ExpectAxes(0, 0);
}

TEST_F(JoystickTest, GoingToTheBackgroundLetsGo) {
    Build(JoystickKind::Floating);
    Down(kCentreX, kCentreY);
    Move(kCentreX, kCentreY + 90.0f);
    ExpectAxes(0, -1);
    // No up event comes and no frame runs before the check: the pause itself has to let go, or the
    // stick would still be pushed on return.
    engine.NotifyApplicationPause(true);
    ExpectAxes(0, 0);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(JoystickTest, SceneChangesOnlyWhenTheLookChanges) {
    Build(JoystickKind::Floating);
    // The scene's revision rises when something has to be drawn again, so a joystick that raised
    // it for nothing would cost a redraw.
    const auto revision = [this] { return engine.GetScene().Revision(); };
    auto before = revision();
    joystick->SetPush(0.5f, 0.0f);  // not touched: a floating joystick draws nothing
    EXPECT_EQ(revision(), before);

    Down(kCentreX, kCentreY);
    EXPECT_GT(revision(), before);
    before = revision();
    Move(kCentreX + 50.0f, kCentreY);
    EXPECT_GT(revision(), before);
    before = revision();
    // The same point once more: the handle does not move, so nothing is drawn anew.
    Move(kCentreX + 50.0f, kCentreY);
    EXPECT_EQ(revision(), before);
    Move(kCentreX + 300.0f, kCentreY);
    // Taken after the handle has reached its edge, so the next check covers the move from 300 to
    // 400 pixels alone.
    before = revision();
    Move(kCentreX + 400.0f, kCentreY);  // beyond the range: the handle stays at its edge
    EXPECT_EQ(revision(), before);
    Up(kCentreX + 400.0f, kCentreY);
    EXPECT_GT(revision(), before);
}

}  // namespace
