// How soon the desktop game shows what a key or a touch did: the game in play in its window, the
// fall stopped, and from another thread, at a random moment of the game's frame, a left or right
// arrow key or a finger on the move-left or move-right button pushed as an SDL event (as SDL's own
// event thread hands them on), held 30 to 80 ms and let go, as a tap; then the time from the push to the end of the present whose picture
// shows the figure moved, and how many engine frames that took (1: the first frame after the push).
//
//   bench/desktop/input.sh [BUILD_DIR] [EVENTS]      (runs this in Xvfb; default build/release 40)
//
// Figures, not tests: nothing here passes or fails.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/AppInfo.h"
#include "app/GameScriptHost.h"
#include "app/GameSession.h"
#include "platform/services/OsServices.h"
#include "platform/store/PreferenceStore.h"
#include "platform/Json.h"
#include "platform/script/ScriptDriver.h"
#include "platform/sdl/DesktopLoop.h"
#include "platform/sdl/FramePainter.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/Window.h"
#include "scene/GameContent.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Seen {
    const char* kind;
    double milliseconds;
    std::uint64_t frames;
};

// What the thread of the hands pushed last, and what the loop's presents saw of it.
struct Watch {
    std::mutex lock;
    bool waiting = false;  // pushed, not shown yet
    const char* kind = "";
    Clock::time_point pushed;
    std::uint64_t frameAtHeard = 0;  // the frames run when the loop heard it (main thread only)
    std::atomic<int> shown{0};
    std::vector<Seen> seen;
};

void Push(SDL_Event& event) {
    if (SDL_PushEvent(&event) != 1) std::fprintf(stderr, "input bench: %s\n", SDL_GetError());
}

void PushKey(SDL_Scancode scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    Push(event);
}

void PushFinger(bool down, platform::Vec2 normalised) {
    SDL_Event event{};
    event.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = 1;
    event.tfinger.x = normalised.x;
    event.tfinger.y = normalised.y;
    event.tfinger.pressure = 1.0f;
    Push(event);
}

// Notes the engine's frame count when the loop hands the pushed input to the engine.
class Heard final : public platform::InputObserver {
public:
    Heard(const platform::Engine& engine, Watch& watch) : engine_(engine), watch_(watch) {}
    void FrameStarting(float /*deltaTime*/) override {}
    void KeyQueued(platform::Key /*key*/, bool down) override {
        if (down) Note();
    }
    void PointerQueued(const platform::PointerEvent& event) override {
        if (event.phase == platform::PointerPhase::Down) Note();
    }
    void InputQueued(const std::string& /*scriptLine*/) override {}
    void ApplicationPauseNotified(bool /*isEnabled*/) override {}

private:
    void Note() { watch_.frameAtHeard = engine_.Clock().frame; }
    const platform::Engine& engine_;
    Watch& watch_;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

}  // namespace

int main(int argc, char** argv) {
    const int events = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    platform::SetProgramNames(app_info::ProgramNames());  // as the game does
    std::string error;
    std::unique_ptr<GameContent> content = LoadGameContent();
    const auto video = platform::sdl::SdlVideo::Init(error);
    const auto window = video ? platform::sdl::Window::Open(platform::sdl::WindowSettings{}, error) : nullptr;
    if (!window) {
        std::fprintf(stderr, "input bench: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<platform::sdl::TextCache> texts;
    if (const auto fonts = platform::sdl::FindFontFiles()) {
        texts = std::make_unique<platform::sdl::TextCache>(window->Renderer(), *fonts);
    }
    const auto painter = platform::sdl::FramePainter::Create(window->Renderer(), content->sprites,
                                                             content->Sprite("background"), std::move(texts), error);
    if (!painter) {
        std::fprintf(stderr, "input bench: %s\n", error.c_str());
        return 1;
    }
    platform::MemoryPreferenceStore preferences;
    platform::RecordingOsServices os;
    GameSession session(platform::EngineServices{&preferences, &os, nullptr}, 1, *content);
    platform::Engine& engine = session.GetEngine();
    platform::sdl::DesktopLoop loop(*window, *painter, engine, nullptr, platform::sdl::DesktopLoop::Mode::Live);
    GameScriptHost host;
    {
        // A game in play with the T first (it has room to both sides), the fall stopped.
        std::ostringstream out;
        std::ostringstream err;
        platform::ScriptDriver driver(engine, host, loop, out, err);
        std::istringstream setup("set nextFigureNumber 6\ncall MainMenu.Button_NewGame\nframes 2\n"
                                 "set timeMoveDelay 1000\nset timer 0\nframes 1\n");
        driver.Run(setup);
        if (!err.str().empty()) std::fprintf(stderr, "input bench: %s", err.str().c_str());
    }

    Watch watch;
    std::string lastField = platform::json::Line(host.FieldJson());
    Heard heard(engine, watch);
    engine.SetInputObserver(&heard);
    loop.HearPresents([&] {
        const std::string field = platform::json::Line(host.FieldJson());
        if (field == lastField) return;
        lastField = field;
        const std::lock_guard<std::mutex> hold(watch.lock);
        if (!watch.waiting) return;
        watch.waiting = false;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - watch.pushed).count();
        watch.seen.push_back(Seen{watch.kind, ms, engine.Clock().frame - watch.frameAtHeard});
        ++watch.shown;
    });

    const platform::ViewGeometry view = window->Geometry(engine.CanvasHeight());
    const auto normalised = [&view](platform::Vec2 canvas) {
        const platform::Vec2 output = view.mapping.ToOutput(canvas);
        return platform::Vec2{output.x / static_cast<float>(view.outputWidth), output.y / static_cast<float>(view.outputHeight)};
    };
    const float foot = engine.CanvasHeight() - 1920.0f;
    const platform::Vec2 moveLeft = normalised({112, 1762 + foot});
    const platform::Vec2 moveRight = normalised({512, 1762 + foot});

    std::thread hands([&] {
        std::mt19937 random(7);
        // Milliseconds, as a player's taps go: the finger or the key held a while, then a pause, so
        // that each push lands anywhere in the game's frame.
        std::uniform_int_distribution<int> hold(30, 80);
        std::uniform_int_distribution<int> pause(40, 120);
        for (int i = 0; i < events * 2; ++i) {
            const bool touch = i % 2 == 0;
            const bool left = (i / 2) % 2 == 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
            const int shownBefore = watch.shown;
            {
                const std::lock_guard<std::mutex> hold(watch.lock);
                watch.waiting = true;
                watch.kind = touch ? "touch" : "key";
                watch.pushed = Clock::now();
            }
            if (touch) {
                PushFinger(true, left ? moveLeft : moveRight);
            } else {
                PushKey(left ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT, true);
            }
            const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(5);
            while (watch.shown == shownBefore && Clock::now() < giveUp) std::this_thread::sleep_for(std::chrono::microseconds(200));
            std::this_thread::sleep_until(watch.pushed + std::chrono::milliseconds(hold(random)));
            if (touch) {
                PushFinger(false, left ? moveLeft : moveRight);
            } else {
                PushKey(left ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT, false);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        Push(quit);
    });
    loop.Run();
    hands.join();
    engine.SetInputObserver(nullptr);

    std::printf("input to present, ms (min / median / max), %d of each; engine frames from the push to the one shown\n", events);
    for (const char* kind : {"touch", "key"}) {
        std::vector<double> ms;
        std::map<std::uint64_t, int> frames;
        for (const Seen& s : watch.seen) {
            if (std::string(s.kind) != kind) continue;
            ms.push_back(s.milliseconds);
            ++frames[s.frames];
        }
        if (ms.empty()) continue;
        std::printf("%-6s %7.1f / %7.1f / %7.1f   frames:", kind, *std::min_element(ms.begin(), ms.end()), Median(ms),
                    *std::max_element(ms.begin(), ms.end()));
        for (const auto& [count, n] : frames) std::printf(" %llu: %d", static_cast<unsigned long long>(count), n);
        std::printf("   (%zu shown)\n", ms.size());
    }
    return 0;
}
