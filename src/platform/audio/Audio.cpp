/*
 * Plays clips on numbered voices and answers whether a voice is still playing. An AudioClip holds
 * a function that opens a stream, and an AudioSource passes its calls to the host's output under
 * its voice number. GameTimeAudioOutput renders nothing and works out the end of a clip from its
 * length and the game clock. GameTimeAnsweredAudioOutput sends playback to heard_ but takes the
 * answer from timing_.
 */
#include "platform/audio/Audio.h"

#include <algorithm>

#include "platform/scene/EngineHost.h"

namespace platform {

SampleStream::SampleStream(Samples samples, int sampleRate)
    : samples_(std::move(samples)), sampleRate_(std::max(sampleRate, 1)) {}

std::size_t SampleStream::Render(std::int16_t* out, std::size_t frames) {
    if (samples_ == nullptr) return 0;
    // With 1000 samples, position 900 and 256 frames asked for, 100 are copied, and the next call
    // returns 0.
    const std::size_t count = std::min(frames, samples_->size() - position_);
    std::copy_n(samples_->data() + position_, count, out);
    position_ += count;
    return count;
}

double SampleStream::LengthSeconds() const {
    return samples_ == nullptr ? 0.0 : static_cast<double>(samples_->size()) / sampleRate_;
}

AudioClip AudioClip::FromSamples(std::string name, SampleStream::Samples samples, int sampleRate) {
    // Each opening makes a new stream with its own position, so one clip can play on several
    // voices at once.
    return Streamed(std::move(name), [samples = std::move(samples), sampleRate](int /*outputRate*/) {
        return std::make_unique<SampleStream>(samples, sampleRate);
    });
}

AudioClip AudioClip::Streamed(std::string name, Opener open) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.open = std::move(open);
    return clip;
}

std::unique_ptr<AudioStream> AudioClip::Open(int outputRate) const { return open ? open(outputRate) : nullptr; }

int GameTimeAudioOutput::CreateVoice() {
    voices_.push_back(Voice{});
    return static_cast<int>(voices_.size()) - 1;
}

void GameTimeAudioOutput::Play(int voice, const AudioClip& clip) {
    const std::unique_ptr<AudioStream> stream = clip.Open(kOpenRate);
    // A clip that gives no stream counts as length 0, so its voice never reads as playing.
    const double length = stream != nullptr ? stream->LengthSeconds() : 0.0;
    // A clip of 2 seconds played at time 10 ends at 12; IsPlaying holds while the clock is below
    // that.
    voices_.at(static_cast<std::size_t>(voice)).endTime = clock_.time + length;
}

void GameTimeAudioOutput::Stop(int voice) { voices_.at(static_cast<std::size_t>(voice)).endTime = -1.0; }

bool GameTimeAudioOutput::IsPlaying(int voice) const {
    return clock_.time < voices_.at(static_cast<std::size_t>(voice)).endTime;
}

int GameTimeAnsweredAudioOutput::CreateVoice() {
    const int heard = heard_.CreateVoice();
    // Callers know only the number from heard_; the pair leads from it to the number in timing_,
    // which may differ.
    voices_.emplace_back(heard, timing_.CreateVoice());
    return heard;
}

int GameTimeAnsweredAudioOutput::TimingVoice(int voice) const {
    for (const auto& [heard, timing] : voices_) {
        if (heard == voice) return timing;
    }
    return -1;
}

// Brings time_ up to the clock before Play and IsPlaying turn to timing_. Without a clock time_
// stays as it is.
void GameTimeAnsweredAudioOutput::CatchUp() const {
    if (clock_ != nullptr) time_ = *clock_;
}

void GameTimeAnsweredAudioOutput::Play(int voice, const AudioClip& clip) {
    heard_.Play(voice, clip);
    CatchUp();
    if (const int timing = TimingVoice(voice); timing >= 0) timing_.Play(timing, clip);
}

void GameTimeAnsweredAudioOutput::Stop(int voice) {
    heard_.Stop(voice);
    if (const int timing = TimingVoice(voice); timing >= 0) timing_.Stop(timing);
}

bool GameTimeAnsweredAudioOutput::IsPlaying(int voice) const {
    CatchUp();
    const int timing = TimingVoice(voice);
    return timing >= 0 && timing_.IsPlaying(timing);
}

void AudioSource::Awake() {
    voice_ = GetHost().Audio().CreateVoice();
    // SetVolume only stores the value while there is no voice, so it is handed over here.
    GetHost().Audio().SetVolume(voice_, volume_);
}

void AudioSource::Play() {
    if (clip_ == nullptr || voice_ < 0) return;
    GetHost().Audio().Play(voice_, *clip_);
}

void AudioSource::Stop() {
    if (voice_ >= 0) GetHost().Audio().Stop(voice_);
}

bool AudioSource::IsPlaying() const { return voice_ >= 0 && GetHost().Audio().IsPlaying(voice_); }

void AudioSource::SetVolume(float volume) {
    volume_ = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;  // also for NaN
    if (voice_ >= 0) GetHost().Audio().SetVolume(voice_, volume_);
}

}  // namespace platform
