#pragma once
// Texts through SDL2_ttf: the fonts found on the system, and every text rendered once into a
// texture and kept while it is drawn (white glyphs, tinted by colour modulation when drawn).
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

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
    // End of a drawn frame: drops the texts that have not been drawn for a while.
    void EndFrame();
    std::size_t Size() const { return texts_.size(); }
    int RenderCount() const { return renderCount_; }  // how many texts were rendered so far

private:
    using FontKey = std::pair<int, bool>;  // pixel size, bold
    using TextKey = std::tuple<std::string, int, bool, int, TextAlign>;
    struct Entry {
        RenderedText rendered;
        std::uint64_t lastUsed = 0;
    };
    struct OpenFont {
        TTF_Font* font = nullptr;  // nullptr: the file could not be opened at this size
        std::uint64_t lastUsed = 0;
    };
    TTF_Font* Font(int pixelSize, bool bold);
    std::optional<RenderedText> Render(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                       TextAlign align);

    SDL_Renderer* renderer_;
    FontFiles files_;
    bool ttfStarted_ = false;
    std::map<FontKey, OpenFont> fonts_;  // one per size: a resized window leaves old sizes behind
    std::map<TextKey, Entry> texts_;
    std::uint64_t frame_ = 0;
    int renderCount_ = 0;
    bool reportedFailure_ = false;
};

}  // namespace platform::sdl
