#pragma once
// What SDL does not tell about the window manager of an X11 display.
#include <SDL.h>

namespace platform::sdl {

// Whether a fullscreen request is carried out for this window. On X11 only a running window
// manager that supports the fullscreen state does it: with none, SDL_SetWindowFullscreen leaves the
// window as it was while SDL takes it to be as large as the screen, so the picture is drawn for the
// screen's size and cropped to the window. True off X11 (SDL's own fullscreen works there).
bool FullscreenIsCarriedOut(SDL_Window* window);

}  // namespace platform::sdl
