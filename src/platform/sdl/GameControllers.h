#pragma once
// Game controllers through SDL's game-controller API: each controller plugged in (before the start or
// later) is opened and its D-pad, left stick and buttons hold the same game keys as the keyboard:
//
//   D-pad or left stick left / right   LeftArrow / RightArrow   move (held: repeat)
//   D-pad or left stick down           DownArrow                fall fast while held
//   A (the bottom face button)         E                        turn clockwise
//   B (the right face button)          Q                        turn counter-clockwise
//   Start                              Escape                   pause during play; back in the menus
//
// The D-pad and stick up do nothing, as the up arrow does nothing in the game.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Keyboard.h"
#include "platform/input/StickFilter.h"
#include "platform/sdl/Input.h"

namespace platform::sdl {

// SDL's game-controller subsystem for the life of the object; while it runs, SDL reports the
// controllers there are and those plugged in later as SDL_CONTROLLERDEVICEADDED.
class ControllerSubsystem {
public:
    static std::unique_ptr<ControllerSubsystem> Init(std::string& error);
    ~ControllerSubsystem();
    ControllerSubsystem(const ControllerSubsystem&) = delete;
    ControllerSubsystem& operator=(const ControllerSubsystem&) = delete;

private:
    ControllerSubsystem() = default;
};

// The left stick's filter (shared with the browser's gamepads).
using platform::StickDirection;
using platform::StickFilter;

// The game key of a controller button, if it has one.
std::optional<Key> KeyForControllerButton(SDL_GameControllerButton button);

class GameControllers {
public:
    GameControllers() = default;
    ~GameControllers();  // closes the controllers still open
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // Controllers come and go with SDL_CONTROLLERDEVICEADDED / REMOVED (an unplugged one lets go of
    // what it held); their buttons and left stick hold and let go of keys in `keys`. False when the
    // event is not a controller's.
    bool Handle(const SDL_Event& event, HeldKeys& keys);
    std::size_t Count() const { return pads_.size(); }

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        float stickX = 0.0f;
        float stickY = 0.0f;
        StickFilter stick;
    };
    Pad* Find(SDL_JoystickID id);
    void Open(int deviceIndex);
    void Close(SDL_JoystickID id, HeldKeys& keys);
    static void MoveStick(Pad& pad, HeldKeys& keys);

    std::vector<Pad> pads_;
};

}  // namespace platform::sdl
