#pragma once
// Texts through SDL2_ttf: the fonts found on the system, and every text rendered once into a
// texture and kept while it is drawn (white glyphs, tinted by colour modulation when drawn).
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "platform/draw/KeptWhileDrawn.h"
#include "platform/ui/UiControls.h"

namespace platform::sdl {

struct FontFiles {
    std::string regular;
    std::string bold;
};

// STACKFALL_FONT (and STACKFALL_FONT_BOLD), else Debian's DejaVu Sans, else what fontconfig
// matches for "DejaVu Sans"; nothing when no font file exists. A variable that names no file is
// passed over, and `note` (when given) says so.
std::optional<FontFiles> FindFontFiles(std::string* note = nullptr);

struct RenderedText {
    SDL_Texture* texture = nullptr;
    int width = 0;  // pixels
    int height = 0;
};

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, FontFiles fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The text at `pixelSize`, broken at spaces to `wrapWidth` pixels when it is above 0 (and at line
    // breaks; the spaces at a break dropped, so a centred line is centred by its letters);
    // nullptr when it cannot be rendered. Valid until the next EndFrame.
    const RenderedText* Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlign align);
    // End of a drawn frame: drops the texts that have not been drawn for a while (KeptWhileDrawn).
    void EndFrame();
    std::size_t Size() const { return texts_.Size(); }
    int RenderCount() const { return renderCount_; }  // how many texts were rendered so far

private:
    using TextKey = std::tuple<std::string, int, bool, int, TextAlign>;
    TTF_Font* Font(int pixelSize, bool bold);
    std::optional<RenderedText> Render(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                       TextAlign align);

    SDL_Renderer* renderer_;
    FontFiles files_;
    bool ttfStarted_ = false;
    // One font of each weight, set to each text's size as it is rendered: a font opened once per size
    // held its own copy of the face's tables (about 0.15 MB each, four sizes in the menu alone).
    struct OpenFont {
        TTF_Font* font = nullptr;
        int pixelSize = 0;
        bool tried = false;  // opened, or could not be
    };
    OpenFont regular_;
    OpenFont bold_;
    KeptWhileDrawn<TextKey, RenderedText> texts_;
    int renderCount_ = 0;
    bool reportedFailure_ = false;
};

}  // namespace platform::sdl
