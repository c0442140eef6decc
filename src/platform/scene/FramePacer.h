#pragma once
// When a live loop runs its next frame: once the game's frame period has passed, or, for input that
// is waiting, at once. An input frame takes the place of the frame that was due next (the frame
// after it comes a period after that one's time), so the game never runs more frames than its frame
// rate allows, only one of them sooner: a touch or a key is acted on and drawn in the first frame
// the backend can show after it, and the game's count of frames in a second stays what the cap gives.
// A second input frame may come no sooner than the time of the frame the first one took.
//
// Times are the backend's clock in seconds. `tolerance`: the share of a period by which a frame may
// come early (the browser's animation frames jitter about the period; the desktop waits exactly).
// `grid`: the frames keep to a grid of periods (the desktop, whose waits end a little late); else
// each frame is due a period after the one before (the browser's animation frames).
#include <algorithm>
#include <optional>

namespace platform {

class FramePacer {
public:
    static constexpr int kFallbackFrameRate = 60;  // when the game sets none
    static constexpr float kLongestStep = 0.1f;    // seconds; a stalled frame does not become a leap

    FramePacer(double tolerance, bool grid) : tolerance_(tolerance), grid_(grid) {}

    // The game's frame period in seconds, for its target frame rate (FrameClock::targetFrameRate).
    static double PeriodOf(int targetFrameRate) {
        return 1.0 / (targetFrameRate > 0 ? targetFrameRate : kFallbackFrameRate);
    }
    // The frame to run at `now`, if one is due (Due, then Ran): its step, the seconds since the frame
    // before, within 0 and kLongestStep (`firstStep` for the first frame); none while no frame is due.
    std::optional<float> Step(double now, double period, bool inputWaiting, float firstStep) {
        if (!Due(now, period, inputWaiting)) return std::nullopt;
        const std::optional<double> since = Ran(now, period);
        const float step = since ? static_cast<float>(*since) : firstStep;
        return std::clamp(step, 0.0f, kLongestStep);
    }

    // Whether a frame runs now: none has run yet, its period has passed, or input waits and the
    // frame taken by the last input frame is not still to come.
    bool Due(double now, double period, bool inputWaiting) const {
        if (!slot_) return true;
        if (now >= *slot_ + period * (1.0 - tolerance_)) return true;
        return inputWaiting && now >= *slot_ - period * tolerance_;
    }
    // When the next frame is due (none: now, as none has run yet); with input waiting, the earliest
    // time its frame may run.
    std::optional<double> NextDue(double period, bool inputWaiting) const {
        if (!slot_) return std::nullopt;
        return inputWaiting ? *slot_ - period * tolerance_ : *slot_ + period * (1.0 - tolerance_);
    }
    // A frame runs at `now`: the seconds since the frame before (none for the first).
    std::optional<double> Ran(double now, double period) {
        std::optional<double> step;
        if (last_) step = now - *last_;
        last_ = now;
        if (!slot_) {
            slot_ = now;
        } else if (now < *slot_ + period * (1.0 - tolerance_)) {
            *slot_ += period;  // an input frame: it takes the next frame's place
        } else if (grid_) {
            *slot_ += period;
            if (*slot_ + period <= now) slot_ = now;  // fell behind: carry on from here, do not race
        } else {
            slot_ = now;
        }
        return step;
    }
    // Frames ran at `now` outside the live pace (a script's): the next live one is due a period later.
    void RanElsewhere(double now) {
        last_ = now;
        slot_ = now;
    }
    // The next frame is the first again (the time away is no step of the game).
    void Restart() {
        last_.reset();
        slot_.reset();
    }

private:
    double tolerance_;
    bool grid_;
    std::optional<double> slot_;  // the time of the frame that ran last, or of the one an input frame took
    std::optional<double> last_;  // when the last frame ran
};

}  // namespace platform
