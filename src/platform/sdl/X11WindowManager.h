#pragma once
// What SDL does not tell about an X11 display: its window manager, its direct rendering.
#include <SDL.h>

namespace platform::sdl {

// Whether a fullscreen request is carried out for this window. On X11 only a running window
// manager that supports the fullscreen state does it: with none, SDL_SetWindowFullscreen leaves the
// window as it was while SDL takes it to be as large as the screen, so the picture is drawn for the
// screen's size and cropped to the window. True off X11 (SDL's own fullscreen works there).
bool FullscreenIsCarriedOut(SDL_Window* window);

// Whether the window is on an X11 display; if so, `directRendering` tells whether the display offers
// a client's OpenGL a way to a GPU (DRI3, DRI2, or NV-GLX); without one, an X11 client's OpenGL is
// drawn in software. One round trip per extension asked about.
bool OnX11(SDL_Window* window, bool& directRendering);

}  // namespace platform::sdl
