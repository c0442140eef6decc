#pragma once
// Whether the player has left the game's window, from what the window system tells of it: the rule
// behind the desktop's background notice, as plain logic.
//
// Only the player's own leaving counts: focus lost that the window had, the window minimised, or
// hidden after the player saw it. A window system also hides and shows a window on its own before
// anybody saw it (SDL recreates the window for an OpenGL renderer, a HIDDEN about 120 ms after the
// start), and under X without a window manager a window may never get the focus at all: neither is
// the player leaving. The window counts as seen once it was exposed (drawn on the screen) or focused.
namespace platform::sdl {

class WindowPresence {
public:
    enum class Happening { Shown, Exposed, Hidden, Minimised, Restored, FocusGained, FocusLost };

    void Hear(Happening happening);

    bool InBackground() const;
    // Whether anything drawn now could be seen (not hidden, not minimised).
    bool Visible() const { return !hidden_ && !minimised_; }

private:
    bool seen_ = false;
    bool hidden_ = false;
    bool minimised_ = false;
    bool hadFocus_ = false;
    bool focused_ = false;
};

}  // namespace platform::sdl
