// The rule of the desktop's background notice: only the player's own leaving counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/WindowPresence.h"

namespace {

using platform::sdl::WindowPresence;
using H = WindowPresence::Happening;

struct Case {
    const char* name;
    std::vector<H> happenings;
    // After each happening: B in the background, F in the foreground; lower case while nothing drawn
    // could be seen (hidden or minimised).
    std::string expected;
};

std::string Trace(const std::vector<H>& happenings) {
    WindowPresence presence;
    std::string trace;
    for (const H happening : happenings) {
        presence.Hear(happening);
        const char mark = presence.InBackground() ? 'B' : 'F';
        trace += presence.Visible() ? mark : static_cast<char>(mark - 'A' + 'a');
    }
    return trace;
}

TEST(WindowPresence, OnlyThePlayersOwnLeavingIsTheBackground) {
    const Case cases[] = {
        // SDL recreates the window for its OpenGL renderer: shown, hidden, shown again, before anybody saw it.
        {"opened with OpenGL", {H::Shown, H::Hidden, H::Shown, H::Exposed, H::FocusGained}, "FfFFF"},
        // X without a window manager: the window may never be focused; losing a focus it never had is nothing.
        {"never focused", {H::Shown, H::Exposed, H::FocusLost, H::FocusLost}, "FFFF"},
        {"focus lost that it had", {H::Exposed, H::FocusGained, H::FocusLost, H::FocusGained}, "FFBF"},
        {"focus lost before it was seen", {H::Shown, H::FocusGained, H::FocusLost}, "FFB"},
        {"hidden after it was seen (unmapped)", {H::Shown, H::Exposed, H::Hidden, H::Shown, H::Exposed}, "FFbFF"},
        {"minimised before it was seen", {H::Shown, H::Minimised, H::Restored}, "FbF"},
        // A window manager minimising: hidden, minimised and unfocused at once is one stay in the
        // background, left only when the window is back and focused again.
        {"minimised by a window manager",
         {H::Exposed, H::FocusGained, H::Hidden, H::Minimised, H::FocusLost, H::Restored, H::Shown, H::FocusGained,
          H::Exposed},
         "FFbbbBBFF"},
        {"focus back while still minimised", {H::FocusGained, H::Minimised, H::FocusLost, H::FocusGained, H::Restored},
         "FbbbF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Trace(c.happenings), c.expected) << c.name;
    }
}

}  // namespace
