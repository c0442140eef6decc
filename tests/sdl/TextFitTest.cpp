// Every text of every screen fits the place the scene gives it, in every language: rendered with
// the game's own fonts at canvas size, each one-line label is no wider than its rectangle and each
// wrapped one no taller.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "app/GameSession.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/UiControls.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/Window.h"
#include "sdl/SdlTestSupport.h"
#include "support/SharedContent.h"
#include "ui/LangController.h"
#include "ui/Options.h"

namespace {

// One session serves every language, because Translate() changes the labels in place. The cache
// renders with the window's renderer, so the window and SDL have to outlive it, which their order
// of declaration ensures.
TEST(TextFit, EveryLabelFitsItsPlaceInEveryLanguage) {
    // This test opens its window without Desktop, so it has to choose the drivers itself, before
    // SdlVideo::Init.
    sdltest::SetTestDrivers();
    std::string error;
    const auto video = platform::sdl::SdlVideo::Init(error);
    ASSERT_NE(video, nullptr) << error;
    const auto window = platform::sdl::Window::Open(platform::sdl::WindowSettings{}, error);
    ASSERT_NE(window, nullptr) << error;
    const auto fonts = platform::sdl::FindFontFiles();
    ASSERT_TRUE(fonts.has_value()) << "no font";
    platform::sdl::TextCache texts(window->Renderer(), *fonts);

    platform::RecordingOsServices os;
    os.applicationVersion = "10.20.30";  // a long version line
    platform::EngineServices services;
    services.os = &os;
    GameSession session(services, 1, SharedGameContent());
    LangController& lang = *session.Manager().script_langController;
    for (const std::string& code : Options::LanguageCodes()) {
        lang.Translate(code);
        session.GetEngine().GetScene().ForEachComponent([&](platform::Component& component) {
            const auto* label = dynamic_cast<const platform::TextLabel*>(&component);
            // Leaves only the lambda, so the walk goes on with the next component.
            if (label == nullptr || label->Text().empty()) return;
            const platform::Rect place = label->GetObject().CanvasRect();
            // With a width of 0 the text stays on one line and shows its full width, so a label
            // that is too long fails the width check. A wrapped label is broken at its place's
            // width, and too much text shows up as height.
            const int wrapWidth = label->wrap ? static_cast<int>(place.w) : 0;
            const platform::sdl::RenderedText* shown =
                texts.Get(label->Text(), static_cast<int>(label->fontSize), label->bold, wrapWidth, label->align);
            ASSERT_NE(shown, nullptr) << label->Text();
            const std::string where = code + " " + label->GetObject().Name() + " \"" + label->Text() + "\"";
            // The place is cut to whole pixels, which is the stricter way: 300.7 allows 300.
            EXPECT_LE(shown->width, static_cast<int>(place.w)) << where << ": " << shown->width << " px wide";
            EXPECT_LE(shown->height, static_cast<int>(place.h)) << where << ": " << shown->height << " px high";
        });
        // Ends the cache's frame after each language, when the rendered texts of that round are no
        // longer in use.
        texts.EndFrame();
    }
}

}  // namespace
