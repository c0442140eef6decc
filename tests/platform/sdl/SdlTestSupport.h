#pragma once
// What the desktop tests share: SDL on its offscreen driver with a window, a painter over a small
// sprite sheet of our own, and SDL events made as a player's would arrive.
#include <SDL.h>

#include <functional>
#include <memory>

#include "platform/draw/SpriteAtlas.h"
#include "platform/Engine.h"
#include "platform/ui/UiControls.h"
#include "platform/sdl/FramePainter.h"
#include "platform/draw/ViewGeometry.h"
#include "platform/sdl/Window.h"

namespace sdltest {

// Sprites of the test sheet: "solid" (4 x 4 white) and "nine" (12 x 12, nine-slice border 4: red
// corners, green edges, blue centre).
platform::SpriteAtlas TestSheet();

// SDL with a window and a painter. Picks the offscreen drivers unless the environment chose others.
struct Desktop {
    explicit Desktop(const platform::SpriteAtlas& sheet, bool withTexts = false);
    std::unique_ptr<platform::sdl::SdlVideo> video;
    std::unique_ptr<platform::sdl::Window> window;
    std::unique_ptr<platform::sdl::FramePainter> painter;
};

// SDL's offscreen video and dummy audio drivers, unless the environment chose others; the renderer is
// SDL's default.
void SetTestDrivers();

// SDL's software renderer while this lives, whatever the environment names: for a test about that
// renderer (tests/scripts/desktop_renderers.sh draws every screen in every renderer).
struct SoftwareRenderer {
    SoftwareRenderer();
    ~SoftwareRenderer();
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;
};

// A canvas object with a Button (and an Image so that it draws) covering `rect`, counting its handlers.
struct CountedButton {
    platform::Button* button = nullptr;
    int presses = 0;
    int releases = 0;
    int clicks = 0;
};
void AddButton(platform::Scene& scene, const char* name, platform::Rect rect, CountedButton& counted);

// Where a canvas point lies for SDL's events: window points for the mouse, 0..1 for fingers.
platform::Vec2 WindowPointOf(const platform::ViewGeometry& view, platform::Vec2 canvas);
platform::Vec2 NormalisedOf(const platform::ViewGeometry& view, platform::Vec2 canvas);

void PushKey(SDL_Scancode scancode, bool down, bool repeat = false);
void PushMouseButton(bool down, platform::Vec2 windowPoint, Uint32 which = 0);
void PushMouseMotion(platform::Vec2 windowPoint, Uint32 which = 0);
void PushFinger(Uint32 type, SDL_FingerID finger, platform::Vec2 normalised, SDL_TouchID touch = 1);
void PushWindowEvent(Uint8 windowEvent);

// A component that records the application notices it hears and can run something every frame.
class NoticeRecorder : public platform::Component {
public:
    std::string_view TypeName() const override { return "NoticeRecorder"; }
    bool UpdatesEveryFrame() const override { return true; }
    void Update() override {
        ++frames;
        if (onUpdate) onUpdate(*this);
    }
    void OnApplicationPause(bool isEnabled) override { notices.push_back(isEnabled); }

    std::vector<bool> notices;
    int frames = 0;
    std::function<void(NoticeRecorder&)> onUpdate;
};

}  // namespace sdltest
