#pragma once
// The game's sound on SDL's own audio device, mixed by our Mixer.
//
// The callback renders every voice's stream block by block (the music is synthesised there, about a
// hundred times faster than it plays: a fraction of a millisecond per callback) under the device's
// lock, which the game's thread takes only to start, stop or set a voice; its polls of "is playing"
// take no lock. The callback allocates nothing; streams are opened and freed on the game's thread.
//
// Why not SDL_mixer: our clips are mono 16-bit streams at their own rate, some of them synthesised
// while they play, and the game needs exactly one voice per audio source and a precise "is playing".
// SDL_mixer wants chunks already converted to the device format (a copy of every clip made up front,
// which the music cannot be: it would be minutes of samples per track), allocates channels on its own
// and reports the end of a chunk through a global callback on the audio thread. A device callback that
// renders our streams and resamples on the fly does all of that in a few dozen lines, needs no further
// library and keeps start-up and memory small.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/Audio.h"
#include "platform/audio/Mixer.h"

namespace platform::sdl {

// A line that a sound library below SDL writes to standard error itself while a device is looked
// for; Open drops these, its `error` says the same once.
bool IsSoundLibraryNoise(std::string_view line);

class SdlAudioOutput : public AudioOutput {
public:
    // Opens the default audio device; nullptr with `error` set when there is none. Meanwhile the
    // sound libraries' own lines on standard error are dropped (IsSoundLibraryNoise).
    static std::unique_ptr<SdlAudioOutput> Open(std::string& error);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    int CreateVoice() override;
    void Play(int voice, const AudioClip& clip) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;

    int DeviceRate() const { return mixer_->OutputRate(); }
    int DeviceChannels() const { return mixer_->Channels(); }

private:
    SdlAudioOutput() = default;
    static void Callback(void* self, unsigned char* stream, int length);

    unsigned device_ = 0;         // SDL_AudioDeviceID
    std::optional<Mixer> mixer_;  // made once the device tells its rate and channels
};

}  // namespace platform::sdl
