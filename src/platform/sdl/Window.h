#pragma once
// SDL itself, the game window and its 2D renderer.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/draw/ViewGeometry.h"

namespace platform::sdl {

// Why SDL cannot show a window here, before trying (no X11 or Wayland display and no driver
// chosen); empty when it may.
std::string MissingDisplayReason();

// SDL's video subsystem for the life of the object.
class SdlVideo {
public:
    // Also sets the hints the game relies on (touch and mouse kept apart, no vertical sync).
    static std::unique_ptr<SdlVideo> Init(std::string& error);
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

private:
    SdlVideo() = default;
};

// The window is titled with the program's title (ProgramNames).
struct WindowSettings {
    int width = 540;  // points; made smaller to fit the usable screen height
    int height = 960;
};

class Window {
public:
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    std::string RendererName() const;
    // When the window draws with SDL's software renderer because OpenGL here is drawn in software
    // (and no renderer was named in SDL_RENDER_DRIVER): a line that says so and why; else empty.
    const std::string& SoftwareChoiceNote() const { return softwareChoiceNote_; }
    // The canvas height the window's output asks for (platform/scene/CanvasSize.h), as of now.
    float CanvasHeight() const;
    // The window's points, its output pixels and the canvas, `canvasHeight` high, letterboxed into
    // them, as of now.
    ViewGeometry Geometry(float canvasHeight) const;
    // Makes the window `width` x `height` points (a script's `canvas` command).
    void Resize(int width, int height);
    // F11: fullscreen, and back. Where nobody carries out a fullscreen request (X11 without a window
    // manager) the window itself is made as large as its screen, and put back afterwards.
    void ToggleFullscreen();

private:
    Window(SDL_Window* window, SDL_Renderer* renderer, std::string softwareChoiceNote)
        : window_(window), renderer_(renderer), softwareChoiceNote_(std::move(softwareChoiceNote)) {}
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::string softwareChoiceNote_;
    std::optional<SDL_Rect> windowedBeforeScreenSize_;  // while made screen-sized by hand: where it was
};

}  // namespace platform::sdl
