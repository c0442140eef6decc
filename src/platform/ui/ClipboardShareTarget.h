#pragma once
// A share target that puts the shared link on a clipboard and says so on the notice board for a
// moment, in the player's language (SystemNotice::LinkCopied): the desktop's, and the browser's where
// it has no share sheet. The backend puts the text on its clipboard and tells the outcome.
#include <optional>
#include <string>

#include "platform/services/ShareSheetBridge.h"
#include "platform/ui/Notice.h"

namespace platform {

class ClipboardShareTarget : public ShareTarget {
public:
    // The board the notices go to (the game's engine is made after the bridge).
    void ShowNoticesOn(NoticeBoard* board) { board_ = board; }

protected:
    // The link is on the clipboard (the notice says so), or could not be put there: said on standard
    // error, with the system's words `why` where it has any.
    void LinkCopied(bool copied, const std::optional<std::string>& why = std::nullopt);

private:
    NoticeBoard* board_ = nullptr;
};

}  // namespace platform
