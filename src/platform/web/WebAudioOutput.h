#pragma once
// The game's sound through Web Audio, mixed by our Mixer: an audio worklet (or, where there is
// none, a ScriptProcessorNode) asks for blocks of stereo samples, which the mixer renders from the voices' streams (the music synthesised block by
// block as it plays, never rendered whole). Browsers let a page make sound only after the player has
// touched, clicked or pressed a key: the audio context is made (or resumed) at the first of these.
// Until then nothing is rendered and every voice waits where it is. While the page is hidden the
// context is suspended. Everything runs on the page's one thread: no lock.
#include <memory>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/Mixer.h"

namespace platform::web {

class WebAudioOutput : public AudioOutput {
public:
    static constexpr int kRate = 48000;
    // The worklet asks for a block of this many frames (about 21 ms) whenever fewer than kLowFrames
    // are left to play: some 43 to 64 ms queued, enough for the page's frames between.
    static constexpr int kBlockFrames = 1024;
    static constexpr int kLowFrames = 2048;

    // nullptr when the browser has no Web Audio (then the game runs silent, in game time).
    static std::unique_ptr<WebAudioOutput> Open();
    ~WebAudioOutput() override;
    WebAudioOutput(const WebAudioOutput&) = delete;
    WebAudioOutput& operator=(const WebAudioOutput&) = delete;

    int CreateVoice() override { return mixer_.AddVoice(); }
    void Play(int voice, const AudioClip& clip) override;
    void Stop(int voice) override { mixer_.Stop(voice); }
    bool IsPlaying(int voice) const override { return mixer_.IsPlaying(voice); }
    void SetVolume(int voice, float volume) override { mixer_.SetVolume(voice, volume); }

    // The page went to the background (suspend) or came back.
    void SetHidden(bool hidden);
    // `frames` stereo frames, interleaved, for the browser's node.
    const std::int16_t* Render(int frames);

private:
    WebAudioOutput();
    Mixer mixer_;
    std::vector<std::int16_t> block_;
};

}  // namespace platform::web
