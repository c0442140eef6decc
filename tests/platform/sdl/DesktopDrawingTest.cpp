// What the desktop draws: the game's falling figure where the camera puts it, sprites with their
// tint and nine-slice borders, texts aligned and wrapped, and the screenshot file.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>

#include "platform/sdl/SdlTestSupport.h"
#include "app/GameSession.h"
#include "core/CellCode.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "flow/MainMenu.h"
#include "ui/Options.h"
#include "platform/draw/PngWriter.h"
#include "platform/sdl/DesktopLoop.h"
#include "content/SpriteArt.h"
#include "platform/sdl/TextCache.h"
#include "scene/GameConfig.h"
#include "scene/GameContent.h"
#include "view/Tile.h"

namespace {

using platform::Color;
using platform::Rect;
using platform::sdl::CanvasPixels;
using platform::sdl::DesktopLoop;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb PixelAt(const CanvasPixels& pixels, int x, int y) {
    const std::uint8_t* p = &pixels.rgba[(static_cast<std::size_t>(y) * pixels.width + x) * 4];
    return {static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2])};
}

Rgb AverageIn(const CanvasPixels& pixels, int x0, int y0, int x1, int y1) {
    Rgb sum;
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Rgb p = PixelAt(pixels, x, y);
            sum.r += p.r;
            sum.g += p.g;
            sum.b += p.b;
            ++count;
        }
    }
    return {sum.r / count, sum.g / count, sum.b / count};
}

// The colour is the tint times one grey (the shading of a near-white sprite), within a tolerance.
bool IsShadeOf(const Rgb& seen, Color tint, double tolerance = 18.0) {
    const double tintSum = tint.r + tint.g + tint.b;
    const double k = (seen.r + seen.g + seen.b) / tintSum;
    if (k < 0.45 || k > 1.1) return false;
    return std::abs(seen.r - k * tint.r) <= tolerance && std::abs(seen.g - k * tint.g) <= tolerance &&
           std::abs(seen.b - k * tint.b) <= tolerance;
}

std::string Describe(const Rgb& c) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f, %.0f)", c.r, c.g, c.b);
    return text;
}

// A loop over `engine` in the given desktop, to read frames back.
DesktopLoop MakeLoop(sdltest::Desktop& desktop, platform::Engine& engine) {
    return DesktopLoop(*desktop.window, *desktop.painter, engine, nullptr, DesktopLoop::Mode::Scripted);
}

TEST(DesktopDrawing, ANewGameShowsTheFallingFigureInItsColourWhereTheCameraPutsIt) {
    const std::unique_ptr<GameContent> content = LoadGameContent();
    sdltest::Desktop desktop(content->sprites);
    ASSERT_TRUE(desktop.painter);
    GameSession session(platform::EngineServices{}, 1, *content);
    session.Manager().script_mainMenu->Button_NewGame();
    platform::Engine& engine = session.GetEngine();
    DesktopLoop loop = MakeLoop(desktop, engine);
    loop.RunFrames(1, 1.0f / 30.0f);
    CanvasPixels pixels;
    std::string error;
    ASSERT_TRUE(loop.ReadCanvas(pixels, error)) << error;
    ASSERT_EQ(pixels.width, 1080);
    ASSERT_EQ(pixels.height, 1920);

    const platform::Camera& camera = engine.GetCamera();
    const float half = camera.pixelsPerUnit * 0.25f;  // the middle half of a cell
    int falling = 0;
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) {
            const int code = Global::field(x, y);
            const bool empty = cell::IsEmpty(code);
            if (!cell::IsFalling(code) && !empty) continue;
            const platform::Vec2 centre = camera.WorldToCanvas(Global::tiles(x, y)->GetObject().Position());
            const Rgb seen = AverageIn(pixels, static_cast<int>(centre.x - half), static_cast<int>(centre.y - half),
                                       static_cast<int>(centre.x + half), static_cast<int>(centre.y + half));
            SCOPED_TRACE(testing::Message() << "cell " << x << "," << y << " drawn " << Describe(seen));
            if (empty) {
                EXPECT_LT(seen.r + seen.g + seen.b, 3 * 90.0);  // the calm dark background
                continue;
            }
            ++falling;
            const Color colour = config::kFigureColors[static_cast<std::size_t>(cell::FigureOfFalling(code))];
            EXPECT_TRUE(IsShadeOf(seen, colour)) << "expected a shade of " << colour.ToHex();
        }
    }
    EXPECT_EQ(falling, 4);
}

struct TintCase {
    Color tint;
    Rgb expected;
};

TEST(DesktopDrawing, SpritesAreTintedByColourAndAlpha) {
    const platform::SpriteAtlas sheet = sdltest::TestSheet();
    sdltest::Desktop desktop(sheet);
    ASSERT_TRUE(desktop.painter);
    const Color bar = desktop.painter->BarColour();
    const TintCase cases[] = {
        {Color::White(), {255, 255, 255}},
        {Color::Rgb(0xFF8000), {255, 128, 0}},
        {Color::Rgb(0xFFFFFF, 128), {(255 + bar.r) / 2.0, (255 + bar.g) / 2.0, (255 + bar.b) / 2.0}},
    };
    for (const TintCase& c : cases) {
        SCOPED_TRACE(c.tint.ToHex() + " alpha " + std::to_string(c.tint.a));
        platform::Engine engine(platform::EngineServices{}, 1);
        platform::SceneObject& object = engine.GetScene().CreateCanvasObject("Solid");
        object.SetPosition({540, 960, 0});
        object.SetSize({300, 300});
        auto& image = object.AddComponent<platform::Image>();
        image.SetSprite(0);
        image.SetColor(c.tint);
        engine.Start();
        DesktopLoop loop = MakeLoop(desktop, engine);
        CanvasPixels pixels;
        std::string error;
        ASSERT_TRUE(loop.ReadCanvas(pixels, error)) << error;
        const Rgb seen = PixelAt(pixels, 540, 960);
        EXPECT_NEAR(seen.r, c.expected.r, 3.0);
        EXPECT_NEAR(seen.g, c.expected.g, 3.0);
        EXPECT_NEAR(seen.b, c.expected.b, 3.0);
        const Rgb outside = PixelAt(pixels, 540, 960 + 160);
        EXPECT_NEAR(outside.r, bar.r, 2.0);
    }
}

TEST(DesktopDrawing, NineSliceKeepsItsCornersAndStretchesEdgesAndCentre) {
    const platform::SpriteAtlas sheet = sdltest::TestSheet();
    sdltest::Desktop desktop(sheet);
    ASSERT_TRUE(desktop.painter);
    platform::Engine engine(platform::EngineServices{}, 1);
    platform::SceneObject& panel = engine.GetScene().CreateCanvasObject("Panel");
    panel.SetPosition({500, 600, 0});  // covers 400..600 x 540..660
    panel.SetSize({200, 120});
    panel.AddComponent<platform::Image>().SetSprite(1);
    engine.Start();
    DesktopLoop loop = MakeLoop(desktop, engine);
    CanvasPixels pixels;
    std::string error;
    ASSERT_TRUE(loop.ReadCanvas(pixels, error)) << error;
    struct Probe {
        int x, y;
        Rgb colour;
    };
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    // The centre's 4 x 4 texels stretch to 192 x 112 pixels: its probes stay half a texel (24 x 14
    // pixels) from its edges, where a renderer that filters across the piece's rectangle (OpenGL's)
    // blends in the edges' green.
    const Probe probes[] = {
        {401, 541, red},   {402, 542, red},   {598, 658, red},  {598, 542, red},  // corners, 4 pixels each
        {500, 542, green}, {500, 657, green}, {401, 600, green}, {598, 600, green},  // edges
        {500, 600, blue},  {440, 575, blue},  {560, 625, blue},  // the centre fills the rest
    };
    for (const Probe& probe : probes) {
        const Rgb seen = PixelAt(pixels, probe.x, probe.y);
        EXPECT_NEAR(seen.r, probe.colour.r, 40.0) << probe.x << "," << probe.y << " " << Describe(seen);
        EXPECT_NEAR(seen.g, probe.colour.g, 40.0) << probe.x << "," << probe.y << " " << Describe(seen);
        EXPECT_NEAR(seen.b, probe.colour.b, 40.0) << probe.x << "," << probe.y << " " << Describe(seen);
    }
}

// The game's content and a window of SDL's software renderer (the offscreen driver unless the
// environment chose another), for the tests of that renderer's pictures.
struct SoftwareWindow {
    SoftwareWindow() : content(LoadGameContent()) {
        sdltest::SetTestDrivers();
        video = platform::sdl::SdlVideo::Init(error);
        if (video) window = platform::sdl::Window::Open(platform::sdl::WindowSettings{}, error);
    }
    SDL_Renderer* Renderer() const { return window->Renderer(); }
    // A painter of the game's sprites, with texts in the font found when `texts` is given.
    std::unique_ptr<platform::sdl::FramePainter> Painter(const platform::sdl::FontFiles* texts = nullptr) {
        return platform::sdl::FramePainter::Create(
            Renderer(), content->sprites, content->Sprite("background"),
            texts != nullptr ? std::make_unique<platform::sdl::TextCache>(Renderer(), *texts) : nullptr, error);
    }
    std::unique_ptr<GameContent> content;
    sdltest::SoftwareRenderer software;
    std::string error;
    std::unique_ptr<platform::sdl::SdlVideo> video;
    std::unique_ptr<platform::sdl::Window> window;
};

// The game's frame painted into a target of `width` x `height` output pixels, letterboxed, read back.
std::vector<std::uint8_t> PaintAtSize(SDL_Renderer* renderer, platform::sdl::FramePainter& painter,
                                      const platform::DrawList& list, int width, int height) {
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    EXPECT_NE(target, nullptr) << SDL_GetError();
    if (target == nullptr) return {};
    SDL_SetRenderTarget(renderer, target);
    painter.Paint(list, platform::CanvasMapping::Letterbox(width, height, 1080.0f, 1920.0f), width, height);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4), 0);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(target);
    return rgba;
}

// The backdrop is composed once per size and the scaled sprites are kept from their second draw on;
// what they draw is, pixel for pixel, what scaling every sprite in every frame drew: in the menu and in
// play, at the window's size, the canvas's, and letterboxed either way. In the software renderer, whose
// way of scaling (a sprite copied alone, then stretched) the kept pictures repeat: the OpenGL ones
// also read the atlas beyond a sprite's rectangle when they scale it, which desktop_renderers.sh
// bounds against the software renderer's picture.
TEST(DesktopDrawing, KeptScaledPicturesDrawWhatScalingEveryFrameDrew) {
    SoftwareWindow desktop;
    ASSERT_TRUE(desktop.window) << desktop.error;
    const std::unique_ptr<GameContent>& content = desktop.content;
    const auto window = desktop.window.get();
    const auto painter = desktop.Painter();
    ASSERT_TRUE(painter) << desktop.error;
    GameSession session(platform::EngineServices{}, 1, *content);
    platform::Engine& engine = session.GetEngine();

    struct Size {
        int width, height;
    };
    int compositions = painter->BackdropCompositions();
    for (const bool playing : {false, true}) {
        if (playing) session.Manager().script_mainMenu->Button_NewGame();
        engine.RunFrame(1.0f / 30.0f);
        platform::DrawList list;
        platform::BuildDrawList(engine, list);
        ASSERT_FALSE(list.empty());
        ASSERT_EQ(list.front().sprite, content->Sprite("background"));
        for (const Size size : {Size{540, 960}, Size{1080, 1920}, Size{700, 900}, Size{333, 1001}}) {
            SCOPED_TRACE(testing::Message() << (playing ? "in play, " : "in the menu, ") << size.width << " x "
                                            << size.height);
            painter->KeepScaledPictures(false);
            const std::vector<std::uint8_t> scaled =
                PaintAtSize(window->Renderer(), *painter, list, size.width, size.height);
            painter->KeepScaledPictures(true);
            for (int frame = 0; frame < 3; ++frame) {
                const std::vector<std::uint8_t> kept =
                    PaintAtSize(window->Renderer(), *painter, list, size.width, size.height);
                ASSERT_EQ(kept.size(), scaled.size());
                EXPECT_TRUE(kept == scaled) << "frame " << frame << " differs from scaling every sprite";
            }
            EXPECT_EQ(painter->BackdropCompositions(), ++compositions) << "composed once for the size";
            EXPECT_GT(painter->ScaledPictures(), 0u) << "the sprites drawn scaled are kept";
        }
    }
}

// The art in sheets of its own, each made a texture when a frame first shows one of its sprites,
// draws what the one atlas drew, pixel for pixel: the menu, the options' pages (flags, toggles),
// play, at two sizes, and every sprite; the menu makes textures of only the sheets it shows, a sheet
// whose sprites draw from their kept scaled pictures goes, and one needed again is made again. In
// the software renderer, which reads only a sprite's own rectangle when it scales it: the OpenGL
// ones divide the texture coordinates by the texture's size, so a sheet's differ from the atlas's in
// the last bits (desktop_renderers.sh bounds their pictures against the software renderer's).
TEST(DesktopDrawing, TheArtInSheetsMadeWhenFirstShownDrawsWhatTheWholeAtlasDrew) {
    const SoftwareWindow opened;
    ASSERT_TRUE(opened.window) << opened.error;
    const std::unique_ptr<GameContent>& content = opened.content;
    const auto& window = opened.window;
    std::string error;
    const platform::SpriteId background = content->Sprite("background");
    const auto whole = platform::sdl::FramePainter::Create(window->Renderer(), content->sprites, background, nullptr, error);
    ASSERT_TRUE(whole) << error;
    const auto sheets =
        platform::sdl::FramePainter::Create(window->Renderer(), ArtSheets(content->sprites), background, nullptr, error);
    ASSERT_TRUE(sheets) << error;
    EXPECT_EQ(sheets->SheetTextures(), 1u) << "the bars' sheet only, before any frame";
    EXPECT_EQ(sheets->BarColour(), whole->BarColour());

    GameSession session(platform::EngineServices{}, 1, *content);
    platform::Engine& engine = session.GetEngine();
    GameManager& manager = session.Manager();
    const std::pair<const char*, std::function<void()>> screens[] = {
        {"the menu", [] {}},
        {"the options", [&manager] { manager.script_mainMenu->Button_Options(); }},
        {"the language page", [&manager] { manager.script_options->Button_Language(); }},
        {"the controls page", [&manager] { manager.script_options->Button_Back(); manager.script_options->Button_Controls(); }},
        {"play", [&manager] {
             manager.script_options->Button_Back();
             manager.script_options->Button_Back();
             manager.script_mainMenu->Button_NewGame();
         }},
    };
    for (const auto& [name, open] : screens) {
        open();
        for (int frame = 0; frame < 40; ++frame) engine.RunFrame(1.0f / 30.0f);
        platform::DrawList list;
        platform::BuildDrawList(engine, list);
        for (const std::pair<int, int>& size : {std::pair{1080, 1920}, std::pair{540, 960}}) {
            std::vector<std::size_t> textures;
            for (int frame = 0; frame < 3; ++frame) {
                SCOPED_TRACE(testing::Message() << name << ", " << size.first << " x " << size.second << ", frame " << frame);
                const std::vector<std::uint8_t> fromAtlas =
                    PaintAtSize(window->Renderer(), *whole, list, size.first, size.second);
                const std::vector<std::uint8_t> fromSheets =
                    PaintAtSize(window->Renderer(), *sheets, list, size.first, size.second);
                ASSERT_EQ(fromSheets.size(), fromAtlas.size());
                EXPECT_TRUE(fromSheets == fromAtlas) << "the sheets drew otherwise";
                textures.push_back(sheets->SheetTextures());
            }
            if (std::string(name) == "the menu" && size.first == 540) {
                EXPECT_LT(textures.front(), content::SpriteArtTaskCount()) << "only the sheets the menu shows";
                EXPECT_LT(textures.back(), textures.front())
                    << "the sheets whose sprites draw from their kept scaled pictures go (the backdrop's, the banner's)";
            }
        }
    }
    // Every sprite (the pressed looks too), in a grid of cells of 100 canvas pixels, squeezed or stretched.
    platform::DrawList every;
    for (std::size_t id = 0; id < content->sprites.sprites.size(); ++id) {
        platform::DrawItem item;
        item.sprite = static_cast<platform::SpriteId>(id);
        item.dst = Rect{static_cast<float>(id % 10) * 108.0f, static_cast<float>(id / 10) * 108.0f, 100.0f, 100.0f};
        every.push_back(item);
    }
    const std::vector<std::uint8_t> fromAtlas = PaintAtSize(window->Renderer(), *whole, every, 540, 960);
    EXPECT_TRUE(PaintAtSize(window->Renderer(), *sheets, every, 540, 960) == fromAtlas) << "every sprite";
}

// A picture kept on a target of its own, read back as RGBA.
struct KeptTarget {
    KeptTarget(SDL_Renderer* renderer, int width, int height)
        : renderer(renderer), width(width), height(height),
          texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height)) {}
    ~KeptTarget() {
        if (texture != nullptr) SDL_DestroyTexture(texture);
    }
    KeptTarget(const KeptTarget&) = delete;
    KeptTarget& operator=(const KeptTarget&) = delete;
    std::vector<std::uint8_t> Read() const {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
        SDL_SetRenderTarget(renderer, texture);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4), 0);
        return rgba;
    }
    SDL_Renderer* renderer;
    int width, height;
    SDL_Texture* texture;
};

// The first pixel where two pictures of `width` pixels a row differ, as "x, y".
std::string FirstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width) {
    for (std::size_t at = 0; at < a.size() && at < b.size(); ++at) {
        if (a[at] != b[at]) {
            const std::size_t pixel = at / 4;
            return std::to_string(pixel % static_cast<std::size_t>(width)) + ", " +
                   std::to_string(pixel / static_cast<std::size_t>(width));
        }
    }
    return a.size() == b.size() ? "none" : "the sizes";
}

// Frame after frame of the moving title, then of play (figures falling, moved, landing, a row
// filled to be cleared), a target on which only what changed is drawn again holds, pixel for pixel,
// what drawing the whole frame draws: at the window's size and letterboxed either way, in the
// software renderer, whose target keeps its picture (the others draw whole frames). The scaled
// sprites cut by a changed box, kept or not yet, the composed backdrop, the texts and the bars all
// take part.
TEST(DesktopDrawing, DrawingOnlyWhatChangedLeavesTheWholeFramesPicture) {
    SoftwareWindow desktop;
    ASSERT_TRUE(desktop.window) << desktop.error;
    SDL_Renderer* renderer = desktop.Renderer();
    std::string note;
    const auto fonts = platform::sdl::FindFontFiles(&note);
    ASSERT_TRUE(fonts) << "no font file: " << note;

    struct Size {
        int width, height;
    };
    for (const Size size : {Size{540, 960}, Size{700, 900}, Size{333, 1001}}) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        const auto changes = desktop.Painter(&*fonts);
        const auto whole = desktop.Painter(&*fonts);
        ASSERT_TRUE(changes && whole) << desktop.error;
        KeptTarget kept(renderer, size.width, size.height);
        KeptTarget fresh(renderer, size.width, size.height);
        ASSERT_TRUE(kept.texture != nullptr && fresh.texture != nullptr) << SDL_GetError();
        GameSession session(platform::EngineServices{}, 1, *desktop.content);
        platform::Engine& engine = session.GetEngine();
        const platform::CanvasMapping mapping =
            platform::CanvasMapping::Letterbox(size.width, size.height, 1080.0f, 1920.0f);
        const platform::PixelRect target{0, 0, size.width, size.height};
        int partial = 0;
        platform::DrawList list;
        for (int frame = 0; frame < 420; ++frame) {
            if (frame == 200) {
                session.Manager().script_mainMenu->Button_NewGame();
                for (int x = 0; x + 1 < Global::sizeX; ++x) Global::field(x, Global::sizeY - 1) = 12;
            }
            if (frame > 200) {
                // Left and right in turns, then down, held for a few frames each.
                const platform::Key keys[] = {platform::Key::LeftArrow, platform::Key::RightArrow, platform::Key::DownArrow};
                const platform::Key key = keys[((frame - 200) / 6) % 3];
                if ((frame - 200) % 6 == 1) engine.Keys().QueueDown(key);
                if ((frame - 200) % 6 == 4) engine.Keys().QueueUp(key);
            }
            engine.RunFrame(1.0f / 30.0f);
            platform::BuildDrawList(engine, list);
            SDL_SetRenderTarget(renderer, kept.texture);
            const bool drew = changes->PaintChanges(list, mapping, size.width, size.height, engine.CanvasHeight());
            const platform::PixelRect box = changes->LastPainted();
            if (drew && !(box.x == 0 && box.y == 0 && box.w == target.w && box.h == target.h)) ++partial;
            SDL_SetRenderTarget(renderer, fresh.texture);
            whole->Paint(list, mapping, size.width, size.height, engine.CanvasHeight());
            const std::vector<std::uint8_t> a = kept.Read();
            const std::vector<std::uint8_t> b = fresh.Read();
            ASSERT_TRUE(a == b) << "frame " << frame << (frame < 200 ? " (menu)" : " (play)") << ": first difference at "
                                << FirstDifference(a, b, size.width) << ", the last box " << box.x << ", " << box.y
                                << " " << box.w << " x " << box.h;
        }
        SDL_SetRenderTarget(renderer, nullptr);
        EXPECT_GT(partial, 0) << "some frames changed only a part";
    }
}

// A box that would cut a sprite scaled straight from the atlas (one reaching beyond the canvas keeps
// no scaled picture) grows over all of it: a clipped scaled copy samples the sprite elsewhere. A
// block moves in front of a stretched banner that hangs over the canvas's left edge (into the bar
// beside a letterboxed canvas, or off the target), and in front of a button (nine-slice) standing
// whole inside it.
TEST(DesktopDrawing, AChangedBoxTakesInTheScaledSpritesItWouldCut) {
    SoftwareWindow desktop;
    ASSERT_TRUE(desktop.window) << desktop.error;
    SDL_Renderer* renderer = desktop.Renderer();
    const std::unique_ptr<GameContent>& content = desktop.content;
    const auto sprite = [](platform::SpriteId id, Rect dst) {
        platform::DrawItem item;
        item.sprite = id;
        item.dst = dst;
        return item;
    };
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{700, 900}, Size{540, 960}}) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        const auto changes = desktop.Painter();
        const auto whole = desktop.Painter();
        ASSERT_TRUE(changes && whole) << desktop.error;
        KeptTarget kept(renderer, size.width, size.height);
        KeptTarget fresh(renderer, size.width, size.height);
        const platform::CanvasMapping mapping =
            platform::CanvasMapping::Letterbox(size.width, size.height, 1080.0f, 1920.0f);
        for (int frame = 0; frame < 12; ++frame) {
            const float x = 10.0f + 37.0f * static_cast<float>(frame);
            const platform::DrawList list = {
                sprite(content->Sprite("background"), Rect{0.0f, 0.0f, 1080.0f, 1920.0f}),
                sprite(content->Sprite("house_banner"), Rect{-101.0f, 200.0f, 1003.0f, 777.0f}),
                sprite(content->Sprite("button"), Rect{90.0f, 1200.0f, 777.0f, 333.0f}),
                sprite(content->Sprite("block_0"), Rect{x, 300.0f + 91.0f * static_cast<float>(frame), 90.0f, 90.0f}),
            };
            SDL_SetRenderTarget(renderer, kept.texture);
            changes->PaintChanges(list, mapping, size.width, size.height);
            SDL_SetRenderTarget(renderer, fresh.texture);
            whole->Paint(list, mapping, size.width, size.height);
            const std::vector<std::uint8_t> a = kept.Read();
            const std::vector<std::uint8_t> b = fresh.Read();
            ASSERT_TRUE(a == b) << "frame " << frame << ": first difference at " << FirstDifference(a, b, size.width);
        }
    }
    SDL_SetRenderTarget(renderer, nullptr);
}

// The columns and rows where a label's glyphs drew bright pixels.
struct Ink {
    int left = 100000, right = -1, top = 100000, bottom = -1;
};

// The ink of rows `top` to `bottom` (all by default).
Ink InkOf(const CanvasPixels& pixels, int top = 0, int bottom = 1 << 30) {
    Ink ink;
    for (int y = std::max(top, 0); y < std::min(bottom, pixels.height); ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            const Rgb p = PixelAt(pixels, x, y);
            if (p.r + p.g + p.b < 3 * 128) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

class DesktopText : public testing::Test {
protected:
    DesktopText() : desktop_(sheet_, /*withTexts=*/true) {}

    platform::TextLabel& AddLabel(Rect rect, const std::string& text) {
        platform::SceneObject& object = engine_.GetScene().CreateCanvasObject("Label");
        object.SetPosition({rect.x + rect.w / 2, rect.y + rect.h / 2, 0});
        object.SetSize({rect.w, rect.h});
        auto& label = object.AddComponent<platform::TextLabel>();
        label.SetText(text);
        return label;
    }
    CanvasPixels Read() {
        DesktopLoop loop = MakeLoop(desktop_, engine_);
        CanvasPixels pixels;
        std::string error;
        EXPECT_TRUE(loop.ReadCanvas(pixels, error)) << error;
        return pixels;
    }

    platform::SpriteAtlas sheet_ = sdltest::TestSheet();
    sdltest::Desktop desktop_;
    platform::Engine engine_{platform::EngineServices{}, 1};
};

struct AlignCase {
    platform::TextAlign align;
    const char* name;
};

TEST_F(DesktopText, LabelsAlignInTheirRectangle) {
    ASSERT_TRUE(desktop_.painter && desktop_.painter->Texts());
    platform::TextLabel& label = AddLabel(Rect{100, 300, 880, 100}, "Ğış Їжак");
    label.fontSize = 48;
    engine_.Start();
    for (const AlignCase c : {AlignCase{platform::TextAlign::Left, "left"}, AlignCase{platform::TextAlign::Centre, "centre"},
                              AlignCase{platform::TextAlign::Right, "right"}}) {
        SCOPED_TRACE(c.name);
        label.align = c.align;
        const Ink ink = InkOf(Read());
        ASSERT_GE(ink.right, 0) << "no text drawn";
        EXPECT_GE(ink.top, 300);
        EXPECT_LE(ink.bottom, 400);
        EXPECT_GT(ink.right - ink.left, 150);  // eight letters at 48 pixels
        switch (c.align) {
            case platform::TextAlign::Left: EXPECT_NEAR(ink.left, 100, 12); break;
            case platform::TextAlign::Right: EXPECT_NEAR(ink.right, 980, 12); break;
            case platform::TextAlign::Centre: EXPECT_NEAR((ink.left + ink.right) / 2.0, 540.0, 12.0); break;
        }
    }
}

TEST_F(DesktopText, WrappedLabelsBreakIntoLinesWithinTheirWidth) {
    ASSERT_TRUE(desktop_.painter && desktop_.painter->Texts());
    platform::TextLabel& label =
        AddLabel(Rect{300, 600, 480, 400}, "Drücke die Tasten, um die Figuren zu drehen und fallen zu lassen");
    label.fontSize = 40;
    label.wrap = true;
    label.align = platform::TextAlign::Left;
    engine_.Start();
    const Ink ink = InkOf(Read());
    EXPECT_GE(ink.left, 300);
    EXPECT_LE(ink.right, 780);
    EXPECT_GT(ink.bottom - ink.top, 3 * 40);  // four lines or so, not one
}

// SDL_ttf would keep the space before a break at the end of the line, which moves a centred
// line left by half a space: the lines are centred by their letters.
TEST_F(DesktopText, CentredWrappedLinesAreCentredByTheirLetters) {
    ASSERT_TRUE(desktop_.painter && desktop_.painter->Texts());
    platform::TextLabel& label = AddLabel(Rect{284, 600, 512, 260}, "Fin de partie");
    label.fontSize = 72;
    label.bold = true;
    label.wrap = true;
    engine_.Start();
    const CanvasPixels pixels = Read();
    const Ink all = InkOf(pixels);
    ASSERT_GE(all.right, 0) << "no text drawn";
    const int middle = (all.top + all.bottom) / 2;
    const Ink first = InkOf(pixels, all.top, middle);
    const Ink second = InkOf(pixels, middle, all.bottom + 1);
    ASSERT_GT(all.bottom - all.top, 72) << "two lines";
    EXPECT_NEAR((first.left + first.right) / 2.0, 540.0, 4.0) << "\"Fin de\"";
    EXPECT_NEAR((second.left + second.right) / 2.0, 540.0, 4.0) << "\"partie\"";
}

TEST_F(DesktopText, ATextIsRenderedOncePerChangeNotPerFrame) {
    ASSERT_TRUE(desktop_.painter && desktop_.painter->Texts());
    platform::TextLabel& label = AddLabel(Rect{100, 300, 880, 100}, "00001230");
    engine_.Start();
    const platform::sdl::TextCache& texts = *desktop_.painter->Texts();
    DesktopLoop loop = MakeLoop(desktop_, engine_);
    loop.PresentIfChanged();
    const int afterFirst = texts.RenderCount();
    for (int i = 0; i < 5; ++i) {
        engine_.GetScene().MarkChanged();  // something else changed: the text is drawn again, not rendered
        EXPECT_TRUE(loop.PresentIfChanged());
    }
    EXPECT_EQ(texts.RenderCount(), afterFirst);
    label.SetText("00001240");
    loop.PresentIfChanged();
    EXPECT_EQ(texts.RenderCount(), afterFirst + 1);
    // The old text is kept a while (it may come back), then dropped: the cache does not grow for ever.
    EXPECT_EQ(texts.Size(), 2u);
    for (int i = 0; i < 700; ++i) {
        engine_.GetScene().MarkChanged();
        loop.PresentIfChanged();
    }
    EXPECT_EQ(texts.Size(), 1u);
    EXPECT_EQ(texts.RenderCount(), afterFirst + 1);
}

// A rendered text's pixels, read back through a target of its size.
std::vector<std::uint8_t> PixelsOf(SDL_Renderer* renderer, const platform::sdl::RenderedText& text) {
    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, text.width, text.height);
    EXPECT_NE(target, nullptr) << SDL_GetError();
    if (target == nullptr) return {};
    SDL_Texture* const was = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetTextureColorMod(text.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(text.texture, 255);
    SDL_RenderCopy(renderer, text.texture, nullptr, nullptr);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(text.width) * text.height * 4);
    EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), text.width * 4), 0);
    SDL_SetRenderTarget(renderer, was);
    SDL_DestroyTexture(target);
    return rgba;
}

// The cache draws every size of a weight with one font, resized for each text: a text rendered after
// texts of other sizes and weights (wrapped among them) is, pixel for pixel, what it is when it comes
// first to a cache of its own.
TEST(DesktopFonts, ATextRenderedAfterOtherSizesIsDrawnAsWhenItComesFirst) {
    const platform::SpriteAtlas sheet = sdltest::TestSheet();
    sdltest::Desktop desktop(sheet, /*withTexts=*/true);
    ASSERT_TRUE(desktop.painter && desktop.painter->Texts());
    const auto fonts = platform::sdl::FindFontFiles();
    ASSERT_TRUE(fonts.has_value());
    SDL_Renderer* renderer = desktop.window->Renderer();
    struct Text {
        const char* words;
        int pixels;
        bool bold;
        int wrap;
    };
    const Text texts[] = {{"Neues Spiel", 28, true, 0}, {"Über das Spiel ist länger", 18, false, 120},
                          {"00001230", 64, true, 0}, {"Ğış Їжак", 24, false, 0}, {"Neues Spiel", 40, true, 0}};
    platform::sdl::TextCache& shared = *desktop.painter->Texts();
    for (const Text& text : texts) {
        SCOPED_TRACE(testing::Message() << text.words << " at " << text.pixels << (text.bold ? " bold" : ""));
        const platform::sdl::RenderedText* after =
            shared.Get(text.words, text.pixels, text.bold, text.wrap, platform::TextAlign::Centre);
        platform::sdl::TextCache alone(renderer, *fonts);
        const platform::sdl::RenderedText* first =
            alone.Get(text.words, text.pixels, text.bold, text.wrap, platform::TextAlign::Centre);
        ASSERT_TRUE(after != nullptr && first != nullptr);
        ASSERT_EQ(std::pair(after->width, after->height), std::pair(first->width, first->height));
        EXPECT_TRUE(PixelsOf(renderer, *after) == PixelsOf(renderer, *first));
    }
}

TEST(DesktopFonts, TheFontFoundCoversTheLettersOfAllNineLanguages) {
    const auto fonts = platform::sdl::FindFontFiles();
    ASSERT_TRUE(fonts.has_value());
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    // German, French, Italian, Portuguese, Spanish, Turkish, Russian, Ukrainian, Belarusian.
    const std::u32string letters = U"äöüßÄÖÜéèêëçàâîïôûùœÉÈìòíóúãõñ¿¡ğĞışŞİçÇöÖüÜёЁйЙъЫэЮяіІїЇєЄґҐўЎ";
    for (const std::string& file : {fonts->regular, fonts->bold}) {
        TTF_Font* font = TTF_OpenFont(file.c_str(), 24);
        ASSERT_NE(font, nullptr) << file << ": " << TTF_GetError();
        for (const char32_t letter : letters) {
            EXPECT_NE(TTF_GlyphIsProvided32(font, static_cast<Uint32>(letter)), 0)
                << file << " lacks U+" << std::hex << static_cast<unsigned>(letter);
        }
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

// ---- the PNG writer, read back by a reader for its own kind of file (stored blocks only)

std::uint32_t BigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) | (std::uint32_t{bytes[at + 2]} << 8) |
           bytes[at + 3];
}

TEST(DesktopScreenshotFile, ChecksumsMatchTheirKnownValues) {
    const std::string digits = "123456789";
    EXPECT_EQ(platform::Crc32(reinterpret_cast<const std::uint8_t*>(digits.data()), digits.size()), 0xCBF43926u);
    const std::string word = "Wikipedia";
    EXPECT_EQ(platform::Adler32(reinterpret_cast<const std::uint8_t*>(word.data()), word.size()), 0x11E60398u);
    const std::vector<std::uint8_t> many(100000, 0xFF);  // more than one run of the modulo-free sums
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : many) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(platform::Adler32(many.data(), many.size()), (b << 16) | a);
}

TEST(DesktopScreenshotFile, PixelsReadBackExactlyAcrossSeveralBlocks) {
    const int width = 200, height = 100;  // 80100 bytes of scanlines: two stored blocks
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7 + i / 3);
    const std::vector<std::uint8_t> png = platform::EncodePng(width, height, rgba.data());

    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    std::vector<std::string> chunks;
    std::vector<std::uint8_t> zlib;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = BigEndian(png, at);
        const std::string type(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8);
        ASSERT_LE(at + 12 + length, png.size());
        EXPECT_EQ(platform::Crc32(&png[at + 4], length + 4), BigEndian(png, at + 8 + length)) << type;
        if (type == "IHDR") {
            EXPECT_EQ(BigEndian(png, at + 8), static_cast<std::uint32_t>(width));
            EXPECT_EQ(BigEndian(png, at + 12), static_cast<std::uint32_t>(height));
            EXPECT_EQ(png[at + 16], 8);  // bits per channel
            EXPECT_EQ(png[at + 17], 6);  // RGBA
        }
        if (type == "IDAT") zlib.insert(zlib.end(), &png[at + 8], &png[at + 8] + length);
        chunks.push_back(type);
        at += 12 + length;
    }
    EXPECT_EQ(chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    ASSERT_GT(zlib.size(), 6u);
    EXPECT_EQ((zlib[0] * 256 + zlib[1]) % 31, 0);
    std::vector<std::uint8_t> raw;
    int blocks = 0;
    std::size_t at = 2;
    for (bool last = false; !last; ++blocks) {
        ASSERT_LE(at + 5, zlib.size());
        last = (zlib[at] & 1) != 0;
        ASSERT_EQ(zlib[at] & 6, 0) << "not a stored block";
        const unsigned length = zlib[at + 1] | (zlib[at + 2] << 8);
        const unsigned inverse = zlib[at + 3] | (zlib[at + 4] << 8);
        ASSERT_EQ(length ^ 0xFFFFu, inverse);
        raw.insert(raw.end(), &zlib[at + 5], &zlib[at + 5] + length);
        at += 5 + length;
    }
    EXPECT_EQ(blocks, 2);
    EXPECT_EQ(BigEndian(zlib, at), platform::Adler32(raw.data(), raw.size()));
    ASSERT_EQ(raw.size(), static_cast<std::size_t>(height) * (width * 4 + 1));
    for (int y = 0; y < height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * (width * 4 + 1);
        ASSERT_EQ(raw[row], 0) << "filter of row " << y;
        ASSERT_TRUE(std::equal(raw.begin() + static_cast<long>(row) + 1,
                               raw.begin() + static_cast<long>(row) + 1 + width * 4,
                               rgba.begin() + static_cast<long>(y) * width * 4))
            << "row " << y;
    }
}

TEST(DesktopScreenshotFile, AFolderThatCannotBeWrittenIsAnErrorNotACrash) {
    const std::uint8_t pixel[4] = {1, 2, 3, 255};
    std::string error;
    EXPECT_FALSE(platform::WritePng("/nonexistent-folder/shot.png", 1, 1, pixel, error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos);
}

}  // namespace
