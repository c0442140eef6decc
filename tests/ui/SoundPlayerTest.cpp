// The sound effects in the real scene, in game time: a move's effect is never cut off by the next
// move, a row clearing always sounds (cutting a move's effect off), and with sound off nothing
// touches the effect source.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/Global.h"
#include "motion/MovingLeftRight.h"
#include "platform/audio/Audio.h"
#include "rows/DeleteRows.h"
#include "support/GameFixture.h"
#include "ui/SoundPlayer.h"

namespace {

constexpr float kStep = 0.005f;

class Effects : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartGame();
        Global::isSound = true;
        Source().Stop();
    }
    platform::AudioSource& Source() { return *Manager().soundPlayer; }
    double Now() { return Engine().Clock().time; }
    // When the effect playing now ends, had it started at `start`.
    double EndOf(double start) {
        return start + Source().Clip()->Open(platform::GameTimeAudioOutput::kOpenRate)->LengthSeconds();
    }
    void RunUntil(double time) {
        while (Now() < time) RunFrames(1, kStep);
    }
    static bool IsIn(const platform::AudioClip* clip, const std::vector<platform::AudioClip>& clips) {
        return std::any_of(clips.begin(), clips.end(), [clip](const platform::AudioClip& c) { return &c == clip; });
    }
};

TEST_F(Effects, TwoMovesWithinOneEffectsLengthSoundOnce) {
    SetRows(8, {"....1.....", "....111..."});
    Get<MovingLeftRight>().MoveLeft();
    ASSERT_TRUE(Source().IsPlaying());
    const platform::AudioClip* first = Source().Clip();
    EXPECT_TRUE(IsIn(first, SharedGameContent().generalEffects));
    const double end = EndOf(Now());
    RunFrames(1, 2 * kStep);
    Get<MovingLeftRight>().MoveRight();
    EXPECT_EQ(Source().Clip(), first) << "the second request was dropped";
    RunUntil(end);  // within a step of the first effect's end, before a second one would end
    EXPECT_FALSE(Source().IsPlaying()) << "the first effect was not started again";
}

TEST_F(Effects, ARowClearingCutsAMoveEffectOffAndPlaysARowClearingClip) {
    SetRows(8, {"....1.....", "....111..."});
    Get<MovingLeftRight>().MoveLeft();
    ASSERT_TRUE(IsIn(Source().Clip(), SharedGameContent().generalEffects));
    RunFrames(1, kStep);
    SetBottomRows({"AAAAAAAAAA"});
    Get<DeleteRows>().CheckForDeleteRows();
    ASSERT_TRUE(Source().IsPlaying());
    EXPECT_TRUE(IsIn(Source().Clip(), SharedGameContent().rowClearEffects));
    const double end = EndOf(Now());
    while (Now() + kStep < end) {
        RunFrames(1, kStep);
        ASSERT_TRUE(Source().IsPlaying()) << "the row clip plays its whole length from the clearing on";
    }
    RunFrames(1, kStep);
    EXPECT_FALSE(Source().IsPlaying());
}

TEST_F(Effects, WithSoundOffNeitherOperationTouchesTheEffectSource) {
    SoundPlayer& player = Get<SoundPlayer>();
    const std::function<void()> operations[] = {[&player] { player.Sound(); }, [&player] { player.Sound_DeleteRows(); }};
    for (const bool sounding : {false, true}) {
        for (const auto& operation : operations) {
            SCOPED_TRACE(sounding ? "while an effect sounds" : "while quiet");
            Global::isSound = true;
            Source().Stop();
            if (sounding) player.Sound();
            const platform::AudioClip* clip = Source().Clip();
            Global::isSound = false;
            platform::Random expected = Engine().GameRandom();
            operation();
            EXPECT_EQ(Source().Clip(), clip);
            EXPECT_EQ(Source().IsPlaying(), sounding);
            EXPECT_EQ(Engine().GameRandom().Range(0, 1 << 30), expected.Range(0, 1 << 30)) << "no clip was picked";
        }
    }
}

}  // namespace
