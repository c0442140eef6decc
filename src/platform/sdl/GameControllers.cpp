/*
 * Turns SDL's game-controller events into keys held and let go. Handle is the way in: an added
 * device is opened and gets a Pad in pads_, button and axis events find that Pad by its joystick
 * instance id and go through its PadKeys into the caller's HeldKeys, and a removed device lets go
 * of its keys before it is closed. A ControllerSubsystem has to be running first, since SDL opens
 * controllers only while that subsystem is up.
 */
#include "platform/sdl/GameControllers.h"

#include <algorithm>
#include <array>

#include "platform/sdl/SdlError.h"

namespace platform::sdl {

namespace {
struct ButtonName {
    SDL_GameControllerButton sdl;
    PadButton button;
};

// PadButtonFor compares the sdl field, so the order of the rows does not matter. The array size
// has to follow the rows: one too many does not compile, but a missing one leaves a zeroed entry
// at the end.
constexpr std::array<ButtonName, 15> kButtonNames = {{
    {SDL_CONTROLLER_BUTTON_A, PadButton::A},
    {SDL_CONTROLLER_BUTTON_B, PadButton::B},
    {SDL_CONTROLLER_BUTTON_X, PadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
    {SDL_CONTROLLER_BUTTON_GUIDE, PadButton::Guide},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
}};

// The range of Sint16 is lopsided: 32767 gives exactly 1, but -32768 gives slightly less than -1,
// which the clamp brings back to -1.
float AxisValue(Sint16 value) { return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f); }
}  // namespace

std::unique_ptr<ControllerSubsystem> ControllerSubsystem::Init(std::string& error) {
    // SDL counts the starts of a subsystem. A failed one returns before an object exists, so the
    // destructor's SDL_QuitSubSystem is matched to a start that succeeded.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("cannot start the game-controller support: ") + SdlError();
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not call.
    return std::unique_ptr<ControllerSubsystem>(new ControllerSubsystem());
}

ControllerSubsystem::~ControllerSubsystem() { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

std::optional<PadButton> PadButtonFor(SDL_GameControllerButton button) {
    for (const ButtonName& name : kButtonNames) {
        if (name.sdl == button) return name.button;
    }
    return std::nullopt;
}

GameControllers::~GameControllers() {
    for (const Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
}

// The pointer leads into pads_ and holds only until the next push_back or erase.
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
    // The stick counts as centred until the first axis event.
    pads_.push_back(Pad{controller, id, 0.0f, 0.0f, PadKeys(id)});
}

void GameControllers::Close(SDL_JoystickID id, HeldKeys& keys) {
    const Pad* pad = Find(id);
    if (pad == nullptr) return;
    // This has to come before the erase: the PadKeys goes with its Pad, and later events for this
    // id would find nothing to let go with.
    pad->keys.LetGoAll(keys);
    SDL_GameControllerClose(pad->controller);
    // The distance from data() is the index of the pad; `pad` must not be used after this.
    pads_.erase(pads_.begin() + (pad - pads_.data()));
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
            const std::optional<PadButton> button =
                PadButtonFor(static_cast<SDL_GameControllerButton>(event.cbutton.button));
            const Pad* pad = Find(event.cbutton.which);
            // A button outside the table or a controller that was not opened changes nothing, yet
            // the event still counts as handled.
            if (button && pad != nullptr) pad->keys.Button(*button, event.type == SDL_CONTROLLERBUTTONDOWN, keys);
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
            // Both axes are passed although one changed: with stickX at 0.5, a Y event of 32767
            // gives Stick(0.5, 1.0).
            pad->keys.Stick(pad->stickX, pad->stickY, keys);
            return true;
        }
        // These have no effect on keys, but they are controller events, so the caller is told they
        // are dealt with.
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
