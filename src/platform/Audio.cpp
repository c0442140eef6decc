/*
 * Keeps silent playback as one end time per voice on the game clock, and passes each source's
 * calls to the engine's output under the voice number it got in Awake.
 */
#include "platform/Audio.h"

#include "platform/Engine.h"

namespace platform {

int GameTimeAudioOutput::CreateVoice() {
    voices_.push_back(Voice{});
    return static_cast<int>(voices_.size()) - 1;
}

void GameTimeAudioOutput::Play(int voice, const AudioClip& clip) {
    // Playing again replaces the end time: a 2-second clip restarted at 11 ends at 13.
    voices_.at(static_cast<std::size_t>(voice)).endTime = clock_.time + static_cast<double>(clip.lengthSeconds);
}

void GameTimeAudioOutput::Stop(int voice) { voices_.at(static_cast<std::size_t>(voice)).endTime = -1.0; }

bool GameTimeAudioOutput::IsPlaying(int voice) const {
    return clock_.time < voices_.at(static_cast<std::size_t>(voice)).endTime;
}

void AudioSource::Awake() { voice_ = GetEngine().Audio().CreateVoice(); }

void AudioSource::Play() {
    // Without a clip, or before Awake has given a voice, the call does nothing.
    if (clip_ == nullptr || voice_ < 0) return;
    GetEngine().Audio().Play(voice_, *clip_);
}

void AudioSource::Stop() {
    if (voice_ >= 0) GetEngine().Audio().Stop(voice_);
}

bool AudioSource::IsPlaying() const { return voice_ >= 0 && GetEngine().Audio().IsPlaying(voice_); }

}  // namespace platform
