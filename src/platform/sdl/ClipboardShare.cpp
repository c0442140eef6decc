#include "platform/sdl/ClipboardShare.h"

#include <SDL.h>

#include <cstdio>

namespace platform::sdl {

void ClipboardShare::Share(const ShareRequest& request) {
    if (SDL_SetClipboardText(request.text.c_str()) != 0) {
        std::fprintf(stderr, "stackfall: cannot put the link on the clipboard: %s\n", SDL_GetError());
        return;
    }
    if (board_ != nullptr) board_->Tell(SystemNotice::LinkCopied);
}

}  // namespace platform::sdl
