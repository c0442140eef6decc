#include "platform/sdl/FramePainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/Engine.h"
#include "platform/draw/SpriteQuads.h"
#include "platform/sdl/SdlError.h"
#include "platform/services/ProgramNames.h"
#include "platform/services/TextExcerpt.h"

namespace platform::sdl {

namespace {

SDL_Rect ToSdl(const PixelRect& rect) { return SDL_Rect{rect.x, rect.y, rect.w, rect.h}; }
bool SamePlace(const PixelRect& a, const PixelRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// ARGB8888 where the renderer takes it: the software renderer blits and scales it without
// converting every sprite it draws.
Uint32 AtlasFormat(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            if (info.texture_formats[i] == SDL_PIXELFORMAT_ARGB8888) return SDL_PIXELFORMAT_ARGB8888;
        }
    }
    return SDL_PIXELFORMAT_RGBA32;
}

// R, G, B, A bytes to ARGB8888 words on a little-endian machine (B, G, R, A bytes): red and blue change
// places. A loop the compiler vectorises, several times faster than SDL's general conversion here.
void SwapRedAndBlue(const Bitmap& atlas, std::uint8_t* out, int pitch) {
    for (int y = 0; y < atlas.height; ++y) {
        const std::uint8_t* from = atlas.rgba.data() + static_cast<std::size_t>(y) * atlas.width * 4;
        std::uint8_t* to = out + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < atlas.width * 4; x += 4) {
            to[x] = from[x + 2];
            to[x + 1] = from[x + 1];
            to[x + 2] = from[x];
            to[x + 3] = from[x + 3];
        }
    }
}

// The atlas converted straight into the texture's own memory (no second copy of the pixels).
SDL_Texture* MakeAtlasTexture(SDL_Renderer* renderer, const Bitmap& atlas) {
    const Uint32 format = AtlasFormat(renderer);
    SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, atlas.width, atlas.height);
    if (texture == nullptr) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    const int converted = format == SDL_PIXELFORMAT_ARGB8888 && SDL_BYTEORDER == SDL_LIL_ENDIAN
                              ? (SwapRedAndBlue(atlas, static_cast<std::uint8_t*>(pixels), pitch), 0)
                              : SDL_ConvertPixels(atlas.width, atlas.height, SDL_PIXELFORMAT_RGBA32, atlas.rgba.data(),
                                                  atlas.width * 4, format, pixels, pitch);
    SDL_UnlockTexture(texture);
    if (converted != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

}  // namespace

std::unique_ptr<FramePainter> FramePainter::Create(SDL_Renderer* renderer, const SpriteAtlas& atlas, SpriteId barSprite,
                                                   std::unique_ptr<TextCache> texts, std::string& error) {
    if (!atlas.pixels.HasPixels()) {
        error = "the sprite sheet has no pixels";
        return nullptr;
    }
    return Create(renderer, SpriteSheets(atlas), barSprite, std::move(texts), error);
}

std::unique_ptr<FramePainter> FramePainter::Create(SDL_Renderer* renderer, SpriteSheets sheets, SpriteId barSprite,
                                                   std::unique_ptr<TextCache> texts, std::string& error) {
    std::unique_ptr<FramePainter> painter(new FramePainter(renderer, std::move(sheets), barSprite, std::move(texts)));
    // The bars' colour is the bar sprite's edge: its sheet is needed now.
    if (const SpriteSheets::Place* place = painter->sheets_.Find(barSprite)) {
        painter->barColour_ = platform::BarColour(painter->sheets_.Pixels(place->sheet), place->local);
        if (!painter->MakeSheetTexture(place->sheet, error)) return nullptr;
    }
    return painter;
}

FramePainter::FramePainter(SDL_Renderer* renderer, SpriteSheets sheets, SpriteId backdrop,
                           std::unique_ptr<TextCache> texts)
    : renderer_(renderer),
      sheets_(std::move(sheets)),
      textures_(sheets_.Count(), nullptr),
      readIn_(sheets_.Count(), 0),
      letGo_(sheets_.Count(), false),
      keep_(sheets_.Count(), false),
      failed_(sheets_.Count(), false),
      texts_(std::move(texts)),
      barColour_(platform::BarColour(SpriteAtlas{}, kNoSprite)),
      backdrop_(backdrop) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The sheet's pixels as a texture of its own; the sheet then lets them go.
bool FramePainter::MakeSheetTexture(std::size_t sheet, std::string& error) {
    if (sheet >= textures_.size() || textures_[sheet] != nullptr) return true;
    const SpriteAtlas& pixels = sheets_.Pixels(sheet);
    if (!pixels.pixels.HasPixels()) {
        error = "the sprite sheet has no pixels";
        return false;
    }
    SDL_Texture* texture = MakeAtlasTexture(renderer_, pixels.pixels);
    if (texture == nullptr) {
        error = std::string("cannot make the sprite texture: ") + SdlError();
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    textures_[sheet] = texture;
    sheets_.Release(sheet);
    return true;
}

// Every sheet the list shows made a texture before the frame draws, those not drawn yet drawn side by
// side first (a sheet that cannot be made leaves its sprites out, said once).
void FramePainter::MakeTexturesShownIn(const DrawList& list) {
    sheets_.NotReleasedIn(list, shown_);
    if (shown_.size() > 1) sheets_.DrawSideBySide(shown_);
    for (const std::size_t sheet : shown_) {
        std::string error;
        if (!MakeSheetTexture(sheet, error)) {
            WriteMessage(MessageLine(error + "; its sprites are not drawn"));
            sheets_.Release(sheet);
            failed_[sheet] = true;
        }
    }
}

std::optional<FramePainter::Source> FramePainter::SourceOf(SpriteId sprite) const {
    const SpriteSheets::Place* place = sheets_.Find(sprite);
    if (place == nullptr || failed_[place->sheet]) return std::nullopt;
    return Source{place->sheet, &sheets_.Rect(*place)};
}

// The sheet's texture for a copy from it in this frame: made again when it was let go.
SDL_Texture* FramePainter::SheetTexture(std::size_t sheet) {
    if (textures_[sheet] == nullptr && !failed_[sheet]) {
        std::string error;
        if (!MakeSheetTexture(sheet, error)) {
            WriteMessage(MessageLine(error + "; its sprites are not drawn"));
            failed_[sheet] = true;
        }
        if (letGo_[sheet]) keep_[sheet] = true;  // needed again: kept from now on
    }
    readIn_[sheet] = frame_;
    return textures_[sheet];
}

// In the software renderer, whose textures are the program's own memory, a sheet's texture may go
// when no copy needs it (it is drawn again the first time one does, and kept for good from then).
// Only a sheet that can be drawn again: the whole atlas given drawn is kept.
bool FramePainter::MayLetGo(std::size_t sheet) const {
    return software_ && keepPictures_ && textures_[sheet] != nullptr && !keep_[sheet] && sheets_.CanDrawAgain();
}

void FramePainter::LetGo(std::size_t sheet) {
    SDL_DestroyTexture(textures_[sheet]);
    textures_[sheet] = nullptr;
    letGo_[sheet] = true;
}

// A sheet whose sprites this frame all drew from their kept scaled pictures (or did not draw at all).
void FramePainter::LetGoUnreadSheets() {
    for (std::size_t sheet = 0; sheet < textures_.size(); ++sheet) {
        if (readIn_[sheet] != frame_ && MayLetGo(sheet)) LetGo(sheet);
    }
}

std::size_t FramePainter::SheetTextures() const {
    const auto made = [](SDL_Texture* texture) { return texture != nullptr; };
    return static_cast<std::size_t>(std::count_if(textures_.begin(), textures_.end(), made));
}

FramePainter::~FramePainter() {
    texts_.reset();  // its textures belong to the renderer, like the atlas
    ForgetKeptPictures();
    for (SDL_Texture* texture : textures_) {
        if (texture != nullptr) SDL_DestroyTexture(texture);
    }
}

void FramePainter::KeepScaledPictures(bool on) {
    keepPictures_ = on;
    if (!on) ForgetKeptPictures();
}

void FramePainter::DropBackdropPicture() {
    if (composed_ != nullptr) SDL_DestroyTexture(composed_);
    composed_ = nullptr;
}

void FramePainter::ForgetKeptPictures() {
    DropBackdropPicture();
    paintedKept_ = false;
    for (auto& [key, picture] : scaled_) {
        if (picture.texture != nullptr) SDL_DestroyTexture(picture.texture);
    }
    scaled_.clear();
}

std::size_t FramePainter::ScaledPictures() const {
    std::size_t count = 0;
    for (const auto& [key, picture] : scaled_) count += picture.texture != nullptr ? 1 : 0;
    return count;
}

// The sprite's rectangle scaled as a frame's copy scales it: first copied alone into a picture of its
// own size, as the renderer does before it scales a tinted sprite, then stretched with the same filter,
// with no tint and no blending. Null where the renderer has no render targets.
SDL_Texture* FramePainter::ScaledPicture(const Source& from, const SDL_Rect& src, int width, int height) {
    const ScaledKey key{from.sheet, src.x, src.y, src.w, src.h, width, height};
    Scaled& picture = scaled_[key];
    picture.lastFrame = frame_;
    // Kept from the second draw on (the title's tiles share a few in the very first frame): a size
    // drawn once (a particle shrinking) is not worth keeping.
    if (picture.draws < 2) ++picture.draws;
    if (picture.texture != nullptr || composingFailed_ || picture.draws < 2) return picture.texture;
    SDL_Texture* const sheet = SheetTexture(from.sheet);
    if (sheet == nullptr) return nullptr;
    SDL_Texture* const target = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    SDL_Texture* alone = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, src.w, src.h);
    // Its filter is set straight after it is made, never later in the frame: a workaround for SDL
    // 2.26, whose OpenGL and OpenGL ES 2 renderers carry out SDL_SetTextureScaleMode at once by binding
    // the texture, without first running the queued commands and without forgetting which texture
    // they last bound. With render batching on, the copy from the atlas into `alone` (queued before
    // the filter was set) ran after that bind; when the frame's last queued draw had been from the
    // atlas too, they took the atlas for bound, skipped its bind and copied `alone` into itself: an
    // empty picture, kept and drawn from then on (sprites lost from their second draw at a size).
    // Making a texture makes them forget the bound one, so a filter set before any queued command
    // can run leaves nothing stale.
    if (alone != nullptr) {
        SDL_SetTextureScaleMode(alone, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(alone, SDL_BLENDMODE_NONE);
    }
    SDL_Texture* scaled = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    bool made = alone != nullptr && scaled != nullptr;
    SDL_SetTextureBlendMode(sheet, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(sheet, 255, 255, 255);
    SDL_SetTextureAlphaMod(sheet, 255);
    if (made) {
        const SDL_Rect whole{0, 0, src.w, src.h};
        made = SDL_SetRenderTarget(renderer_, alone) == 0 && SDL_RenderCopy(renderer_, sheet, &src, &whole) == 0;
    }
    if (made) {
        const SDL_Rect whole{0, 0, width, height};
        made = SDL_SetRenderTarget(renderer_, scaled) == 0 && SDL_RenderCopy(renderer_, alone, nullptr, &whole) == 0;
    }
    SDL_SetRenderTarget(renderer_, target);  // which forgets a texture target's clip: set again
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(sheet, SDL_BLENDMODE_BLEND);
    if (alone != nullptr) SDL_DestroyTexture(alone);
    if (!made) {
        if (scaled != nullptr) SDL_DestroyTexture(scaled);
        composingFailed_ = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_BLEND);
    picture.texture = scaled;
    return scaled;
}

// Pictures not drawn for about ten seconds of redraws go.
void FramePainter::DropUnusedScaledPictures() {
    constexpr std::uint64_t kKeepFrames = 300;
    if (frame_ % 64 != 0) return;
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (it->second.lastFrame + kKeepFrames < frame_) {
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
}

bool FramePainter::WhollyVisible(const SDL_Rect& dst) const {
    return dst.x >= unclipped_.x && dst.y >= unclipped_.y && dst.x + dst.w <= unclipped_.x + unclipped_.w &&
           dst.y + dst.h <= unclipped_.y + unclipped_.h;
}

// A sprite's rectangle in its tint: from its kept scaled picture where it is drawn scaled and wholly
// visible, else straight from its sheet.
void FramePainter::CopySprite(const Source& from, const SDL_Rect& src, const SDL_Rect& dst, Color tint) {
    const bool scaledHere = src.w != dst.w || src.h != dst.h;
    if (keepPictures_ && scaledHere && WhollyVisible(dst)) {
        if (SDL_Texture* scaled = ScaledPicture(from, src, dst.w, dst.h)) {
            SDL_SetTextureColorMod(scaled, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(scaled, tint.a);
            SDL_RenderCopy(renderer_, scaled, nullptr, &dst);
            return;
        }
    }
    SDL_Texture* const sheet = SheetTexture(from.sheet);
    if (sheet == nullptr) return;
    SDL_SetTextureColorMod(sheet, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(sheet, tint.a);
    SDL_RenderCopy(renderer_, sheet, &src, &dst);
}

// The picture the backdrop leaves over the cleared target, at its size on the output: drawn with the
// same scaled copy as a frame's, onto the same clear colour, into a texture of the window's format (so
// that copying it is a plain copy of rows).
bool FramePainter::ComposeBackdropPicture(const Source& sprite, const PixelRect& place, Color tint) {
    DropBackdropPicture();
    const bool drawn = software_ ? ComposeInPlace(sprite, place, tint) : ComposeOnTarget(sprite, place, tint);
    if (!drawn) {
        DropBackdropPicture();
        return false;
    }
    SDL_SetTextureBlendMode(composed_, SDL_BLENDMODE_NONE);  // it replaces what is under it
    composedSize_ = place;
    composedTint_ = tint;
    ++compositions_;
    return true;
}

// A picture of its own as the render target, cleared and the backdrop scaled onto it.
bool FramePainter::ComposeOnTarget(const Source& sprite, const PixelRect& place, Color tint) {
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) format = SDL_GetWindowPixelFormat(window);
    if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format)) format = SDL_PIXELFORMAT_ARGB8888;
    composed_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, place.w, place.h);
    SDL_Texture* const target = SDL_GetRenderTarget(renderer_);
    if (composed_ == nullptr || SDL_SetRenderTarget(renderer_, composed_) != 0) {
        SDL_SetRenderTarget(renderer_, target);
        return false;
    }
    const bool drawn = DrawBackdropScaled(sprite, SDL_Rect{0, 0, place.w, place.h}, tint);
    SDL_SetRenderTarget(renderer_, target);
    return drawn;
}

// The software renderer's way, which needs no second picture of the target's size while the renderer
// scales (it scales a tinted sprite through a temporary picture of that size, which the target
// picture would be on top of, at the start-up's peak): the target cleared and the backdrop scaled
// onto it in its place, as the frame draws it, then that rectangle read into the kept picture, in the
// target's own format (a plain copy). The frame then draws over it as over any composed backdrop.
bool FramePainter::ComposeInPlace(const Source& sprite, const PixelRect& place, Color tint) {
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    if (SDL_Texture* const target = SDL_GetRenderTarget(renderer_)) {
        if (SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr) != 0) return false;
    } else if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) {
        format = SDL_GetWindowPixelFormat(window);
    }
    if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format)) return false;
    const SDL_Rect whole = ToSdl(place);
    // Drawn now (a renderer may hold its draws until it must), so that its temporary picture is gone.
    if (!DrawBackdropScaled(sprite, whole, tint) || SDL_RenderFlush(renderer_) != 0) return false;
    composed_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, place.w, place.h);
    void* pixels = nullptr;
    int pitch = 0;
    if (composed_ == nullptr || SDL_LockTexture(composed_, nullptr, &pixels, &pitch) != 0) return false;
    const bool read = SDL_RenderReadPixels(renderer_, &whole, format, pixels, pitch) == 0;
    SDL_UnlockTexture(composed_);
    return read;
}

// The current target cleared to the bars' colour and the backdrop scaled onto it at `place`.
bool FramePainter::DrawBackdropScaled(const Source& sprite, const SDL_Rect& place, Color tint) {
    SDL_SetRenderDrawColor(renderer_, barColour_.r, barColour_.g, barColour_.b, 255);
    SDL_RenderClear(renderer_);
    SDL_Texture* const sheet = SheetTexture(sprite.sheet);
    if (sheet == nullptr) return false;
    SDL_SetTextureColorMod(sheet, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(sheet, tint.a);
    const SDL_Rect src{sprite.rect->x, sprite.rect->y, sprite.rect->w, sprite.rect->h};
    return SDL_RenderCopy(renderer_, sheet, &src, &place) == 0;
}

// Where the composed backdrop goes, when the item is the backdrop and lies wholly inside the target
// (then nothing of it is clipped, and the composed picture is what the scaled copy would draw);
// composed first if its size or tint changed (and `mayCompose`).
std::optional<SDL_Rect> FramePainter::PrepareBackdrop(const DrawItem& item, const CanvasMapping& mapping,
                                                      int targetWidth, int targetHeight, bool mayCompose) {
    if (!keepPictures_ || composingFailed_ || item.kind != DrawItem::Kind::Sprite || item.sprite != backdrop_ ||
        item.tint.a == 0) {
        return std::nullopt;
    }
    const std::optional<Source> sprite = SourceOf(item.sprite);
    const PixelRect dst = ToPixels(mapping, item.dst);
    if (!sprite || sprite->rect->border > 0 || dst.w <= 0 || dst.h <= 0 || dst.x < 0 || dst.y < 0 ||
        dst.x + dst.w > targetWidth || dst.y + dst.h > targetHeight) {
        return std::nullopt;
    }
    const bool same = composed_ != nullptr && composedSize_.w == dst.w && composedSize_.h == dst.h &&
                      composedTint_ == item.tint;
    if (!same && (frame_ == 0 || !mayCompose)) return std::nullopt;  // the first frame is drawn as it is, and sooner
    if (!same && !ComposeBackdropPicture(*sprite, dst, item.tint)) {
        composingFailed_ = true;  // no render targets here: drawn as any sprite from now on
        return std::nullopt;
    }
    // Its sheet (the backdrop's alone) goes at once, before the frame's other sprites make their kept
    // pictures: that moment is the start-up's peak of memory.
    if (!same && MayLetGo(sprite->sheet)) LetGo(sprite->sheet);
    return ToSdl(dst);
}

void FramePainter::Paint(const DrawList& list, const CanvasMapping& mapping, int targetWidth, int targetHeight,
                         float canvasHeight) {
    PaintFrame(list, mapping, targetWidth, targetHeight, canvasHeight, /*changesOnly=*/false);
}

bool FramePainter::PaintChanges(const DrawList& list, const CanvasMapping& mapping, int targetWidth, int targetHeight,
                                float canvasHeight) {
    return PaintFrame(list, mapping, targetWidth, targetHeight, canvasHeight, /*changesOnly=*/true);
}

bool FramePainter::PaintFrame(const DrawList& list, const CanvasMapping& mapping, int targetWidth, int targetHeight,
                              float canvasHeight, bool changesOnly) {
    MakeTexturesShownIn(list);
    SDL_RenderSetClipRect(renderer_, nullptr);
    const PixelRect canvas = ToPixels(mapping, Rect{0.0f, 0.0f, Engine::kCanvasWidth, canvasHeight});
    const PixelRect target{0, 0, targetWidth, targetHeight};
    const PixelRect visible = Intersection(canvas, target);
    // Only what changed where the picture on the target is this painter's last, at the same size, and
    // the backdrop needs no composing (which draws on the target).
    bool partial = changesOnly && software_ && keepPictures_ && !composingFailed_ && paintedKept_ &&
                   paintedTarget_ == SDL_GetRenderTarget(renderer_) && SamePlace(paintedSize_, target) &&
                   SamePlace(paintedCanvas_, canvas);
    std::optional<SDL_Rect> backdrop;
    if (!list.empty()) {
        // Composed (when it must be) before this frame's drawing starts: composing switches targets.
        backdrop = PrepareBackdrop(list.front(), mapping, targetWidth, targetHeight, /*mayCompose=*/!partial);
        if (partial && !backdrop && list.front().kind == DrawItem::Kind::Sprite && list.front().sprite == backdrop_) {
            partial = false;
            backdrop = PrepareBackdrop(list.front(), mapping, targetWidth, targetHeight, /*mayCompose=*/true);
        }
    }
    unclipped_ = ToSdl(visible);
    ++frame_;
    LayOut(list, mapping, backdrop.has_value());
    const PixelRect area = partial ? AreaToRedraw(visible) : target;
    const bool drawing = !partial || !IsEmpty(area);
    if (drawing) {
        auto item = list.begin();
        if (partial) {
            const SDL_Rect box = ToSdl(area);
            SDL_RenderSetClipRect(renderer_, &box);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, barColour_.r, barColour_.g, barColour_.b, 255);
            SDL_RenderFillRect(renderer_, &box);  // as a clear does, which no clip holds back
            if (backdrop && SDL_RenderCopy(renderer_, composed_, nullptr, &*backdrop) == 0) ++item;
        } else {
            SDL_SetRenderDrawColor(renderer_, barColour_.r, barColour_.g, barColour_.b, 255);
            SDL_RenderClear(renderer_);
            if (backdrop && SDL_RenderCopy(renderer_, composed_, nullptr, &*backdrop) == 0) ++item;
            // Nothing (a particle flying off, a text too wide) draws over the bars.
            if (canvas.x > 0 || canvas.y > 0 || canvas.w < targetWidth || canvas.h < targetHeight) {
                const SDL_Rect clip = ToSdl(canvas);
                SDL_RenderSetClipRect(renderer_, &clip);
            }
        }
        for (; item != list.end(); ++item) {
            const auto at = static_cast<std::size_t>(item - list.begin());
            if (partial && IsEmpty(Intersection(now_[at].covers, area))) continue;  // already on the target
            if (item->kind == DrawItem::Kind::Sprite) {
                PaintSprite(*item, mapping);
            } else if (nowTexts_[at] != nullptr) {
                PaintText(*item, *nowTexts_[at], now_[at].place);
            }
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    DropUnusedScaledPictures();
    LetGoUnreadSheets();
    if (texts_) texts_->EndFrame();
    painted_.swap(now_);
    paintedKept_ = true;
    paintedTarget_ = SDL_GetRenderTarget(renderer_);
    paintedSize_ = target;
    paintedCanvas_ = canvas;
    lastPainted_ = area;
    return drawing;
}

// Each item as it will be drawn (RedrawArea.h), its text, and whether a clip anywhere leaves its
// pixels as they are: every piece copied at its own size, or from a kept scaled picture.
void FramePainter::LayOut(const DrawList& list, const CanvasMapping& mapping, bool backdropComposed) {
    now_.clear();
    cutsExactly_.clear();
    nowTexts_.clear();
    for (const DrawItem& item : list) {
        PaintedItem look;
        look.tint = item.tint;
        bool exact = true;
        const RenderedText* text = nullptr;
        if (item.kind == DrawItem::Kind::Sprite) {
            const std::optional<Source> from = item.tint.a != 0 ? SourceOf(item.sprite) : std::nullopt;
            const AtlasSprite* sprite = from ? from->rect : nullptr;
            const PixelRect dst = ToPixels(mapping, item.dst);
            if (sprite != nullptr && dst.w > 0 && dst.h > 0) {
                look.sprite = item.sprite;
                look.place = dst;
                quads_.clear();
                AppendSpriteQuads(*sprite, dst, mapping.scale, quads_);
                const bool composedBackdrop = backdropComposed && now_.empty();
                for (const SpriteQuad& quad : quads_) {
                    look.covers = Union(look.covers, quad.dst);
                    exact = (composedBackdrop || CutsExactly(from->sheet, quad)) && exact;
                }
            }
        } else if (texts_ && item.label != nullptr && item.tint.a != 0) {
            const TextLabel& label = *item.label;
            const PixelRect box = ToPixels(mapping, item.dst);
            look.text = label.Text();
            look.textPixels = std::max(1, static_cast<int>(std::lround(label.fontSize * mapping.scale)));
            look.bold = label.bold;
            look.wrapWidth = label.wrap ? std::max(box.w, 1) : 0;
            look.align = static_cast<int>(label.align);
            text = texts_->Get(look.text, look.textPixels, look.bold, look.wrapWidth, label.align);
            if (text != nullptr) {
                look.texture = 1;
                look.place = PixelRect{TextStartX(box, text->width, label.align), TextStartY(box, text->height),
                                       text->width, text->height};
                look.covers = look.place;
            }
        }
        now_.push_back(std::move(look));
        cutsExactly_.push_back(exact);
        nowTexts_.push_back(text);
    }
}

// A piece drawn at its own size, or from its kept scaled picture (which it then goes on using); the
// kept picture's use counted for this frame even where the piece is not drawn again.
bool FramePainter::CutsExactly(std::size_t sheet, const SpriteQuad& quad) {
    if (quad.src.w == quad.dst.w && quad.src.h == quad.dst.h) return true;
    if (!keepPictures_ || composingFailed_ || !WhollyVisible(ToSdl(quad.dst))) return false;
    const auto kept = scaled_.find(ScaledKey{sheet, quad.src.x, quad.src.y, quad.src.w, quad.src.h, quad.dst.w, quad.dst.h});
    if (kept == scaled_.end()) return false;  // its first draw at this size: scaled from the atlas
    kept->second.lastFrame = frame_;
    return true;
}

// The box around what changed, within the visible canvas, grown until every item it cuts draws the
// same pixels cut as whole; empty when nothing visible changed.
PixelRect FramePainter::AreaToRedraw(const PixelRect& visible) const {
    const std::optional<PixelRect> changed = ChangedArea(painted_, now_);
    PixelRect area = changed ? Intersection(*changed, visible) : PixelRect{};
    for (bool grew = !IsEmpty(area); grew;) {
        grew = false;
        for (std::size_t i = 0; i < now_.size(); ++i) {
            const PixelRect shown = Intersection(now_[i].covers, visible);
            if (cutsExactly_[i] || IsEmpty(Intersection(shown, area)) || SamePlace(Intersection(shown, area), shown)) {
                continue;
            }
            area = Union(area, shown);
            grew = true;
        }
    }
    return area;
}

void FramePainter::PaintSprite(const DrawItem& item, const CanvasMapping& mapping) {
    const std::optional<Source> from = SourceOf(item.sprite);
    if (!from || item.tint.a == 0) return;
    const AtlasSprite& sprite = *from->rect;
    const PixelRect dst = ToPixels(mapping, item.dst);
    if (dst.w <= 0 || dst.h <= 0) return;
    if (sprite.border > 0) {
        PaintNineSlice(*from, dst, mapping, item.tint);
        return;
    }
    const SDL_Rect src{sprite.x, sprite.y, sprite.w, sprite.h};
    CopySprite(*from, src, ToSdl(dst), item.tint);
}

// The nine pieces as the browser's painter draws them (`AppendSpriteQuads`): corners keep their size,
// edges stretch along one axis and the centre along both.
void FramePainter::PaintNineSlice(const Source& sprite, const PixelRect& dst, const CanvasMapping& mapping,
                                  Color tint) {
    nineSlice_.clear();
    AppendSpriteQuads(*sprite.rect, dst, mapping.scale, nineSlice_);
    for (const SpriteQuad& quad : nineSlice_) CopySprite(sprite, ToSdl(quad.src), ToSdl(quad.dst), tint);
}

void FramePainter::PaintText(const DrawItem& item, const RenderedText& text, const PixelRect& place) {
    SDL_SetTextureColorMod(text.texture, item.tint.r, item.tint.g, item.tint.b);
    SDL_SetTextureAlphaMod(text.texture, item.tint.a);
    const SDL_Rect target = ToSdl(place);
    SDL_RenderCopy(renderer_, text.texture, nullptr, &target);
}

}  // namespace platform::sdl
