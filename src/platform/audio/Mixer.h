#pragma once
// Our small mixer: one voice per audio source, each playing one stream (mono 16-bit at its own rate)
// rendered block by block as the output asks for it, resampled (linear interpolation) to the output
// rate, scaled by the voice's volume; the voices are summed, the sum is held under full scale by a soft
// limit, and the result goes to every output channel. Backend-neutral.
//
// Threads: the game's thread adds, starts, stops and sets voices; a backend's audio thread calls Mix.
// Mix and the calls that change voices (AddVoice, Play, Stop, SetVolume) must not run at once: a backend
// makes them under its device's lock. IsPlaying needs no lock (each voice's flag is atomic), so the
// game's polls every frame never wait for the audio thread.
//
// Mix allocates and frees nothing, whatever the number of frames asked for: its buffers are fixed, it
// asks a stream for at most one block beyond what it plays, and a stream that ends stays with its
// voice. Play and Stop hand back the stream they take off a voice, for the caller to free outside the
// lock; a stream is opened (and its first block left to Mix) before Play, also outside the lock.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/Audio.h"

namespace platform {

class Mixer {
public:
    // Samples a voice reads ahead of what it plays: the most a stream is asked for at once.
    static constexpr std::size_t kSourceFrames = 256;
    // The sum passes unchanged up to this level (of full scale) and bends smoothly towards full scale
    // above it, never reaching it for two voices at full volume.
    static constexpr float kLimitKnee = 0.7f;
    // A voice cut off while it sounds (Stop, or Play over it) falls from its last value to silence with
    // this time constant instead of jumping: no click.
    static constexpr float kCutOffSeconds = 0.002f;

    Mixer(int outputRate, int channels);

    int AddVoice();
    // Plays `stream` from where it stands (a fresh stream: from its start), replacing what the voice
    // played; returns the stream it replaced. A null or empty stream leaves the voice silent.
    std::unique_ptr<AudioStream> Play(int voice, std::unique_ptr<AudioStream> stream);
    // Returns the stream the voice played (also one that had ended).
    std::unique_ptr<AudioStream> Stop(int voice);
    // True from Play until the stream's last sample has been mixed, or Stop.
    bool IsPlaying(int voice) const;
    // 0 to 1 (values outside are held to that range); kept from stream to stream.
    void SetVolume(int voice, float volume);

    // Fills `frames` frames of interleaved output (frames * channels samples). While no voice plays
    // and no cut-off voice is still falling, that is zeros, written at once.
    void Mix(std::int16_t* out, int frames);
    // A voice plays, or a cut-off one has not yet fallen to silence.
    bool Sounding() const;

    int OutputRate() const { return outputRate_; }
    int Channels() const { return channels_; }

    // The soft limit on the sum, in full-scale units: the identity up to kLimitKnee, then a smooth bend
    // that stays below 1.
    static float SoftLimit(float sum);

private:
    static constexpr int kChunkFrames = 256;

    struct Voice {
        std::unique_ptr<AudioStream> stream;
        std::atomic<bool> playing{false};
        float volume = 1.0f;
        float last = 0.0f;       // the voice's latest output, volume applied (full scale = 1)
        float cutOff = 0.0f;     // what is left of a cut-off voice's last value, falling to silence
        std::uint64_t step = 0;  // stream samples per output frame, 32.32 fixed point
        std::uint64_t position = 0;  // in `source`, 32.32 fixed point
        std::array<std::int16_t, kSourceFrames> source{};
        std::size_t count = 0;   // samples in `source`
        bool ended = false;      // the stream has given its last sample: nothing follows `source`

        // Loads the samples at the position and after it; false once the position is past the end.
        bool Load();
        void CutOff();
    };
    void MixVoice(Voice& voice, int frames);
    Voice& At(int voice) const { return *voices_.at(static_cast<std::size_t>(voice)); }

    int outputRate_;
    int channels_;
    float cutOffFactor_;
    std::vector<std::unique_ptr<Voice>> voices_;
    std::array<float, kChunkFrames> sum_{};
};

}  // namespace platform
