#pragma once
// Keyboard, game-controller and pointer input from SDL events, in the engine's terms.
#include <SDL.h>

#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/input/Keyboard.h"
#include "platform/draw/ViewGeometry.h"

namespace platform::sdl {

// The game key on a physical key position (scancodes, so A/D/S/E/Q stay where they are on any layout).
std::optional<Key> KeyForScancode(SDL_Scancode scancode);

// What holds a game key down: a key of the keyboard, or a button or the stick of a controller.
struct KeyHolder {
    static constexpr int kKeyboard = -1;
    int device = kKeyboard;  // kKeyboard, or the controller's joystick instance id
    int control = 0;         // the scancode, or the controller's button or stick
    bool operator==(const KeyHolder&) const = default;
};

// Counts the holders of each game key, so that devices held at once merge: the engine hears a key go
// down when its first holder takes it and up only when the last one lets go (the left arrow released
// while the D-pad still holds left stays down).
class HeldKeys {
public:
    explicit HeldKeys(Keyboard& keyboard) : keyboard_(keyboard) {}
    void Hold(Key key, KeyHolder holder);
    void LetGo(Key key, KeyHolder holder);
    // What one device holds (a controller was unplugged), or every device (the window went to the
    // background).
    void LetGoAllOf(int device);
    void LetGoAll();
    bool IsHeld(Key key) const { return !holders_[Index(key)].empty(); }

private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    Keyboard& keyboard_;
    std::array<std::vector<KeyHolder>, static_cast<std::size_t>(Key::Count)> holders_;
};

// Mouse and touch become pointer events in canvas pixels. The mouse is pointer 0 (left button);
// each finger gets its own pointer id from 1 up while it is down. Mouse events that SDL makes up from
// touches and touches it makes up from the mouse are dropped, so one physical action arrives once.
class PointerTracker {
public:
    // The pointer event of an SDL event, or nothing when the event is not one of ours.
    std::optional<PointerEvent> Translate(const SDL_Event& event, const ViewGeometry& view);
    // Lifts every pointer still down (the window lost focus), at its last position.
    std::vector<PointerEvent> ReleaseAll();
    bool AnyDown() const { return mouseDown_ || !fingers_.empty(); }

private:
    using FingerKey = std::pair<SDL_TouchID, SDL_FingerID>;
    struct Finger {
        int pointer = 1;
        Vec2 last;
    };
    std::optional<PointerEvent> FromMouse(const SDL_Event& event, const ViewGeometry& view);
    std::optional<PointerEvent> FromFinger(const SDL_Event& event, const ViewGeometry& view);
    int FreePointerId() const;

    bool mouseDown_ = false;
    Vec2 mouseLast_;
    std::map<FingerKey, Finger> fingers_;
};

}  // namespace platform::sdl
