// Buttons and toggles under a player's pointer: press, release and click events, a pointer that
// leaves the button, hidden and topmost controls, and toggles whose handlers run only on a tap.
#include "platform/ui/UiControls.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace {

using platform::PointerPhase;
using platform::SceneObject;
using Log = std::vector<std::string>;

constexpr float kFrame = 1.0f / 30.0f;

class UiFixture : public ::testing::Test {
protected:
    // A canvas object centred at (x, y), 100 x 100 pixels.
    SceneObject& Control(const char* name, float x, float y, SceneObject* parent = nullptr) {
        // Positions are on the canvas even for a child: a button made at (500, 800) under a parent
        // at (500, 500) is tapped at (500, 800). The parent matters for being shown or hidden.
        SceneObject& object = engine.GetScene().CreateCanvasObject(name, parent);
        object.SetPosition({x, y, 0.0f});
        object.SetSize({100.0f, 100.0f});
        return object;
    }
    // Writes the button's events to the shared log in the order they happen. The name is captured
    // by value, since the handlers outlive this call. A caller may add further handlers to the
    // returned button; they run besides these.
    platform::Button& LoggedButton(SceneObject& object, const std::string& name) {
        auto& button = object.AddComponent<platform::Button>();
        button.OnPress([this, name] { log.push_back(name + " press"); });
        button.OnRelease([this, name] { log.push_back(name + " release"); });
        button.OnClick([this, name] { log.push_back(name + " click"); });
        return button;
    }
    // One event, one frame: the controls have handled it by the time this returns, so a test may
    // read the state or the log right after.
    void Pointer(PointerPhase phase, float x, float y, int id = 0) {
        engine.QueuePointer({id, phase, x, y});
        engine.RunFrame(kFrame);
    }

    platform::Engine engine{platform::EngineServices{}, 1};
    Log log;
};

struct PointerStep {
    PointerPhase phase;
    float x;
    float y;
    int id;
};

// One row of the table: the steps are sent in order, and events is the complete log expected
// afterwards, so an extra event fails as well as a missing one.
struct ButtonCase {
    const char* label;
    std::vector<PointerStep> steps;
    Log events;
};

// GoogleTest finds this by the argument's type and prints the label for a case; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.label; }

constexpr PointerPhase kDown = PointerPhase::Down;
constexpr PointerPhase kMove = PointerPhase::Move;
constexpr PointerPhase kUp = PointerPhase::Up;

// The button is centred at (500, 500), 100 x 100: x and y from 450 to 550 are inside.
const ButtonCase kButtonCases[] = {
    {"tap inside", {{kDown, 500, 500, 0}, {kUp, 510, 520, 0}}, {"b press", "b release", "b click"}},
    {"slide out and lift outside", {{kDown, 500, 500, 0}, {kMove, 700, 500, 0}, {kUp, 700, 500, 0}},
     {"b press", "b release"}},
    {"slide out and back in: released, no click",
     {{kDown, 500, 500, 0}, {kMove, 700, 500, 0}, {kMove, 500, 500, 0}, {kUp, 500, 500, 0}},
     {"b press", "b release"}},
    {"lift outside without moving first", {{kDown, 500, 500, 0}, {kUp, 800, 800, 0}}, {"b press", "b release"}},
    {"down outside, slide in, lift inside", {{kDown, 100, 100, 0}, {kMove, 500, 500, 0}, {kUp, 500, 500, 0}}, {}},
    {"moving inside keeps it pressed", {{kDown, 460, 460, 0}, {kMove, 540, 540, 0}, {kUp, 540, 540, 0}},
     {"b press", "b release", "b click"}},
    {"two fingers: one press, release with the last",
     {{kDown, 480, 500, 1}, {kDown, 520, 500, 2}, {kUp, 480, 500, 1}, {kUp, 520, 500, 2}},
     {"b press", "b click", "b release", "b click"}},
    {"edge: the left and top edges are inside, the right is not",
     {{kDown, 450, 450, 0}, {kUp, 450, 450, 0}, {kDown, 550, 500, 0}, {kUp, 550, 500, 0}},
     {"b press", "b release", "b click"}},
};

class ButtonEvents : public UiFixture, public ::testing::WithParamInterface<ButtonCase> {};

// The fingers on a button are counted together. With two fingers, the first down gives the press
// and the second none; lifting one gives a click but no release, as the other still holds; lifting
// the last gives release and then click. A finger that slides out ends the press, and sliding back
// does not begin a new one. Inside means 450 up to but not including 550, so a tap at x 550 logs
// nothing.
TEST_P(ButtonEvents, PointerGivesThesePressReleaseAndClickEvents) {
    LoggedButton(Control("Button", 500, 500), "b");
    engine.Start();
    for (const PointerStep& step : GetParam().steps) Pointer(step.phase, step.x, step.y, step.id);
    EXPECT_EQ(log, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(Pointer, ButtonEvents, ::testing::ValuesIn(kButtonCases));

TEST_F(UiFixture, ButtonIsPressedOnlyWhileAPointerIsDownInsideIt) {
    platform::Button& button = LoggedButton(Control("Button", 500, 500), "b");
    engine.Start();
    Pointer(kDown, 500, 500);
    EXPECT_TRUE(button.IsPressed());
    // 900 is far past the right edge at 550; the finger is still down, but it no longer holds the
    // button.
    Pointer(kMove, 900, 500);
    EXPECT_FALSE(button.IsPressed());
}

TEST_F(UiFixture, HiddenOrNonInteractableButtonsIgnoreThePointer) {
    SceneObject& panel = Control("Panel", 500, 500);
    // The button itself is not hidden below, its parent is; that alone has to keep the pointer
    // from it.
    LoggedButton(Control("Hidden", 500, 500, &panel), "hidden");
    // Centred 300 pixels lower, so the two buttons do not overlap and each tap tests one reason
    // for being ignored.
    platform::Button& locked = LoggedButton(Control("Locked", 500, 800), "locked");
    locked.interactable = false;
    engine.Start();
    panel.SetShown(false);
    Pointer(kDown, 500, 500);
    Pointer(kUp, 500, 500);
    Pointer(kDown, 500, 800);
    Pointer(kUp, 500, 800);
    EXPECT_TRUE(log.empty());
}

// Two fingers on two menu buttons: the first lifted changes the screen, and the other button,
// hidden now, is let go of without a click (the soak found a second screen opened over the board).
TEST_F(UiFixture, AButtonHiddenWhileAFingerIsOnItIsReleasedButNotClicked) {
    SceneObject& menu = Control("Menu", 500, 500);
    LoggedButton(Control("NewGame", 500, 500, &menu), "new");
    // This adds a second click handler after the logging one. The tap on About is therefore
    // logged, and then its menu disappears, while finger 1 still rests on the other button.
    LoggedButton(Control("About", 500, 800, &menu), "about").OnClick([&menu] { menu.SetShown(false); });
    engine.Start();
    Pointer(kDown, 500, 500, 1);
    Pointer(kDown, 500, 800, 2);
    Pointer(kUp, 500, 800, 2);  // About: the menu goes
    Pointer(kUp, 500, 500, 1);
    // The new release at the end matters: without it the hidden button would stay pressed and look
    // so when the menu returns. There is no "new click", although finger 1 lifts at the very place
    // where it went down.
    EXPECT_EQ(log, (Log{"new press", "about press", "about release", "about click", "new release"}));
}

TEST_F(UiFixture, TopmostButtonTakesThePointer) {
    SceneObject& below = Control("Below", 500, 500);
    SceneObject& above = Control("Above", 500, 500);
    // Both controls cover the same square, so the draw order decides. The button of Below is added
    // last, so picking the newest button would fail here.
    above.SetDrawOrder(1);
    LoggedButton(above, "above");
    LoggedButton(below, "below");
    engine.Start();
    Pointer(kDown, 500, 500);
    Pointer(kUp, 500, 500);
    EXPECT_EQ(log, (Log{"above press", "above release", "above click"}));
}

TEST_F(UiFixture, ScriptedButtonCallsRunTheHandlersAsThePlayerWould) {
    platform::Button& button = LoggedButton(Control("Button", 500, 500), "b");
    engine.Start();
    // No frame runs between these calls: the handlers are run inside them. Each call gives its own
    // event, so a script that wants a whole tap has to make all three.
    button.Press();
    button.Release();
    button.Click();
    EXPECT_EQ(log, (Log{"b press", "b release", "b click"}));
}

class ToggleEvents : public UiFixture {
protected:
    // Logs the name with the new state whenever the handler runs. The name is copied into a
    // string, so the handler does not depend on the caller's pointer. Without a group the toggle
    // switches on its own.
    platform::Toggle& LoggedToggle(const char* name, float y, platform::ToggleGroup* group = nullptr) {
        SceneObject& object = Control(name, 500, y);
        auto& toggle = object.AddComponent<platform::Toggle>();
        toggle.SetGroup(group);
        const std::string label = name;
        toggle.OnValueChanged([this, label](bool on) { log.push_back(label + (on ? " on" : " off")); });
        return toggle;
    }
    // Down and up at the same point, in two frames; the toggles made by LoggedToggle stand at x
    // 500, so the height alone picks one.
    void Tap(float y) {
        Pointer(kDown, 500, y);
        Pointer(kUp, 500, y);
    }
};

TEST_F(ToggleEvents, HandlerRunsOnATapButNotWhenCodeSetsTheState) {
    platform::Toggle& toggle = LoggedToggle("Music", 500);
    SceneObject& checkmark = Control("Checkmark", 500, 500);
    // The graphic follows the state from now on. The toggle starts off, so the checkmark is hidden
    // before anything is tapped.
    toggle.SetGraphic(&checkmark);
    engine.Start();
    EXPECT_FALSE(checkmark.IsShown());

    // Setting the state from code updates the graphic but runs no handler. A settings page can
    // thus show stored values without its handlers taking them for the player's choice.
    toggle.SetIsOn(true);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(checkmark.IsShown());
    EXPECT_TRUE(log.empty());

    // It was set on above, so the first tap switches it off and the second on again, which gives
    // the log its order.
    Tap(500);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(checkmark.IsShown());
    Tap(500);
    EXPECT_EQ(log, (Log{"Music off", "Music on"}));

    Pointer(kDown, 500, 500);  // slid off before lifting: no tap
    Pointer(kMove, 900, 500);
    // Lifted over the toggle again, but sliding off has already ended the tap, just as with a
    // button.
    Pointer(kUp, 500, 500);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ToggleEvents, AToggleHiddenWhileAFingerIsOnItDoesNotSwitch) {
    SceneObject& page = Control("Page", 100, 100);
    SceneObject& object = Control("Sound", 500, 500, &page);
    auto& toggle = object.AddComponent<platform::Toggle>();
    toggle.OnValueChanged([this](bool on) { log.push_back(on ? "on" : "off"); });
    engine.Start();
    Pointer(kDown, 500, 500, 1);
    // The page goes between down and up, so the lift falls where the toggle stood; the state must
    // stay as it was.
    page.SetShown(false);
    Pointer(kUp, 500, 500, 1);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_TRUE(log.empty());
}

TEST_F(ToggleEvents, GroupKeepsOneOnAndOnlyTheTappedToggleHearsIt) {
    SceneObject& groupObject = Control("Group", 100, 100);
    auto& group = groupObject.AddComponent<platform::ToggleGroup>();
    platform::Toggle& first = LoggedToggle("First", 300, &group);
    platform::Toggle& second = LoggedToggle("Second", 500, &group);
    platform::Toggle& third = LoggedToggle("Third", 700, &group);
    engine.Start();

    first.SetIsOn(true);
    second.SetIsOn(true);  // code: the others go off, no handler
    EXPECT_FALSE(first.IsOn());
    EXPECT_TRUE(second.IsOn());
    EXPECT_TRUE(log.empty());

    // The tap on Third turns Second off too, yet the log holds "Third on" alone: a toggle switched
    // off by its group says nothing. A handler that needs to know about the others has to ask
    // them.
    Tap(700);
    EXPECT_EQ(log, (Log{"Third on"}));
    EXPECT_FALSE(second.IsOn());
    EXPECT_TRUE(third.IsOn());

    Tap(700);  // tapping the toggle that is on does not switch it off
    EXPECT_TRUE(third.IsOn());
    EXPECT_EQ(log, (Log{"Third on"}));
}

}  // namespace
