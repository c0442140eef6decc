#pragma once
// The fuzzers' frames: a fuzzed input runs at most kFramesPerInput frames of the game (and none once
// it asked to quit), so that a `frames 100000` line costs no more than a short one; no screenshots.
#include <string>

#include "platform/Engine.h"
#include "platform/script/ScriptDriver.h"

constexpr int kFramesPerInput = 90;

class CappedFrames : public platform::FrameRunner {
public:
    explicit CappedFrames(platform::Engine& engine) : engine_(engine) {}
    void RunFrames(int count, float deltaTime) override {
        for (int i = 0; i < count && left_ > 0 && !engine_.Os().QuitRequested(); ++i, --left_) engine_.RunFrame(deltaTime);
    }
    bool Screenshot(const std::string&, std::string& error) override {
        error = "no screenshots here";
        return false;
    }

private:
    platform::Engine& engine_;
    int left_ = kFramesPerInput;
};
