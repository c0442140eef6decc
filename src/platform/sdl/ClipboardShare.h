#pragma once
// The desktop's share sheet: what the game offers is put on the clipboard (SDL_SetClipboardText:
// the system's clipboard where the video driver has one, SDL's own otherwise), and a notice over
// the scene says so for a moment, in the player's language (SystemNotice::LinkCopied).
#include "platform/ui/Notice.h"
#include "platform/services/ShareSheetBridge.h"

namespace platform::sdl {

class ClipboardShare : public ShareTarget {
public:
    // The board the notices go to (the game's engine is made after the bridge).
    void ShowNoticesOn(NoticeBoard* board) { board_ = board; }
    void Share(const ShareRequest& request) override;

private:
    NoticeBoard* board_ = nullptr;
};

}  // namespace platform::sdl
