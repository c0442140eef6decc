#pragma once
// Which of SDL's 2D renderers the window draws with when the player names none. SDL's default, an
// OpenGL one, costs far more than SDL's software renderer where OpenGL itself is drawn in software
// (Mesa's rasterisers, as in most virtual machines and virtual X servers): several times the CPU,
// and the rasteriser's compiler loaded (tens of megabytes). There the software renderer is chosen.
#include <string>
#include <string_view>

namespace platform::sdl {

// What is known, cheaply, before any OpenGL is loaded.
struct GraphicsFacts {
    bool softwareForced = false;     // LIBGL_ALWAYS_SOFTWARE asks for software
    bool onX11 = false;              // the window is on an X11 display
    bool directRendering = false;    // on X11: the display offers DRI3, DRI2 or NV-GLX
    bool graphicsDevice = false;     // a device node of a graphics driver is here (/dev/dri, /dev/nvidiactl)
};

// Why OpenGL would be drawn in software here, or empty when it may be drawn by a GPU. Without direct
// rendering an X11 client's OpenGL is Mesa's software rasteriser, whatever the machine has; off X11
// it needs a graphics device.
std::string SoftwareGlReason(const GraphicsFacts& facts);

// Whether an OpenGL renderer string (GL_RENDERER) names a software rasteriser.
bool IsSoftwareGlRenderer(std::string_view renderer);

// Whether a value of LIBGL_ALWAYS_SOFTWARE asks for software, as Mesa reads it (1, true, y, yes).
bool AsksForSoftware(const char* value);

}  // namespace platform::sdl
