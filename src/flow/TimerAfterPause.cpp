/*
 * Runs the countdown as one sequence of timed steps and keeps its handle in countdown_. The last
 * step clears Global::isPause and hides the panel, so play resumes only if the sequence reaches
 * its end. Stopping it earlier hides the panel and leaves the pause as it was.
 */
#include "flow/TimerAfterPause.h"

#include <string>

#include "core/GameManager.h"
#include "core/Global.h"
#include "flow/PanelSwitch.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiControls.h"

void TimerAfterPause::Awake() {
    platform::SceneObject* world = GetObject().GetScene().Find("World");
    gameManager = world != nullptr ? world->GetComponent<GameManager>() : nullptr;
}

void TimerAfterPause::StartCounterTimerAfterPause() { TimerCounter(); }

void TimerAfterPause::StopCounterTimerAfterPause() {
    StopSequence(countdown_);
    countdown_ = 0;
    flow::Hide(gameManager->GO_panelTimerCounterAfterPause);
}

// The handle is not reset when the countdown ends by itself, so a nonzero value alone does not
// mean it is running.
bool TimerAfterPause::IsCounting() const { return countdown_ != 0 && GetEngine().Sequences().IsRunning(countdown_); }

void TimerAfterPause::ShowNumber(int number) {
    if (text_timerCount == nullptr) return;
    text_timerCount->SetText(std::to_string(number));
    // 3, 2 and 1 give index 0, 1 and 2. A number above 3 becomes a huge unsigned index and fails
    // the bounds check, as does a missing colour; the label then keeps the colour it has.
    const auto index = static_cast<std::size_t>(3 - number);
    if (index < colors_text_timer.size()) text_timerCount->SetColor(colors_text_timer[index]);
}

void TimerAfterPause::TimerCounter() {
    // Each number stays up for kSecondsPerNumber, so play resumes three seconds after the 3
    // appears.
    countdown_ = StartSequence(platform::Sequence()
                                   .Do([this] { ShowNumber(3); })
                                   .Wait(kSecondsPerNumber)
                                   .Do([this] { ShowNumber(2); })
                                   .Wait(kSecondsPerNumber)
                                   .Do([this] { ShowNumber(1); })
                                   .Wait(kSecondsPerNumber)
                                   .Do([this] {
                                       Global::isPause = false;
                                       flow::Hide(gameManager->GO_panelTimerCounterAfterPause);
                                   }));
}

void TimerAfterPause::Reflect(platform::Reflection& r) {
    r.Operation("StartCounterTimerAfterPause", [this] { StartCounterTimerAfterPause(); });
    r.Operation("StopCounterTimerAfterPause", [this] { StopCounterTimerAfterPause(); });
    r.Label("text_timerCount", text_timerCount);
}
