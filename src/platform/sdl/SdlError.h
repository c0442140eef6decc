#pragma once
// What SDL (or SDL_ttf) says of its last fault, for a message: SDL's words may quote what came from
// outside (a variable such as SDL_VIDEODRIVER, a path), so they are escaped (a newline too: no line
// of ours is made up from them) and cut.
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

#include "platform/services/TextExcerpt.h"

namespace platform::sdl {

inline constexpr std::size_t kSdlErrorLength = 200;

inline std::string SdlError() { return Excerpt(SDL_GetError(), kSdlErrorLength); }
inline std::string TtfError() { return Excerpt(TTF_GetError(), kSdlErrorLength); }

}  // namespace platform::sdl
