// The six control schemes in the scene: three layouts of the buttons, then the fixed, floating and
// dynamic joysticks, each in the band under the board, handed to the options screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/draw/DrawList.h"
#include "platform/ui/VirtualJoystick.h"
#include "scene/Layout.h"
#include "support/GameFixture.h"
#include "ui/Options.h"

namespace {

using platform::JoystickKind;
using platform::Rect;
using platform::VirtualJoystick;

// Shared edges count as inside, so an area that fills the band exactly passes.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Rectangles that only share an edge do not overlap, because the comparisons are strict.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The slot is a pointer to a member of Options. It lets one test body check a different field for
// each scheme, read with ->* on the options screen.
struct SchemeCase {
    int scheme;
    JoystickKind kind;
    VirtualJoystick* Options::*slot;
};

// Tests written with TEST_F on this fixture run once and have no parameter, so they must not call
// GetParam; JoystickOf takes the scheme as an argument for that reason.
class ControlSchemes : public GameFixture, public ::testing::WithParamInterface<SchemeCase> {
protected:
    VirtualJoystick* JoystickOf(int scheme) {
        // An index beyond the list throws instead of reading past its end. The result is null for
        // a scheme that has no joystick.
        platform::SceneObject* object = Manager().GO_panelOptions_Controls_controlPanelButtons.at(scheme);
        return object != nullptr ? object->GetComponent<VirtualJoystick>() : nullptr;
    }
};

TEST_F(ControlSchemes, SixSchemeObjectsInOrderUnderTheGameButtonsPanel) {
    const std::vector<platform::SceneObject*>& schemes = Manager().GO_panelOptions_Controls_controlPanelButtons;
    ASSERT_EQ(schemes.size(), 6u);
    for (int scheme = 0; scheme < 6; ++scheme) {
        ASSERT_NE(schemes[scheme], nullptr);
        EXPECT_EQ(schemes[scheme]->Parent(), Manager().GO_panelGameButtons) << "shown only during play";
        // Schemes 0 to 2 are the button layouts and must have no joystick component; 3 to 5 must
        // have one.
        EXPECT_EQ(JoystickOf(scheme) != nullptr, scheme >= 3) << "scheme " << scheme;
    }
}

TEST_P(ControlSchemes, EachJoystickIsTheOptionsScreensAndLiesInTheBandUnderTheBoard) {
    const SchemeCase& c = GetParam();
    VirtualJoystick* stick = JoystickOf(c.scheme);
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->kind, c.kind);
    // It must be the very same object, not just one of the same kind, or the options screen would
    // control a joystick that is not in the scene.
    EXPECT_EQ(Manager().script_options->*c.slot, stick);
    const Rect area = stick->GetObject().CanvasRect();
    EXPECT_TRUE(Inside(area, layout::kJoystickBand)) << "no touch over the board";
    EXPECT_GE(area.y, layout::kBoardBottom);
    EXPECT_GE(area.h, 144.0f);
    EXPECT_FALSE(Overlap(area, layout::kPauseButton));
    EXPECT_GE(area.w, layout::kCentreX) << "at least the band's left half";
}

INSTANTIATE_TEST_SUITE_P(Joysticks, ControlSchemes,
                         ::testing::Values(SchemeCase{3, JoystickKind::Fixed, &Options::fixedJoystick},
                                           SchemeCase{4, JoystickKind::Floating, &Options::floatingJoystick},
                                           SchemeCase{5, JoystickKind::Dynamic, &Options::dynamicJoystick}));

// Pushed as far as it goes in any of the eight directions, the fixed joystick's base and handle
// stay in the band, under the left thumb.
TEST_F(ControlSchemes, TheFixedJoystickIsDrawnInTheBandAtAnyPush) {
    StartGame();
    Manager().script_options->ChangeToggleControl(3);
    VirtualJoystick& stick = *JoystickOf(3);
    EXPECT_LT(stick.BaseCentre().x, layout::kCentreX);
    // The loops make nine pushes: the eight directions and the rest position at 0, 0. A diagonal
    // of 3 and 3 is about 4.2 long, so a handle that simply followed the push would be carried
    // furthest there.
    for (int right = -1; right <= 1; ++right) {
        for (int up = -1; up <= 1; ++up) {
            stick.SetPush(static_cast<float>(right) * 3.0f, static_cast<float>(up) * 3.0f);
            platform::DrawList items;
            // The items are asked from the joystick itself, so nothing else in the scene is in the
            // list: two items, the base and the handle.
            stick.AppendDrawItems(items);
            ASSERT_EQ(items.size(), 2u);
            for (const platform::DrawItem& item : items) {
                EXPECT_TRUE(Inside(item.dst, layout::kJoystickBand)) << "push " << right << ", " << up;
            }
        }
    }
}

}  // namespace
