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

bool KeyTracker::Handle(std::string_view code, bool down) {
    const std::optional<Key> key = KeyForCode(code);
    if (!key) return false;
    const auto at = std::find(held_.begin(), held_.end(), *key);
    if (down && at == held_.end()) {
        held_.push_back(*key);
        keyboard_.QueueDown(*key);
    } else if (!down && at != held_.end()) {
        held_.erase(at);
        keyboard_.QueueUp(*key);
    }
    return true;
}

void KeyTracker::LetGoAll() {
    for (const Key key : held_) keyboard_.QueueUp(key);
    held_.clear();
}

std::optional<PointerEvent> PointerTracker::Touch(int identifier, TouchPhase phase, float cssX, float cssY,
                                                  const ViewGeometry& view, double now) {
    lastTouch_ = now;
    const Vec2 at = view.CanvasFromWindowPoint(cssX, cssY);
    const auto it = fingers_.find(identifier);
    if (phase == TouchPhase::Start) {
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
    if (afterTouch && !mouseDown_) return std::nullopt;
    if (phase == PointerPhase::Move && !mouseDown_) return std::nullopt;
    if (phase != PointerPhase::Move && (phase == PointerPhase::Down) == mouseDown_) return std::nullopt;
    mouseLast_ = view.CanvasFromWindowPoint(cssX, cssY);
    if (phase != PointerPhase::Move) mouseDown_ = phase == PointerPhase::Down;
    return PointerEvent{0, phase, mouseLast_.x, mouseLast_.y};
}

int PointerTracker::FreePointerId() const {
    for (int id = 1;; ++id) {
        const bool taken = std::any_of(fingers_.begin(), fingers_.end(),
                                       [id](const auto& entry) { return entry.second.pointer == id; });
        if (!taken) return id;
    }
}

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
