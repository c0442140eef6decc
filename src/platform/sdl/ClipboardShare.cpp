#include "platform/sdl/ClipboardShare.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/services/TextExcerpt.h"
#include "platform/sdl/SdlError.h"

namespace platform::sdl {

void ClipboardShare::Share(const ShareRequest& request) {
    if (SDL_SetClipboardText(request.text.c_str()) != 0) {
        const std::string line = MessageLine(std::string("cannot put the link on the clipboard: ") + SdlError());
        std::fprintf(stderr, "stackfall: %s\n", line.c_str());
        return;
    }
    if (board_ != nullptr) board_->Tell(SystemNotice::LinkCopied);
}

}  // namespace platform::sdl
