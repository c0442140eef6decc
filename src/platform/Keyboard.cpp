/*
 * Collects key events as they come and turns them into flags that hold for one frame: QueueDown
 * and QueueUp gather, BeginFrame publishes. It also maps keys to names and back.
 */
#include "platform/Keyboard.h"

namespace platform {

namespace {
// KeyName indexes this by the Key value, so the order must follow the enum.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    "LeftArrow", "RightArrow", "DownArrow", "UpArrow",   "A",           "D",            "S",
    "E",         "Q",          "LeftAlt",   "RightAlt", "LeftControl", "RightControl", "Escape"};
}

std::string_view KeyName(Key key) { return kNames[static_cast<std::size_t>(key)]; }

std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

void Keyboard::QueueDown(Key key) {
    // A repeated down for a held key gives no second press.
    if (heldAfterQueue_[Index(key)]) return;
    heldAfterQueue_[Index(key)] = true;
    queuedDown_[Index(key)] = true;
}

void Keyboard::QueueUp(Key key) {
    if (!heldAfterQueue_[Index(key)]) return;
    heldAfterQueue_[Index(key)] = false;
    queuedUp_[Index(key)] = true;
}

// A down and an up queued between two calls show as pressed and released in the same frame, with
// held false.
void Keyboard::BeginFrame() {
    pressed_ = queuedDown_;
    released_ = queuedUp_;
    held_ = heldAfterQueue_;
    queuedDown_.fill(false);
    queuedUp_.fill(false);
}

}  // namespace platform
