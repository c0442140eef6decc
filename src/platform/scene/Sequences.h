#pragma once
// Timed sequences: a few steps with waits in seconds between them, resumed once per frame after
// the components' frame steps. The steps before the first wait run at once when a sequence starts;
// a wait ends at the first later frame in which its time has passed (a wait of zero or less ends at
// the next frame). Sequences run whatever the game's own pause state is.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/scene/FrameClock.h"

namespace platform {

class Sequence {
public:
    Sequence& Do(std::function<void()> action);
    Sequence& Wait(float seconds);

private:
    friend class SequenceRunner;
    struct Step {
        std::function<void()> action;  // empty for a wait
        float wait = 0.0f;
    };
    std::vector<Step> steps_;
};

using SequenceHandle = std::uint64_t;  // 0 means "no sequence"

class SequenceRunner {
public:
    explicit SequenceRunner(const FrameClock& clock) : clock_(clock) {}

    SequenceHandle Start(const void* owner, Sequence sequence);
    void Stop(SequenceHandle handle);
    void StopAll(const void* owner);
    bool IsRunning(SequenceHandle handle) const;
    std::size_t RunningCount() const { return running_.size(); }

    // Once per frame: every sequence whose wait has passed goes on to its next wait or its end.
    void Resume();

private:
    struct Running {
        SequenceHandle handle = 0;
        const void* owner = nullptr;
        Sequence sequence;
        std::size_t next = 0;  // index of the next step
        double waitStart = 0.0;
        float wait = 0.0f;
        std::uint64_t waitFrame = 0;
    };
    // Runs steps until a wait or the end; returns false when the sequence has ended or was stopped.
    bool Advance(SequenceHandle handle);
    Running* Find(SequenceHandle handle);

    const FrameClock& clock_;
    std::vector<Running> running_;
    SequenceHandle nextHandle_ = 1;
};

}  // namespace platform
