// The floor the desktop game is measured against: a window like the game's (1080 x 1920 logical
// canvas, letterboxed, high-DPI) that only clears and presents, 30 times a second, paced with
// SDL_Delay. Runs until the window closes (or SIGTERM). With --audio it also streams audio as the
// game does (the default device opened as the game opens it: 48000 Hz asked, 16-bit stereo, blocks of
// 1024 frames), feeding it silence: the floor of a game that plays music. With STACKFALL_REPORT_FIRST_FRAME=1 it
// prints "first-frame-ms N" (from the start of main to the first present) and "first-frame-unix-ns T"
// (the wall clock at the first present) on stderr, as the game does.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int kFrameRate = 30;

void FeedSilence(void* /*userdata*/, Uint8* stream, int length) { std::memset(stream, 0, static_cast<size_t>(length)); }

bool ReportWanted() {
    const char* value = std::getenv("STACKFALL_REPORT_FIRST_FRAME");
    return value != nullptr && std::strcmp(value, "1") == 0;
}
}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "reference: %s\n", SDL_GetError());
        return 1;
    }
    SDL_AudioDeviceID audio = 0;
    if (argc > 1 && std::strcmp(argv[1], "--audio") == 0) {
        SDL_AudioSpec wanted{};
        wanted.freq = 48000;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = 1024;
        wanted.callback = FeedSilence;
        SDL_AudioSpec got{};
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            audio = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got,
                                        SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        }
        if (audio == 0) {
            std::fprintf(stderr, "reference: no audio device: %s\n", SDL_GetError());
            return 1;
        }
        SDL_PauseAudioDevice(audio, 0);
    }
    SDL_Window* window = SDL_CreateWindow("Stackfall reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer == nullptr && window != nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        std::fprintf(stderr, "reference: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RenderSetLogicalSize(renderer, 1080, 1920);
    bool report = ReportWanted();
    bool running = true;
    Uint64 next = SDL_GetTicks64();
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) running = running && event.type != SDL_QUIT;
        SDL_SetRenderDrawColor(renderer, 16, 20, 32, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (report) {
            const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            const auto unixNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::system_clock::now().time_since_epoch()).count();
            std::fprintf(stderr, "first-frame-ms %.1f\nfirst-frame-unix-ns %lld\n", ms, static_cast<long long>(unixNs));
            report = false;
        }
        next += 1000 / kFrameRate;
        const Uint64 now = SDL_GetTicks64();
        if (next > now) {
            SDL_Delay(static_cast<Uint32>(next - now));
        } else {
            next = now;
        }
    }
    if (audio != 0) SDL_CloseAudioDevice(audio);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
