/*
 * Builds the sprite sheet, window and painter that desktop tests draw with, and queues hand-made
 * SDL events for them. A desktop comes up in steps, drivers, video, window, painter, and each step
 * needs the one before it; where one fails, a test failure is recorded and the later pointers stay
 * null. Canvas points go through the view's mapping to output pixels, then to the units of mouse
 * or finger events, and the push functions queue events in those units. Nothing here reads the
 * queue, so a test must have its events handled after pushing them.
 */
#include "platform/sdl/SdlTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/TextCache.h"

namespace sdltest {

namespace {
// The rectangle is half-open and is not clipped, so callers must keep it inside the bitmap. In a
// sheet 32 wide, pixel (12, 8) starts at byte (8 * 32 + 12) * 4 = 1072.
void Paint(platform::Bitmap& bitmap, int x0, int y0, int w, int h, std::uint32_t rgb) {
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            std::uint8_t* px = &bitmap.rgba[(static_cast<std::size_t>(y) * bitmap.width + x) * 4];
            px[0] = static_cast<std::uint8_t>(rgb >> 16);
            px[1] = static_cast<std::uint8_t>(rgb >> 8);
            px[2] = static_cast<std::uint8_t>(rgb);
            px[3] = 255;
        }
    }
}

// SDL_PushEvent copies the event, so callers may pass a local. It returns 0 for a filtered event
// and a negative number for an error, and both fail here.
void Push(SDL_Event& event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
}  // namespace

platform::SpriteAtlas TestSheet() {
    platform::SpriteAtlas sheet;
    sheet.pixels.width = 32;
    sheet.pixels.height = 16;
    sheet.pixels.rgba.assign(32 * 16 * 4, 0);
    Paint(sheet.pixels, 0, 0, 4, 4, 0xFFFFFF);
    // This fills the whole nine-slice square first; the corners and edges then overwrite its
    // border, leaving blue only at x 12..15, y 4..7. Painted last, it would cover them.
    Paint(sheet.pixels, 8, 0, 12, 12, 0x0000FF);  // centre
    for (const int x : {8, 16}) {
        for (const int y : {0, 8}) Paint(sheet.pixels, x, y, 4, 4, 0xFF0000);  // corners
    }
    Paint(sheet.pixels, 12, 0, 4, 4, 0x00FF00);  // top edge
    Paint(sheet.pixels, 12, 8, 4, 4, 0x00FF00);  // bottom edge
    Paint(sheet.pixels, 8, 4, 4, 4, 0x00FF00);   // left edge
    Paint(sheet.pixels, 16, 4, 4, 4, 0x00FF00);  // right edge
    sheet.sprites = {{"solid", 0, 0, 4, 4, 0}, {"nine", 8, 0, 12, 12, 4}};
    return sheet;
}

void SetTestDrivers() {
    // The final 0 keeps a value that is already set. SDL reads these when it starts video and
    // audio, so they must be set before that.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// Override priority beats a driver named in the environment. The object must exist before the
// renderer is created, because SDL reads the hint then.
SoftwareRenderer::SoftwareRenderer() { SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE); }

SoftwareRenderer::~SoftwareRenderer() { SDL_ResetHint(SDL_HINT_RENDER_DRIVER); }

Desktop::Desktop(const platform::SpriteAtlas& sheet, bool withTexts) {
    SetTestDrivers();
    std::string error;
    video = platform::sdl::SdlVideo::Init(error);
    if (!video) ADD_FAILURE() << error;
    window = video ? platform::sdl::Window::Open(platform::sdl::WindowSettings{}, error) : nullptr;
    if (video && !window) ADD_FAILURE() << error;
    if (!window) return;
    std::unique_ptr<platform::sdl::TextCache> texts;
    if (withTexts) {
        const auto fonts = platform::sdl::FindFontFiles();
        // A missing font fails the test but does not stop the setup: the painter is still created,
        // with a null text cache.
        if (fonts) {
            texts = std::make_unique<platform::sdl::TextCache>(window->Renderer(), *fonts);
        } else {
            ADD_FAILURE() << "no font found";
        }
    }
    painter =
        platform::sdl::FramePainter::Create(window->Renderer(), sheet, platform::kNoSprite, std::move(texts), error);
    if (!painter) ADD_FAILURE() << error;
}

void AddButton(platform::Scene& scene, const char* name, platform::Rect rect, CountedButton& counted) {
    platform::SceneObject& object = scene.CreateCanvasObject(name);
    // The position is the rectangle's centre: x 10 with width 100 gives 60.
    object.SetPosition({rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f, 0.0f});
    object.SetSize({rect.w, rect.h});
    object.AddComponent<platform::Image>().SetSprite(0);
    counted.button = &object.AddComponent<platform::Button>();
    // The handlers hold a reference to the counters, so `counted` must outlive the button's last
    // event.
    counted.button->OnPress([&counted] { ++counted.presses; });
    counted.button->OnRelease([&counted] { ++counted.releases; });
    counted.button->OnClick([&counted] { ++counted.clicks; });
}

platform::Vec2 WindowPointOf(const platform::ViewGeometry& view, platform::Vec2 canvas) {
    const platform::Vec2 output = view.mapping.ToOutput(canvas);
    // Output pixels and window points differ on high-density displays: with 1600 pixels across 800
    // points, pixel 400 becomes point 200.
    return {output.x * static_cast<float>(view.windowWidth) / static_cast<float>(view.outputWidth),
            output.y * static_cast<float>(view.windowHeight) / static_cast<float>(view.outputHeight)};
}

platform::Vec2 NormalisedOf(const platform::ViewGeometry& view, platform::Vec2 canvas) {
    const platform::Vec2 output = view.mapping.ToOutput(canvas);
    return {output.x / static_cast<float>(view.outputWidth), output.y / static_cast<float>(view.outputHeight)};
}

void PushKey(SDL_Scancode scancode, bool down, bool repeat) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    Push(event);
}

void PushMouseButton(bool down, platform::Vec2 windowPoint, Uint32 which) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.which = which;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = static_cast<Sint32>(windowPoint.x);
    event.button.y = static_cast<Sint32>(windowPoint.y);
    Push(event);
}

void PushMouseMotion(platform::Vec2 windowPoint, Uint32 which) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    // The left button is reported as held, so every motion pushed here is a drag.
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = static_cast<Sint32>(windowPoint.x);
    event.motion.y = static_cast<Sint32>(windowPoint.y);
    Push(event);
}

void PushFinger(Uint32 type, SDL_FingerID finger, platform::Vec2 normalised, SDL_TouchID touch) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = touch;
    event.tfinger.fingerId = finger;
    event.tfinger.x = normalised.x;
    event.tfinger.y = normalised.y;
    event.tfinger.pressure = 1.0f;
    Push(event);
}

void PushWindowEvent(Uint8 windowEvent) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = windowEvent;
    Push(event);
}

}  // namespace sdltest
