/*
 * Feeds key transitions to a game that polls once a frame. QueueDown and QueueUp append to a queue
 * per key, and the polled arrays change only in BeginFrame, which takes the oldest entry of each
 * queue.
 */
#include "platform/input/Keyboard.h"

namespace platform {

namespace {
// In the order of Key, since both lookups go by position.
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
    if (observer_) observer_(key, true);
    // Compared with the state after the whole queue, not held_: down, up, down between two frames
    // queues all three.
    if (heldAfterQueue_[Index(key)]) return;
    heldAfterQueue_[Index(key)] = true;
    queued_[Index(key)].push_back(true);
}

void Keyboard::QueueUp(Key key) {
    if (observer_) observer_(key, false);
    if (!heldAfterQueue_[Index(key)]) return;
    heldAfterQueue_[Index(key)] = false;
    queued_[Index(key)].push_back(false);
}

bool Keyboard::AnyQueued() const {
    for (const std::deque<bool>& queue : queued_) {
        if (!queue.empty()) return true;
    }
    return false;
}

void Keyboard::BeginFrame() {
    pressed_.fill(false);
    released_.fill(false);
    for (std::size_t i = 0; i < kCount; ++i) {
        if (queued_[i].empty()) continue;
        const bool down = queued_[i].front();
        // Later entries wait, so AnyQueued can still be true after this.
        queued_[i].pop_front();
        (down ? pressed_ : released_)[i] = true;
        held_[i] = down;
    }
}

}  // namespace platform
