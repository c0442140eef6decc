// Keyboard edges: a key is "pressed" or "released this frame" in the frame after its transition
// only; repeats of a held key and releases of a key that is up are ignored.
#include "platform/input/Keyboard.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::Key;
using platform::Keyboard;

// One step of a case: "d" queues a key-down, "u" a key-up, "|" runs a frame and checks it.
struct FrameExpectation {
    bool pressed;
    bool released;
    bool held;
};

// `frames` needs one entry per "|" in `steps`, in the same order; the test fails when the two
// counts differ in either direction.
struct EdgeCase {
    const char* label;
    const char* steps;
    std::vector<FrameExpectation> frames;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case is reported by
// its label. It has to stay in the namespace of `EdgeCase`.
void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.label; }

// Events queued between two frames are not merged into one state. In "du|||" both arrive before
// frame 1, yet frame 1 shows the press with the key held and frame 2 shows the release. Likewise
// "d|ud||" spreads its up and down over frames 2 and 3, so each edge can be seen by a caller that
// looks once a frame.
const EdgeCase kEdgeCases[] = {
    {"down: pressed in the next frame only", "d|||", {{true, false, true}, {false, false, true}, {false, false, true}}},
    {"down then up: released in the frame after the up", "d||u||",
     {{true, false, true}, {false, false, true}, {false, true, false}, {false, false, false}}},
    {"repeats before the frame count once", "ddd||", {{true, false, true}, {false, false, true}}},
    {"repeat while held is ignored", "d|d|d|", {{true, false, true}, {false, false, true}, {false, false, true}}},
    {"up while up is ignored", "u|", {{false, false, false}}},
    {"a tap between two frames: pressed in one frame, released in the next", "du|||",
     {{true, false, true}, {false, true, false}, {false, false, false}}},
    {"up and down again between frames: released, then pressed again", "d|ud||",
     {{true, false, true}, {false, true, false}, {true, false, true}}},
    {"no frame in between: no edge is lost", "d|u|d|",
     {{true, false, true}, {false, true, false}, {true, false, true}}},
};

class KeyboardEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(KeyboardEdges, EdgesLastOneFrame) {
    const EdgeCase& c = GetParam();
    Keyboard keyboard;
    std::size_t frame = 0;
    for (const char* step = c.steps; *step != '\0'; ++step) {
        if (*step == 'd') keyboard.QueueDown(Key::S);
        if (*step == 'u') keyboard.QueueUp(Key::S);
        if (*step != '|') continue;
        // Queued events take effect here, so the queries below describe the frame just begun.
        keyboard.BeginFrame();
        // An ASSERT leaves the test body at once, which keeps a case with too many "|" from
        // indexing past the end of `frames`.
        ASSERT_LT(frame, c.frames.size());
        const FrameExpectation& expected = c.frames[frame];
        SCOPED_TRACE("frame " + std::to_string(frame + 1));
        EXPECT_EQ(keyboard.WasPressedThisFrame(Key::S), expected.pressed);
        EXPECT_EQ(keyboard.WasReleasedThisFrame(Key::S), expected.released);
        EXPECT_EQ(keyboard.IsHeld(Key::S), expected.held);
        EXPECT_FALSE(keyboard.WasPressedThisFrame(Key::DownArrow)) << "other keys are untouched";
        ++frame;
    }
    // The check inside the loop catches surplus frames; this one catches expectations that no "|"
    // ever reached.
    EXPECT_EQ(frame, c.frames.size());
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardEdges, ::testing::ValuesIn(kEdgeCases));

TEST(KeyboardNames, EveryKeyHasTheNameTheScriptsUse) {
    const std::vector<std::string> names = {"LeftArrow", "RightArrow", "DownArrow",   "UpArrow",      "A",
                                            "D",         "S",          "E",           "Q",            "LeftAlt",
                                            "RightAlt",  "LeftControl", "RightControl", "Escape"};
    // The list follows the enum's order, since the loop casts each index to a `Key`. A key added
    // to the enum needs its name at the matching place here, or this stops the test before the
    // loop.
    ASSERT_EQ(names.size(), static_cast<std::size_t>(Key::Count));
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Key key = static_cast<Key>(i);
        EXPECT_EQ(platform::KeyName(key), names[i]);
        EXPECT_EQ(platform::KeyFromName(names[i]), key);
    }
    EXPECT_EQ(platform::KeyFromName("Space"), std::nullopt);
    EXPECT_EQ(platform::KeyFromName("s"), std::nullopt) << "names are case-sensitive";
}

}  // namespace
