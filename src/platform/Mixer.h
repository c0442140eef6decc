#pragma once
// Our small mixer: one voice per audio source, each playing one mono 16-bit clip at its own sample
// rate, resampled (linear interpolation) to the device rate and summed into every output channel.
// Backend-neutral: a backend's audio device calls Mix from its callback, under the device's lock.
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Mixer {
public:
    using Samples = std::shared_ptr<const std::vector<std::int16_t>>;

    Mixer(int outputRate, int channels);

    int AddVoice();
    // Starts the clip from its beginning, replacing whatever the voice was playing.
    void Play(int voice, Samples samples, int sampleRate);
    void Stop(int voice);
    // True from Play until the last sample of the clip has been mixed.
    bool IsPlaying(int voice) const;

    // Fills `frames` frames of interleaved output (frames * channels samples).
    void Mix(std::int16_t* out, int frames);

    int OutputRate() const { return outputRate_; }
    int Channels() const { return channels_; }

private:
    struct Voice {
        Samples samples;
        std::uint64_t position = 0;  // in clip samples, 32.32 fixed point
        std::uint64_t step = 0;      // clip samples per output frame, 32.32 fixed point
        bool playing = false;
    };
    static float SampleAt(const Voice& voice);

    int outputRate_;
    int channels_;
    std::vector<Voice> voices_;
    std::vector<float> accumulator_;
};

}  // namespace platform
