// Writes the background music to WAV files (16-bit mono PCM), streamed block by block as the game plays it,
// and prints for each track its length, peak, RMS, DC offset, longest quiet stretch, notes and memory.
// Usage: dump_music [output folder] [track number | score file] [sample rate]
//   (default: the current folder, every track, 44100 Hz). A score file (a draft, or a track with some voices
//   taken out) is played in place of the track of the same number, or of track 0 when its name has none.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "content/MusicStream.h"

namespace {

// WAV fields are little-endian whatever the machine, so bytes are written one by one.
void PutLittleEndian(std::ofstream& out, std::uint32_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

void WriteWavHeader(std::ofstream& out, std::uint32_t frames, std::uint32_t sampleRate) {
    constexpr std::uint32_t kBytesPerFrame = 2;
    const std::uint32_t dataBytes = frames * kBytesPerFrame;
    out.write("RIFF", 4);
    PutLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLittleEndian(out, 16, 4);  // size of the format chunk
    PutLittleEndian(out, 1, 2);   // integer PCM
    PutLittleEndian(out, 1, 2);   // mono
    PutLittleEndian(out, sampleRate, 4);
    PutLittleEndian(out, sampleRate * kBytesPerFrame, 4);
    PutLittleEndian(out, kBytesPerFrame, 2);
    PutLittleEndian(out, 16, 2);
    out.write("data", 4);
    PutLittleEndian(out, dataBytes, 4);
}

std::string FileName(int track) {
    std::array<char, 8> number{};
    std::snprintf(number.data(), number.size(), "%02d_", track);
    std::string name = number.data();
    for (const char c : content::kMusicTitles[static_cast<std::size_t>(track)]) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (keep) {
            name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        } else if (name.back() != '_') {
            name += '_';
        }
    }
    while (name.back() == '_') name.pop_back();
    return name + ".wav";
}

double Decibels(double level) { return level > 0.0 ? 20.0 * std::log10(level) : -999.0; }

bool DumpTrack(int track, const std::string& folder, int sampleRate, const std::string& scoreFile) {
    constexpr std::size_t kBlock = 512;
    constexpr double kFullScale = 32767.0;
    std::shared_ptr<const content::MusicScore> score;
    if (scoreFile.empty()) {
        score = content::LoadMusicScore(track);
    } else {
        std::ifstream in(scoreFile, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        score = std::make_shared<const content::MusicScore>(content::ParseMusicScore(text));
    }
    if (!score || !score->Ok()) {
        std::printf("%2d  score error: %s\n", track, score ? score->error.c_str() : "no such track");
        return false;
    }
    content::MusicStream stream(score, sampleRate);
    const std::filesystem::path file =
        scoreFile.empty() ? std::filesystem::path(FileName(track)) : std::filesystem::path(scoreFile).stem().concat(".wav");
    const std::string path = (std::filesystem::path(folder) / file).string();
    std::ofstream out(path, std::ios::binary);
    WriteWavHeader(out, static_cast<std::uint32_t>(stream.LengthFrames()), static_cast<std::uint32_t>(sampleRate));

    // A quiet stretch is a run of 10 ms windows whose peak stays under -60 dBFS.
    const std::size_t window = static_cast<std::size_t>(sampleRate) / 100;
    const int quietLevel = static_cast<int>(kFullScale * 0.001);
    std::array<std::int16_t, kBlock> samples{};
    int peak = 0;
    double sum = 0.0;
    double squares = 0.0;
    std::size_t frames = 0;
    std::size_t quietRun = 0;
    std::size_t longestQuiet = 0;
    int windowPeak = 0;
    double renderSeconds = 0.0;
    while (!stream.Finished()) {
        const auto start = std::chrono::steady_clock::now();
        const std::size_t got = stream.Render(samples.data(), kBlock);
        renderSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (std::size_t i = 0; i < got; ++i) {
            const int sample = samples[i];
            PutLittleEndian(out, static_cast<std::uint16_t>(samples[i]), 2);
            peak = std::max(peak, std::abs(sample));
            sum += sample;
            squares += static_cast<double>(sample) * sample;
            windowPeak = std::max(windowPeak, std::abs(sample));
            if (++frames % window == 0) {
                quietRun = windowPeak < quietLevel ? quietRun + window : 0;
                // The tail's fade to silence is the ending, not a gap.
                if (frames + static_cast<std::size_t>(sampleRate) * 2 < stream.LengthFrames()) {
                    longestQuiet = std::max(longestQuiet, quietRun);
                }
                windowPeak = 0;
            }
        }
    }
    const double seconds = stream.LengthSeconds();
    std::printf("%2d  %-32s %6.1f s  peak %6.1f dBFS  rms %6.1f dBFS  dc %+.5f  quiet %.2f s  %5zu notes  "
                "%6.1f KB  %5.0fx real time  %s%s\n",
                track, std::string(content::kMusicTitles[static_cast<std::size_t>(track)]).c_str(), seconds,
                Decibels(peak / kFullScale), Decibels(std::sqrt(squares / std::max<std::size_t>(frames, 1)) / kFullScale),
                sum / std::max<std::size_t>(frames, 1) / kFullScale, static_cast<double>(longestQuiet) / sampleRate,
                score->events.size(), static_cast<double>(stream.MemoryBytes()) / 1024.0,
                renderSeconds > 0.0 ? seconds / renderSeconds : 0.0, path.c_str(), out ? "" : "  (write failed)");
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    const std::string choice = argc > 2 ? argv[2] : "";
    const bool isFile = choice.size() > 6 && choice.substr(choice.size() - 6) == ".score";
    const std::string stem = isFile ? std::filesystem::path(choice).stem().string() : choice;
    const int only = choice.empty() ? -1 : std::atoi(stem.c_str());
    const int sampleRate = argc > 3 ? std::atoi(argv[3]) : content::MusicStream::kDefaultSampleRate;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    bool allWritten = true;
    for (int track = 0; track < content::kMusicTrackCount; ++track) {
        if (only < 0 || only == track) {
            allWritten = DumpTrack(track, folder, sampleRate, isFile ? choice : std::string()) && allWritten;
        }
    }
    return allWritten ? 0 : 1;
}
