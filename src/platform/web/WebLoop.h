#pragma once
// The browser's frame loop: on every animation frame (requestAnimationFrame, through
// emscripten_set_main_loop) an engine frame runs when the game's frame period has passed, as the
// desktop loop paces its frames, or when input was heard since the last animation frame (in the
// place of the frame due next, FramePacer: a touch or a key is drawn in the first animation frame
// after it); the picture is drawn only when the scene changed or the canvas was
// resized. Untouched for a while, with nothing moving frame after frame (the idle menu's title steps
// a few times a second), the loop sleeps: no animation frames, the game's frames on timers, a change
// drawn at once; input or anything moving wakes it. Input arrives from the page's event listeners between frames; the gamepads are read at
// every animation frame. The page going to the background (visibilitychange, pagehide) is the
// engine's background notice, and the preferences are written at once; coming back is the return.
// When the game quits, the loop stops after the background notice and the last picture stays.
//
// Scripted (the FrameRunner side, the page's test hook): frames run at once, in game time, and the
// picture is drawn after them; the live loop then goes on.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/draw/DrawList.h"
#include "platform/Engine.h"
#include "platform/scene/FramePacer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/draw/ViewGeometry.h"
#include "platform/script/FrameRunner.h"
#include "platform/web/WebAudioOutput.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebPainter.h"

namespace platform {
class ScriptHost;
}

namespace platform::web {

class WebLoop : public FrameRunner {
public:
    // `audio` may be null (silent).
    WebLoop(Engine& engine, WebPainter& painter, PreferenceStore& preferences, WebAudioOutput* audio);
    ~WebLoop() override;
    WebLoop(const WebLoop&) = delete;
    WebLoop& operator=(const WebLoop&) = delete;

    // Starts the animation frames and the page's listeners; returns at once.
    void Start();
    // One animation frame (or, asleep, the timer of the game's next frame).
    void Tick(bool fromTimer = false);
    // Watching a recorded game: each animation frame runs `watch` (given the page's clock in
    // seconds) in the place of the live frame. The page's input is not the game's: a touch, a click
    // or a key of the game calls `leave`, and the page going to the background is no notice of it.
    void Watch(std::function<void(double seconds)> watch, std::function<void()> leave);

    // From the page's listeners (CSS pixels of the canvas).
    bool Key(const std::string& code, bool down);
    void Touch(int identifier, TouchPhase phase, float x, float y);
    void Mouse(PointerPhase phase, float x, float y);
    void SetBackground(bool background);
    void LetGoAll();

    // The test hook's script: the lines run as the headless script driver runs them, each told to
    // `hearLine` (when set) just before it runs; what they print.
    std::string RunScript(const std::string& text, ScriptHost& host,
                          std::function<void(const std::string& line)> hearLine = {});
    std::uint64_t Frames() const { return frames_; }

    // FrameRunner.
    void RunFrames(int count, float deltaTime) override;
    bool Screenshot(const std::string& path, std::string& error) override;

private:
    void FitCanvas();
    void ReadGamepads();
    bool PresentIfChanged();  // whether it drew
    void Wake();   // back to animation frames
    void Heard();  // input from the page's listeners
    void Stop();
    double FramePeriod() const;  // seconds

    Engine& engine_;
    WebPainter& painter_;
    PreferenceStore& preferences_;
    WebAudioOutput* audio_;
    WebInput input_;
    ViewGeometry view_;
    DrawList list_;
    std::optional<std::uint64_t> presentedRevision_;
    FramePacer pacer_;
    bool redrawNeeded_ = true;
    bool inBackground_ = false;
    bool stopped_ = false;
    bool announced_ = false;
    std::uint64_t frames_ = 0;
    std::function<void(double seconds)> watch_;
    std::function<void()> leave_;
    float watchedCanvasHeight_ = 0.0f;  // the canvas height the view was placed for, while watching
    bool asleep_ = false;  // the animation frames paused, the game's frames on a timer
    long timer_ = 0;
    double lastInput_ = 0.0;  // seconds, the page's clock
    int changedRun_ = 0;      // the game's frames in a row that changed the picture
};

}  // namespace platform::web
