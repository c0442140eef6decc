/*
 * Drives the engine from SDL events and puts its scene on the window. Run, for live play, and
 * RunFrames, for scripts, both handle events, run an engine frame and then call PresentIfChanged,
 * which compares the scene's revision with the one presented last. Event handlers don't draw: they
 * queue input, set redrawNeeded_ or closeRequested_, or update the background state, and the loops
 * act on these later. Off-screen reads share the painter and the draw list with the window, so
 * they ask for a full redraw afterwards. Finish sends the last pause notice, after which window
 * events send no more.
 */
#include "platform/sdl/DesktopLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/draw/PngWriter.h"
#include "platform/sdl/QuitSignals.h"
#include "platform/sdl/SdlError.h"

namespace platform::sdl {

namespace {
constexpr int kCanvasWidth = static_cast<int>(Engine::kCanvasWidth);

bool FirstFrameReportWanted() {
    const char* value = std::getenv("STACKFALL_REPORT_FIRST_FRAME");
    return value != nullptr && std::strcmp(value, "1") == 0;
}
}  // namespace

DesktopLoop::DesktopLoop(Window& window, FramePainter& painter, Engine& engine, const SdlOsServices* os, Mode mode)
    : window_(window), painter_(painter), engine_(engine), os_(os), mode_(mode), input_(engine.Keys()),
      pacer_(/*tolerance=*/0.0, /*grid=*/true) {
    // Set before any frame runs, so the first layout already has the window's aspect.
    engine_.SetCanvasHeight(window_.CanvasHeight());
}

// Must run while the window's renderer still exists: destroying a renderer frees its textures as
// well.
DesktopLoop::~DesktopLoop() {
    if (canvasTarget_ != nullptr) SDL_DestroyTexture(canvasTarget_);
}

void DesktopLoop::ReportFirstFrameSince(Clock::time_point start) {
    if (FirstFrameReportWanted()) firstFrameStart_ = start;
}

bool DesktopLoop::QuitRequested() const {
    return closeRequested_ || QuitSignalled() || (os_ != nullptr && os_->QuitRequested());
}

// Leaves out the game's own wish to quit, which QuitRequested includes: only a closed window or a
// quit signal counts here.
bool DesktopLoop::StoppedByWatcher() const { return closeRequested_ || QuitSignalled(); }

DesktopLoop::Clock::duration DesktopLoop::FramePeriod() const {
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(FramePacer::PeriodOf(engine_.Clock().targetFrameRate)));
}

void DesktopLoop::Run() {
    const Clock::time_point start = Clock::now();
    const auto seconds = [start](Clock::time_point at) { return std::chrono::duration<double>(at - start).count(); };
    while (!QuitRequested()) {
        const Clock::time_point now = Clock::now();
        // Worked out again on each turn, so a new target frame rate takes effect without
        // restarting the loop.
        const double period = std::chrono::duration<double>(FramePeriod()).count();
        // Input handled since the last frame runs its frame at once (FramePacer).
        if (const std::optional<float> step =
                pacer_.Step(seconds(now), period, engine_.InputWaiting(), static_cast<float>(period))) {
            engine_.RunFrame(*step);
            if (!QuitRequested()) PresentIfChanged();
            continue;
        }
        const double due = pacer_.NextDue(period, engine_.InputWaiting()).value_or(seconds(now));
        // Rounded up to whole milliseconds, so the wait doesn't end just short of the due time:
        // 4.2 ms left waits 5. The minimum of 1 covers a due time already reached, where a wait of
        // 0 would make the loop spin.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::chrono::duration<double>(due - seconds(now))).count();
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max<decltype(wait)>(wait, 1))) != 0) {
            HandleEvent(event);
            // The wait hands over one event; the rest of the queue is taken too, so the next frame
            // answers all of it.
            PumpEvents();
        }
    }
    Finish();
}

void DesktopLoop::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) HandleEvent(event);
}

// Close, window, render reset and key events are handled in both modes. What gets past the switch
// is controller or pointer input, and the controllers have first claim on it.
void DesktopLoop::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            return;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            return;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            painter_.ForgetKeptPictures();  // their pictures may be gone with the targets
            redrawNeeded_ = true;
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key);
            return;
        default:
            break;
    }
    if (mode_ == Mode::Scripted) return;  // only the script gives input
    if (controllers_.Handle(event, input_.Keys())) return;
    if (const std::optional<PointerEvent> pointer =
            PointerEventOf(event, window_.Geometry(engine_.CanvasHeight()), input_.Pointers())) {
        engine_.QueuePointer(*pointer);
    }
}

void DesktopLoop::HandleWindowEvent(const SDL_WindowEvent& event) {
    using Happening = WindowPresence::Happening;
    // Stays empty for resizing and closing, which don't affect whether the window is visible or in
    // the background.
    std::optional<Happening> happening;
    switch (event.event) {
        case SDL_WINDOWEVENT_SHOWN:
            happening = Happening::Shown;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            happening = Happening::Exposed;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            happening = Happening::Restored;
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            happening = Happening::Hidden;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            happening = Happening::Minimised;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            happening = Happening::FocusGained;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            happening = Happening::FocusLost;
            break;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            engine_.SetCanvasHeight(window_.CanvasHeight());  // the layout follows the window's aspect
            redrawNeeded_ = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            closeRequested_ = true;
            break;
        default:
            break;
    }
    if (!happening) return;
    presence_.Hear(*happening);
    if (*happening == Happening::Shown || *happening == Happening::Exposed || *happening == Happening::Restored) {
        redrawNeeded_ = true;
    }
    UpdateBackground();
}

// Tells the engine only about a change, since several window events can report the same one:
// minimising may bring both a focus loss and a hide. A scripted run ignores the window's state, so
// switching windows can't alter its result.
void DesktopLoop::UpdateBackground() {
    const bool background = presence_.InBackground();
    if (mode_ == Mode::Scripted || finished_ || background == inBackground_) return;
    inBackground_ = background;
    // Held input is let go before the pause notice, because its release may go to another window
    // and never arrive here.
    if (background) input_.LetGoAll([this](const PointerEvent& lift) { engine_.QueuePointer(lift); });
    engine_.NotifyApplicationPause(background);
}

void DesktopLoop::HandleKey(const SDL_KeyboardEvent& event) {
    if (event.repeat != 0) return;  // the game repeats held keys itself
    // Comes before the check for scripted mode, so fullscreen can be switched while a script runs.
    if (event.keysym.scancode == SDL_SCANCODE_F11) {
        if (event.type == SDL_KEYDOWN) window_.ToggleFullscreen();
        return;
    }
    if (mode_ == Mode::Scripted) return;
    const std::optional<Key> key = KeyForScancode(event.keysym.scancode);
    if (!key) return;
    input_.Keys().FromKeyboard(*key, event.type == SDL_KEYDOWN);
}

// May be called more than once: finished_ stops a second notice, and a game already in the
// background gets none.
void DesktopLoop::Finish() {
    if (finished_) return;
    finished_ = true;
    if (!inBackground_) engine_.NotifyApplicationPause(true);  // as a phone does before closing an app
    inBackground_ = true;
}

bool DesktopLoop::PresentIfChanged() {
    // Returns with redrawNeeded_ and the presented revision untouched, so whatever changed while
    // hidden is still drawn once the window is visible.
    if (!presence_.Visible()) return false;
    if (!redrawNeeded_ && presentedRevision_ == engine_.GetScene().Revision()) return false;
    Present();
    return true;
}

void DesktopLoop::Present() {
    const ViewGeometry view = window_.Geometry(engine_.CanvasHeight());
    BuildDrawList(engine_, list_);
    SDL_SetRenderTarget(window_.Renderer(), nullptr);
    // The window keeps the picture presented last unless it was shown again, resized or drawn over
    // (redrawNeeded_): then it is drawn whole, else what changed in it.
    bool drawn = true;
    if (redrawNeeded_) {
        painter_.Paint(list_, view.mapping, view.outputWidth, view.outputHeight, engine_.CanvasHeight());
    } else {
        drawn = painter_.PaintChanges(list_, view.mapping, view.outputWidth, view.outputHeight, engine_.CanvasHeight());
    }
    // Recorded even when the painter found nothing to draw, so a scene change that leaves the
    // picture the same isn't compared again on each frame.
    presentedRevision_ = engine_.GetScene().Revision();
    redrawNeeded_ = false;
    if (!drawn) return;  // the same picture as on the screen
    ShowOnScreen(painter_.LastPainted(), view);
    if (presentHeard_) presentHeard_();
    // Reached only after a picture was shown; the reset below makes the report appear once.
    if (firstFrameStart_) {
        const auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - *firstFrameStart_).count();
        const auto unixNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::system_clock::now().time_since_epoch()).count();
        std::fprintf(stderr, "first-frame-ms %.1f\nfirst-frame-unix-ns %lld\n", elapsed, static_cast<long long>(unixNs));
        firstFrameStart_.reset();
    }
}

// Only the box drawn again goes to the screen when it is a part of the window: the software
// renderer, the only one that draws a part, draws into the window's own picture, which SDL sends to
// the screen by rectangles. A whole frame, or where that fails, is presented.
void DesktopLoop::ShowOnScreen(const PixelRect& drawn, const ViewGeometry& view) {
    SDL_Renderer* renderer = window_.Renderer();
    // In a 540 x 960 output, a box of 540 x 960 at 0, 0 is the whole frame, while one of 50 x 50
    // at 100, 200 is a part.
    const bool part = drawn.x > 0 || drawn.y > 0 || drawn.w < view.outputWidth || drawn.h < view.outputHeight;
    const SDL_Rect box{drawn.x, drawn.y, drawn.w, drawn.h};
    // The flush comes first because the renderer may still hold queued draws, and the rectangle
    // would be sent without them. If either call fails, the present below runs instead.
    if (part && SDL_RenderFlush(renderer) == 0 && SDL_UpdateWindowSurfaceRects(window_.Handle(), &box, 1) == 0) return;
    SDL_RenderPresent(renderer);
}

// Keeps its off-screen texture between calls and makes a new one only when the canvas height has
// changed. On failure it returns false with the reason in `error`.
bool DesktopLoop::ReadCanvas(CanvasPixels& pixels, std::string& error) {
    SDL_Renderer* renderer = window_.Renderer();
    const int canvasHeight = static_cast<int>(engine_.CanvasHeight());
    if (canvasTarget_ != nullptr && canvasTargetHeight_ != canvasHeight) {
        SDL_DestroyTexture(canvasTarget_);
        canvasTarget_ = nullptr;
    }
    if (canvasTarget_ == nullptr) {
        canvasTarget_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kCanvasWidth,
                                          canvasHeight);
        canvasTargetHeight_ = canvasHeight;
    }
    if (canvasTarget_ == nullptr || SDL_SetRenderTarget(renderer, canvasTarget_) != 0) {
        error = std::string("cannot draw off screen: ") + SdlError();
        return false;
    }
    BuildDrawList(engine_, list_);
    painter_.Paint(list_, CanvasMapping{}, kCanvasWidth, canvasHeight, engine_.CanvasHeight());
    pixels.width = kCanvasWidth;
    pixels.height = canvasHeight;
    // Four bytes per pixel: 1080 x 1920 takes 8,294,400 bytes, in rows of 4,320.
    pixels.rgba.assign(static_cast<std::size_t>(kCanvasWidth) * static_cast<std::size_t>(canvasHeight) * 4, 0);
    const int read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.rgba.data(), kCanvasWidth * 4);
    // Done before the result is checked, so a failed read also leaves the window as the target.
    SDL_SetRenderTarget(renderer, nullptr);
    redrawNeeded_ = true;  // the window's picture may not have survived the switch of targets
    if (read != 0) {
        error = std::string("cannot read the pixels back: ") + SdlError();
        return false;
    }
    // Alpha is the fourth byte of each pixel, so the loop visits 3, 7, 11 and so on.
    for (std::size_t at = 3; at < pixels.rgba.size(); at += 4) pixels.rgba[at] = 255;  // the canvas is opaque
    return true;
}

// Stops early once a quit is requested, so fewer than `count` frames may run.
void DesktopLoop::RunFrames(int count, float deltaTime) {
    for (int i = 0; i < count && !QuitRequested(); ++i) {
        if (paced_) {
            const Clock::time_point due =
                lastPacedFrame_.value_or(Clock::now()) +
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(deltaTime));
            // An event ends the wait early, so the loop handles it and waits again for what is
            // left.
            while (Clock::now() < due && !QuitRequested()) {
                const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count();
                SDL_Event event;
                if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max<decltype(wait)>(wait, 1))) != 0) {
                    HandleEvent(event);
                }
            }
            // Counting from the due time rather than the waking time keeps small delays from
            // adding up. Lateness is made up only to 100 ms: a frame due at 1.00 s but reached at
            // 1.03 s counts as 1.00, while one reached at 1.50 s counts as 1.40, so a long stall
            // brings no long burst of frames.
            lastPacedFrame_ = std::max(due, Clock::now() - std::chrono::milliseconds(100));
        }
        PumpEvents();
        engine_.RunFrame(deltaTime);
        PresentIfChanged();
    }
}

// The window keeps its width and takes the height of the aspect asked for; the canvas follows the
// window's output at once, and again when the window's size changes (as a window manager may
// not give the size asked for).
void DesktopLoop::ShapeScreen(int width, int height, Engine& /*engine*/) {
    int windowWidth = 1;
    int windowHeight = 1;
    SDL_GetWindowSize(window_.Handle(), &windowWidth, &windowHeight);
    // A window 540 wide asked for 1080 x 1920 becomes 540 * 1920 / 1080 = 960 tall. The clamp
    // below keeps the result at least 1 and within the range of an int.
    const double tall = static_cast<double>(windowWidth) * height / width;
    window_.Resize(windowWidth, static_cast<int>(std::lround(std::clamp(tall, 1.0, 100000.0))));
    // Takes in size events already queued by the resize before the canvas height is read.
    PumpEvents();
    engine_.SetCanvasHeight(window_.CanvasHeight());
    redrawNeeded_ = true;
}

bool DesktopLoop::Screenshot(const std::string& path, std::string& error) {
    CanvasPixels pixels;
    // Nothing is written when the read fails, and `error` then holds the read's message.
    return ReadCanvas(pixels, error) && WritePng(path, pixels.width, pixels.height, pixels.rgba.data(), error);
}

}  // namespace platform::sdl
