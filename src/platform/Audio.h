#pragma once
// Audio clips, the output the backends provide, and the audio sources the game plays through.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace platform {

struct FrameClock;

// A clip knows its length at once; its samples may be made later (long clips are synthesised lazily).
struct AudioClip {
    std::string name;
    float lengthSeconds = 0.0f;
    int sampleRate = 44100;
    std::function<std::shared_ptr<const std::vector<std::int16_t>>()> samples;  // mono
};

// One voice per audio source. Backends mix the voices; the headless one only keeps time.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual int CreateVoice() = 0;
    virtual void Play(int voice, const AudioClip& clip) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
};

// Silent output in game time: a clip "plays" for its length.
class GameTimeAudioOutput : public AudioOutput {
public:
    explicit GameTimeAudioOutput(const FrameClock& clock) : clock_(clock) {}
    int CreateVoice() override;
    void Play(int voice, const AudioClip& clip) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;

private:
    struct Voice {
        double endTime = -1.0;
    };
    const FrameClock& clock_;
    std::vector<Voice> voices_;
};

class AudioSource : public Component {
public:
    std::string_view TypeName() const override { return "AudioSource"; }
    void Awake() override;

    void SetClip(const AudioClip* clip) { clip_ = clip; }
    const AudioClip* Clip() const { return clip_; }
    void Play();
    void Stop();
    bool IsPlaying() const;

private:
    const AudioClip* clip_ = nullptr;
    int voice_ = -1;
};

}  // namespace platform
