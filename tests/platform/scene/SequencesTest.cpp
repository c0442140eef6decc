// Timed sequences: steps before the first wait run at once, a wait ends at the first later frame in
// which its time has passed, sequences can be stopped from outside and started from inside others.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace {

using platform::Sequence;
using platform::SequenceHandle;
using Log = std::vector<std::string>;

constexpr float kFrame = 1.0f / 30.0f;

// A component that starts and stops sequences on request, from outside or from its frame step.
class Sequencer : public platform::Component {
public:
    std::string_view TypeName() const override { return "Sequencer"; }
    bool UpdatesEveryFrame() const override { return true; }
    // The flag is cleared before Begin because steps ahead of the first wait run inside that call.
    // A step that sets the flag again is therefore served in the next frame instead of being wiped
    // out.
    void Update() override {
        if (startInNextFrame) {
            startInNextFrame = false;
            // This passes a copy, so `pending` still holds its steps afterwards. The handle is
            // assigned only once the first steps have already run.
            handle = Begin(pending);
        }
    }
    // The started sequence belongs to this component: StopAll called with the sequencer stops what
    // was begun here.
    SequenceHandle Begin(Sequence sequence) { return StartSequence(std::move(sequence)); }
    void End(SequenceHandle h) { StopSequence(h); }

    bool startInNextFrame = false;
    Sequence pending;
    SequenceHandle handle = 0;
};

class Sequences : public ::testing::Test {
protected:
    Sequences() {
        sequencer = &engine.GetScene().CreateObject("Owner").AddComponent<Sequencer>();
        engine.Start();
    }
    // The text is copied into the returned step, since the string made from a caller's literal is
    // gone long before a step behind a wait runs.
    std::function<void()> Note(const std::string& text) {
        return [this, text] { log.push_back(text); };
    }
    // Runs frames of `dt` until `done` holds; returns how many were needed (0: never within `limit`).
    int FramesUntil(const std::function<bool()>& done, float dt, int limit = 200) {
        // The condition is tested after each frame and counting begins at 1, so 0 can only mean
        // that the limit was reached. The default of 200 frames leaves ample room for the slowest
        // case, which needs 30.
        for (int frame = 1; frame <= limit; ++frame) {
            engine.RunFrame(dt);
            if (done()) return frame;
        }
        return 0;
    }
    platform::SequenceRunner& Runner() { return engine.Sequences(); }

    platform::Engine engine{platform::EngineServices{}, 1};
    Sequencer* sequencer = nullptr;
    Log log;
};

TEST_F(Sequences, StepsBeforeTheFirstWaitRunAtOnce) {
    const SequenceHandle handle = sequencer->Begin(Sequence().Do(Note("a")).Do(Note("b")).Wait(1.0f).Do(Note("c")));
    EXPECT_EQ(log, (Log{"a", "b"}));
    EXPECT_TRUE(Runner().IsRunning(handle));
}

// All steps run before Begin returns, so the handle it gives back already names an ended sequence,
// and the runner keeps no entry for it.
TEST_F(Sequences, SequenceWithoutWaitsEndsInsideItsStart) {
    const SequenceHandle handle = sequencer->Begin(Sequence().Do(Note("a")).Do(Note("b")));
    EXPECT_EQ(log, (Log{"a", "b"}));
    EXPECT_FALSE(Runner().IsRunning(handle));
    EXPECT_EQ(Runner().RunningCount(), 0u);
}

struct WaitCase {
    float wait;
    float dt;
    int frames;  // frames after the start until the step after the wait has run
};

// GoogleTest finds this overload by the argument's type and uses it to describe a failing case.
void PrintTo(const WaitCase& c, std::ostream* out) { *out << "wait " << c.wait << " s at frames of " << c.dt << " s"; }

// A wait needs enough whole frames to cover its time and never fewer than one: 0.5 s at 0.25 s
// takes 2, while 0.1 s at 5 s frames, a zero wait and a negative wait all take 1. The last case
// shows that a zero wait ends even when no time passes.
const WaitCase kWaits[] = {
    {0.0f, kFrame, 1},   {-1.0f, kFrame, 1}, {kFrame, kFrame, 1}, {0.5f, kFrame, 15},
    {0.5f, 0.25f, 2},    {0.1f, 5.0f, 1},    {1.0f, kFrame, 30},  {0.0f, 0.0f, 1},
};

class SequenceWait : public Sequences, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(SequenceWait, EndsAtTheFirstLaterFrameWhoseTimeHasPassed_StartedBetweenFrames) {
    const WaitCase& c = GetParam();
    sequencer->Begin(Sequence().Wait(c.wait).Do(Note("done")));
    EXPECT_EQ(FramesUntil([this] { return !log.empty(); }, c.dt), c.frames);
}

// The frame that starts the sequence gives none of its time to the wait. With a wait of 0.1 s and
// frames of 5 s, "begun" is logged in the first frame and "done" still needs one more.
TEST_P(SequenceWait, EndsAtTheFirstLaterFrameWhoseTimeHasPassed_StartedInAFrameStep) {
    const WaitCase& c = GetParam();
    sequencer->pending = Sequence().Do(Note("begun")).Wait(c.wait).Do(Note("done"));
    sequencer->startInNextFrame = true;
    engine.RunFrame(c.dt);
    ASSERT_EQ(log, (Log{"begun"})) << "the sequences of the frame that started it leave the new wait alone";
    EXPECT_EQ(FramesUntil([this] { return log.size() == 2; }, c.dt), c.frames);
}

INSTANTIATE_TEST_SUITE_P(Waits, SequenceWait, ::testing::ValuesIn(kWaits));

TEST_F(Sequences, EachWaitTakesAtLeastOneFrame) {
    sequencer->Begin(Sequence().Do(Note("a")).Wait(0.0f).Do(Note("b")).Wait(0.0f).Do(Note("c")));
    engine.RunFrame(10.0f);  // a long frame still ends only one wait
    EXPECT_EQ(log, (Log{"a", "b"}));
    engine.RunFrame(kFrame);
    EXPECT_EQ(log, (Log{"a", "b", "c"}));
}

// Five frames are about 0.17 s, so both waits of 0.5 s are still open when one sequence is
// stopped. The other 30 frames carry the kept one well past its end.
TEST_F(Sequences, StoppedFromOutsideRunsNoFurtherStep) {
    const SequenceHandle stopped = sequencer->Begin(Sequence().Wait(0.5f).Do(Note("stopped sequence")));
    const SequenceHandle kept = sequencer->Begin(Sequence().Wait(0.5f).Do(Note("kept sequence")));
    for (int i = 0; i < 5; ++i) engine.RunFrame(kFrame);
    sequencer->End(stopped);
    EXPECT_FALSE(Runner().IsRunning(stopped));
    EXPECT_TRUE(Runner().IsRunning(kept));

    for (int i = 0; i < 30; ++i) engine.RunFrame(kFrame);
    EXPECT_EQ(log, (Log{"kept sequence"}));
    EXPECT_EQ(Runner().RunningCount(), 0u);
    sequencer->End(stopped);  // stopping an ended sequence is harmless
    sequencer->End(0);
}

TEST_F(Sequences, StopAllStopsOnlyThatOwnersSequences) {
    const SequenceHandle mine = sequencer->Begin(Sequence().Wait(0.0f).Do(Note("mine")));
    // The runner is handed only the address of an owner, so any object can stand in for a second
    // one.
    const int otherOwner = 0;
    const SequenceHandle theirs = Runner().Start(&otherOwner, Sequence().Wait(0.0f).Do(Note("theirs")));
    Runner().StopAll(sequencer);
    EXPECT_FALSE(Runner().IsRunning(mine));
    EXPECT_TRUE(Runner().IsRunning(theirs));
    engine.RunFrame(kFrame);
    EXPECT_EQ(log, (Log{"theirs"}));
}

TEST_F(Sequences, SequenceStartedInsideASequenceRunsItsFirstStepsAtOnceAndWaitsFromThere) {
    const auto startInner = [this] {
        log.push_back("outer starts inner");
        sequencer->Begin(Sequence().Do(Note("inner first")).Wait(0.0f).Do(Note("inner after wait")));
    };
    // The inner wait begins in the middle of a frame's sequence step and must not end in that same
    // step. In the second frame the outer sequence goes first, as it was started first, which
    // fixes the order of the last two entries.
    sequencer->Begin(Sequence().Wait(0.0f).Do(startInner).Wait(0.0f).Do(Note("outer end")));

    engine.RunFrame(kFrame);
    EXPECT_EQ(log, (Log{"outer starts inner", "inner first"}));
    engine.RunFrame(kFrame);
    EXPECT_EQ(log, (Log{"outer starts inner", "inner first", "outer end", "inner after wait"}));
    EXPECT_EQ(Runner().RunningCount(), 0u);
}

TEST_F(Sequences, StepMayStopAnotherSequenceDueInTheSameFrame) {
    SequenceHandle second = 0;
    // The handle is captured by reference because the second sequence does not exist yet. It is
    // filled in before the frame in which this step reads it.
    sequencer->Begin(Sequence().Wait(0.0f).Do([&] {
        log.push_back("first stops second");
        sequencer->End(second);
    }));
    second = sequencer->Begin(Sequence().Wait(0.0f).Do(Note("second")));
    engine.RunFrame(kFrame);
    EXPECT_EQ(log, (Log{"first stops second"}));
}

TEST_F(Sequences, StepMayStopItsOwnSequence) {
    SequenceHandle self = 0;
    // The leading wait matters: without it the step would run inside Begin, before `self` has been
    // assigned, and would stop handle 0 instead of its own sequence.
    self = sequencer->Begin(Sequence().Wait(0.0f).Do([&] { sequencer->End(self); }).Wait(0.0f).Do(Note("after")));
    engine.RunFrame(kFrame);
    engine.RunFrame(kFrame);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(Runner().IsRunning(self));
}

}  // namespace
