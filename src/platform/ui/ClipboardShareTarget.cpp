/*
 * Turns the outcome of a clipboard copy into feedback: a failure becomes a message line, a success
 * a notice, which is dropped while no board is set.
 */
#include "platform/ui/ClipboardShareTarget.h"

#include "platform/services/ProgramNames.h"
#include "platform/services/TextExcerpt.h"

namespace platform {

void ClipboardShareTarget::LinkCopied(bool copied, const std::optional<std::string>& why) {
    if (!copied) {
        const std::string line = "cannot put the link on the clipboard";
        WriteMessage(MessageLine(why ? line + ": " + *why : line));
        return;
    }
    if (board_ != nullptr) board_->Tell(SystemNotice::LinkCopied);
}

}  // namespace platform
