/*
 * Turns SDL keyboard, mouse and touch events into the engine's keys and pointer events. HeldKeys
 * keeps a list of holders per key and queues a change only when that list starts or stops being
 * empty. PointerTracker remembers which pointers are down, so a move or up without its down yields
 * nothing. Both carry state between events: where ups may be lost, LetGoAll and ReleaseAll have to
 * stand in for them.
 */
#include "platform/sdl/Input.h"

#include <algorithm>
#include <array>

namespace platform::sdl {

namespace {
struct KeyBinding {
    SDL_Scancode scancode;
    Key key;
};

// The size has to match the rows: a larger one would leave zero-filled entries, and
// SDL_SCANCODE_UNKNOWN (0) would then match a key.
constexpr std::array<KeyBinding, 14> kKeyBindings = {{
    {SDL_SCANCODE_LEFT, Key::LeftArrow},    {SDL_SCANCODE_RIGHT, Key::RightArrow},
    {SDL_SCANCODE_DOWN, Key::DownArrow},    {SDL_SCANCODE_UP, Key::UpArrow},
    {SDL_SCANCODE_A, Key::A},               {SDL_SCANCODE_D, Key::D},
    {SDL_SCANCODE_S, Key::S},               {SDL_SCANCODE_E, Key::E},
    {SDL_SCANCODE_Q, Key::Q},               {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_RALT, Key::RightAlt},     {SDL_SCANCODE_LCTRL, Key::LeftControl},
    {SDL_SCANCODE_RCTRL, Key::RightControl}, {SDL_SCANCODE_ESCAPE, Key::Escape},
}};
}  // namespace

std::optional<Key> KeyForScancode(SDL_Scancode scancode) {
    for (const KeyBinding& binding : kKeyBindings) {
        if (binding.scancode == scancode) return binding.key;
    }
    return std::nullopt;
}

void HeldKeys::Hold(Key key, KeyHolder holder) {
    std::vector<KeyHolder>& holders = holders_[Index(key)];
    // Key repeat sends further downs for the same holder. Stored twice, it would outlast its
    // single LetGo and leave the key stuck.
    if (std::find(holders.begin(), holders.end(), holder) != holders.end()) return;
    holders.push_back(holder);
    if (holders.size() == 1) keyboard_.QueueDown(key);
}

void HeldKeys::LetGo(Key key, KeyHolder holder) {
    std::vector<KeyHolder>& holders = holders_[Index(key)];
    const auto at = std::find(holders.begin(), holders.end(), holder);
    // A late up, for instance after LetGoAll emptied the list, must not queue a second up.
    if (at == holders.end()) return;
    holders.erase(at);
    if (holders.empty()) keyboard_.QueueUp(key);
}

void HeldKeys::LetGoAllOf(int device) {
    for (std::size_t index = 0; index < holders_.size(); ++index) {
        std::vector<KeyHolder>& holders = holders_[index];
        // The earlier size tells a key freed by this call from one nobody held. With holders {-1,
        // 30} and {3, 11}, letting go of device 3 leaves one holder and queues nothing.
        const std::size_t before = holders.size();
        std::erase_if(holders, [device](const KeyHolder& holder) { return holder.device == device; });
        if (before > 0 && holders.empty()) keyboard_.QueueUp(static_cast<Key>(index));
    }
}

void HeldKeys::LetGoAll() {
    for (std::size_t index = 0; index < holders_.size(); ++index) {
        if (holders_[index].empty()) continue;
        holders_[index].clear();
        keyboard_.QueueUp(static_cast<Key>(index));
    }
}

std::optional<PointerEvent> PointerTracker::Translate(const SDL_Event& event, const ViewGeometry& view) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            return FromMouse(event, view);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return FromFinger(event, view);
        default:
            return std::nullopt;
    }
}

std::optional<PointerEvent> PointerTracker::FromMouse(const SDL_Event& event, const ViewGeometry& view) {
    if (event.type == SDL_MOUSEMOTION) {
        // Movement counts only while the left button is down; hovering gives no event.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return std::nullopt;
        mouseLast_ = view.CanvasFromWindowPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        return PointerEvent{0, PointerPhase::Move, mouseLast_.x, mouseLast_.y};
    }
    const SDL_MouseButtonEvent& button = event.button;
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return std::nullopt;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    if (down == mouseDown_) return std::nullopt;  // a second down or a stray up
    mouseDown_ = down;
    mouseLast_ = view.CanvasFromWindowPoint(static_cast<float>(button.x), static_cast<float>(button.y));
    return PointerEvent{0, down ? PointerPhase::Down : PointerPhase::Up, mouseLast_.x, mouseLast_.y};
}

std::optional<PointerEvent> PointerTracker::FromFinger(const SDL_Event& event, const ViewGeometry& view) {
    const SDL_TouchFingerEvent& touch = event.tfinger;
    if (touch.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
    // Two touch devices may use the same finger id, so the device is part of the key.
    const FingerKey key{touch.touchId, touch.fingerId};
    // SDL gives touch positions as fractions of the window, not in pixels as for the mouse, hence
    // the other conversion.
    const Vec2 at = view.CanvasFromNormalised(touch.x, touch.y);
    const auto it = fingers_.find(key);
    if (event.type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) return std::nullopt;
        const int pointer = FreePointerId();
        fingers_.emplace(key, Finger{pointer, at});
        return PointerEvent{pointer, PointerPhase::Down, at.x, at.y};
    }
    if (it == fingers_.end()) return std::nullopt;
    const int pointer = it->second.pointer;
    if (event.type == SDL_FINGERUP) {
        fingers_.erase(it);
        return PointerEvent{pointer, PointerPhase::Up, at.x, at.y};
    }
    // Kept for ReleaseAll, which has no event to take a position from.
    it->second.last = at;
    return PointerEvent{pointer, PointerPhase::Move, at.x, at.y};
}

// Finds the lowest id not in use: with fingers 1 and 2 down and 1 lifted, the next finger gets 1
// again. Id 0 stays the mouse's.
int PointerTracker::FreePointerId() const {
    for (int id = 1;; ++id) {
        bool taken = false;
        for (const auto& [key, finger] : fingers_) taken = taken || finger.pointer == id;
        if (!taken) return id;
    }
}

std::vector<PointerEvent> PointerTracker::ReleaseAll() {
    std::vector<PointerEvent> events;
    if (mouseDown_) events.push_back(PointerEvent{0, PointerPhase::Up, mouseLast_.x, mouseLast_.y});
    for (const auto& [key, finger] : fingers_) {
        events.push_back(PointerEvent{finger.pointer, PointerPhase::Up, finger.last.x, finger.last.y});
    }
    // Cleared only after the events are built from it. Real ups that still arrive then find
    // nothing down and are dropped.
    mouseDown_ = false;
    fingers_.clear();
    return events;
}

}  // namespace platform::sdl
