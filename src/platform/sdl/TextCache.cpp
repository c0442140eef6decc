#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/services/ProgramNames.h"
#include "platform/services/TextExcerpt.h"
#include "platform/sdl/SdlError.h"

namespace platform::sdl {

namespace {
constexpr const char* kDejaVuRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

void DestroyTexture(RenderedText& text) { SDL_DestroyTexture(text.texture); }

void CloseFont(TTF_Font*& font) {
    if (font != nullptr) TTF_CloseFont(font);
}

bool IsFile(const std::string& path) {
    std::error_code ignored;
    // The error_code overload does not throw: a path that is missing or cannot be examined simply
    // counts as no file.
    return !path.empty() && std::filesystem::is_regular_file(path, ignored);
}

std::string FromEnvironment(const char* name, std::string* note) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return "";
    if (IsFile(value)) return value;
    if (note != nullptr) {
        *note += std::string(note->empty() ? "" : "; ") + name + " names " + QuotedPath(value) + ", which is no font file";
    }
    return "";
}

// fc-match answers with its closest match, so the file may belong to another family. The format
// adds no newline, so the output can be used as a path unchanged.
std::string FontconfigMatch(const char* pattern) {
    const std::string command = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string path;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) path += buffer;
    pclose(pipe);
    return IsFile(path) ? path : "";
}

int WrapAlignment(TextAlign align) {
    switch (align) {
        case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlign::Centre: break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

int WidthOf(TTF_Font* font, const std::string& text) {
    int width = 0;
    int height = 0;
    return TTF_SizeUTF8(font, text.c_str(), &width, &height) == 0 ? width : 0;
}

// `text` broken at spaces into lines of at most `wrapWidth` pixels (a word wider than that stands
// alone on its line), and at its own line breaks. The spaces at a break are dropped, so that a
// centred or right-aligned line is placed by its letters, not by a space SDL_ttf would keep.
std::string BrokenAtSpaces(TTF_Font* font, const std::string& text, int wrapWidth) {
    std::string broken;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line;
        std::size_t at = start;
        while (at < end) {
            const std::size_t wordEnd = std::min(text.find(' ', at), end);
            const std::string word = text.substr(at, wordEnd - at);
            at = wordEnd + 1;
            if (word.empty()) continue;
            if (line.empty()) {
                line = word;
            } else if (WidthOf(font, line + " " + word) <= wrapWidth) {
                line += " " + word;
            } else {
                broken += line + "\n";
                line = word;
            }
        }
        broken += line;
        if (end == text.size()) break;
        broken += '\n';
        start = end + 1;
    }
    return broken;
}
}  // namespace

std::optional<FontFiles> FindFontFiles(std::string* note) {
    // The bold variable counts only together with a usable regular one; on its own it does not
    // change the files chosen below.
    FontFiles files{FromEnvironment("STACKFALL_FONT", note), FromEnvironment("STACKFALL_FONT_BOLD", note)};
    if (!files.regular.empty()) {
        if (files.bold.empty()) files.bold = files.regular;
        return files;
    }
    if (IsFile(kDejaVuRegular)) {  // the usual place on Debian: no need to ask fontconfig
        return FontFiles{kDejaVuRegular, IsFile(kDejaVuBold) ? kDejaVuBold : kDejaVuRegular};
    }
    files.regular = FontconfigMatch("DejaVu Sans");
    if (files.regular.empty()) return std::nullopt;
    files.bold = FontconfigMatch("DejaVu Sans:style=Bold");
    if (files.bold.empty()) files.bold = files.regular;
    return files;
}

TextCache::TextCache(SDL_Renderer* renderer, FontFiles fonts) : renderer_(renderer), files_(std::move(fonts)) {
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_) {
        WriteMessage(MessageLine(std::string("cannot start SDL_ttf: ") + TtfError() + "; texts are not drawn"));
    }
}

TextCache::~TextCache() {
    texts_.ForEach(DestroyTexture);
    CloseFont(regular_.font);
    CloseFont(bold_.font);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    OpenFont& open = bold ? bold_ : regular_;
    const std::string& file = bold ? files_.bold : files_.regular;
    if (!open.tried) {
        open.tried = true;
        // At SDL_ttf's 72 dots per inch a point is a pixel: the size is the em height in pixels.
        open.font = TTF_OpenFont(file.c_str(), pixelSize);
        open.pixelSize = pixelSize;
        if (open.font == nullptr && !reportedFailure_) {
            // The file's name may come from STACKFALL_FONT, and SDL_ttf's words may quote it.
            WriteMessage(MessageLine("cannot open font " + QuotedPath(file) + ": " + TtfError()));
            reportedFailure_ = true;
        }
    }
    if (open.font == nullptr) return nullptr;
    // Sized as SDL_ttf sizes a font it opens (the same call), so a text is drawn as at its own font.
    if (open.pixelSize != pixelSize) {
        if (TTF_SetFontSize(open.font, pixelSize) != 0) return nullptr;
        open.pixelSize = pixelSize;
    }
    return open.font;
}

std::optional<RenderedText> TextCache::Render(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                              TextAlign align) {
    TTF_Font* font = ttfStarted_ ? Font(pixelSize, bold) : nullptr;
    if (font == nullptr) return std::nullopt;
    const SDL_Color white{255, 255, 255, 255};
    TTF_SetFontWrappedAlign(font, WrapAlignment(align));
    // The wrapped renderer with width 0 breaks only at line breaks: ours, at spaces, where wrapped.
    const std::string lines = wrapWidth > 0 ? BrokenAtSpaces(font, text, wrapWidth) : text;
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, lines.c_str(), white, 0);
    if (surface == nullptr) return std::nullopt;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    const RenderedText rendered{texture, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (texture == nullptr) return std::nullopt;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++renderCount_;
    return rendered;
}

const RenderedText* TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                   TextAlign align) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    TextKey key{text, pixelSize, bold, wrapWidth, align};
    if (const RenderedText* kept = texts_.Find(key)) return kept;
    const std::optional<RenderedText> rendered = Render(text, pixelSize, bold, wrapWidth, align);
    if (!rendered) return nullptr;
    return &texts_.Keep(std::move(key), *rendered);
}

void TextCache::EndFrame() {
    texts_.EndFrame(DestroyTexture);
}

}  // namespace platform::sdl
