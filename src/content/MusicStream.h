#pragma once
// The game's background music: twelve tracks of our own, synthesised block by block while they play.
//
//   content::MusicStream stream(3);                  // track 3 at 44100 Hz (48000 works too)
//   stream.LengthSeconds();                          // known at once
//   while (!stream.Finished()) {
//       const std::size_t got = stream.Render(block, 512);   // fewer than asked only at the end
//       ...
//   }
//
// Nothing is synthesised or parsed at start-up. Making a stream parses its track's score into note events
// (about 0.05 to 0.1 ms in a release build), unless another stream of the same track is alive and shares
// them. A stream holds the events (16 bytes each, one to two thousand a track, shared), a fixed set of
// voices, a small reverb, one block of 64 samples and the room to render sixteen voices side by side:
// 47 to 58 KB of its own whatever the track's length, most of it the reverb's delay lines (MemoryBytes()
// tells the figure), and it allocates nothing once made.
//
// The output is mono, deterministic, and the same whatever the sizes of the blocks asked for: it is made
// internally in fixed blocks counted from the track's start. Peaks stay below -1 dBFS (a soft ceiling
// guards them) and the loudness is moderate (RMS near -20 dBFS), so the sound effects sit on top.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "content/MusicScore.h"

namespace content {

inline constexpr int kMusicTrackCount = 12;

// The tracks' titles as the game shows them, in track order.
inline constexpr std::array<std::string_view, kMusicTrackCount> kMusicTitles = {
    "The Granite Procession",
    "Creaky Floorboard Funk",
    "Low Sun Cruise",
    "The Curious Attic",
    "Stackfall - Stone Chant",
    "Kalinka (original)",
    "Machine Room Run",
    "Cannon Deck Jig",
    "Tide Pool Shuffle",
    "Stackfall - Cold Window",
    "Stackfall - Clear the Floor",
    "Stackfall - Gravel Stomp",
};

// The score text of a track (embedded at build time); empty for an index out of range.
std::string_view MusicScoreText(int track);

// The parsed score of a track, shared by the streams playing it; parsed again only when none is alive.
// Null for an index out of range. Safe to call from any thread.
std::shared_ptr<const MusicScore> LoadMusicScore(int track);

// The builds of the synthesis: the plain one (SSE2 on x86-64, and the only one elsewhere) and, on x86-64,
// ones for the wider vector operations of AVX2 and of AVX-512. All make the same samples; a stream uses the
// widest that the CPU can run.
enum class MusicVectors : std::uint8_t { kPlain, kAvx2, kAvx512 };
// The builds this CPU can run, the plain one first.
std::vector<MusicVectors> AvailableMusicVectors();

class MusicStream {
public:
    static constexpr int kDefaultSampleRate = 44100;
    static constexpr int kBlockFrames = 64;  // the internal block

    // A stream of a track (0 .. kMusicTrackCount - 1); an unknown track or a score that does not parse gives
    // an empty stream, finished at once.
    explicit MusicStream(int track, int sampleRate = kDefaultSampleRate);
    explicit MusicStream(std::shared_ptr<const MusicScore> score, int sampleRate = kDefaultSampleRate);
    ~MusicStream();
    MusicStream(MusicStream&&) noexcept;
    MusicStream& operator=(MusicStream&&) noexcept;

    // Renders with one of AvailableMusicVectors() from the next block on (the samples stay the same); a
    // build the CPU cannot run is refused (false) and the stream goes on as it was.
    bool UseVectors(MusicVectors vectors);

    // Writes up to `frames` mono samples and returns how many: `frames`, or fewer at the end of the track.
    std::size_t Render(std::int16_t* out, std::size_t frames);
    std::size_t Render(float* out, std::size_t frames);  // the same samples in [-1, 1]

    bool Finished() const;
    double LengthSeconds() const;
    std::size_t LengthFrames() const;
    std::size_t PositionFrames() const;
    int SampleRate() const;
    // Bytes this stream holds: its own state and the score's events.
    std::size_t MemoryBytes() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace content
