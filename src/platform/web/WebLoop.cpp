#include "platform/web/WebLoop.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/script/ScriptDriver.h"

namespace platform::web {

namespace {
// An animation frame a little early still runs the game's frame: a 60 Hz display keeps a 60 Hz game
// at every frame, a 120 Hz one runs it at every second.
constexpr double kEarlyFraction = 0.1;
// The first frame has no frame before it to measure from: it runs the step a script's `frames` runs
// by default, so that the page's first frame is a headless run's `frames 1` (the same seed then
// plays the same game from there).
constexpr float kFirstStep = 1.0f / 30.0f;
// Untouched this long, with nothing moving frame after frame, the loop asks for no animation frames
// (each costs the browser a frame of its own) and runs the game's frames on timers; a touch, a click
// or a key brings the animation frames back at once.
constexpr double kQuietSeconds = 2.0;

WebLoop* gLoop = nullptr;

void TickLoop() {
    if (gLoop != nullptr) gLoop->Tick();
}

void TickTimer(void* /*unused*/) {
    if (gLoop != nullptr) gLoop->Tick(/*fromTimer=*/true);
}

// The canvas's size in CSS pixels and its backing store: the CSS size times devicePixelRatio, set
// whenever it differs. `size`: CSS width, CSS height, backing width, backing height; true when the
// backing store changed.
EM_JS(int, sf_canvas_fit, (int* size), {
    var canvas = Module['canvas'];
    var box = canvas.getBoundingClientRect();
    var ratio = window.devicePixelRatio || 1;
    var width = Math.max(1, Math.round(box.width * ratio));
    var height = Math.max(1, Math.round(box.height * ratio));
    var changed = 0;
    if (canvas.width != width || canvas.height != height) {
        canvas.width = width;
        canvas.height = height;
        changed = 1;
    }
    HEAP32[size >> 2] = Math.max(1, Math.round(box.width));
    HEAP32[(size >> 2) + 1] = Math.max(1, Math.round(box.height));
    HEAP32[(size >> 2) + 2] = width;
    HEAP32[(size >> 2) + 3] = height;
    return changed;
});

// The page's listeners: keys on the window (a game key's own use prevented), touches and the mouse
// on the canvas (a touch's scrolling, zooming and copied mouse events prevented; a drag goes on
// outside the canvas), focus lost, the page hidden, left or frozen, and back.
EM_JS(void, sf_listen, (), {
    var canvas = Module['canvas'];
    function withText(text, call) {
        var size = lengthBytesUTF8(text) + 1;
        var at = _malloc(size);
        stringToUTF8(text, at, size);
        var result = call(at);
        _free(at);
        return result;
    }
    function key(down) {
        return function (event) {
            var game = withText(event.code || "", function (code) { return _sf_key(code, down, event.repeat ? 1 : 0); });
            if (game) event.preventDefault();
        };
    }
    window.addEventListener('keydown', key(1));
    window.addEventListener('keyup', key(0));
    function touch(phase) {
        return function (event) {
            if (event.cancelable) event.preventDefault();
            var box = canvas.getBoundingClientRect();
            for (var i = 0; i < event.changedTouches.length; i++) {
                var t = event.changedTouches[i];
                _sf_touch(t.identifier, phase, t.clientX - box.left, t.clientY - box.top);
            }
        };
    }
    var options = {passive: false};
    canvas.addEventListener('touchstart', touch(0), options);
    canvas.addEventListener('touchmove', touch(1), options);
    canvas.addEventListener('touchend', touch(2), options);
    canvas.addEventListener('touchcancel', touch(2), options);
    function mouse(phase) {
        return function (event) {
            if (event.button !== 0 && phase !== 1) return;
            var box = canvas.getBoundingClientRect();
            _sf_mouse(phase, event.clientX - box.left, event.clientY - box.top);
        };
    }
    canvas.addEventListener('mousedown', mouse(0));
    window.addEventListener('mousemove', mouse(1));
    window.addEventListener('mouseup', mouse(2));
    window.addEventListener('blur', function () { _sf_let_go(); });
    document.addEventListener('visibilitychange', function () {
        _sf_background(document.visibilityState === 'hidden' ? 1 : 0);
    });
    window.addEventListener('pagehide', function () { _sf_background(1); });
    // A frozen page may be thrown away without another event.
    document.addEventListener('freeze', function () { _sf_background(1); });
    document.addEventListener('resume', function () { if (document.visibilityState !== 'hidden') _sf_background(0); });
    window.addEventListener('pageshow', function (event) { if (event.persisted) _sf_background(0); });
});

// The gamepads with the standard mapping: per pad its index, the bits of its pressed buttons and its
// left stick (x, y in ten-thousandths); how many there are (at most `most`).
EM_JS(int, sf_gamepads, (int* out, int most), {
    if (!navigator.getGamepads) return 0;
    var pads = navigator.getGamepads();
    var count = 0;
    for (var i = 0; i < pads.length && count < most; i++) {
        var pad = pads[i];
        if (!pad || !pad.connected || pad.mapping !== "standard") continue;
        var bits = 0;
        for (var b = 0; b < pad.buttons.length && b < 31; b++) {
            if (pad.buttons[b].pressed) bits |= 1 << b;
        }
        var at = (out >> 2) + count * 4;
        HEAP32[at] = pad.index;
        HEAP32[at + 1] = bits;
        HEAP32[at + 2] = Math.round((pad.axes[0] || 0) * 10000);
        HEAP32[at + 3] = Math.round((pad.axes[1] || 0) * 10000);
        count++;
    }
    return count;
});

// After the first picture: the test hook and the page's mark that the game is there.
EM_JS(void, sf_announce, (), {
    var hook = {};
    hook['firstFrameMs'] = performance.now();
    hook['script'] = function (text) {
        var size = lengthBytesUTF8(text) + 1;
        var at = _malloc(size);
        stringToUTF8(text, at, size);
        var printed = UTF8ToString(_sf_script(at));
        _free(at);
        return printed;
    };
    hook['replay'] = function () { return UTF8ToString(_sf_replay()); };
    Object.defineProperty(hook, 'frames', {get: function () { return _sf_frames(); }, enumerable: true});
    // The pictures drawn: whole, or only the part that changed.
    Object.defineProperty(hook, 'paints', {get: function () {
        return {whole: SF.paints.whole, partial: SF.paints.partial};
    }, enumerable: true});
    // The sound: the audio context's state ('none' before the first touch, click or key), what plays
    // the mixer ('worklet', 'processor' or 'none' yet) and how many frames it has asked for.
    Object.defineProperty(hook, 'audio', {get: function () {
        return {state: SF.audio ? SF.audio.state : 'none', path: SF.audioPath || 'none', rendered: SF.audioRendered || 0};
    }, enumerable: true});
    window['stackfall'] = hook;
    document.body.dataset['stackfall'] = 'ready';
});

EM_JS(void, sf_stopped, (), {
    Module['canvas'].dataset['stackfall'] = 'closed';
    window.dispatchEvent(new Event('stackfall-closed'));
});
}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE int sf_key(const char* code, int down, int repeat) {
    if (gLoop == nullptr) return 0;
    if (repeat != 0) return KeyForCode(code) ? 1 : 0;  // the game repeats held keys itself
    return gLoop->Key(code, down != 0) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void sf_touch(int identifier, int phase, float x, float y) {
    if (gLoop != nullptr) {
        gLoop->Touch(identifier, phase == 0 ? TouchPhase::Start : phase == 1 ? TouchPhase::Move : TouchPhase::End, x, y);
    }
}
EMSCRIPTEN_KEEPALIVE void sf_mouse(int phase, float x, float y) {
    if (gLoop != nullptr) {
        gLoop->Mouse(phase == 0 ? PointerPhase::Down : phase == 1 ? PointerPhase::Move : PointerPhase::Up, x, y);
    }
}
EMSCRIPTEN_KEEPALIVE void sf_let_go() {
    if (gLoop != nullptr) gLoop->LetGoAll();
}
EMSCRIPTEN_KEEPALIVE void sf_background(int background) {
    if (gLoop != nullptr) gLoop->SetBackground(background != 0);
}
EMSCRIPTEN_KEEPALIVE double sf_frames() { return gLoop != nullptr ? static_cast<double>(gLoop->Frames()) : 0.0; }
}

WebLoop::WebLoop(Engine& engine, WebPainter& painter, PreferenceStore& preferences, WebAudioOutput* audio)
    : engine_(engine), painter_(painter), preferences_(preferences), audio_(audio), input_(engine.Keys()),
      pacer_(kEarlyFraction, /*grid=*/false) {
    gLoop = this;
}

WebLoop::~WebLoop() {
    if (gLoop == this) gLoop = nullptr;
}

void WebLoop::Start() {
    FitCanvas();
    sf_listen();
    emscripten_set_main_loop(TickLoop, 0, 0);
}

double WebLoop::FramePeriod() const {
    return FramePacer::PeriodOf(engine_.Clock().targetFrameRate);
}

void WebLoop::FitCanvas() {
    int size[4] = {1, 1, 1, 1};
    const bool changed = sf_canvas_fit(size) != 0;
    const bool watchedCanvasChanged = leave_ && watchedCanvasHeight_ != engine_.CanvasHeight();
    if (changed || size[0] != view_.windowWidth || size[1] != view_.windowHeight || watchedCanvasChanged) {
        // The layout follows the page's aspect (its backing store's pixels), then the canvas is placed;
        // a watched game keeps the canvas it was played on, placed in the page as it fits.
        if (!leave_) engine_.SetCanvasHeight(CanvasHeightFor(size[2], size[3]));
        view_ = ViewGeometry::Make(size[0], size[1], size[2], size[3], Engine::kCanvasWidth, engine_.CanvasHeight());
        watchedCanvasHeight_ = engine_.CanvasHeight();
        redrawNeeded_ = true;
    }
}

void WebLoop::ReadGamepads() {
    constexpr int kMostPads = 8;
    int read[kMostPads * 4] = {};
    const int count = sf_gamepads(read, kMostPads);
    std::vector<GamepadState> pads;
    for (int i = 0; i < count; ++i) {
        pads.push_back(GamepadState{read[i * 4], static_cast<std::uint32_t>(read[i * 4 + 1]),
                                    static_cast<float>(read[i * 4 + 2]) / 10000.0f,
                                    static_cast<float>(read[i * 4 + 3]) / 10000.0f});
    }
    input_.Gamepads(pads);
}

void WebLoop::Tick(bool fromTimer) {
    if (fromTimer) timer_ = 0;
    if (stopped_) return;
    FitCanvas();
    ReadGamepads();
    // Input heard since the last animation frame runs its frame in this one (FramePacer).
    const double now = emscripten_get_now() / 1000.0;
    const double period = FramePeriod();
    const bool inputWaiting = engine_.InputWaiting();
    if (inputWaiting) lastInput_ = now;
    bool ran = false;
    if (watch_) {
        watch_(now);
        FitCanvas();  // the watched game may have laid its canvas out anew
    } else if (const std::optional<float> step = pacer_.Step(now, period, inputWaiting, kFirstStep)) {
        engine_.RunFrame(*step);
        ++frames_;
        ran = true;
    }
    if (engine_.Os().QuitRequested()) {
        Stop();
        return;
    }
    const bool shownBefore = announced_;
    const bool changed = PresentIfChanged();
    if (ran) changedRun_ = changed ? changedRun_ + 1 : 0;
    // The art not drawn yet, a piece a frame once the first frame is on screen.
    const bool artLeft = shownBefore && painter_.DrawMore();
    // Asleep (timers instead of animation frames) while untouched and still but for a change now and
    // then (the title's steps); awake again for anything moving frame after frame. A watched game,
    // paced by its own clock, keeps the animation frames.
    const bool quiet = !watch_ && !inBackground_ && announced_ && !artLeft && !redrawNeeded_ && changedRun_ < 2 &&
                       now - lastInput_ >= kQuietSeconds;
    if (!quiet) {
        Wake();
        return;
    }
    if (!asleep_) {
        emscripten_pause_main_loop();
        asleep_ = true;
    }
    if (timer_ == 0) {
        // A whole period: a timer is not early as an animation frame may be.
        const std::optional<double> due = pacer_.NextDue(period, false);
        const double wait = due ? std::max(0.0, *due + period * kEarlyFraction - now) : 0.0;
        timer_ = emscripten_set_timeout(TickTimer, wait * 1000.0, nullptr);
    }
}

void WebLoop::Wake() {
    if (!asleep_) return;
    asleep_ = false;
    if (timer_ != 0) emscripten_clear_timeout(timer_);
    timer_ = 0;
    if (!stopped_) emscripten_resume_main_loop();
}

void WebLoop::Heard() {
    lastInput_ = emscripten_get_now() / 1000.0;
    Wake();
}

bool WebLoop::PresentIfChanged() {
    if (!redrawNeeded_ && presentedRevision_ == engine_.GetScene().Revision()) return false;
    BuildDrawList(engine_, list_);
    painter_.Paint(list_, view_.mapping, view_.outputWidth, view_.outputHeight, engine_.CanvasHeight(), redrawNeeded_);
    presentedRevision_ = engine_.GetScene().Revision();
    redrawNeeded_ = false;
    if (!announced_) {
        announced_ = true;
        sf_announce();
    }
    return true;
}

void WebLoop::Stop() {
    PresentIfChanged();
    if (!inBackground_) engine_.NotifyApplicationPause(true);  // as a phone does before closing an app
    inBackground_ = true;
    preferences_.Flush();
    stopped_ = true;
    if (timer_ != 0) emscripten_clear_timeout(timer_);
    timer_ = 0;
    emscripten_cancel_main_loop();
    if (audio_ != nullptr) audio_->SetHidden(true);
    sf_stopped();
}

void WebLoop::Watch(std::function<void(double seconds)> watch, std::function<void()> leave) {
    watch_ = std::move(watch);
    leave_ = std::move(leave);
}

bool WebLoop::Key(const std::string& code, bool down) {
    if (leave_ && !stopped_) {
        if (down && KeyForCode(code)) leave_();
        return KeyForCode(code).has_value();
    }
    if (stopped_) return KeyForCode(code).has_value();
    Heard();
    return input_.Key(code, down);
}

void WebLoop::Touch(int identifier, TouchPhase phase, float x, float y) {
    if (stopped_) return;
    if (leave_) {
        if (phase == TouchPhase::Start) leave_();
        return;
    }
    Heard();
    if (const auto event = input_.Touch(identifier, phase, x, y, view_, emscripten_get_now())) engine_.QueuePointer(*event);
}

void WebLoop::Mouse(PointerPhase phase, float x, float y) {
    if (stopped_) return;
    if (leave_) {
        if (phase == PointerPhase::Down) leave_();
        return;
    }
    Heard();
    if (const auto event = input_.Mouse(phase, x, y, view_, emscripten_get_now())) engine_.QueuePointer(*event);
}

void WebLoop::LetGoAll() {
    if (leave_) return;  // nothing of the page's is held in a watched game
    input_.LetGoAll([this](const PointerEvent& lift) { engine_.QueuePointer(lift); });
}

void WebLoop::SetBackground(bool background) {
    if (stopped_ || background == inBackground_) return;
    inBackground_ = background;
    Wake();  // a hidden page gets no animation frames, and so runs no frames
    if (leave_) {
        // A watched game goes on from where it stood when the page comes back (ReplayWatch).
        if (audio_ != nullptr) audio_->SetHidden(background);
        redrawNeeded_ = redrawNeeded_ || !background;
        return;
    }
    if (background) LetGoAll();  // what is held now would otherwise stay held until the player comes back
    engine_.NotifyApplicationPause(background);
    preferences_.Flush();  // a hidden page may be closed without another word
    if (audio_ != nullptr) audio_->SetHidden(background);
    if (!background) {
        pacer_.Restart();  // the time away is no step of the game
        redrawNeeded_ = true;
    }
}

std::string WebLoop::RunScript(const std::string& text, ScriptHost& host,
                               std::function<void(const std::string& line)> hearLine) {
    TextKept out;
    TextKept err;
    ScriptDriver driver(engine_, host, *this, out, err);
    driver.ListenToLines(std::move(hearLine));
    TextSource lines(text);
    driver.Run(lines);
    if (!err.text.empty()) std::fprintf(stderr, "%s", err.text.c_str());
    if (engine_.Os().QuitRequested() && !stopped_) Stop();
    PresentIfChanged();
    return std::move(out.text);
}

void WebLoop::RunFrames(int count, float deltaTime) {
    for (int i = 0; i < count && !engine_.Os().QuitRequested(); ++i) {
        engine_.RunFrame(deltaTime);
        ++frames_;
    }
    pacer_.RanElsewhere(emscripten_get_now() / 1000.0);
}

bool WebLoop::Screenshot(const std::string& /*path*/, std::string& error) {
    error = "screenshots are not taken in the browser: take one of the page";
    return false;
}

}  // namespace platform::web
