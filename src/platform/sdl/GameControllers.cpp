#include "platform/sdl/GameControllers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/sdl/SdlError.h"

namespace platform::sdl {

namespace {
// The holder of whatever key the stick holds: one at a time, past every button's number.
constexpr int kStickControl = SDL_CONTROLLER_BUTTON_MAX;

struct ButtonBinding {
    SDL_GameControllerButton button;
    Key key;
};

constexpr std::array<ButtonBinding, 6> kButtonBindings = {{
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::LeftArrow},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::RightArrow},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::DownArrow},
    {SDL_CONTROLLER_BUTTON_A, Key::E},
    {SDL_CONTROLLER_BUTTON_B, Key::Q},
    {SDL_CONTROLLER_BUTTON_START, Key::Escape},
}};

std::optional<Key> KeyForStick(StickDirection direction) {
    switch (direction) {
        case StickDirection::Left:
            return Key::LeftArrow;
        case StickDirection::Right:
            return Key::RightArrow;
        case StickDirection::Down:
            return Key::DownArrow;
        case StickDirection::Up:
        case StickDirection::None:
            break;
    }
    return std::nullopt;
}

float AxisValue(Sint16 value) { return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f); }
}  // namespace

std::unique_ptr<ControllerSubsystem> ControllerSubsystem::Init(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("cannot start the game-controller support: ") + SdlError();
        return nullptr;
    }
    return std::unique_ptr<ControllerSubsystem>(new ControllerSubsystem());
}

ControllerSubsystem::~ControllerSubsystem() { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

std::optional<Key> KeyForControllerButton(SDL_GameControllerButton button) {
    for (const ButtonBinding& binding : kButtonBindings) {
        if (binding.button == button) return binding.key;
    }
    return std::nullopt;
}

GameControllers::~GameControllers() {
    for (const Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
}

GameControllers::Pad* GameControllers::Find(SDL_JoystickID id) {
    const auto at = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& pad) { return pad.id == id; });
    return at == pads_.end() ? nullptr : &*at;
}

void GameControllers::Open(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) return;  // gone again already, or not usable as a controller
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (Find(id) != nullptr) {  // reported twice: SDL counted a second opening
        SDL_GameControllerClose(controller);
        return;
    }
    Pad pad;
    pad.controller = controller;
    pad.id = id;
    pads_.push_back(pad);
}

void GameControllers::Close(SDL_JoystickID id, HeldKeys& keys) {
    const Pad* pad = Find(id);
    if (pad == nullptr) return;
    keys.LetGoAllOf(id);
    SDL_GameControllerClose(pad->controller);
    pads_.erase(pads_.begin() + (pad - pads_.data()));
}

void GameControllers::MoveStick(Pad& pad, HeldKeys& keys) {
    const std::optional<Key> before = KeyForStick(pad.stick.Direction());
    const std::optional<Key> after = KeyForStick(pad.stick.Update(pad.stickX, pad.stickY));
    if (before == after) return;
    const KeyHolder holder{pad.id, kStickControl};
    if (before) keys.LetGo(*before, holder);
    if (after) keys.Hold(*after, holder);
}

bool GameControllers::Handle(const SDL_Event& event, HeldKeys& keys) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Open(event.cdevice.which);  // a device index here; an instance id in the other events
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(event.cdevice.which, keys);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const std::optional<Key> key =
                KeyForControllerButton(static_cast<SDL_GameControllerButton>(event.cbutton.button));
            if (!key || Find(event.cbutton.which) == nullptr) return true;
            const KeyHolder holder{event.cbutton.which, event.cbutton.button};
            if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                keys.Hold(*key, holder);
            } else {
                keys.LetGo(*key, holder);
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Pad* pad = Find(event.caxis.which);
            if (pad == nullptr) return true;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                pad->stickX = AxisValue(event.caxis.value);
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                pad->stickY = AxisValue(event.caxis.value);
            } else {
                return true;  // the right stick and the triggers do nothing
            }
            MoveStick(*pad, keys);
            return true;
        }
        case SDL_CONTROLLERDEVICEREMAPPED:
        case SDL_CONTROLLERTOUCHPADDOWN:
        case SDL_CONTROLLERTOUCHPADMOTION:
        case SDL_CONTROLLERTOUCHPADUP:
        case SDL_CONTROLLERSENSORUPDATE:
            return true;
        default:
            return false;
    }
}

}  // namespace platform::sdl
