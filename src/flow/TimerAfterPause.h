#pragma once
// The 3-2-1 countdown after Continue or Load: one number a second, each in its own colour, and
// then play resumes. A pause stops it where it is.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/Math.h"
#include "platform/scene/Sequences.h"

namespace platform {
class TextLabel;
}

class GameManager;

class TimerAfterPause : public platform::Component {
public:
    std::string_view TypeName() const override { return "TimerAfterPause"; }
    void Awake() override;
    void Reflect(platform::Reflection& reflection) override;

    void StartCounterTimerAfterPause();
    void StopCounterTimerAfterPause();
    // Whether the countdown is running.
    bool IsCounting() const;

    GameManager* gameManager = nullptr;
    // Set in the scene.
    platform::TextLabel* text_timerCount = nullptr;
    std::vector<platform::Color> colors_text_timer;  // for "3", "2" and "1"

    static constexpr float kSecondsPerNumber = 1.0f;

private:
    void TimerCounter();
    void ShowNumber(int number);

    platform::SequenceHandle countdown_ = 0;
};
