// The background music in the real scene, in game time: the first track on the first frame with its
// title on the options screen, the next one on the frame after a track ends, the switch between two
// tracks, and the titles paired with the tracks they name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "content/MusicStream.h"
#include "flow/FlowFixture.h"
#include "platform/ui/UiControls.h"
#include "ui/MusicPlayer.h"
#include "ui/Options.h"

namespace flow_test {
namespace {

constexpr float kFrame = 1.0f / 30.0f;

class Music : public FlowFixture {
protected:
    Options& Opt() { return *Manager().script_options; }
    MusicPlayer& Player() { return *Manager().script_musicPlayer; }
    platform::AudioSource& Source() { return *Manager().musicPlayer; }
    std::string TitleShown() { return Opt().text_soundtrackName->Text(); }
    // When the track playing now ends, in game time: it began at `start`.
    double EndOf(double start) {
        const auto stream = Source().Clip()->Open(platform::GameTimeAudioOutput::kOpenRate);
        return start + stream->LengthSeconds();
    }
    // Runs frames until the next one would reach `end`: long strides first, then frames of a thirtieth.
    void RunUntilJustBefore(double end) {
        while (Engine().Clock().time + 1.0 < end - 1.0) RunFrames(1, 1.0f);
        while (Engine().Clock().time + static_cast<double>(kFrame) < end) RunFrames(1, kFrame);
    }
    // A tap on the music switch of the audio page: down now, up before the next frame (the click).
    void TapTheMusicSwitch() {
        const platform::Rect row = Engine().GetScene().Find("SwitchMusic")->CanvasRect();
        const float x = row.x + row.w * 0.5f;
        const float y = row.y + row.h * 0.5f;
        Engine().QueuePointer({1, platform::PointerPhase::Down, x, y});
        RunFrames(1);
        Engine().QueuePointer({1, platform::PointerPhase::Up, x, y});
    }
};

TEST_F(Music, WithMusicStoredOnTheFirstTrackStartsOnTheFirstFrameWithItsTitleAlreadyOnTheOptionsScreen) {
    Launch();  // first start: music on
    EXPECT_TRUE(Global::isMusic) << "the options screen applied the stored settings at scene start";
    EXPECT_FALSE(Source().IsPlaying()) << "nothing plays before the first frame";
    EXPECT_EQ(TitleShown(), "-");
    RunFrames(1);
    ASSERT_TRUE(Source().IsPlaying());
    const platform::AudioClip* track = Source().Clip();
    EXPECT_EQ(Player().soundTracks.size(), 12u);
    EXPECT_NE(std::find(Player().soundTracks.begin(), Player().soundTracks.end(), track), Player().soundTracks.end());
    EXPECT_FALSE(Shown(Manager().GO_panelOptions)) << "before the player opens the screen";
    EXPECT_EQ(TitleShown(), track->name);
    EXPECT_EQ(Opt().str_soundtrackName, track->name);
    Menu().Button_Options();
    Opt().Button_Audio();
    EXPECT_EQ(TitleShown(), track->name);

    store.SetInt("isMusic", 0);
    Launch();
    RunFrames(30);
    EXPECT_FALSE(Source().IsPlaying());
    EXPECT_EQ(TitleShown(), "-");
}

TEST_F(Music, TheNextTrackStartsOnTheFrameAfterOneEnds) {
    Launch();
    RunFrames(1);
    ASSERT_TRUE(Source().IsPlaying());
    const platform::AudioClip* first = Source().Clip();
    const double end = EndOf(Engine().Clock().time);
    RunUntilJustBefore(end);
    ASSERT_TRUE(Source().IsPlaying());
    ASSERT_EQ(Source().Clip(), first);
    ASSERT_EQ(TitleShown(), first->name);
    RunFrames(1, kFrame);
    ASSERT_GE(Engine().Clock().time, end) << "the first track has ended";
    EXPECT_TRUE(Source().IsPlaying()) << "and a track started in the same frame";
    EXPECT_EQ(TitleShown(), Source().Clip()->name);
    EXPECT_GT(EndOf(Engine().Clock().time), end + 10.0) << "a whole track from now";
}

TEST_F(Music, SwitchingMusicOffBetweenTwoTracksLeavesTheTitleAsItWas) {
    Launch();
    Menu().Button_Options();
    Opt().Button_Audio();
    RunFrames(1);
    const std::string title = Source().Clip()->name;
    const double end = EndOf(Engine().Clock().time);
    RunUntilJustBefore(end - kFrame);
    TapTheMusicSwitch();
    RunFrames(1, kFrame);  // the track has ended; the tap's click comes before the frame loop
    ASSERT_GE(Engine().Clock().time, end);
    EXPECT_FALSE(Global::isMusic);
    EXPECT_EQ(store.GetInt("isMusic"), 0);
    EXPECT_FALSE(Source().IsPlaying());
    EXPECT_EQ(TitleShown(), title) << "nothing was playing to stop";
    RunFrames(5);
    EXPECT_FALSE(Source().IsPlaying());
}

TEST_F(Music, EachTrackIsTitledAsItsScoreAndOpensThatScore) {
    Launch();
    const MusicPlayer& player = Player();
    ASSERT_EQ(player.soundTracks.size(), static_cast<std::size_t>(content::kMusicTrackCount));
    ASSERT_EQ(player.soundTrackTitles.size(), player.soundTracks.size());
    for (int track = 0; track < content::kMusicTrackCount; ++track) {
        const auto i = static_cast<std::size_t>(track);
        const std::string_view score = content::MusicScoreText(track);
        const std::string_view scoreTitle = score.substr(2, score.find('\n') - 2);  // "# Title" opens each score
        EXPECT_EQ(player.soundTrackTitles[i], scoreTitle);
        EXPECT_EQ(player.soundTracks[i]->name, scoreTitle);
        const auto stream = player.soundTracks[i]->Open(44100);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->SampleRate(), 44100);
        EXPECT_DOUBLE_EQ(stream->LengthSeconds(), content::MusicStream(track, 44100).LengthSeconds()) << scoreTitle;
    }
}

}  // namespace
}  // namespace flow_test
