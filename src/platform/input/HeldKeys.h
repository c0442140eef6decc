#pragma once
// The game's keys as every device a backend reads holds them: the keyboard and the controllers at once.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/input/Keyboard.h"

namespace platform {

// What holds a game key down: a key of the keyboard, or a button or the stick of a controller.
struct KeyHolder {
    static constexpr int kKeyboard = -1;
    int device = kKeyboard;  // kKeyboard, or the controller's own number (never negative)
    int control = 0;         // which of the device's keys, buttons or sticks
    bool operator==(const KeyHolder&) const = default;
};

// Counts the holders of each game key, so that devices held at once merge: the engine hears a key go
// down when its first holder takes it (once, however often a holder takes it again: a key's repeats)
// and up only when the last one lets go (the left arrow released while the D-pad still holds left
// stays down). A holder letting go of what it does not hold changes nothing.
class HeldKeys {
public:
    explicit HeldKeys(Keyboard& keyboard) : keyboard_(keyboard) {}
    // A key of the keyboard went down or up.
    void FromKeyboard(Key key, bool down);
    void Hold(Key key, KeyHolder holder);
    void LetGo(Key key, KeyHolder holder);
    // What one device holds (a controller was unplugged), or every device (the window went to the
    // background); the keys go up in the order of the keys.
    void LetGoAllOf(int device);
    void LetGoAll();
    bool IsHeld(Key key) const { return !holders_[Index(key)].empty(); }

private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    Keyboard& keyboard_;
    std::array<std::vector<KeyHolder>, static_cast<std::size_t>(Key::Count)> holders_;
};

}  // namespace platform
