/*
 * Judges from environment, display and renderer name whether OpenGL would be drawn in software.
 * The functions keep no state, and both text checks ignore case through Lower.
 */
#include "platform/sdl/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace platform::sdl {

namespace {
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}
}  // namespace

std::string SoftwareGlReason(const GraphicsFacts& facts) {
    // The order decides: a forced software setting wins over direct rendering, and on X11
    // graphicsDevice is not looked at.
    if (facts.softwareForced) return "LIBGL_ALWAYS_SOFTWARE asks for it";
    if (facts.onX11) return facts.directRendering ? std::string() : "the X display offers no direct rendering";
    return facts.graphicsDevice ? std::string() : "no graphics device";
}

bool IsSoftwareGlRenderer(std::string_view renderer) {
    const std::string lower = Lower(renderer);
    // The names have to be in lower case, as they are sought in the lowered text.
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (lower.find(name) != std::string::npos) return true;
    }
    return false;
}

bool AsksForSoftware(const char* value) {
    if (value == nullptr) return false;
    const std::string lower = Lower(value);
    return lower == "1" || lower == "true" || lower == "y" || lower == "yes";
}

}  // namespace platform::sdl
