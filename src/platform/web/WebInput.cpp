/*
 * Turns browser key codes, gamepad readings, touches and mouse events into changes of one shared
 * HeldInput. Keys and pads act directly on its held keys, while Touch and Mouse hand back a
 * pointer event, if there is one, for the caller to pass on. Pads arrive as whole readings, so
 * each is compared with the one before to find what changed. Touch also records its time, which
 * Mouse uses to recognise copied events.
 */
#include "platform/web/WebInput.h"

#include <algorithm>
#include <array>

namespace platform::web {

namespace {
struct KeyBinding {
    std::string_view code;
    platform::Key key;
};

constexpr std::array<KeyBinding, 14> kKeyBindings = {{
    {"ArrowLeft", Key::LeftArrow},      {"ArrowRight", Key::RightArrow},
    {"ArrowDown", Key::DownArrow},      {"ArrowUp", Key::UpArrow},
    {"KeyA", Key::A},                   {"KeyD", Key::D},
    {"KeyS", Key::S},                   {"KeyE", Key::E},
    {"KeyQ", Key::Q},                   {"AltLeft", Key::LeftAlt},
    {"AltRight", Key::RightAlt},        {"ControlLeft", Key::LeftControl},
    {"ControlRight", Key::RightControl}, {"Escape", Key::Escape},
}};

struct StandardButton {
    int index;  // bit of GamepadState::buttons
    PadButton button;
};

// The standard mapping's buttons (its triggers, 6 and 7, do nothing), in the order in which a pad's
// changes of one reading reach the keys: the D-pad's, A, B and Start first.
constexpr std::array<StandardButton, 15> kStandardButtons = {{
    {14, PadButton::DpadLeft},     {15, PadButton::DpadRight},     {13, PadButton::DpadDown},
    {0, PadButton::A},             {1, PadButton::B},              {9, PadButton::Start},
    {2, PadButton::X},             {3, PadButton::Y},              {4, PadButton::LeftShoulder},
    {5, PadButton::RightShoulder}, {8, PadButton::Back},           {10, PadButton::LeftStick},
    {11, PadButton::RightStick},   {12, PadButton::DpadUp},        {16, PadButton::Guide},
}};
}  // namespace

// Matches the code exactly, case included; one outside the table, such as "KeyB", gives no key,
// and Key then leaves the held keys alone.
std::optional<platform::Key> KeyForCode(std::string_view code) {
    for (const KeyBinding& binding : kKeyBindings) {
        if (binding.code == code) return binding.key;
    }
    return std::nullopt;
}

bool WebInput::Key(std::string_view code, bool down) {
    const std::optional<platform::Key> key = KeyForCode(code);
    if (!key) return false;
    held_.Keys().FromKeyboard(*key, down);
    return true;
}

// Pads that are gone are removed first, then each reported pad is matched by its index, not its
// position in the list.
void WebInput::Gamepads(const std::vector<GamepadState>& pads) {
    for (auto it = pads_.begin(); it != pads_.end();) {
        const int index = it->keys.Device();
        const bool connected =
            std::any_of(pads.begin(), pads.end(), [index](const GamepadState& pad) { return pad.index == index; });
        if (connected) {
            ++it;
            continue;
        }
        // Must come before the erase, as the entry being removed is what lets go of this pad's
        // keys.
        it->keys.LetGoAll(held_.Keys());
        it = pads_.erase(it);
    }
    for (const GamepadState& state : pads) {
        auto pad = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.keys.Device() == state.index; });
        // A new pad starts with no buttons recorded, so one already pressed when it appears counts
        // as a press.
        if (pad == pads_.end()) pad = pads_.insert(pads_.end(), Pad{PadKeys(state.index)});
        for (const StandardButton& standard : kStandardButtons) {
            const std::uint32_t bit = 1u << standard.index;
            // Only changed bits go on, in table order. If A (bit 0) is released and D-pad left
            // (bit 14) pressed between readings, buttons go from 0x1 to 0x4000, and the press is
            // sent before the release.
            if ((state.buttons & bit) == (pad->buttons & bit)) continue;
            pad->keys.Button(standard.button, (state.buttons & bit) != 0, held_.Keys());
        }
        // Stored after the loop; any earlier and the comparison would find no changes.
        pad->buttons = state.buttons;
        pad->keys.Stick(state.x, state.y, held_.Keys());
    }
}

std::optional<PointerEvent> WebInput::Touch(int identifier, TouchPhase phase, float cssX, float cssY,
                                            const ViewGeometry& view, double now) {
    // Each phase renews the time, so the wait in Mouse runs from the last touch event, not from
    // when the finger went down.
    lastTouch_ = now;
    const PointerPhase pointerPhase = phase == TouchPhase::Start ? PointerPhase::Down
                                      : phase == TouchPhase::End ? PointerPhase::Up
                                                                 : PointerPhase::Move;
    return held_.Pointers().Finger({0, identifier}, pointerPhase, view.CanvasFromWindowPoint(cssX, cssY));
}

std::optional<PointerEvent> WebInput::Mouse(PointerPhase phase, float cssX, float cssY, const ViewGeometry& view,
                                            double now) {
    PointerTable& pointers = held_.Pointers();
    // With a last touch at 5000 ms, a mouse event at 5300 counts as a copy, but one at 6000 does
    // not, since the difference must be below 1000. A finger still down counts however long ago it
    // last moved.
    const bool afterTouch = pointers.AnyFingerDown() || (lastTouch_ && now - *lastTouch_ < kMouseAfterTouchMs);
    // A mouse button already held is let through, or its release could be dropped and the pointer
    // would stay down.
    if (afterTouch && !pointers.MouseDown()) return std::nullopt;
    return pointers.Mouse(phase, view.CanvasFromWindowPoint(cssX, cssY));
}

void WebInput::LetGoAll(const std::function<void(const PointerEvent&)>& lift) {
    held_.LetGoAll(lift);
    // Forgetting the pads also drops their recorded buttons, so the next reading is compared with
    // zero.
    pads_.clear();
}

}  // namespace platform::web
