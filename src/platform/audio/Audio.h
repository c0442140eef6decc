#pragma once
// Audio clips, the streams they play as, the output the backends provide, and the audio sources the
// game plays through.
//
// A clip is a name and a way to open it: every time it plays, the output opens a fresh stream from the
// clip's start and plays that. A clip of samples in memory opens a stream over them (shared, not
// copied); a streamed clip (the music) makes its samples block by block while it plays, so nothing of
// it is made before it plays and only one block at a time exists while it does.
//
//   auto effect = AudioClip::FromSamples("click", samples, 44100);
//   auto track  = AudioClip::Streamed("Track", [](int rate) { return std::make_unique<MyStream>(rate); });
//   source.SetClip(&track);
//   source.SetVolume(0.6f);
//   source.Play();
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/FrameClock.h"

namespace platform {

// Mono 16-bit samples at the stream's own rate, made on demand. A desktop output renders it on its audio
// thread: Render must neither block nor allocate, and the stream is touched by one thread at a time.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    // Writes up to `frames` samples and returns how many: `frames`, or fewer once the stream ends.
    virtual std::size_t Render(std::int16_t* out, std::size_t frames) = 0;
    virtual int SampleRate() const = 0;
    virtual double LengthSeconds() const = 0;
};

// A stream over samples in memory, which it shares.
class SampleStream : public AudioStream {
public:
    using Samples = std::shared_ptr<const std::vector<std::int16_t>>;
    SampleStream(Samples samples, int sampleRate);
    std::size_t Render(std::int16_t* out, std::size_t frames) override;
    int SampleRate() const override { return sampleRate_; }
    double LengthSeconds() const override;

private:
    Samples samples_;
    int sampleRate_;
    std::size_t position_ = 0;
};

struct AudioClip {
    // Makes a fresh stream from the clip's start. `outputRate` is the rate the output plays at: a stream
    // that can be made at any rate should take it, so that it needs no resampling; others keep their own.
    using Opener = std::function<std::unique_ptr<AudioStream>(int outputRate)>;

    static AudioClip FromSamples(std::string name, SampleStream::Samples samples, int sampleRate);
    static AudioClip Streamed(std::string name, Opener open);

    // Null for a clip with nothing to play.
    std::unique_ptr<AudioStream> Open(int outputRate) const;

    std::string name;
    Opener open;
};

// One voice per audio source. Backends mix the voices; the headless one only keeps time.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual int CreateVoice() = 0;
    // Opens the clip and plays it from its start, replacing whatever the voice played.
    virtual void Play(int voice, const AudioClip& clip) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    // 0 (silent) to 1 (the samples as they are); the voice keeps it from clip to clip.
    virtual void SetVolume(int voice, float volume) = 0;
};

// Silent output in game time: a clip "plays" for its length (a streamed clip is opened only to learn
// it; nothing is rendered).
class GameTimeAudioOutput : public AudioOutput {
public:
    // The rate streams are opened at; only their length is used.
    static constexpr int kOpenRate = 48000;

    explicit GameTimeAudioOutput(const FrameClock& clock) : clock_(clock) {}
    int CreateVoice() override;
    void Play(int voice, const AudioClip& clip) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int /*voice*/, float /*volume*/) override {}

private:
    struct Voice {
        double endTime = -1.0;
    };
    const FrameClock& clock_;
    std::vector<Voice> voices_;
};

// A backend's output, heard as it plays, whose "is playing" is answered in game time as the silent
// output answers it: whatever the game decides by it (whether a click may sound, when the next
// track starts, which random numbers are drawn for them) then follows from its frames alone, and a
// replay of the frames decides the same. A recorded game plays through one.
class GameTimeAnsweredAudioOutput : public AudioOutput {
public:
    explicit GameTimeAnsweredAudioOutput(AudioOutput& heard) : heard_(heard), timing_(time_) {}
    // The game time to answer by; until it is set, the time is 0.
    void FollowClock(const FrameClock& clock) { clock_ = &clock; }

    int CreateVoice() override;
    void Play(int voice, const AudioClip& clip) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override { heard_.SetVolume(voice, volume); }

private:
    int TimingVoice(int voice) const;
    void CatchUp() const;

    AudioOutput& heard_;
    const FrameClock* clock_ = nullptr;
    mutable FrameClock time_;
    GameTimeAudioOutput timing_;
    std::vector<std::pair<int, int>> voices_;  // the heard output's voice, the timing's
};

class AudioSource final : public Component {
public:
    static constexpr std::string_view kTypeName = "AudioSource";
    std::string_view TypeName() const override { return kTypeName; }
    void Awake() override;

    void SetClip(const AudioClip* clip) { clip_ = clip; }
    const AudioClip* Clip() const { return clip_; }
    void Play();
    void Stop();
    bool IsPlaying() const;
    // 0 (silent) to 1 (the clips as they are made, the default); values outside are held to that range.
    void SetVolume(float volume);
    float Volume() const { return volume_; }

private:
    const AudioClip* clip_ = nullptr;
    int voice_ = -1;
    float volume_ = 1.0f;
};

}  // namespace platform
