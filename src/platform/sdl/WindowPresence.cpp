/*
 * Folds window events into a few flags and answers from those alone.
 */
#include "platform/sdl/WindowPresence.h"

namespace platform::sdl {

bool WindowPresence::InBackground() const {
    // FocusLost leaves hadFocus_ set, so the last term holds until FocusGained; a window never
    // focused stays out of it.
    return minimised_ || (seen_ && hidden_) || (hadFocus_ && !focused_);
}

void WindowPresence::Hear(Happening happening) {
    switch (happening) {
        // Neither sets seen_, so Shown then Hidden still leaves InBackground() false.
        case Happening::Shown:
        case Happening::Restored:
            hidden_ = false;
            minimised_ = false;
            break;
        case Happening::Exposed:
            hidden_ = false;
            seen_ = true;
            break;
        case Happening::Hidden:
            hidden_ = true;
            break;
        case Happening::Minimised:
            minimised_ = true;
            break;
        case Happening::FocusGained:
            focused_ = true;
            hadFocus_ = true;
            seen_ = true;
            break;
        case Happening::FocusLost:
            focused_ = false;
            break;
    }
}

}  // namespace platform::sdl
