#pragma once
// Keyboard and pointer input from SDL events, in the engine's terms (the rules of held keys and of
// pointers are the engine's: platform/input).
#include <SDL.h>

#include <optional>

#include "platform/draw/ViewGeometry.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Pointer.h"
#include "platform/input/PointerTable.h"

namespace platform::sdl {

// The game key on a physical key position (scancodes, so A/D/S/E/Q stay where they are on any layout).
std::optional<Key> KeyForScancode(SDL_Scancode scancode);

// The pointer event of an SDL mouse or touch event (in canvas pixels through `view`), or nothing when
// the event is not one of ours: the mouse's main button only, and the mouse events SDL makes up from
// touches and the touches it makes up from the mouse dropped, so one physical action arrives once.
std::optional<PointerEvent> PointerEventOf(const SDL_Event& event, const ViewGeometry& view, PointerTable& pointers);

}  // namespace platform::sdl
