#include "platform/sdl/Window.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "platform/Engine.h"
#include "platform/services/ProgramNames.h"
#include "platform/services/TextExcerpt.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/SdlError.h"
#include "platform/sdl/X11WindowManager.h"

namespace platform::sdl {

namespace {
constexpr int kTitleBarAllowance = 40;  // points kept free above the window for its title bar
constexpr int kMinimumHeight = 320;

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// The default size, shrunk (keeping 9:16) until it fits the usable height of the first screen.
void FitToScreen(int& width, int& height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return;
    const int limit = std::max(usable.h - kTitleBarAllowance, kMinimumHeight);
    if (height <= limit) return;
    width = width * limit / height;
    height = limit;
}

bool GraphicsDeviceHere() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return std::filesystem::exists("/dev/nvidiactl", error);
}

// Asks the window's display and the machine, without loading OpenGL.
GraphicsFacts LookAround(SDL_Window* window) {
    GraphicsFacts facts;
    facts.softwareForced = AsksForSoftware(std::getenv("LIBGL_ALWAYS_SOFTWARE"));
    facts.graphicsDevice = GraphicsDeviceHere();
    facts.onX11 = OnX11(window, facts.directRendering);
    return facts;
}

// GL_RENDERER of the OpenGL context SDL's renderer made current, or empty when it has none.
std::string CurrentGlRenderer() {
    if (SDL_GL_GetCurrentContext() == nullptr) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* renderer = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return renderer != nullptr ? reinterpret_cast<const char*>(renderer) : std::string();
}

// SDL's software renderer, presenting straight to the window: with framebuffer acceleration on,
// SDL would present its picture through OpenGL again.
SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

std::string SoftwareNote(const std::string& why) {
    return "drawing with SDL's software renderer: OpenGL here is drawn in software (" + why +
           "); SDL_RENDER_DRIVER=opengl draws with it all the same";
}

// The game takes no typed text, so the X input method that SDL opens as its video starts needs no
// compose sequences (keys reach the game by their scancodes): while this lives, libX11 reads the
// compose file XCOMPOSEFILE names, an empty one, instead of the locale's table, which stayed in the
// heap for the whole run (0.5 MB). The environment is as it was afterwards, for the programs the
// game starts (a browser for a link). Made on the main thread while the other threads running then
// (the art's, the sounds') read no environment.
class NoComposeSequences {
public:
    NoComposeSequences() {
        if (const char* was = std::getenv(kName)) was_ = std::string(was);
        setenv(kName, "/dev/null", 1);
    }
    ~NoComposeSequences() {
        if (was_) {
            setenv(kName, was_->c_str(), 1);
        } else {
            unsetenv(kName);
        }
    }
    NoComposeSequences(const NoComposeSequences&) = delete;
    NoComposeSequences& operator=(const NoComposeSequences&) = delete;

private:
    static constexpr const char* kName = "XCOMPOSEFILE";
    std::optional<std::string> was_;
};

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// SDL 2.26 leaves libdbus's global state (its X11 input-method support) for the process to free
// with dbus_shutdown, which it never calls, and libpulse (SDL's sound through PulseAudio) keeps a
// small allocation of its own after the device is closed; neither is ours to fix, so the leak
// checker skips them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:libpulse.so\n"; }
// The OpenGL renderer's driver (Mesa: `dri/*_dri.so`, its GLX and EGL vendor libraries, libglapi)
// keeps memory from its own globals and is unloaded at the end; the leak checker, run after that,
// finds the memory without the globals and without a module to name (so no suppression can match
// it). In the sanitizer build nothing is unloaded (dlclose, looked up here first by every library,
// does nothing), so the checker sees what a loaded library still holds; a real leak is still
// reported, with names.
extern "C" int dlclose(void*) { return 0; }
#endif

std::string MissingDisplayReason() {
    if (IsSet("SDL_VIDEODRIVER") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) return {};
    return "no display found (set DISPLAY, or run under xvfb-run, or use --headless)";
}

std::unique_ptr<SdlVideo> SdlVideo::Init(std::string& error) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // a mouse click is not also a finger
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a finger is not also a mouse click
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");        // the game paces its own frames
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    const NoComposeSequences noComposeSequences;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SdlError();
        return nullptr;
    }
    return std::unique_ptr<SdlVideo>(new SdlVideo());
}

SdlVideo::~SdlVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    int width = settings.width;
    int height = settings.height;
    FitToScreen(width, height);
    SDL_Window* window = SDL_CreateWindow(Program().title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        error = std::string("cannot open the window: ") + SdlError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, kMinimumHeight * 9 / 16, kMinimumHeight);
    // A renderer named in SDL_RENDER_DRIVER is the player's. Else accelerated where OpenGL may be
    // drawn by a GPU, and software where it is surely not, or where the accelerated renderer's
    // OpenGL turns out to be a software rasteriser (then Mesa's libraries stay loaded, as they would
    // if the window were made again; the CPU is saved).
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool chosen = named == nullptr || named[0] == '\0';
    std::string note;
    SDL_Renderer* renderer = nullptr;
    if (const std::string why = chosen ? SoftwareGlReason(LookAround(window)) : std::string(); !why.empty()) {
        renderer = CreateSoftwareRenderer(window);
        if (renderer != nullptr) note = SoftwareNote(why);
    }
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (const std::string gl = chosen && renderer != nullptr ? CurrentGlRenderer() : std::string();
        IsSoftwareGlRenderer(gl)) {
        SDL_DestroyRenderer(renderer);
        renderer = CreateSoftwareRenderer(window);
        if (renderer != nullptr) note = SoftwareNote("its renderer is " + QuotedExcerpt(gl));
    }
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        error = std::string("cannot create a renderer: ") + SdlError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<Window>(new Window(window, renderer, std::move(note)));
}

Window::~Window() {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

std::string Window::RendererName() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr ? info.name : "unknown";
}

float Window::CanvasHeight() const {
    int outputWidth = 1;
    int outputHeight = 1;
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) {
        SDL_GetWindowSize(window_, &outputWidth, &outputHeight);
    }
    return CanvasHeightFor(outputWidth, outputHeight);
}

void Window::Resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

ViewGeometry Window::Geometry(float canvasHeight) const {
    int windowWidth = 1;
    int windowHeight = 1;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    int outputWidth = windowWidth;
    int outputHeight = windowHeight;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    return ViewGeometry::Make(windowWidth, windowHeight, outputWidth, outputHeight, Engine::kCanvasWidth, canvasHeight);
}

void Window::ToggleFullscreen() {
    if (const std::optional<SDL_Rect> was = std::exchange(windowedBeforeScreenSize_, std::nullopt)) {
        SDL_SetWindowSize(window_, was->w, was->h);
        SDL_SetWindowPosition(window_, was->x, was->y);
        return;
    }
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        SDL_SetWindowFullscreen(window_, 0);
        return;
    }
    SDL_Rect screen{};
    if (!FullscreenIsCarriedOut(window_) && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) == 0) {
        SDL_Rect was{};
        SDL_GetWindowPosition(window_, &was.x, &was.y);
        SDL_GetWindowSize(window_, &was.w, &was.h);
        windowedBeforeScreenSize_ = was;
        SDL_SetWindowPosition(window_, screen.x, screen.y);
        SDL_SetWindowSize(window_, screen.w, screen.h);
        return;
    }
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace platform::sdl
