// Sharing on the desktop: the about screen's Share puts the store link on the clipboard and a
// notice over the game says so in the player's language, with the clipboard icon, for a moment.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "app/GameSession.h"
#include "core/GameManager.h"
#include "flow/MainMenu.h"
#include "platform/draw/DrawList.h"
#include "platform/services/ShareSheetBridge.h"
#include "platform/sdl/ClipboardShare.h"
#include "platform/sdl/DesktopLoop.h"
#include "scene/Layout.h"
#include "platform/sdl/SdlTestSupport.h"
#include "support/SharedContent.h"
#include "ui/About.h"
#include "ui/LangController.h"

namespace {

using platform::sdl::CanvasPixels;

// Presses Share on the about screen of a running game session and follows the result to two
// places: the system clipboard and the pixels of the canvas. A scripted loop draws the frames, and
// the canvas is read three times: before the press, just after it, and once the notice has run
// out. The same icon point is compared across these pictures, so the language and the about screen
// have to be in place before the first one.
struct Rgb {
    int r, g, b;
};

Rgb PixelAt(const CanvasPixels& pixels, int x, int y) {
    // Pixels lie row by row, four bytes each, so in a canvas 100 wide the point (2, 3) starts at
    // byte (3 * 100 + 2) * 4 = 1208. The caller keeps the point inside the canvas.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width) + x) * 4;
    return {pixels.rgba[at], pixels.rgba[at + 1], pixels.rgba[at + 2]};
}

TEST(DesktopShare, ShareLeavesTheLinkOnTheClipboardAndSaysSoForAMoment) {
    const GameContent& content = SharedGameContent();
    sdltest::Desktop desktop(content.sprites, true);
    ASSERT_TRUE(desktop.painter);
    // Other text goes in first, so that finding the link later shows the press put it there.
    SDL_SetClipboardText("something else");

    platform::sdl::ClipboardShare clipboard;
    platform::ShareSheetBridge bridge(&clipboard);
    platform::RecordingOsServices os;
    os.applicationId = "io.stackfall.game";
    platform::EngineServices services;
    services.os = &os;
    services.bridge = &bridge;
    GameSession session(services, 1, content);
    // The board belongs to the session's engine, so the clipboard can be tied to it only once the
    // session exists, while the bridge needs the clipboard before that.
    clipboard.ShowNoticesOn(&session.GetEngine().Notices());
    platform::Engine& engine = session.GetEngine();
    platform::sdl::DesktopLoop loop(*desktop.window, *desktop.painter, engine, nullptr,
                                    platform::sdl::DesktopLoop::Mode::Scripted);
    session.Manager().script_langController->Translate("FR");
    session.Manager().script_mainMenu->Button_About();
    loop.RunFrames(1, 1.0f / 30.0f);

    // A point of the clipboard icon's white sheet, right of its lines.
    const platform::Rect place = layout::kNotice;
    const int iconX = static_cast<int>(place.x + platform::NoticeBoard::kPadding + platform::NoticeBoard::kIconSize * 0.66f);
    const int iconY = static_cast<int>(place.y + place.h * 0.5f);
    CanvasPixels before;
    std::string error;
    ASSERT_TRUE(loop.ReadCanvas(before, error)) << error;

    session.Manager().script_about->Button_ShareTheGame();
    loop.RunFrames(1, 1.0f / 30.0f);
    char* text = SDL_GetClipboardText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), "https://play.google.com/store/apps/details?id=io.stackfall.game");
    // The text was copied into a std::string above; SDL's buffer is the caller's to release.
    SDL_free(text);

    const platform::Notice* notice = engine.Notices().Current();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->icon, "notice_clipboard");
    EXPECT_EQ(notice->text, "Le lien du jeu a été copié.") << "said, in the player's language";
    CanvasPixels shown;
    ASSERT_TRUE(loop.ReadCanvas(shown, error)) << error;
    const Rgb sheet = PixelAt(shown, iconX, iconY);
    EXPECT_GT(sheet.r + sheet.g + sheet.b, 3 * 200) << "the icon's white sheet is drawn";
    const Rgb under = PixelAt(before, iconX, iconY);
    EXPECT_LT(under.r + under.g + under.b, 3 * 100) << "where the dark backdrop was";
    // Some of the sentence's white text on the dark plate, right of the icon.
    int bright = 0;
    for (int y = static_cast<int>(place.y); y < static_cast<int>(place.y + place.h); ++y) {
        // Starting one plate height in from the left skips the square that holds the icon, whose
        // white would otherwise be counted as text.
        for (int x = static_cast<int>(place.x + place.h); x < static_cast<int>(place.x + place.w); ++x) {
            const Rgb p = PixelAt(shown, x, y);
            bright += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 2000);

    loop.RunFrames(75, 1.0f / 30.0f);  // two and a half seconds
    EXPECT_EQ(engine.Notices().Current(), nullptr);
    CanvasPixels after;
    ASSERT_TRUE(loop.ReadCanvas(after, error)) << error;
    const Rgb gone = PixelAt(after, iconX, iconY);
    EXPECT_NEAR(gone.r, under.r, 2);
    EXPECT_NEAR(gone.g, under.g, 2);
    EXPECT_NEAR(gone.b, under.b, 2);
}

}  // namespace
