#pragma once
// The desktop frame loop: SDL events in, engine frames at the game's frame rate, and a drawn and
// presented picture only when the scene changed or the window needs it.
//
// Live, frames run in real time, capped at the engine clock's target frame rate, and the loop
// sleeps in SDL_WaitEventTimeout between them, so an idle screen costs next to nothing; input
// that arrives runs its frame at once, in the place of the frame due next (FramePacer), and that
// frame's picture is presented. The keyboard
// and the game controllers (when the caller has started ControllerSubsystem) hold the game's keys
// together (HeldInput). Scripted
// (the FrameRunner side), frames run at once in game time, are drawn and presented as they go, and
// only the script gives input.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/draw/DrawList.h"
#include "platform/Engine.h"
#include "platform/input/HeldInput.h"
#include "platform/scene/FramePacer.h"
#include "platform/script/FrameRunner.h"
#include "platform/sdl/FramePainter.h"
#include "platform/sdl/GameControllers.h"
#include "platform/sdl/Input.h"
#include "platform/sdl/SdlOsServices.h"
#include "platform/sdl/Window.h"
#include "platform/sdl/WindowPresence.h"

namespace platform::sdl {

struct CanvasPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // R, G, B, A per pixel, top row first
};

class DesktopLoop : public FrameRunner {
public:
    enum class Mode { Live, Scripted };
    using Clock = std::chrono::steady_clock;

    // `os` (may be null) is asked whether the game wants to quit.
    DesktopLoop(Window& window, FramePainter& painter, Engine& engine, const SdlOsServices* os, Mode mode);
    ~DesktopLoop() override;
    DesktopLoop(const DesktopLoop&) = delete;
    DesktopLoop& operator=(const DesktopLoop&) = delete;

    // With STACKFALL_REPORT_FIRST_FRAME=1, "first-frame-ms N" (since `start`) and "first-frame-unix-ns
    // T" (the wall clock at the first present, for a measure from the launch) go to stderr once.
    void ReportFirstFrameSince(Clock::time_point start);

    // Live: runs until the window closes or the game quits, then delivers the background notice.
    void Run();
    // One SDL event.
    void HandleEvent(const SDL_Event& event);
    // Handles every queued event.
    void PumpEvents();
    // Draws and presents if the scene changed since the last present (or the window asks); true if it did.
    bool PresentIfChanged();
    // `heard` (empty: nobody) is called after each present (a measure of input to picture).
    void HearPresents(std::function<void()> heard) { presentHeard_ = std::move(heard); }
    // The background notice once, if the game is not in the background already (before quitting).
    void Finish();

    bool QuitRequested() const;
    bool InBackground() const { return inBackground_; }
    // Draws the current scene at canvas size (1080 x 1920) off screen and reads the pixels back.
    bool ReadCanvas(CanvasPixels& pixels, std::string& error);

    // FrameRunner: frames in game time, no waiting; paced, each frame waits until its step has
    // passed since the last one (a replay watched at the recorded game's own pace).
    void RunFrames(int count, float deltaTime) override;
    void PaceFrames(bool paced) { paced_ = paced; }
    bool Screenshot(const std::string& path, std::string& error) override;
    void ShapeScreen(int width, int height, Engine& engine) override;
    bool StoppedByWatcher() const override;

private:
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleKey(const SDL_KeyboardEvent& event);
    void UpdateBackground();
    void Present();
    void ShowOnScreen(const PixelRect& drawn, const ViewGeometry& view);
    Clock::duration FramePeriod() const;

    Window& window_;
    FramePainter& painter_;
    Engine& engine_;
    const SdlOsServices* os_;
    Mode mode_;
    HeldInput input_;
    GameControllers controllers_;
    DrawList list_;
    std::optional<std::uint64_t> presentedRevision_;
    bool redrawNeeded_ = true;
    bool closeRequested_ = false;
    WindowPresence presence_;
    bool inBackground_ = false;
    bool finished_ = false;
    FramePacer pacer_;
    bool paced_ = false;
    std::optional<Clock::time_point> lastPacedFrame_;
    std::optional<Clock::time_point> firstFrameStart_;
    std::function<void()> presentHeard_;
    SDL_Texture* canvasTarget_ = nullptr;
    int canvasTargetHeight_ = 0;
};

}  // namespace platform::sdl
