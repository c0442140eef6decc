#pragma once
// The desktop's share sheet: what the game offers is put on the clipboard (SDL_SetClipboardText:
// the system's clipboard where the video driver has one, SDL's own otherwise), and a notice over
// the scene says so for a moment (platform::ClipboardShareTarget).
#include "platform/ui/ClipboardShareTarget.h"

namespace platform::sdl {

class ClipboardShare : public ClipboardShareTarget {
public:
    void Share(const ShareRequest& request) override;
};

}  // namespace platform::sdl
