// The script driver: how each command line is parsed, what it does to the engine and the game,
// what `print state` shows, and how a bad line stops the run with its number and exit code 2.
#include "platform/script/ScriptDriver.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/ui/HouseAds.h"
#include "platform/scene/Reflection.h"
#include "platform/script/LineReader.h"
#include "platform/script/TextChannels.h"
#include "platform/draw/SpriteAtlas.h"
#include "platform/ui/UiControls.h"
#include "platform/ui/VirtualJoystick.h"

namespace {

using platform::SceneObject;

// The game's side, reduced to a 3 x 2 board and four shared values.
class FakeHost : public platform::ScriptHost {
public:
    // These are the names that `set NAME VALUE` reaches without a component in front. `print
    // state` lists them first, in the order they are registered here.
    void ReflectShared(platform::Reflection& r) override {
        r.Field("isPause", isPause);
        r.Field("score", score);
        r.Field("speed", speed);
        r.Field("title", title);
    }
    // Returns a view into the member below, so the result is good only until that string is
    // changed. An empty name leaves just the shared values reachable by a bare name.
    std::string_view BareNameComponent() const override { return bareNameComponent; }
    // Both ends belong to the range: the script lines accept 19 and refuse 20. The text goes into
    // the message, as in "(a cell code, 0 to 19)".
    platform::IntRange CellCodes() const override { return {0, 19, "a cell code"}; }
    bool SetFieldCell(int x, int y, int code) override {
        // The bounds are checked before the array is touched. False is how the driver learns that
        // a cell does not exist, which it reports as "cell 3 0 is not on the board".
        if (x < 0 || y < 0 || x >= 3 || y >= 2) return false;
        // Rows come first in the array, so `set field 1 0 17` ends up in cells[0][1].
        cells[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = code;
        return true;
    }
    platform::json::Value FieldJson() const override { return {{"field", "fake"}}; }
    platform::json::Value TilesJson() const override { return {{"tiles", "fake"}}; }
    // Null stands for a game without a joystick at the moment; the driver then refuses the command
    // with "no joystick is in use".
    platform::VirtualJoystick* JoystickInUse(platform::Scene& /*scene*/) const override { return joystick; }

    bool isPause = true;
    int score = 0;
    float speed = 0.5f;
    std::string title = "t";
    std::string bareNameComponent = "Controller";
    platform::VirtualJoystick* joystick = nullptr;
    int cells[2][3] = {};
};

// Notes each request and also runs the real frames, so a test can check what the driver asked for
// as well as what it did to the engine.
class RecordingRunner : public platform::FrameRunner {
public:
    explicit RecordingRunner(platform::Engine& engine) : engine_(engine) {}
    void RunFrames(int count, float deltaTime) override {
        // One entry is added per call, whatever the count, so `frames 4` shows up as a single pair
        // and not as four.
        runs.emplace_back(count, deltaTime);
        for (int i = 0; i < count; ++i) engine_.RunFrame(deltaTime);
    }
    // It refuses on purpose and puts the path in the error. That lets the script lines show that
    // the file name reaches the runner and that the runner's own reason is passed on to the user.
    bool Screenshot(const std::string& path, std::string& error) override {
        error = "no screenshots here: " + path;
        return false;
    }
    std::vector<std::pair<int, float>> runs;

private:
    platform::Engine& engine_;
};

// A component with one field and one operation of every kind the driver knows.
class Dial : public platform::Component {
public:
    // This is the name scripts write before the dot, as in `call Dial.Turn 3`, and the prefix of
    // the fields in `print state`.
    std::string_view TypeName() const override { return "Dial"; }
    // Registers entries by reference or pointer, so scripts change the members themselves and
    // `print state` reads their current values. A field added here also appears in the expected
    // state line further down, which is compared as a whole.
    void Reflect(platform::Reflection& r) override {
        r.Field("level", level);
        r.Field("ratio", ratio);
        r.Field("on", on);
        r.Field("name", name);
        // The operations only write down what reached them. Comparing `calls` then shows the order
        // of the calls and the argument as it was after parsing.
        r.Operation("Reset", [this] { calls.push_back("Reset"); });
        r.OperationInt("Turn", [this](int n) { calls.push_back("Turn " + std::to_string(n)); });
        r.OperationText("Say", [this](const std::string& text) { calls.push_back("Say " + text); });
        r.Object("GO_panel", panel);
        // Of the registered objects only those that are shown get listed, so the state names
        // GO_panel and leaves GO_hidden out.
        r.Object("GO_hidden", hidden);
        r.Label("text_title", title);
        // A list gets one entry per element with its index in the name, such as text_digits[0] and
        // text_digits[1].
        r.Labels("text_digits", digits);
        r.Image("img_picture", picture);
        r.Toggles("toggle_switches", switches);
        r.SpriteViews("sr_mosaic", mosaic);
        r.Position("GO_mover", mover);
        r.Joystick("joystick", stick);
        // An entry may have nothing behind it; the state then prints null for that name instead of
        // dropping it.
        r.Joystick("joystickUnused", nullptr);
    }
    // The argument is true on the way into the background, despite its name, so `app background`
    // is recorded as "background".
    void OnApplicationPause(bool isEnabled) override { calls.push_back(isEnabled ? "background" : "foreground"); }

    // The first values are part of the expected state line and also the reference for refused
    // values, which must leave `level` at 1 and `ratio` at 0.25.
    int level = 1;
    float ratio = 0.25f;
    bool on = false;
    std::string name = "dial";
    SceneObject* panel = nullptr;
    SceneObject* hidden = nullptr;
    platform::TextLabel* title = nullptr;
    std::vector<platform::TextLabel*> digits;
    platform::Image* picture = nullptr;
    std::vector<platform::Toggle*> switches;
    std::vector<platform::SpriteView*> mosaic;
    SceneObject* mover = nullptr;
    platform::VirtualJoystick* stick = nullptr;
    std::vector<std::string> calls;
};

// Bare names that are not shared values belong to the component the host names. Its entries take
// only values in their ranges.
class FakeController : public platform::Component {
public:
    std::string_view TypeName() const override { return "Controller"; }
    // Limits are declared next to the entry, and the driver checks them before it changes
    // anything. Both ends are allowed: step 3 and index 6 pass, 4 and 7 do not. The text in each
    // range is what the error message quotes.
    void Reflect(platform::Reflection& r) override {
        r.FieldIn("timer", timer, platform::kSeconds);
        r.FieldIn("step", step, {0, 3, "a step"});
        r.OperationIntIn("Pick", [this](int n) { picked.push_back(n); }, {0, 6, "an index"});
    }
    float timer = 0.0f;
    int step = 0;
    // Stays empty when an index is refused, which shows that the operation was not called at all.
    std::vector<int> picked;
};

// Builds one small scene with everything scripts can touch, connects it to a driver and starts the
// engine. Each test gets a fresh one, so values set by one script line are never seen by another
// test.
class ScriptDriverFixture : public ::testing::Test {
protected:
    ScriptDriverFixture() {
        platform::Scene& scene = engine.GetScene();
        SceneObject& world = scene.CreateObject("World");
        dial = &world.AddComponent<Dial>();
        controller = &world.AddComponent<FakeController>();
        dial->panel = &scene.CreateCanvasObject("Panel");
        dial->hidden = &scene.CreateCanvasObject("Hidden");
        // Hidden so that the state has an object to leave out.
        dial->hidden->SetShown(false);
        dial->title = &scene.CreateCanvasObject("Title").AddComponent<platform::TextLabel>();
        for (int i = 0; i < 2; ++i) dial->digits.push_back(&scene.CreateCanvasObject("Digit").AddComponent<platform::TextLabel>());
        SceneObject& buttonObject = scene.CreateCanvasObject("Button");
        // The pointer tests rely on this place and size: 500,500 and 510,500 hit the button, while
        // 900,900 lies outside it.
        buttonObject.SetPosition({500.0f, 500.0f, 0.0f});
        buttonObject.SetSize({100.0f, 100.0f});
        button = &buttonObject.AddComponent<platform::Button>();
        // Counts completed clicks, which the pointer tests compare with whether the button is
        // still pressed.
        button->OnClick([this] { ++clicks; });
        // Gives the state's audio part an entry. It has no clip and does not play, so it is
        // printed with a null clip and a volume of 1.
        scene.CreateObject("Speaker").AddComponent<platform::AudioSource>();
        AddWhatAPlayerSees(scene);
        engine.SetSpriteAtlas(&atlas);
        engine.Start();
        dial->title->SetText("Hello");
        dial->digits[0]->SetText("0");
        dial->digits[1]->SetText("7");
    }

    // A picture, two toggles, a row of sprite views, a moving object and a joystick.
    void AddWhatAPlayerSees(platform::Scene& scene) {
        // There are only two sprites, so number 9, used in the state test, cannot be turned into a
        // name.
        atlas.sprites = {{"dot", 0, 0, 1, 1, 0}, {"frame", 1, 0, 3, 3, 1}};
        dial->picture = &scene.CreateCanvasObject("Picture").AddComponent<platform::Image>();
        for (int i = 0; i < 2; ++i) {
            dial->switches.push_back(&scene.CreateCanvasObject("Switch").AddComponent<platform::Toggle>());
        }
        // Three pieces cover the three ways a sprite is printed: by name, by number when the atlas
        // lacks it, and as null when none was set. The state test fills the first two and leaves
        // the last alone.
        for (int i = 0; i < 3; ++i) dial->mosaic.push_back(&scene.CreateObject("Piece").AddComponent<platform::SpriteView>());
        dial->mover = &scene.CreateObject("Mover");
        dial->stick = &scene.CreateCanvasObject("Stick").AddComponent<platform::VirtualJoystick>();
        // The host and the dial share one joystick, so a push sent through the host can be read
        // back from `dial->stick`.
        host.joystick = dial->stick;
    }

    bool Execute(const std::string& line) {
        // The driver is given a clean string each time, so the text of an earlier refusal cannot
        // be mistaken for that of the current line.
        error.clear();
        return driver.Execute(line, error);
    }

    // The order of these members matters. The engine is given the address of the atlas, the runner
    // refers to the engine, and the driver is built from the engine, the host, the runner and both
    // streams. Members are destroyed in reverse, so each one goes before those it depends on.
    platform::SpriteAtlas atlas;
    platform::Engine engine{platform::EngineServices{}, 1};
    FakeHost host;
    RecordingRunner runner{engine};
    std::ostringstream out;
    std::ostringstream err;
    platform::ScriptDriver driver{engine, host, runner, out, err};
    Dial* dial = nullptr;
    FakeController* controller = nullptr;
    platform::Button* button = nullptr;
    int clicks = 0;
    std::string error;
};

// The error is compared by a part only, so a case can name the essential words and leave the rest
// of the message open.
struct LineCase {
    const char* line;
    const char* errorPart;  // nullptr: the line is accepted
};

// The quotes keep cases made of nothing or only blanks visible in the test output.
void PrintTo(const LineCase& c, std::ostream* out) { *out << "'" << c.line << "'"; }

// Many refusals sit just past a limit. 4294967297 is 2^32 + 1 and would turn into 1 if cut to 32
// bits; 1e39 is above the largest float, about 3.4e38, while -3.4e38 still fits. For int,
// -2147483648 is accepted and 2147483648 is not. An entry with a range answers with that range,
// but an operation without one says only that it takes no such argument. Zero frames are allowed,
// a canvas side of zero is not.
const LineCase kLines[] = {
    {"", nullptr},
    {"   ", nullptr},
    {"# a comment", nullptr},
    {"frames 2   # two frames", nullptr},
    {"frames 0", nullptr},
    {"frames 3 0.1", nullptr},
    {"frames", "usage: frames N [DT]"},
    {"frames -1", "usage: frames N [DT]"},
    {"frames two", "usage: frames N [DT]"},
    {"frames 2 -0.1", "usage: frames N [DT]"},
    {"frames 2 fast", "usage: frames N [DT]"},
    {"frames 1 2 3", "usage: frames N [DT]"},
    {"frames 2.5", "usage: frames N [DT]"},
    {"frames 1 1e39", "usage: frames N [DT]"},
    {"frames 4294967297", "usage: frames N [DT]"},
    {"key S down", nullptr},
    {"key RightControl up", nullptr},
    {"key Space down", "usage: key NAME down|up"},
    {"key S sideways", "usage: key NAME down|up"},
    {"key S", "usage: key NAME down|up"},
    {"pointer down 10 20", nullptr},
    {"pointer move 10.5 20.25 3", nullptr},
    {"pointer up 10 20 3", nullptr},
    {"pointer tap 10 20", "usage: pointer down|move|up X Y [ID]"},
    {"pointer down 10", "usage: pointer down|move|up X Y [ID]"},
    {"pointer down 10 20 finger", "usage: pointer down|move|up X Y [ID]"},
    {"pointer down nan 20", "usage: pointer down|move|up X Y [ID]"},
    {"pointer move 10 -1e39", "usage: pointer down|move|up X Y [ID]"},
    {"pointer up 10 20 4294967297", "usage: pointer down|move|up X Y [ID]"},
    {"joystick 1 0", nullptr},
    {"joystick -0.5 -1", nullptr},
    {"joystick release", nullptr},
    {"joystick", "usage: joystick RIGHT UP | joystick release"},
    {"joystick 1", "usage: joystick RIGHT UP | joystick release"},
    {"joystick right up", "usage: joystick RIGHT UP | joystick release"},
    {"joystick 1 0 2", "usage: joystick RIGHT UP | joystick release"},
    {"joystick nan 0", "usage: joystick RIGHT UP | joystick release"},
    {"joystick release now", "usage: joystick RIGHT UP | joystick release"},
    {"app background", nullptr},
    {"app foreground", nullptr},
    {"app sleep", "usage: app background|foreground"},
    {"call Dial.Reset", nullptr},
    {"call Dial.Turn 3", nullptr},
    {"call Dial.Say hello", nullptr},
    {"call Dial", "usage: call Component.Operation [ARG]"},
    {"call Dial.Turn 1 2", "usage: call Component.Operation [ARG]"},
    {"call Nothing.Reset", "no component 'Nothing' in the scene"},
    {"call Dial.Fly", "Dial has no operation 'Fly'"},
    {"call Dial.Turn", "Dial.Turn needs an argument"},
    {"call Dial.Reset 3", "Dial.Reset takes no such argument"},
    {"set field 2 1 12", nullptr},
    {"set field 3 0 1", "cell 3 0 is not on the board"},
    {"set field -1 0 1", "cell -1 0 is not on the board"},
    {"set field x 0 1", "usage: set field X Y CODE"},
    {"set field 2 1 19", nullptr},
    {"set field 2 1 20", "'20' is not a value for cell 2 1 (a cell code, 0 to 19)"},
    {"set field 2 1 -2147483648", "'-2147483648' is not a value for cell 2 1 (a cell code, 0 to 19)"},
    {"set score 5", nullptr},
    {"set timer 0.25", nullptr},
    {"set timer 0", nullptr},
    {"set timer -0.25", "'-0.25' is not a value for timer (a number of seconds, 0 or more)"},
    {"set timer inf", "'inf' is not a value for timer (a number of seconds, 0 or more)"},
    {"set Controller.timer nan", "'nan' is not a value for Controller.timer (a number of seconds, 0 or more)"},
    {"set timer 1e39", "'1e39' is not a value for timer (a number of seconds, 0 or more)"},
    {"set Controller.step 3", nullptr},
    {"set Controller.step 4", "'4' is not a value for Controller.step (a step, 0 to 3)"},
    {"set step -1", "'-1' is not a value for step (a step, 0 to 3)"},
    {"set Controller.step 99999999999", "'99999999999' is not a value for Controller.step (a step, 0 to 3)"},
    {"set speed nan", "'nan' is not a value for speed"},
    {"set Dial.ratio -inf", "'-inf' is not a value for Dial.ratio"},
    {"set Dial.ratio 1e39", "'1e39' is not a value for Dial.ratio"},
    {"set Dial.ratio -3.4e38", nullptr},
    {"set Dial.level -2147483648", nullptr},
    {"set Dial.level 2147483648", "'2147483648' is not a value for Dial.level"},
    {"call Controller.Pick 6", nullptr},
    {"call Controller.Pick 7", "'7' is not a value for Controller.Pick (an index, 0 to 6)"},
    {"call Controller.Pick -1", "'-1' is not a value for Controller.Pick (an index, 0 to 6)"},
    {"call Dial.Turn 9999999999", "Dial.Turn takes no such argument"},
    {"set Dial.level 4", nullptr},
    {"set Dial.on maybe", "'maybe' is not a value for Dial.on"},
    {"set Dial.level high", "'high' is not a value for Dial.level"},
    {"set nothing 1", "no field 'nothing'"},
    {"set Dial.nothing 1", "no field 'Dial.nothing'"},
    {"set score", "usage: set field X Y CODE | set NAME VALUE"},
    {"set pref best int 1200", nullptr},
    {"set pref speed float 0.75", nullptr},
    {"set pref language text DE", nullptr},
    {"set pref greeting text Good   day", nullptr},
    {"set pref best int high", "'high' is not a value of type int"},
    {"set pref best int 1.5", "'1.5' is not a value of type int"},
    {"set pref speed float fast", "'fast' is not a value of type float"},
    {"set pref speed float nan", "'nan' is not a value of type float"},
    {"set pref speed float 1e39", "'1e39' is not a value of type float"},
    {"set pref best int 2147483648", "'2147483648' is not a value of type int"},
    {"set pref best int -2147483649", "'-2147483649' is not a value of type int"},
    {"set pref best int 1 2", "usage: set pref KEY int|float|text VALUE"},
    {"set pref best bool true", "usage: set pref KEY int|float|text VALUE"},
    {"set pref best int", "usage: set pref KEY int|float|text VALUE"},
    {"set pref best", "usage: set pref KEY int|float|text VALUE"},
    {"print pref best", nullptr},
    {"print pref", "usage: print field|tiles|state|canvas|pref KEY"},
    {"print pref a b", "usage: print field|tiles|state|canvas|pref KEY"},
    {"print canvas", nullptr},
    {"print field", nullptr},
    {"print tiles", nullptr},
    {"print state", nullptr},
    {"print", "usage: print field|tiles|state"},
    {"print everything", "usage: print field|tiles|state"},
    {"canvas 1080x2340", nullptr},
    {"canvas 412x915", nullptr},
    {"canvas 1080X2340", "usage: canvas WxH"},
    {"canvas 1080x", "usage: canvas WxH"},
    {"canvas 0x1920", "usage: canvas WxH"},
    {"canvas 1080x-5", "usage: canvas WxH"},
    {"canvas 1080x99999999999", "usage: canvas WxH"},
    {"canvas 1080 2340", "usage: canvas WxH"},
    {"screenshot", "usage: screenshot FILE.png"},
    {"screenshot shot.png", "no screenshots here: shot.png"},
    {"jump 3", "unknown command 'jump'"},
    {"Frames 3", "unknown command 'Frames'"},
};

class ScriptDriverParsing : public ScriptDriverFixture, public ::testing::WithParamInterface<LineCase> {};

// An accepted line must also leave the error empty, and a refused one must give the expected
// reason. A line refused for some other cause would therefore still fail.
TEST_P(ScriptDriverParsing, AcceptsOrRejectsWithAClearReason) {
    const LineCase& c = GetParam();
    const bool accepted = Execute(c.line);
    if (c.errorPart == nullptr) {
        EXPECT_TRUE(accepted) << error;
        EXPECT_TRUE(error.empty());
    } else {
        EXPECT_FALSE(accepted);
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << "error was: " << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, ScriptDriverParsing, ::testing::ValuesIn(kLines));

TEST_F(ScriptDriverFixture, FramesRunsTheFramesWithTheDefaultOrGivenStep) {
    ASSERT_TRUE(Execute("frames 4"));
    ASSERT_TRUE(Execute("frames 2 0.5"));
    ASSERT_EQ(runner.runs.size(), 2u);
    // The step is compared exactly, so the driver's default has to be the very same float as 1.0f
    // / 30.0f and not a rounded decimal such as 0.0333.
    EXPECT_EQ(runner.runs[0], std::make_pair(4, 1.0f / 30.0f));
    EXPECT_EQ(runner.runs[1], std::make_pair(2, 0.5f));
    // 4 + 2 frames: starting the engine in the fixture does not count as one.
    EXPECT_EQ(engine.Clock().frame, 6u);
}

TEST_F(ScriptDriverFixture, KeyTakesEffectInTheNextFrameOnly) {
    ASSERT_TRUE(Execute("key DownArrow down"));
    // The command only queues the key. Nothing can be seen until a frame takes up its input, so a
    // script needs `frames` after `key` for it to have an effect.
    EXPECT_FALSE(engine.Keys().WasPressedThisFrame(platform::Key::DownArrow));
    ASSERT_TRUE(Execute("frames 1"));
    EXPECT_TRUE(engine.Keys().WasPressedThisFrame(platform::Key::DownArrow));
    ASSERT_TRUE(Execute("frames 1"));
    // Being pressed "this frame" lasts a single frame. The key has not been let go here, yet the
    // next frame no longer reports it.
    EXPECT_FALSE(engine.Keys().WasPressedThisFrame(platform::Key::DownArrow));
    ASSERT_TRUE(Execute("key DownArrow up"));
    ASSERT_TRUE(Execute("frames 1"));
    EXPECT_TRUE(engine.Keys().WasReleasedThisFrame(platform::Key::DownArrow));
}

TEST_F(ScriptDriverFixture, PointerIdsTellFingersApart) {
    ASSERT_TRUE(Execute("pointer down 500 500 1"));
    ASSERT_TRUE(Execute("pointer down 510 500 2"));
    ASSERT_TRUE(Execute("pointer up 500 500 1"));
    ASSERT_TRUE(Execute("frames 1"));
    // All three events are handled in one frame. Finger 1 went down and up, which is a click,
    // while finger 2 is still down on the same button and keeps it pressed.
    EXPECT_TRUE(button->IsPressed()) << "finger 2 still holds the button";
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(Execute("pointer up 510 500 2"));
    ASSERT_TRUE(Execute("frames 1"));
    EXPECT_FALSE(button->IsPressed());
    // Each finger that goes down and comes up on the button counts as its own click, so the second
    // release makes two.
    EXPECT_EQ(clicks, 2);

    ASSERT_TRUE(Execute("pointer down 500 500"));  // no id: finger 0
    // The finger leaves the button before it is lifted, so its release is no click and the count
    // stays where it was.
    ASSERT_TRUE(Execute("pointer move 900 900"));
    ASSERT_TRUE(Execute("pointer up 900 900"));
    ASSERT_TRUE(Execute("frames 1"));
    EXPECT_EQ(clicks, 2) << "the finger slid off";
}

// Like a finger's, a push reaches the joystick in the next frame's input step; pushes and
// releases before one frame take effect in the order written.
TEST_F(ScriptDriverFixture, JoystickPushesTheHostsJoystickInTheNextFrame) {
    platform::VirtualJoystick& stick = *dial->stick;
    ASSERT_TRUE(Execute("joystick 1 0"));
    // The push is still waiting for the next frame, so the stick reads as untouched.
    EXPECT_EQ(stick.Horizontal(), 0.0f);
    ASSERT_TRUE(Execute("frames 1"));
    EXPECT_EQ(stick.Horizontal(), 1.0f);
    EXPECT_EQ(stick.Vertical(), 0.0f);
    ASSERT_TRUE(Execute("frames 2"));
    EXPECT_EQ(stick.Horizontal(), 1.0f) << "the push is held until released";

    // Both commands fall before the same frame. If they were applied the other way round, the push
    // would still hold after the frame and the reading would not be 0.
    ASSERT_TRUE(Execute("joystick -0.7 0.7"));
    ASSERT_TRUE(Execute("joystick release"));
    ASSERT_TRUE(Execute("frames 1"));
    EXPECT_EQ(stick.Horizontal(), 0.0f);
    ASSERT_TRUE(Execute("joystick 0 -0.5"));
    ASSERT_TRUE(Execute("frames 1"));
    // A push of half the way down is reported as a full -1, so the reading need not equal the
    // numbers in the script.
    EXPECT_EQ(stick.Vertical(), -1.0f);

    // The host is asked again for each command, so taking the joystick away takes effect at once,
    // even for a release.
    host.joystick = nullptr;
    EXPECT_FALSE(Execute("joystick release"));
    EXPECT_EQ(error, "no joystick is in use");
}

TEST_F(ScriptDriverFixture, CallAndSetReachTheirTargets) {
    // Covers each kind of target: operations without an argument and with a number or a text,
    // application events, shared values, a bare name of the host's component, dotted names and a
    // cell. Booleans are written once as a word and once as a digit.
    for (const char* line : {"call Dial.Reset", "call Dial.Turn -2", "call Dial.Say hi", "app background",
                             "app foreground", "set score 42", "set speed 0.125", "set title Go", "set isPause false",
                             "set timer 0.75", "set Dial.level 9", "set Dial.ratio 1.5", "set Dial.on 1",
                             "set Dial.name Bob", "set field 1 0 17"}) {
        ASSERT_TRUE(Execute(line)) << line << ": " << error;
    }
    // The order is part of the check: calls and application events reach the component as soon as
    // their line runs, without any frame in between.
    EXPECT_EQ(dial->calls, (std::vector<std::string>{"Reset", "Turn -2", "Say hi", "background", "foreground"}));
    EXPECT_EQ(host.score, 42);
    EXPECT_EQ(host.speed, 0.125f);
    EXPECT_EQ(host.title, "Go");
    EXPECT_FALSE(host.isPause);
    EXPECT_EQ(controller->timer, 0.75f);
    EXPECT_EQ(dial->level, 9);
    EXPECT_EQ(dial->ratio, 1.5f);
    EXPECT_TRUE(dial->on);
    EXPECT_EQ(dial->name, "Bob");
    EXPECT_EQ(host.cells[0][1], 17);
}

TEST_F(ScriptDriverFixture, BareNamesReachOnlyTheComponentTheHostNames) {
    // The host's answer is read again for each line. Once it names Dial, `timer` is no longer
    // found, although the controller that has it is still in the scene; a dotted name would be
    // needed to reach it.
    host.bareNameComponent = "Dial";
    EXPECT_TRUE(Execute("set level 5"));
    EXPECT_EQ(dial->level, 5);
    EXPECT_FALSE(Execute("set timer 1"));
    EXPECT_EQ(error, "no field 'timer'");
    // With no component named, a bare name can only be a shared value, so the `level` that worked
    // a moment ago is now refused.
    host.bareNameComponent.clear();
    EXPECT_FALSE(Execute("set level 6"));
    EXPECT_EQ(error, "no field 'level'");
}

// Puts something into each part of the state and compares the whole line at once, so a change of
// name, order or number format anywhere in it makes this test fail.
TEST_F(ScriptDriverFixture, PrintStateShowsEveryKindOfEntryOnOneLine) {
    engine.Preferences().SetInt("bestResult", 1200);
    engine.Preferences().SetFloat("timeMoveDelay", 0.75f);
    engine.Preferences().SetString("language", "DE");
    engine.Log().Write("GAME OVER");
    // The alpha is given separately and is not full, so the colour prints with eight digits,
    // #ff8000c0. Colours that are fully opaque print with six.
    dial->title->SetColor(platform::Color::Rgb(0xFF8000, 0xC0));
    dial->picture->SetSprite(atlas.Find("frame"));
    // A picture that is switched off still appears with its sprite and colour, and only its
    // "enabled" entry turns false.
    dial->picture->SetEnabled(false);
    dial->switches[0]->SetIsOn(true);
    dial->mosaic[0]->SetSprite(atlas.Find("dot"));
    dial->mosaic[0]->SetColor(platform::Color::Rgb(0x102030));
    dial->mosaic[1]->SetSprite(9);  // not in the atlas: by its number
    // Just x and y are printed, and whole numbers lose their fraction, so -2.0 becomes -2.
    dial->mover->SetPosition({1.5f, -2.0f, 0.0f});
    dial->stick->kind = platform::JoystickKind::Floating;
    engine.Os().OpenUrl("https://stackfall.example/");
    // The inner call has to finish first to supply the argument, so the record holds FindClass and
    // then GetStatic, whose "on" is the class found before.
    engine.Bridge().GetStatic(engine.Bridge().FindClass("android.content.Intent"), "ACTION_SEND");
    platform::HouseAds& ads = *engine.OwnHouseAds();
    ads.SetCreative("unit", {atlas.Find("frame"), "https://x.example/"});
    // The view is made first and its result handed straight to LoadAd. The record shows that link:
    // the first call gives "1" and the second takes "1" as its argument.
    ads.LoadAd(ads.CreateBannerView("unit", {1080, 160}, platform::AdPosition::Top), {});
    engine.Notices().Show({"dot", "copied", 2.0f});
    ASSERT_TRUE(Execute("print state"));
    // Shared values and component fields keep the order in which they were registered. The named
    // groups are sorted instead: text_digits comes before text_title though the dial registers the
    // title first, and "language" before "timeMoveDelay" though it was stored last.
    EXPECT_EQ(out.str(),
              "{\"isPause\":true,\"score\":0,\"speed\":0.5,\"title\":\"t\","
              "\"Dial.level\":1,\"Dial.ratio\":0.25,\"Dial.on\":false,\"Dial.name\":\"dial\","
              "\"Controller.timer\":0,\"Controller.step\":0,"
              "\"VirtualJoystick.baseRadius\":128,\"VirtualJoystick.handleRange\":1,\"VirtualJoystick.deadZone\":0.2,"
              "\"VirtualJoystick.interactable\":true,\"VirtualJoystick.horizontal\":0,\"VirtualJoystick.vertical\":0,"
              "\"shown\":[\"GO_panel\"],"
              "\"texts\":{\"text_digits[0]\":\"0\",\"text_digits[1]\":\"7\",\"text_title\":\"Hello\"},"
              "\"labelColors\":{\"text_digits[0]\":\"#ffffff\",\"text_digits[1]\":\"#ffffff\",\"text_title\":\"#ff8000c0\"},"
              "\"images\":{\"img_picture\":{\"sprite\":\"frame\",\"color\":\"#ffffff\",\"enabled\":false}},"
              "\"toggles\":{\"toggle_switches[0]\":true,\"toggle_switches[1]\":false},"
              "\"spriteViews\":{\"sr_mosaic\":[{\"sprite\":\"dot\",\"color\":\"#102030\"},{\"sprite\":9,\"color\":\"#ffffff\"},"
              "{\"sprite\":null,\"color\":\"#ffffff\"}]},"
              "\"positions\":{\"GO_mover\":{\"x\":1.5,\"y\":-2}},"
              "\"joysticks\":{\"joystick\":{\"object\":\"Stick\",\"kind\":\"floating\"},\"joystickUnused\":null},"
              "\"prefs\":{\"bestResult\":1200,\"language\":\"DE\",\"timeMoveDelay\":0.75},"
              "\"audio\":{\"Speaker\":{\"clip\":null,\"playing\":false,\"volume\":1}},"
              "\"log\":[\"GAME OVER\"],\"openedUrls\":[\"https://stackfall.example/\"],"
              "\"bridge\":{\"calls\":[{\"op\":\"FindClass\",\"on\":null,\"name\":\"android.content.Intent\",\"args\":[],"
              "\"result\":{\"object\":\"android.content.Intent\"}},{\"op\":\"GetStatic\",\"on\":{\"object\":"
              "\"android.content.Intent\"},\"name\":\"ACTION_SEND\",\"args\":[],\"result\":\"android.intent.action.SEND\"}],"
              "\"shared\":[]},"
              "\"ads\":{\"calls\":[{\"op\":\"CreateBannerView\",\"args\":[\"unit\",\"1080x160\",\"top\"],\"result\":\"1\"},"
              "{\"op\":\"LoadAd\",\"args\":[\"1\"],\"result\":null}],\"banners\":[{\"id\":1,\"adUnitId\":\"unit\",\"x\":0,"
              "\"y\":0,\"w\":1080,\"h\":160,\"creative\":\"frame\",\"link\":\"https://x.example/\"}]},"
              "\"notice\":{\"icon\":\"dot\",\"text\":\"copied\"}}\n");
}

TEST_F(ScriptDriverFixture, SetPrefStoresOneKeyOfEveryTypeAndPrintPrefPrintsItOrNull) {
    // The lines run in this order on purpose: `best` is printed before it exists, then as an int,
    // then after a float has replaced it, which shows that a key can change its type. The two
    // blanks in "Deutsch  (DE)" come back as one, because the text is put together again from the
    // line's words.
    for (const char* line : {"print pref best", "set pref best int 1200", "set pref speed float 0.8",
                             "set pref language text Deutsch  (DE)", "print pref best", "print pref speed",
                             "print pref language", "set pref best float 2.5", "print pref best", "print pref none"}) {
        ASSERT_TRUE(Execute(line)) << line << ": " << error;
    }
    EXPECT_EQ(out.str(),
              "{\"best\":null}\n{\"best\":1200}\n{\"speed\":0.8}\n{\"language\":\"Deutsch (DE)\"}\n{\"best\":2.5}\n"
              "{\"none\":null}\n");
    // The stored value is the float 0.8f, while the printed line shows 0.8 and not the longer
    // digits the float would have as a double.
    EXPECT_EQ(engine.Preferences().GetFloat("speed"), 0.8f);
    EXPECT_EQ(engine.Preferences().GetString("language"), "Deutsch (DE)");
}

// Counts the writes the driver asks of the store.
class FlushCountingStore : public platform::MemoryPreferenceStore {
public:
    // Only counts, without calling the base class, since the number of requests is all the test
    // needs.
    void Flush() override { ++flushes; }
    int flushes = 0;
};

TEST(ScriptDriverPreferences, SetPrefReachesTheEnginesStoreAndWritesItAtOnce) {
    // The store is declared before the engine, which gets only its address, so it is still alive
    // when the engine is destroyed.
    FlushCountingStore store;
    platform::EngineServices services;
    services.preferences = &store;
    platform::Engine engine(services, 1);
    engine.Start();
    FakeHost host;
    RecordingRunner runner(engine);
    std::ostringstream out;
    std::ostringstream err;
    platform::ScriptDriver driver(engine, host, runner, out, err);
    // The script has no `frames` line, so the one write that is counted can only come from `set
    // pref` itself. The `print pref` after it adds none.
    std::istringstream script("set pref bestResult int 300\nprint pref bestResult\n");
    EXPECT_EQ(driver.Run(script), 0) << err.str();
    EXPECT_EQ(store.GetInt("bestResult"), 300);
    EXPECT_EQ(store.flushes, 1) << "written before the next frame";
    EXPECT_EQ(out.str(), "{\"bestResult\":300}\n");
}

// Each print ends its own line, so a program that reads the output can take one JSON value per
// line.
TEST_F(ScriptDriverFixture, PrintFieldAndTilesWriteTheHostsJsonOnALineEach) {
    ASSERT_TRUE(Execute("print field"));
    ASSERT_TRUE(Execute("print tiles"));
    EXPECT_EQ(out.str(), "{\"field\":\"fake\"}\n{\"tiles\":\"fake\"}\n");
}

TEST_F(ScriptDriverFixture, RunStopsAtTheFirstBadLineWithItsNumberAndExitCodeTwo) {
    std::istringstream script(
        "# start\n"
        "set score 3\n"
        "print field\n"
        "jump 3\n"
        "set score 4\n"
        "print field\n");
    EXPECT_EQ(driver.Run(script), 2);
    EXPECT_EQ(err.str(), "script line 4: unknown command 'jump' (frames, key, pointer, joystick, app, call, set, print, canvas, screenshot)\n");
    EXPECT_EQ(out.str(), "{\"field\":\"fake\"}\n") << "lines before the bad one ran, none after it";
    // The score of 3 and the single printed field show the same thing from two sides: the lines
    // after the bad one had no effect.
    EXPECT_EQ(host.score, 3);
}

// A value that is refused changes nothing: the field keeps what it held, the operation is not called.
TEST_F(ScriptDriverFixture, ARefusedValueLeavesItsTargetAsItWas) {
    // Half of these begin with a good number, like 0.5x, 2s and 7x. A parser that stopped at the
    // first odd character would store 0.5, 2 or 7, so the whole word has to be a number. The
    // others are numbers outside what their entry takes.
    for (const char* line : {"set Dial.ratio 0.5x", "set Dial.ratio inf", "set timer -1", "set timer 2s",
                             "set Controller.step 9", "set Dial.level 7x", "call Controller.Pick 70"}) {
        EXPECT_FALSE(Execute(line)) << line;
    }
    EXPECT_EQ(dial->ratio, 0.25f);
    EXPECT_EQ(dial->level, 1);
    EXPECT_EQ(controller->timer, 0.0f);
    EXPECT_EQ(controller->step, 0);
    EXPECT_TRUE(controller->picked.empty());
}

// No command is longer than a few hundred bytes: a longer line is refused, named by its number and
// its start (escaped, cut), without being held whole; a comment of any length is skipped.
TEST_F(ScriptDriverFixture, RunRefusesALineTooLongForACommandAndSkipsALongComment) {
    // Each comment is over 300000 bytes, far past the limit for a command. The second one is put
    // behind two blanks, so a comment must also be recognised when the line does not start with
    // its sign.
    const std::string longComment = "# " + std::string(300'000, 'c');
    std::istringstream script("set score 1\n" + longComment + "\n  " + longComment + "\nset score 2\nprint field\n" +
                              "set pref note text \x1b[31m" + std::string(platform::kScriptLineLength, 'x') + "\n" +
                              "set score 3\n");
    EXPECT_EQ(driver.Run(script), 2);
    // The long comments count as one line each, which makes the refused one number 6. Its excerpt
    // covers the first 40 bytes, with the escape byte written out as \x1B, so the message cannot
    // change the colours of the terminal it is printed on.
    EXPECT_EQ(err.str(), "script line 6: a line longer than 4096 bytes, which no command is: "
                         "'set pref note text \\x1B[31mxxxxxxxxxxxxxxxx'...\n");
    EXPECT_EQ(out.str(), "{\"field\":\"fake\"}\n");
    EXPECT_EQ(host.score, 2) << "the lines after the long comments ran, none after the long line";
    // The line is refused before any of it is carried out, so not even a shortened preference is
    // stored.
    EXPECT_FALSE(engine.Preferences().HasKey("note"));

    // The longest line a command may have is taken.
    std::istringstream longest("set title " + std::string(platform::kScriptLineLength - 10, 'x') + "\n");
    // "set title " has 10 bytes, so this line is exactly as long as the limit allows; the line end
    // is not counted.
    EXPECT_EQ(driver.Run(longest), 0) << err.str();
    EXPECT_EQ(host.title.size(), platform::kScriptLineLength - 10);
}

TEST_F(ScriptDriverFixture, RunOfAGoodScriptReturnsZero) {
    // The last command must run although no line end follows it.
    std::istringstream script("frames 2\n\n# nothing\nset score 8\nprint field");  // no final newline
    EXPECT_EQ(driver.Run(script), 0);
    EXPECT_TRUE(err.str().empty());
    EXPECT_EQ(out.str(), "{\"field\":\"fake\"}\n");
    EXPECT_EQ(host.score, 8);
}

// The browser hands the driver its script as a text and keeps what it prints (no streams): every
// script runs there as it runs from a stream, line for line, printed and refused alike.
TEST_F(ScriptDriverFixture, AScriptInATextRunsAsFromAStream) {
    // With its 10 leading bytes this command is 10 over the limit, so it is refused and the score
    // of 9 behind it must never be set.
    const std::string longLine = "set title " + std::string(platform::kScriptLineLength, 'x') + "\nset score 9\n";
    const std::string scripts[] = {
        "set score 3\nprint field\njump 3\nprint field\n",
        "frames 2\n\n# nothing\nset score 8\nprint field",  // no final newline
        "set\tscore\v 5\f\r\n  print   field  \nprint tiles\n",
        "# " + std::string(300'000, 'c') + "\nset score 2\nprint field\n" + longLine,
        "",
        "\n\n",
    };
    for (const std::string& script : scripts) {
        // Every script runs twice on the same engine and host, first from a stream as the
        // reference and then from a text. Printed lines, refusals, exit code and score have to
        // agree, which also covers scripts that fail halfway.
        std::istringstream lines(script);
        // The fixture's streams keep everything written to them, so they are emptied to hold the
        // output of this script alone.
        out.str("");
        err.str("");
        const int status = driver.Run(lines);
        const int scoreAfter = host.score;

        // Reset so that the second run has to set the score itself; otherwise the value left by
        // the first would hide a command that did nothing.
        host.score = 0;
        platform::TextKept printed;
        platform::TextKept refused;
        // A second driver is needed because the places to print to are fixed when it is made. It
        // works on the same engine and host as the first.
        platform::ScriptDriver inText(engine, host, runner, printed, refused);
        platform::TextSource text(script);
        EXPECT_EQ(inText.Run(text), status) << script.substr(0, 60);
        EXPECT_EQ(printed.text, out.str()) << script.substr(0, 60);
        EXPECT_EQ(refused.text, err.str()) << script.substr(0, 60);
        EXPECT_EQ(host.score, scoreAfter) << script.substr(0, 60);
        // The next script must start from 0 as well, since several of them never set a score.
        host.score = 0;
    }
}

// A line's words as a stream's `>>` reads them (what the driver and the replay reader split by).
TEST(ScriptWords, SplitAsAStreamReadsWords) {
    // The length given to the last text keeps the zero byte inside it. That byte is no blank, so
    // "a", zero and "b" are one word; the control byte and the two bytes of a letter beyond ASCII
    // do not split words either.
    const std::string texts[] = {"", " ", "a", " a ", "set  score\t3", "\v\fkey\rA\ndown\n", "x\x01y \xc3\xa9 z",
                                 std::string("a\0b c", 5)};
    for (const std::string& text : texts) {
        std::istringstream stream(text);
        std::vector<std::string> expected;
        // The standard stream supplies the expected words, so the test needs no hand-written list
        // that could itself be wrong about which characters count as blanks.
        for (std::string word; stream >> word;) expected.push_back(word);
        EXPECT_EQ(platform::Words(text), expected) << text;
    }
}

}  // namespace
