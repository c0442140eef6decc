// Writes every synthesised sound effect to <name>.wav (16-bit mono PCM) so it can be heard and measured.
// Usage: dump_sounds [output folder]   (default: the current folder)
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/SoundSynth.h"

namespace {

// WAV fields are little-endian whatever the machine, so bytes are written one by one.
void PutLittleEndian(std::ofstream& out, std::uint32_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

bool WriteWav(const content::PcmClip& clip, const std::string& path) {
    constexpr std::uint32_t kChannels = 1;
    constexpr std::uint32_t kBitsPerSample = 16;
    constexpr std::uint32_t kBytesPerFrame = kChannels * kBitsPerSample / 8;
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * kBytesPerFrame);
    const auto sampleRate = static_cast<std::uint32_t>(clip.sampleRate);

    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    PutLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLittleEndian(out, 16, 4);  // size of the format chunk
    PutLittleEndian(out, 1, 2);   // integer PCM
    PutLittleEndian(out, kChannels, 2);
    PutLittleEndian(out, sampleRate, 4);
    PutLittleEndian(out, sampleRate * kBytesPerFrame, 4);
    PutLittleEndian(out, kBytesPerFrame, 2);
    PutLittleEndian(out, kBitsPerSample, 2);
    out.write("data", 4);
    PutLittleEndian(out, dataBytes, 4);
    for (const std::int16_t sample : clip.samples) {
        PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::vector<content::PcmClip> clips = content::SynthesizeGeneralEffects();
    for (content::PcmClip& clip : content::SynthesizeRowClearEffects()) {
        clips.push_back(std::move(clip));
    }
    bool allWritten = true;
    for (const content::PcmClip& clip : clips) {
        const std::string path = folder + "/" + clip.name + ".wav";
        const bool written = WriteWav(clip, path);
        allWritten = allWritten && written;
        std::printf("%-16s %6.1f ms  %s%s\n", clip.name.c_str(), clip.LengthSeconds() * 1000.0f, path.c_str(),
                    written ? "" : "  (write failed)");
    }
    return allWritten ? 0 : 1;
}
