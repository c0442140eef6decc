#include "platform/sdl/SdlAudioOutput.h"

#include <SDL.h>

#include "platform/sdl/SdlError.h"
#include "platform/sdl/StderrFilter.h"

namespace platform::sdl {

namespace {
constexpr int kPreferredRate = 48000;
constexpr int kBufferFrames = 1024;  // about 21 ms: short clicks start without a noticeable delay

class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};
}  // namespace

bool IsSoundLibraryNoise(std::string_view line) {
    // With no sound card ALSA's library writes some eight lines ("ALSA lib confmisc.c:855:(parse_card)
    // cannot find card '0'", ...) before SDL reports the failure.
    return line.starts_with("ALSA lib ");
}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error) {
    const StderrFilter quiet(IsSoundLibraryNoise);  // also over giving the subsystem back on failure
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {  // counted: the destructor gives it back
        error = SdlError();
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kPreferredRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlAudioOutput::Callback;
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());
    wanted.userdata = output.get();
    SDL_AudioSpec got{};
    output->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got,
                                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (output->device_ == 0) {
        error = SdlError();
        return nullptr;  // the destructor gives the audio subsystem back
    }
    output->mixer_.emplace(got.freq, got.channels);
    SDL_PauseAudioDevice(output->device_, 0);  // the callback runs from now on
    return output;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Callback(void* self, unsigned char* stream, int length) {
    Mixer& mixer = *static_cast<SdlAudioOutput*>(self)->mixer_;
    const int frames = length / static_cast<int>(sizeof(std::int16_t)) / mixer.Channels();
    mixer.Mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

int SdlAudioOutput::CreateVoice() {
    const DeviceLock lock(device_);
    return mixer_->AddVoice();
}

void SdlAudioOutput::Play(int voice, const AudioClip& clip) {
    // Opened here on the game's thread, outside the lock: opening a streamed clip parses its score and
    // makes its state (well under a millisecond, once a track), which the audio thread must never do
    // (it allocates). Nothing is rendered here: the callback renders every block, the first included.
    std::unique_ptr<AudioStream> stream = clip.Open(DeviceRate());
    std::unique_ptr<AudioStream> replaced;
    {
        const DeviceLock lock(device_);
        replaced = mixer_->Play(voice, std::move(stream));
    }
}  // the stream played before is freed here, with the lock given back

void SdlAudioOutput::Stop(int voice) {
    std::unique_ptr<AudioStream> stopped;
    {
        const DeviceLock lock(device_);
        stopped = mixer_->Stop(voice);
    }
}

bool SdlAudioOutput::IsPlaying(int voice) const { return mixer_->IsPlaying(voice); }  // no lock needed

void SdlAudioOutput::SetVolume(int voice, float volume) {
    const DeviceLock lock(device_);
    mixer_->SetVolume(voice, volume);
}

}  // namespace platform::sdl
