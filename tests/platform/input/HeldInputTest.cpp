// What a player holds, whatever backend reads it: a game key held by the keyboard and by controllers
// at once goes down with its first holder and up with its last; a controller's buttons and stick as
// the game's keys; the mouse and the fingers as pointers; everything let go at once.
#include "platform/input/HeldInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/ControllerKeys.h"

namespace {

using platform::HeldInput;
using platform::Key;
using platform::PadButton;
using platform::PadKeys;
using platform::PointerEvent;
using platform::PointerPhase;
using platform::PointerTable;
using platform::Vec2;

// Spelled out so that a failed comparison shows key names instead of numbers. The order is kept,
// so both sides must list their keys alike.
std::string Names(const std::vector<Key>& keys) {
    std::string names;
    for (const Key key : keys) names += std::string(platform::KeyName(key)) + " ";
    return names;
}

// The keyboard and two controllers over one set of held keys.
struct Rig {
    // Order matters: input is built on keyboard, and keys refers into input. The controllers carry
    // different numbers, which keeps their holds on one key apart.
    platform::Keyboard keyboard;
    HeldInput input{keyboard};
    PadKeys pad0{0};
    PadKeys pad1{1};
    platform::HeldKeys& keys = input.Keys();
};

// One frame: what the devices do before it, then the keys pressed, released and held in it.
struct FrameStep {
    // May be left empty where the step goes to Check alone, which reads the three lists and does
    // not call it.
    std::function<void(Rig&)> input;
    std::vector<Key> pressed;
    std::vector<Key> released;
    std::vector<Key> held;
};

struct HeldCase {
    const char* what;
    std::vector<FrameStep> frames;
};

// Judges the frame already begun, so BeginFrame must have run after the step's input. It asks
// about every key rather than just the expected ones, so a stray press, release or hold fails too.
void Check(const Rig& rig, const FrameStep& frame) {
    std::vector<Key> pressed;
    std::vector<Key> released;
    std::vector<Key> held;
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        if (rig.keyboard.WasPressedThisFrame(key)) pressed.push_back(key);
        if (rig.keyboard.WasReleasedThisFrame(key)) released.push_back(key);
        if (rig.keyboard.IsHeld(key)) held.push_back(key);
        EXPECT_EQ(rig.keys.IsHeld(key), rig.keyboard.IsHeld(key)) << platform::KeyName(key);
    }
    // The loop above gathers keys in enum order; sorting a copy of the expected ones lets a case
    // list them in any order.
    const auto sorted = [](std::vector<Key> keys) {
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    EXPECT_EQ(Names(pressed), Names(sorted(frame.pressed))) << "pressed";
    EXPECT_EQ(Names(released), Names(sorted(frame.released))) << "released";
    EXPECT_EQ(Names(held), Names(sorted(frame.held))) << "held";
}

// Each case is a run of frames on one rig, so holds carry over. A press is expected just in the
// frame where a key gains its first holder, and a release where it loses its last; a hold added or
// dropped in between changes neither list.
TEST(HeldKeys, AKeyGoesDownWithItsFirstHolderAndUpWithItsLast) {
    constexpr Key Left = Key::LeftArrow;
    constexpr Key Right = Key::RightArrow;
    constexpr Key Down = Key::DownArrow;
    const HeldCase cases[] = {
        {"the keyboard's repeats are no new press",
         {{[](Rig& r) { r.keys.FromKeyboard(Down, true); }, {Down}, {}, {Down}},
          {[](Rig& r) { r.keys.FromKeyboard(Down, true); }, {}, {}, {Down}},
          {[](Rig& r) { r.keys.FromKeyboard(Down, false); }, {}, {Down}, {}}}},
        {"the keyboard first, let go first, while the D-pad holds on",
         {{[](Rig& r) { r.keys.FromKeyboard(Left, true); }, {Left}, {}, {Left}},
          {[](Rig& r) { r.pad0.Button(PadButton::DpadLeft, true, r.keys); }, {}, {}, {Left}},
          {[](Rig& r) { r.keys.FromKeyboard(Left, false); }, {}, {}, {Left}},
          {[](Rig& r) { r.pad0.Button(PadButton::DpadLeft, false, r.keys); }, {}, {Left}, {}}}},
        {"the D-pad and the stick of one controller, and the keyboard",
         {{[](Rig& r) {
               // Three holds on DownArrow in one frame make one press. The D-pad and the stick
               // count apart even on one controller; a positive y is down.
               r.pad0.Button(PadButton::DpadDown, true, r.keys);
               r.pad0.Stick(0.0f, 1.0f, r.keys);
               r.keys.FromKeyboard(Down, true);
           },
           {Down}, {}, {Down}},
          {[](Rig& r) {
               // Two of the three holders leave, so the stick alone keeps the key down. The
               // release comes in the next frame, when the stick returns to the centre.
               r.pad0.Button(PadButton::DpadDown, false, r.keys);
               r.keys.FromKeyboard(Down, false);
           },
           {}, {}, {Down}},
          {[](Rig& r) { r.pad0.Stick(0.0f, 0.0f, r.keys); }, {}, {Down}, {}}}},
        {"two controllers hold a key apart",
         {{[](Rig& r) {
               // A is E on both controllers. When the first lets go, the second's hold must
               // remain, which would fail if controllers shared one hold.
               r.pad0.Button(PadButton::A, true, r.keys);
               r.pad1.Button(PadButton::A, true, r.keys);
           },
           {Key::E}, {}, {Key::E}},
          {[](Rig& r) { r.pad0.Button(PadButton::A, false, r.keys); }, {}, {}, {Key::E}},
          {[](Rig& r) { r.pad1.Button(PadButton::A, false, r.keys); }, {}, {Key::E}, {}}}},
        {"a holder letting go of what it does not hold changes nothing",
         {{[](Rig& r) { r.keys.FromKeyboard(Right, true); }, {Right}, {}, {Right}},
          {[](Rig& r) {
               // Neither control held RightArrow, so these must not use up the keyboard's hold; a
               // bare count of downs and ups would drop to zero here.
               r.pad0.Button(PadButton::DpadRight, false, r.keys);
               r.pad1.Stick(0.0f, 0.0f, r.keys);
           },
           {}, {}, {Right}}}},
        {"unplugged, a controller lets go of what it held; the keyboard's stay",
         {{[](Rig& r) {
               // After pad0 lets go, RightArrow survives through the keyboard and Escape through
               // pad1, so just Q and DownArrow are released.
               r.keys.FromKeyboard(Right, true);
               r.pad0.Button(PadButton::DpadRight, true, r.keys);
               r.pad0.Button(PadButton::B, true, r.keys);
               r.pad0.Stick(0.0f, 0.9f, r.keys);
               r.pad1.Button(PadButton::Start, true, r.keys);
           },
           {Right, Key::Q, Down, Key::Escape}, {}, {Right, Key::Q, Down, Key::Escape}},
          {[](Rig& r) { r.pad0.LetGoAll(r.keys); }, {}, {Key::Q, Down}, {Right, Key::Escape}}}},
        {"all let go: a release after it is no edge, a new press is a press",
         {{[](Rig& r) {
               // The next frame lets go through the shared keys, whoever holds them, so the
               // keyboard's key and the controller's are released together.
               r.keys.FromKeyboard(Down, true);
               r.pad0.Button(PadButton::DpadLeft, true, r.keys);
           },
           {Down, Left}, {}, {Down, Left}},
          {[](Rig& r) { r.keys.LetGoAll(); }, {}, {Down, Left}, {}},
          {[](Rig& r) {
               // The devices report their own releases after the holds are gone, so no second
               // release may appear. The D-pad must still be able to press afresh in the frame
               // after.
               r.keys.FromKeyboard(Down, false);
               r.pad0.Button(PadButton::DpadLeft, false, r.keys);
           },
           {}, {}, {}},
          {[](Rig& r) { r.pad0.Button(PadButton::DpadLeft, true, r.keys); }, {Left}, {}, {Left}}}},
    };
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "frame " << i);
            c.frames[i].input(rig);
            // Comes after the input, so that what the devices just did shows up as this frame's
            // presses and releases.
            rig.keyboard.BeginFrame();
            Check(rig, c.frames[i]);
        }
    }
}

// Walks the whole enum, so a button added to it must either get its key in the switch or press
// nothing.
TEST(ControllerKeys, EveryButtonOfTheGameHoldsItsKeyAndTheOthersNone) {
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
        const PadButton button = static_cast<PadButton>(b);
        SCOPED_TRACE(b);
        std::optional<Key> expected;
        switch (button) {
            case PadButton::DpadLeft: expected = Key::LeftArrow; break;
            case PadButton::DpadRight: expected = Key::RightArrow; break;
            case PadButton::DpadDown: expected = Key::DownArrow; break;
            case PadButton::A: expected = Key::E; break;
            case PadButton::B: expected = Key::Q; break;
            case PadButton::Start: expected = Key::Escape; break;
            default: break;  // the D-pad's up, X, Y, Back, the shoulders, the sticks' buttons, Guide
        }
        EXPECT_EQ(platform::KeyForPadButton(button), expected);
        Rig rig;
        rig.pad0.Button(button, true, rig.keys);
        rig.keyboard.BeginFrame();
        Check(rig, FrameStep{{}, expected ? std::vector<Key>{*expected} : std::vector<Key>{}, {},
                             expected ? std::vector<Key>{*expected} : std::vector<Key>{}});
        rig.pad0.Button(button, false, rig.keys);
        rig.keyboard.BeginFrame();
        Check(rig, FrameStep{{}, {}, expected ? std::vector<Key>{*expected} : std::vector<Key>{}, {}});
    }
}

TEST(ControllerKeys, TheLeftStickMovesAndFallsFastWithADeadZoneAndUpDoesNothing) {
    struct StickStep {
        float x;
        float y;
        std::vector<Key> held;
    };
    // One rig takes these in order, so each step starts from the keys the last one held. 0.3
    // sideways is too little and 0.7 is enough; the steps leave open where between them the limit
    // lies.
    const std::vector<StickStep> steps = {
        {-0.3f, 0.2f, {}},  // resting off centre
        {-0.8f, 0.1f, {Key::LeftArrow}},
        {0.2f, 0.9f, {Key::DownArrow}},  // straight on to down: left let go
        {0.0f, 0.0f, {}},
        {0.7f, 0.0f, {Key::RightArrow}},
        {-0.9f, 0.0f, {Key::LeftArrow}},  // flicked across
        {0.0f, -0.9f, {}},               // up
        {0.0f, 0.0f, {}},
    };
    Rig rig;
    for (const StickStep& step : steps) {
        SCOPED_TRACE(testing::Message() << "at " << step.x << ", " << step.y);
        // One call must both drop the old direction and take the new: going from 0.7 to -0.9 the
        // stick reports no centre, yet RightArrow must be gone and LeftArrow held.
        rig.pad0.Stick(step.x, step.y, rig.keys);
        rig.keyboard.BeginFrame();
        std::vector<Key> held;
        for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
            if (rig.keyboard.IsHeld(static_cast<Key>(k))) held.push_back(static_cast<Key>(k));
        }
        EXPECT_EQ(Names(held), Names(step.held));
    }
}

// Cuts the coordinates to whole numbers, which loses nothing for the positions used here.
std::string Text(const PointerEvent& event) {
    const char* phase = event.phase == PointerPhase::Down ? "down" : event.phase == PointerPhase::Move ? "move" : "up";
    return std::to_string(event.pointer) + " " + phase + " " + std::to_string(static_cast<int>(event.x)) + "," +
           std::to_string(static_cast<int>(event.y));
}

std::string Text(const std::optional<PointerEvent>& event) { return event ? Text(*event) : "none"; }

TEST(PointerTable, EachFingerIsAPointerOfItsOwnFromOneUp) {
    PointerTable pointers;
    // A finger is known by its device and number together, so {1, 17} and {2, 17} are two fingers.
    const PointerTable::FingerId first{1, 17};
    const PointerTable::FingerId second{1, 3};
    const PointerTable::FingerId otherDevice{2, 17};  // the same number on another touch device
    EXPECT_EQ(Text(pointers.Finger(first, PointerPhase::Down, {540, 960})), "1 down 540,960");
    EXPECT_EQ(Text(pointers.Finger(second, PointerPhase::Down, {10, 20})), "2 down 10,20");
    EXPECT_EQ(Text(pointers.Finger(otherDevice, PointerPhase::Down, {30, 40})), "3 down 30,40");
    EXPECT_EQ(Text(pointers.Finger(first, PointerPhase::Down, {0, 0})), "none");  // already down
    EXPECT_EQ(Text(pointers.Finger(first, PointerPhase::Move, {550, 970})), "1 move 550,970");
    EXPECT_EQ(Text(pointers.Finger(first, PointerPhase::Up, {560, 980})), "1 up 560,980");
    EXPECT_EQ(Text(pointers.Finger(first, PointerPhase::Move, {0, 0})), "none");  // not down any more
    EXPECT_EQ(Text(pointers.Finger(first, PointerPhase::Up, {0, 0})), "none");
    // Pointers 2 and 3 are still down, so this finger gets 1, freed by the lift above; the next
    // one finds 1 to 3 taken and gets 4.
    EXPECT_EQ(Text(pointers.Finger({1, 9}, PointerPhase::Down, {5, 5})), "1 down 5,5");  // the free id again
    EXPECT_EQ(Text(pointers.Finger({1, 8}, PointerPhase::Down, {6, 6})), "4 down 6,6");
    EXPECT_TRUE(pointers.AnyFingerDown());
    EXPECT_FALSE(pointers.MouseDown());
}

TEST(PointerTable, TheMouseIsPointerZeroAndAFingerAnotherOne) {
    PointerTable pointers;
    EXPECT_EQ(Text(pointers.Mouse(PointerPhase::Move, {1, 1})), "none");  // moves with no button down
    EXPECT_EQ(Text(pointers.Mouse(PointerPhase::Up, {1, 1})), "none");    // a stray up
    EXPECT_EQ(Text(pointers.Mouse(PointerPhase::Down, {540, 480})), "0 down 540,480");
    EXPECT_EQ(Text(pointers.Mouse(PointerPhase::Down, {540, 480})), "none");  // a second down
    // The finger's ids are both zero, yet pointer 0 is kept for the mouse, so it becomes 1.
    EXPECT_EQ(Text(pointers.Finger({0, 0}, PointerPhase::Down, {940, 1790})), "1 down 940,1790");
    EXPECT_EQ(Text(pointers.Mouse(PointerPhase::Move, {10, 10})), "0 move 10,10");
    EXPECT_EQ(Text(pointers.Finger({0, 0}, PointerPhase::Up, {940, 1790})), "1 up 940,1790");
    EXPECT_TRUE(pointers.MouseDown());
    EXPECT_EQ(Text(pointers.Mouse(PointerPhase::Up, {12, 12})), "0 up 12,12");
    EXPECT_EQ(Text(pointers.Mouse(PointerPhase::Up, {12, 12})), "none");
    EXPECT_FALSE(pointers.MouseDown());
}

TEST(HeldInput, LettingGoOfEverythingLiftsEachPointerWhereItWasThenTheKeys) {
    platform::Keyboard keyboard;
    HeldInput input(keyboard);
    std::vector<std::string> heard;
    // Keys and pointers report into one list, so the order between the two kinds can be checked.
    // The observer hears changes without a BeginFrame.
    keyboard.ObserveQueue([&heard](Key key, bool down) {
        heard.push_back(std::string("key ") + std::string(platform::KeyName(key)) + (down ? " down" : " up"));
    });
    PadKeys pad(0);
    input.Keys().FromKeyboard(Key::S, true);
    pad.Button(PadButton::DpadLeft, true, input.Keys());
    input.Keys().FromKeyboard(Key::DownArrow, true);
    // This finger becomes pointer 1, and the one after the mouse pointer 2. The move matters: the
    // lift must carry the last position, 110,210, not the 100,200 where it went down.
    input.Pointers().Finger({1, 5}, PointerPhase::Down, {100, 200});
    input.Pointers().Finger({1, 5}, PointerPhase::Move, {110, 210});
    input.Pointers().Mouse(PointerPhase::Down, {300, 400});
    input.Pointers().Mouse(PointerPhase::Move, {310, 410});
    input.Pointers().Finger({1, 2}, PointerPhase::Down, {500, 600});
    heard.clear();
    input.LetGoAll([&heard](const PointerEvent& lift) { heard.push_back("pointer " + Text(lift)); });
    // After the mouse, finger {1, 2} is lifted before {1, 5}, although {1, 5} touched first and
    // has the lower pointer number. The keys do not follow the order pressed either, which was S,
    // LeftArrow, DownArrow.
    const std::vector<std::string> expected = {
        "pointer 0 up 310,410", "pointer 2 up 500,600", "pointer 1 up 110,210",
        "key LeftArrow up",     "key DownArrow up",     "key S up",
    };
    EXPECT_EQ(heard, expected);
    heard.clear();
    // The first call must have cleared its own records, or pointers and keys would be lifted
    // twice.
    input.LetGoAll([&heard](const PointerEvent& lift) { heard.push_back("pointer " + Text(lift)); });
    EXPECT_TRUE(heard.empty());  // nothing left to let go
    EXPECT_FALSE(input.Pointers().MouseDown() || input.Pointers().AnyFingerDown());
}

}  // namespace
