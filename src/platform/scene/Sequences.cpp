/*
 * Runs lists of actions and waits against a frame clock. Start runs a sequence up to its first
 * wait, and Resume later moves on those whose wait is over; both go through Advance, and a false
 * result makes them remove the sequence. Actions may start or stop sequences while running_ is in
 * use, so sequences are named by handle and looked up again.
 */
#include "platform/scene/Sequences.h"

#include <algorithm>

namespace platform {

namespace {
constexpr double kTimeTolerance = 1e-6;  // float frame steps summed in double
}

Sequence& Sequence::Do(std::function<void()> action) {
    steps_.push_back(Step{std::move(action), 0.0f});
    return *this;
}

Sequence& Sequence::Wait(float seconds) {
    steps_.push_back(Step{{}, seconds});
    return *this;
}

SequenceRunner::Running* SequenceRunner::Find(SequenceHandle handle) {
    for (Running& running : running_) {
        if (running.handle == handle) return &running;
    }
    return nullptr;
}

SequenceHandle SequenceRunner::Start(const void* owner, Sequence sequence) {
    const SequenceHandle handle = nextHandle_++;
    running_.push_back(Running{handle, owner, std::move(sequence), 0, 0.0, 0.0f, 0});
    // A sequence with no wait has already ended here, so the handle returned may no longer be
    // running.
    if (!Advance(handle)) Stop(handle);
    return handle;
}

bool SequenceRunner::Advance(SequenceHandle handle) {
    for (;;) {
        Running* running = Find(handle);  // re-found each step: an action may start or stop sequences
        if (running == nullptr) return false;
        if (running->next >= running->sequence.steps_.size()) return false;
        // The index moves on before the action runs, so the step is not taken twice.
        Sequence::Step& step = running->sequence.steps_[running->next++];
        if (!step.action) {
            running->wait = step.wait;
            running->waitStart = clock_.time;
            running->waitFrame = clock_.frame;
            return true;
        }
        const std::function<void()> action = step.action;  // the vector may move while it runs
        action();
    }
}

void SequenceRunner::Stop(SequenceHandle handle) {
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [handle](const Running& running) { return running.handle == handle; }),
                   running_.end());
}

void SequenceRunner::StopAll(const void* owner) {
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [owner](const Running& running) { return running.owner == owner; }),
                   running_.end());
}

bool SequenceRunner::IsRunning(SequenceHandle handle) const {
    return std::any_of(running_.begin(), running_.end(),
                       [handle](const Running& running) { return running.handle == handle; });
}

void SequenceRunner::Resume() {
    // Handles are gathered first because Advance can add to or erase from running_, which would
    // break a loop over it.
    std::vector<SequenceHandle> due;
    for (const Running& running : running_) {
        const bool later = clock_.frame > running.waitFrame;
        // The tolerance lets a wait end on the frame where summed steps fall just short, such as
        // 0.9999999 for a wait of 1.
        const bool passed = clock_.time - running.waitStart + kTimeTolerance >= static_cast<double>(running.wait);
        if (later && passed) due.push_back(running.handle);
    }
    for (const SequenceHandle handle : due) {
        // An action of an earlier sequence in this list may have stopped this one.
        if (Find(handle) != nullptr && !Advance(handle)) Stop(handle);
    }
}

}  // namespace platform
