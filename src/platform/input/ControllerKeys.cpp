/*
 * Translates pad buttons and stick directions into keys, and passes holds and releases to HeldKeys
 * under this controller's device number. Buttons go through a fixed table; the stick goes through
 * its filter, and only a change of key is passed on.
 */
#include "platform/input/ControllerKeys.h"

#include <array>

namespace platform {

namespace {
// The holder of whatever key the stick holds: one at a time, past every button's number.
constexpr int kStickControl = static_cast<int>(PadButton::Count);

struct ButtonBinding {
    PadButton button;
    Key key;
};

constexpr std::array<ButtonBinding, 6> kButtonBindings = {{
    {PadButton::DpadLeft, Key::LeftArrow},
    {PadButton::DpadRight, Key::RightArrow},
    {PadButton::DpadDown, Key::DownArrow},
    {PadButton::A, Key::E},
    {PadButton::B, Key::Q},
    {PadButton::Start, Key::Escape},
}};
}  // namespace

std::optional<Key> KeyForPadButton(PadButton button) {
    for (const ButtonBinding& binding : kButtonBindings) {
        if (binding.button == button) return binding.key;
    }
    return std::nullopt;
}

std::optional<Key> KeyForStick(StickDirection direction) {
    switch (direction) {
        case StickDirection::Left:
            return Key::LeftArrow;
        case StickDirection::Right:
            return Key::RightArrow;
        case StickDirection::Down:
            return Key::DownArrow;
        case StickDirection::Up:
        case StickDirection::None:
            break;
    }
    return std::nullopt;
}

void PadKeys::Button(PadButton button, bool down, HeldKeys& keys) const {
    const std::optional<Key> key = KeyForPadButton(button);
    if (!key) return;
    // The button's number is part of the holder, so the D-pad and the stick can hold LeftArrow
    // together and releasing one keeps it down.
    const KeyHolder holder{device_, static_cast<int>(button)};
    if (down) {
        keys.Hold(*key, holder);
    } else {
        keys.LetGo(*key, holder);
    }
}

void PadKeys::Stick(float x, float y, HeldKeys& keys) {
    // The old direction must be read before Update takes in the new position.
    const std::optional<Key> before = KeyForStick(stick_.Direction());
    const std::optional<Key> after = KeyForStick(stick_.Update(x, y));
    if (before == after) return;
    const KeyHolder holder{device_, kStickControl};
    // The old key goes first, so a flick from left to right releases LeftArrow before RightArrow
    // is held.
    if (before) keys.LetGo(*before, holder);
    if (after) keys.Hold(*after, holder);
}

}  // namespace platform
