#pragma once
// Keyboard state as the game polls it: which keys went down or up this frame.
// Backends queue key transitions between frames; BeginFrame latches them for one frame. A key
// gives at most one edge per frame: a tap quicker than a frame is pressed in one frame and released
// in the next, so no press or release is ever lost to the other.
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>

namespace platform {

enum class Key {
    LeftArrow,
    RightArrow,
    DownArrow,
    UpArrow,
    A,
    D,
    S,
    E,
    Q,
    LeftAlt,
    RightAlt,
    LeftControl,
    RightControl,
    Escape,
    Count
};

std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

class Keyboard {
public:
    bool WasPressedThisFrame(Key key) const { return pressed_[Index(key)]; }
    bool WasReleasedThisFrame(Key key) const { return released_[Index(key)]; }
    bool IsHeld(Key key) const { return held_[Index(key)]; }

    // Backend side: a key went down or up (repeats of a held key are ignored).
    void QueueDown(Key key);
    void QueueUp(Key key);
    // Hears every QueueDown (true) and QueueUp (false) as it is called, ignored or not (a recording
    // of the input); empty: none.
    void ObserveQueue(std::function<void(Key, bool)> observer) { observer_ = std::move(observer); }
    // Start of a frame: the queued transitions become this frame's edges.
    void BeginFrame();
    // Whether a transition waits for a frame.
    bool AnyQueued() const;

private:
    static constexpr std::size_t kCount = static_cast<std::size_t>(Key::Count);
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

    std::array<bool, kCount> pressed_{};
    std::array<bool, kCount> released_{};
    std::array<bool, kCount> held_{};
    std::array<std::deque<bool>, kCount> queued_{};  // transitions to come, oldest first; true = down
    std::array<bool, kCount> heldAfterQueue_{};
    std::function<void(Key, bool)> observer_;
};

}  // namespace platform
