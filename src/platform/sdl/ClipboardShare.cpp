/*
 * Puts the text of a share request on the clipboard and reports the outcome through LinkCopied,
 * with SDL's error on failure.
 */
#include "platform/sdl/ClipboardShare.h"

#include <SDL.h>

#include <optional>
#include <string>

#include "platform/sdl/SdlError.h"

namespace platform::sdl {

void ClipboardShare::Share(const ShareRequest& request) {
    const bool copied = SDL_SetClipboardText(request.text.c_str()) == 0;
    LinkCopied(copied, copied ? std::nullopt : std::optional<std::string>(SdlError()));
}

}  // namespace platform::sdl
