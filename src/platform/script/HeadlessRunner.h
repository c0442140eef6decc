#pragma once
// Frames with no window: run at once, one after another, in game time.
#include "platform/Engine.h"
#include "platform/script/FrameRunner.h"

namespace platform {

class HeadlessRunner : public FrameRunner {
public:
    explicit HeadlessRunner(Engine& engine) : engine_(engine) {}
    // Stops early once the game has asked to quit.
    void RunFrames(int count, float deltaTime) override {
        for (int i = 0; i < count && !engine_.Os().QuitRequested(); ++i) engine_.RunFrame(deltaTime);
    }
    bool Screenshot(const std::string& /*path*/, std::string& error) override {
        error = "screenshots need a backend that draws: run with --backend sdl";
        return false;
    }

private:
    Engine& engine_;
};

}  // namespace platform
