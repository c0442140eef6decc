/*
 * Turns key codes, gamepad snapshots, touches and mouse events into key transitions and pointer
 * events, dropping whatever changes nothing. Keyboard and gamepad input meet in KeyTracker, whose
 * list of key and holder pairs decides when the engine hears of a press or release; GamepadTracker
 * finds the changes by comparing each snapshot with the one before. PointerTracker stands apart
 * and returns its events to the caller. Each tracker depends on its own remembered state, so
 * releases have to pass through it as well as presses.
 */
#include "platform/web/WebInput.h"

#include <algorithm>
#include <array>

namespace platform::web {

namespace {
struct KeyBinding {
    std::string_view code;
    Key key;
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
}  // namespace

std::optional<Key> KeyForCode(std::string_view code) {
    for (const KeyBinding& binding : kKeyBindings) {
        if (binding.code == code) return binding.key;
    }
    return std::nullopt;
}

// A repeated press or an unmatched release still returns true: the answer says whether the code is
// bound, not whether anything changed.
bool KeyTracker::Handle(std::string_view code, bool down) {
    const std::optional<Key> key = KeyForCode(code);
    if (!key) return false;
    const KeyHolder holder{KeyHolder::kKeyboard, static_cast<int>(*key)};
    if (down) {
        Hold(*key, holder);
    } else {
        LetGo(*key, holder);
    }
    return true;
}

// Queues a key down only for the first holder. With the keyboard's left arrow held, a D-pad left
// adds a second pair and queues nothing.
void KeyTracker::Hold(Key key, KeyHolder holder) {
    const auto same = [key](const std::pair<Key, KeyHolder>& held) { return held.first == key; };
    // The same holder again is a repeat; a second pair would survive the single release and leave
    // the key stuck down.
    if (std::find(held_.begin(), held_.end(), std::make_pair(key, holder)) != held_.end()) return;
    // Must be worked out before the new pair is added, or the key would always look held already.
    const bool first = std::none_of(held_.begin(), held_.end(), same);
    held_.emplace_back(key, holder);
    if (first) keyboard_.QueueDown(key);
}

void KeyTracker::LetGo(Key key, KeyHolder holder) {
    const auto at = std::find(held_.begin(), held_.end(), std::make_pair(key, holder));
    // A release without a recorded press is normal, for instance after LetGoAll has emptied the
    // list while the key was physically down.
    if (at == held_.end()) return;
    held_.erase(at);
    const auto same = [key](const std::pair<Key, KeyHolder>& held) { return held.first == key; };
    if (std::none_of(held_.begin(), held_.end(), same)) keyboard_.QueueUp(key);
}

void KeyTracker::LetGoAllOf(int device) {
    // LetGo erases from held_, which would invalidate the loop's iterators, so the matching pairs
    // are copied first.
    std::vector<std::pair<Key, KeyHolder>> of;
    for (const auto& held : held_) {
        if (held.second.device == device) of.push_back(held);
    }
    for (const auto& [key, holder] : of) LetGo(key, holder);
}

void KeyTracker::LetGoAll() {
    while (!held_.empty()) LetGo(held_.back().first, held_.back().second);
}

namespace {
struct ButtonBinding {
    int button;  // standard mapping
    Key key;
};

// The button number is also the bit tested in GamepadState::buttons and the control in the holder,
// so it must stay below 32; that keeps it apart from kStickControl too.
constexpr std::array<ButtonBinding, 6> kButtonBindings = {{
    {14, Key::LeftArrow}, {15, Key::RightArrow}, {13, Key::DownArrow},  // the D-pad
    {0, Key::E},          {1, Key::Q},           {9, Key::Escape},      // A, B, Start
}};

std::optional<Key> KeyForStick(StickDirection direction) {
    switch (direction) {
        case StickDirection::Left: return Key::LeftArrow;
        case StickDirection::Right: return Key::RightArrow;
        case StickDirection::Down: return Key::DownArrow;
        case StickDirection::Up:
        case StickDirection::None: break;
    }
    return std::nullopt;
}
}  // namespace

// Pads that vanished are handled first, so their keys are released before the remaining pads are
// compared. A new pad starts with no buttons and a centred stick, so a button already pressed when
// it appears counts as a fresh press.
void GamepadTracker::Update(const std::vector<GamepadState>& pads, KeyTracker& keys) {
    for (auto it = pads_.begin(); it != pads_.end();) {
        const int index = it->index;
        const bool connected =
            std::any_of(pads.begin(), pads.end(), [index](const GamepadState& pad) { return pad.index == index; });
        if (connected) {
            ++it;
            continue;
        }
        keys.LetGoAllOf(index);
        it = pads_.erase(it);
    }
    for (const GamepadState& state : pads) {
        auto pad = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.index == state.index; });
        if (pad == pads_.end()) {
            pads_.push_back(Pad{});
            pad = pads_.end() - 1;
            pad->index = state.index;
        }
        for (const ButtonBinding& binding : kButtonBindings) {
            const std::uint32_t bit = 1u << binding.button;
            // Only a changed bit goes on. If button 14 was up and is now down, bit 14 differs and
            // the left arrow is held for this pad.
            if ((state.buttons & bit) == (pad->buttons & bit)) continue;
            const KeyHolder holder{state.index, binding.button};
            if ((state.buttons & bit) != 0) {
                keys.Hold(binding.key, holder);
            } else {
                keys.LetGo(binding.key, holder);
            }
        }
        // Stored after the loop, which needs the previous buttons for every binding.
        pad->buttons = state.buttons;
        const StickDirection direction = pad->stick.Update(state.x, state.y);
        if (direction != pad->held) {
            const KeyHolder holder{state.index, kStickControl};
            // The old direction is released before the new one is held, as both use the same
            // control number. Up has no key, so moving from left to up only releases the left
            // arrow.
            if (const auto old = KeyForStick(pad->held)) keys.LetGo(*old, holder);
            if (const auto now = KeyForStick(direction)) keys.Hold(*now, holder);
            pad->held = direction;
        }
    }
}

std::optional<PointerEvent> PointerTracker::Touch(int identifier, TouchPhase phase, float cssX, float cssY,
                                                  const ViewGeometry& view, double now) {
    // Noted for every touch event, even one dropped below, since the browser's imitation mouse
    // events may follow any of them.
    lastTouch_ = now;
    const Vec2 at = view.CanvasFromWindowPoint(cssX, cssY);
    const auto it = fingers_.find(identifier);
    if (phase == TouchPhase::Start) {
        // A second start for a finger already down would give it two pointers, so it is dropped.
        if (it != fingers_.end()) return std::nullopt;
        const int pointer = FreePointerId();
        fingers_.emplace(identifier, Finger{pointer, at});
        return PointerEvent{pointer, PointerPhase::Down, at.x, at.y};
    }
    if (it == fingers_.end()) return std::nullopt;
    const int pointer = it->second.pointer;
    if (phase == TouchPhase::End) {
        fingers_.erase(it);
        return PointerEvent{pointer, PointerPhase::Up, at.x, at.y};
    }
    it->second.last = at;
    return PointerEvent{pointer, PointerPhase::Move, at.x, at.y};
}

std::optional<PointerEvent> PointerTracker::Mouse(PointerPhase phase, float cssX, float cssY, const ViewGeometry& view,
                                                  double now) {
    const bool afterTouch = !fingers_.empty() || (lastTouch_ && now - *lastTouch_ < kMouseAfterTouchMs);
    // A mouse button pressed before the touch stays followed, or its release would be lost and
    // pointer 0 would remain down. Otherwise, after a touch at 5000 ms a mouse event at 5600 is
    // dropped and one at 6000 is accepted.
    if (afterTouch && !mouseDown_) return std::nullopt;
    if (phase == PointerPhase::Move && !mouseDown_) return std::nullopt;
    // Drops a second down while the button is down, and an up without a down.
    if (phase != PointerPhase::Move && (phase == PointerPhase::Down) == mouseDown_) return std::nullopt;
    mouseLast_ = view.CanvasFromWindowPoint(cssX, cssY);
    if (phase != PointerPhase::Move) mouseDown_ = phase == PointerPhase::Down;
    return PointerEvent{0, phase, mouseLast_.x, mouseLast_.y};
}

// Gives the lowest number no finger is using: with pointers 1 and 3 down, the next finger becomes
// 2. Zero is left to the mouse.
int PointerTracker::FreePointerId() const {
    for (int id = 1;; ++id) {
        const bool taken = std::any_of(fingers_.begin(), fingers_.end(),
                                       [id](const auto& entry) { return entry.second.pointer == id; });
        if (!taken) return id;
    }
}

// The mouse comes first, then the fingers in order of touch identifier. lastTouch_ is kept, so
// late mouse copies of a touch are still dropped, and a later move or end of a lifted finger finds
// no entry and yields nothing.
std::vector<PointerEvent> PointerTracker::ReleaseAll() {
    std::vector<PointerEvent> events;
    if (mouseDown_) events.push_back(PointerEvent{0, PointerPhase::Up, mouseLast_.x, mouseLast_.y});
    for (const auto& [identifier, finger] : fingers_) {
        events.push_back(PointerEvent{finger.pointer, PointerPhase::Up, finger.last.x, finger.last.y});
    }
    mouseDown_ = false;
    fingers_.clear();
    return events;
}

}  // namespace platform::web
