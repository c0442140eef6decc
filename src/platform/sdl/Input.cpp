/*
 * Translates SDL scancodes into game keys and SDL mouse and touch events into pointer events.
 * PointerEventOf sorts by event type into FromMouse or FromFinger, which drop the events SDL
 * derives from the other device, convert the position to the canvas through the view and let the
 * caller's PointerTable make the result. KeyForScancode is a separate table search that keeps no
 * state.
 */
#include "platform/sdl/Input.h"

#include <array>

namespace platform::sdl {

namespace {
struct KeyBinding {
    SDL_Scancode scancode;
    Key key;
};

constexpr std::array<KeyBinding, 14> kKeyBindings = {{
    {SDL_SCANCODE_LEFT, Key::LeftArrow},    {SDL_SCANCODE_RIGHT, Key::RightArrow},
    {SDL_SCANCODE_DOWN, Key::DownArrow},    {SDL_SCANCODE_UP, Key::UpArrow},
    {SDL_SCANCODE_A, Key::A},               {SDL_SCANCODE_D, Key::D},
    {SDL_SCANCODE_S, Key::S},               {SDL_SCANCODE_E, Key::E},
    {SDL_SCANCODE_Q, Key::Q},               {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_RALT, Key::RightAlt},     {SDL_SCANCODE_LCTRL, Key::LeftControl},
    {SDL_SCANCODE_RCTRL, Key::RightControl}, {SDL_SCANCODE_ESCAPE, Key::Escape},
}};

std::optional<PointerEvent> FromMouse(const SDL_Event& event, const ViewGeometry& view, PointerTable& pointers) {
    if (event.type == SDL_MOUSEMOTION) {
        // The same touch also arrives as a finger event, which FromFinger handles.
        if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
        return pointers.Mouse(PointerPhase::Move, view.CanvasFromWindowPoint(static_cast<float>(event.motion.x),
                                                                             static_cast<float>(event.motion.y)));
    }
    // PointerEventOf sends only motion and button events here, so past the motion branch `button`
    // is the valid member of the union.
    const SDL_MouseButtonEvent& button = event.button;
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return std::nullopt;
    return pointers.Mouse(event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                          view.CanvasFromWindowPoint(static_cast<float>(button.x), static_cast<float>(button.y)));
}

std::optional<PointerEvent> FromFinger(const SDL_Event& event, const ViewGeometry& view, PointerTable& pointers) {
    const SDL_TouchFingerEvent& touch = event.tfinger;
    if (touch.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
    // What is neither down nor up can only be SDL_FINGERMOTION here.
    const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                               : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                            : PointerPhase::Move;
    // The device id goes along with the finger id to tell apart equal finger ids on two devices.
    // SDL gives finger positions as fractions of the window (0.5, 0.5 is its middle), not in
    // window points as for the mouse.
    return pointers.Finger({touch.touchId, touch.fingerId}, phase, view.CanvasFromNormalised(touch.x, touch.y));
}
}  // namespace

std::optional<Key> KeyForScancode(SDL_Scancode scancode) {
    for (const KeyBinding& binding : kKeyBindings) {
        if (binding.scancode == scancode) return binding.key;
    }
    return std::nullopt;
}

std::optional<PointerEvent> PointerEventOf(const SDL_Event& event, const ViewGeometry& view, PointerTable& pointers) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            return FromMouse(event, view, pointers);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return FromFinger(event, view, pointers);
        default:
            return std::nullopt;
    }
}

}  // namespace platform::sdl
