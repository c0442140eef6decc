#pragma once
// Game controllers through SDL's game-controller API: each controller plugged in (before the start or
// later) is opened and its buttons and left stick hold the game's keys as the engine maps them
// (platform/input/ControllerKeys.h: the D-pad and the stick move and fall fast, A and B turn, Start
// pauses), together with the keyboard.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/ControllerKeys.h"
#include "platform/input/HeldKeys.h"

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

// The pad's button of one of SDL's, if the engine knows it.
std::optional<PadButton> PadButtonFor(SDL_GameControllerButton button);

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
        float stickX = 0.0f;  // SDL reports the stick's axes one at a time
        float stickY = 0.0f;
        PadKeys keys;  // the pad as a device of its own: its instance id
    };
    Pad* Find(SDL_JoystickID id);
    void Open(int deviceIndex);
    void Close(SDL_JoystickID id, HeldKeys& keys);

    std::vector<Pad> pads_;
};

}  // namespace platform::sdl
