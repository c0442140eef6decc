/*
 * Asks the X server, over the connection SDL holds for the window, whether a fullscreen request
 * would be carried out and whether a direct rendering extension is present. Both entry points
 * first get the native handles from SDL and give a fixed answer when the window is not an X11 one.
 * The fullscreen check then queries the root window of the window's own screen.
 */
#include "platform/sdl/X11WindowManager.h"

#include <SDL_syswm.h>

#include <initializer_list>

namespace platform::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {
// A window manager is the one client that redirects the root window's substructure.
bool WindowManagerRuns(Display* display, ::Window root) {
    // all_event_masks joins the selections of all clients, so another client's redirect shows
    // here.
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, root, &attributes) != 0 &&
           (attributes.all_event_masks & SubstructureRedirectMask) != 0;
}

// It lists the states it supports in the root window's _NET_SUPPORTED.
bool SupportsFullscreenState(Display* display, ::Window root) {
    // True means look up without creating: None says no client has ever named the atom, so nothing
    // can list it.
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (supported == None || fullscreen == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so at most 4096 atoms are read.
    if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count, &remaining,
                           &data) != Success) {
        return false;
    }
    bool found = false;
    if (data != nullptr && type == XA_ATOM && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);  // format 32 arrives as longs
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == fullscreen;
    }
    if (data != nullptr) XFree(data);
    return found;
}
}  // namespace
#endif

bool FullscreenIsCarriedOut(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads the version from the struct, so it must be set before the call.
    SDL_VERSION(&info.version);
    // Answering true keeps ToggleFullscreen on SDL's own fullscreen call instead of resizing by
    // hand.
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) return true;
    return WindowManagerRuns(display, attributes.root) && SupportsFullscreenState(display, attributes.root);
#else
    (void)window;
    return true;
#endif
}

bool OnX11(SDL_Window* window, bool& directRendering) {
    directRendering = false;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0;
        int event = 0;
        int error = 0;
        if (XQueryExtension(info.info.x11.display, extension, &opcode, &event, &error) != 0) {
            directRendering = true;
            break;
        }
    }
    return true;
#else
    (void)window;
    return false;
#endif
}

}  // namespace platform::sdl
