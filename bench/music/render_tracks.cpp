// Renders the background music as the game plays it and prints what it cost: every track (or the first
// SECONDS of each) at RATE, in blocks of 1024 frames as the audio callback asks for them.
//   render_tracks [RATE] [SECONDS]      (default 48000 Hz, whole tracks)
// Prints one line of figures: the seconds of audio made, the CPU and wall time that took, the CPU
// milliseconds per second of audio, and a hash of every sample (FNV-1a over the 16-bit samples), so
// that two builds are seen to make the same music. bench/music.sh builds it against two versions of the
// music's code and runs them side by side. It uses only the stream's public interface.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "content/MusicStream.h"

namespace {

// The process's CPU time; where there is no such clock (WebAssembly), the wall time, which for this
// one thread that never waits is the same but for the machine's other work.
double CpuSeconds() {
    timespec now{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now) != 0) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    const int rate = argc > 1 ? std::clamp(std::atoi(argv[1]), 8000, 192000) : 48000;
    const double seconds = argc > 2 ? std::max(0.0, std::atof(argv[2])) : 0.0;  // 0: whole tracks
    constexpr std::size_t kBlockFrames = 1024;
    std::array<std::int16_t, kBlockFrames> block{};
    std::uint64_t hash = 1469598103934665603ull;
    std::size_t frames = 0;
    const double cpuStart = CpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    for (int track = 0; track < content::kMusicTrackCount; ++track) {
        content::MusicStream stream(track, rate);
        const std::size_t wanted =
            seconds > 0.0 ? std::min(stream.LengthFrames(), static_cast<std::size_t>(seconds * rate)) : stream.LengthFrames();
        std::size_t done = 0;
        while (done < wanted) {
            const std::size_t got = stream.Render(block.data(), std::min(kBlockFrames, wanted - done));
            if (got == 0) break;
            for (std::size_t i = 0; i < got; ++i) {
                const auto sample = static_cast<std::uint16_t>(block[i]);
                hash = (hash ^ (sample & 0xFFu)) * 1099511628211ull;
                hash = (hash ^ (sample >> 8)) * 1099511628211ull;
            }
            done += got;
        }
        frames += done;
    }
    const double cpu = CpuSeconds() - cpuStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double audio = static_cast<double>(frames) / rate;
    std::printf("audio_s %.3f cpu_s %.4f wall_s %.4f cpu_ms_per_audio_s %.4f wall_ms_per_audio_s %.4f hash %016llx\n",
                audio, cpu, wall, 1000.0 * cpu / audio, 1000.0 * wall / audio, static_cast<unsigned long long>(hash));
    return 0;
}
