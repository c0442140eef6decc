/*
 * Renders music and measures what comes out: whole tracks against stored hashes, length, loudness
 * and silence, and small written scores against figures worked out by hand. A stream keeps its
 * place, each Render going on where the last one stopped, so a comparison takes fresh streams of
 * one track and moves them on by the same number of frames. RenderTrack serves the tests of whole
 * tracks, RenderInBlocks those that care how the frames are asked for. The operators new and
 * delete are replaced for the whole test program, but allocations are counted only while the
 * memory test asks for it.
 */
#include "content/MusicStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Counts the allocations this thread makes while counting is on, to show a stream renders without any.
namespace {
thread_local bool countAllocations = false;
thread_local std::size_t allocations = 0;
}  // namespace

// Every unaligned form is replaced, so that each allocation and its release meet in malloc and free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The other three forms of new all end up here, so an allocation is counted once whichever
    // form asks for it.
    if (countAllocations) ++allocations;
    // malloc may answer a size of 0 with null, which would look like a failure and make the
    // throwing form throw.
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size) {
    if (void* memory = operator new(size, std::nothrow)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return operator new(size, std::nothrow); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

using content::MusicScore;
using content::MusicStream;

constexpr double kFullScale = 32767.0;

// The floor keeps silence finite: a level of 0 gives -240 dB instead of minus infinity. Half of
// full scale gives about -6 dB.
double Decibels(double level) { return 20.0 * std::log10(std::max(level, 1e-12)); }

// Asks for the sizes in turn until all frames are done, with the last request cut to what is left:
// 1000 frames in {333, 64} are asked for as 333, 64, 333, 64 and 206. The list must not be empty,
// as the turn is taken modulo its length.
std::vector<std::int16_t> RenderInBlocks(MusicStream& stream, std::size_t frames, const std::vector<std::size_t>& sizes) {
    std::vector<std::int16_t> out(frames);
    std::size_t done = 0;
    for (std::size_t i = 0; done < frames; ++i) {
        const std::size_t ask = std::min(sizes[i % sizes.size()], frames - done);
        const std::size_t got = stream.Render(out.data() + done, ask);
        EXPECT_EQ(got, ask);
        // A stream that gives nothing would keep the loop going for ever. The check above has
        // failed the test by then, and the rest of the buffer stays zero.
        if (got == 0) break;
        done += got;
    }
    return out;
}

// A score that does not parse fails the test with the parser's message but is still returned, so
// the test goes on with it.
std::shared_ptr<const MusicScore> Score(const std::string& text) {
    auto score = std::make_shared<const MusicScore>(content::ParseMusicScore(text));
    EXPECT_TRUE(score->Ok()) << score->error;
    return score;
}

// ---- every track, whole ----

struct Measures {
    std::size_t frames = 0;
    double peak = 0.0;
    double rmsDecibels = 0.0;
    double mean = 0.0;
    double longestQuietSeconds = 0.0;  // 10 ms windows under -60 dBFS, the final fade excepted
    int first = 0;
    int last = 0;
    std::uint64_t hash = 0;  // FNV-1a over the bits of every float sample
};

// The samples' hash is the same whatever the track's whole render goes through, to the bit: the
// synthesis may get faster, but the music stays as it was written. (A deliberate change of the sound
// updates these.)
std::uint64_t HashFloats(std::uint64_t hash, const float* samples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t bits = 0;
        // The bits count, not the value: 0.0 and -0.0 are equal as numbers but hash differently.
        std::memcpy(&bits, &samples[i], sizeof bits);
        // Shifting takes the low byte first on any machine, whatever its byte order. The hash is
        // handed in and returned, so blocks hashed one after another give the same as all samples
        // at once.
        for (int byte = 0; byte < 4; ++byte) hash = (hash ^ ((bits >> (8 * byte)) & 0xFFu)) * 1099511628211ull;
    }
    return hash;
}

// Every track's whole render at 44100 Hz, in track order.
constexpr std::uint64_t kTrackHashes[content::kMusicTrackCount] = {
    0x7f7f255d1ef024fbull, 0xea1f65ce05ff3e87ull, 0x145c04ba5953a586ull,
    0xd3a12acb538bdce1ull, 0xced36e08e501b3aaull, 0xe037fa43f256cec3ull,
    0xaf154dd54198c7edull, 0x5bbcdecada3fb83cull, 0x09d1290cbc1aa6e7ull,
    0x1ca89eb18dd3f1b9ull, 0x186a3c5f2b24f50aull, 0x5c7f81850cd9d9c3ull
};
constexpr std::uint64_t kTrack7At48000Hash = 0x93f8870f7e242b48ull;

// Plays one track to its end and gathers all its figures in a single pass. The hash is taken over
// the floats as rendered, the other figures over the same samples rounded to 16 bits. When no
// vectors are given, the stream keeps the build it was made with.
Measures RenderTrack(int track, int sampleRate, std::optional<content::MusicVectors> vectors = std::nullopt) {
    MusicStream stream(track, sampleRate);
    if (vectors) {
        EXPECT_TRUE(stream.UseVectors(*vectors));
    }
    // 10 ms: 441 frames at 44100 Hz, 480 at 48000.
    const std::size_t window = static_cast<std::size_t>(sampleRate / 100);
    // The search for silence stops two seconds before the end, which is 88200 frames at 44100 Hz.
    // The min keeps the unsigned subtraction from wrapping on a shorter track, where the start of
    // the fade becomes 0.
    const std::size_t fadeStart = stream.LengthFrames() - std::min<std::size_t>(stream.LengthFrames(), 2 * sampleRate);
    std::vector<float> block(4096);
    Measures m;
    // The stored hashes were reached from this start value, so a change here makes every one of
    // them fail.
    m.hash = 1469598103934665603ull;
    double sum = 0.0;
    double squares = 0.0;
    int windowPeak = 0;
    std::size_t quiet = 0;
    std::size_t longestQuiet = 0;
    while (!stream.Finished()) {
        const std::size_t got = stream.Render(block.data(), block.size());
        if (got == 0) break;
        m.hash = HashFloats(m.hash, block.data(), got);
        for (std::size_t i = 0; i < got; ++i) {
            // As Render() rounds to 16 bits.
            const float scaled = std::clamp(block[i] * 32767.0f, -32767.0f, 32767.0f);
            // Half is added away from zero before the cast cuts the fraction off: 2.6 becomes 3.1
            // and then 3, and -2.6 becomes -3. At the clamp's edge 32767.5 is cut to 32767, which
            // still fits.
            const int sample = static_cast<std::int16_t>(scaled >= 0.0f ? scaled + 0.5f : scaled - 0.5f);
            if (m.frames == 0) m.first = sample;
            m.last = sample;
            m.peak = std::max(m.peak, std::abs(sample) / kFullScale);
            sum += sample;
            squares += static_cast<double>(sample) * sample;
            windowPeak = std::max(windowPeak, std::abs(sample));
            if (++m.frames % window == 0) {
                // A window is quiet when its loudest sample stays under 32.767, a thousandth of
                // full scale or -60 dB. Quiet windows in a row add up, five of them to 2205 frames
                // or 0.05 s at 44100 Hz; a louder one sets the run back to 0.
                quiet = windowPeak < kFullScale * 0.001 ? quiet + window : 0;
                if (m.frames < fadeStart) longestQuiet = std::max(longestQuiet, quiet);
                windowPeak = 0;
            }
        }
    }
    // At least 1, so a stream that gives nothing does not lead to a division by zero.
    const double frames = static_cast<double>(std::max<std::size_t>(m.frames, 1));
    m.rmsDecibels = Decibels(std::sqrt(squares / frames) / kFullScale);
    m.mean = sum / frames / kFullScale;
    m.longestQuietSeconds = static_cast<double>(longestQuiet) / sampleRate;
    return m;
}

class TrackStreamTest : public ::testing::TestWithParam<int> {};

TEST_P(TrackStreamTest, PlaysItsLengthWithHeadroomModerateLoudnessAndNoGaps) {
    MusicStream probe(GetParam());
    const Measures m = RenderTrack(GetParam(), 44100);
    EXPECT_EQ(m.frames, probe.LengthFrames());
    EXPECT_EQ(probe.LengthFrames(), static_cast<std::size_t>(std::llround(probe.LengthSeconds() * 44100)));
    EXPECT_GE(probe.LengthSeconds(), 60.0);
    EXPECT_LE(probe.LengthSeconds(), 120.0);
    // Allows a peak of about 0.891 of full scale, which leaves some room below clipping.
    EXPECT_LE(Decibels(m.peak), -1.0);
    EXPECT_GE(m.rmsDecibels, -24.0);
    EXPECT_LE(m.rmsDecibels, -16.0);
    EXPECT_LT(std::abs(m.mean), 0.001);
    EXPECT_LE(m.longestQuietSeconds, 2.0);
    EXPECT_EQ(m.first, 0);
    EXPECT_EQ(m.last, 0);
    // A mismatch prints the hash in hexadecimal, in the form the table holds.
    EXPECT_EQ(m.hash, kTrackHashes[GetParam()]) << std::hex << m.hash;
}

// Range leaves out its end, so the tracks run from 0 to the last one. If the track count grows and
// the table does not, the new entry is 0 and its test fails until a hash is added.
INSTANTIATE_TEST_SUITE_P(MusicStream, TrackStreamTest, ::testing::Range(0, content::kMusicTrackCount));

TEST(MusicStreamTest, At48000HzTheSameLengthInSecondsAndTheSameHeadroom) {
    const int track = 7;
    MusicStream at44(track, 44100);
    MusicStream at48(track, 48000);
    EXPECT_EQ(at48.SampleRate(), 48000);
    EXPECT_NEAR(at48.LengthSeconds(), at44.LengthSeconds(), 1.0 / 44100);
    const Measures m = RenderTrack(track, 48000);
    EXPECT_EQ(m.frames, at48.LengthFrames());
    EXPECT_EQ(m.hash, kTrack7At48000Hash) << std::hex << m.hash;
    EXPECT_LE(Decibels(m.peak), -1.0);
    EXPECT_NEAR(m.rmsDecibels, RenderTrack(track, 44100).rmsDecibels, 0.5);
}

// Each build of the synthesis that this CPU can run (the plain one, and those for wider vector operations)
// makes the same samples, to the bit, whole tracks of many voices at once; and a stream that changes builds
// between blocks goes on as it was.
TEST(MusicStreamTest, EveryVectorBuildMakesTheSameSamples) {
    const std::vector<content::MusicVectors> available = content::AvailableMusicVectors();
    ASSERT_FALSE(available.empty());
    EXPECT_EQ(available.front(), content::MusicVectors::kPlain);
    for (const content::MusicVectors vectors : available) {
        SCOPED_TRACE(static_cast<int>(vectors));
        for (const int track : {5, 7}) {
            SCOPED_TRACE(track);
            const Measures m = RenderTrack(track, 44100, vectors);
            EXPECT_EQ(m.hash, kTrackHashes[track]) << std::hex << m.hash;
        }
    }
    MusicStream reference(10);
    MusicStream changing(10);
    constexpr std::size_t kFrames = 4 * 44100;
    const auto expected = RenderInBlocks(reference, kFrames, {MusicStream::kBlockFrames});
    std::vector<std::int16_t> got;
    for (std::size_t block = 0; got.size() < kFrames; ++block) {
        // The build changes at every block if the CPU can run more than one, so the state carried
        // from block to block has to mean the same to each of them.
        ASSERT_TRUE(changing.UseVectors(available[block % available.size()]));
        const std::size_t frames = std::min<std::size_t>(MusicStream::kBlockFrames, kFrames - got.size());
        const auto part = RenderInBlocks(changing, frames, {frames});
        got.insert(got.end(), part.begin(), part.end());
    }
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(changing.UseVectors(static_cast<content::MusicVectors>(200)));
}

// ---- blocks, determinism, the end ----

struct BlockCase {
    // Also becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* label;
    std::vector<std::size_t> sizes;  // asked for in turn, over and over
};

// googletest finds this by the type of its argument; without it, a failure would show the case as
// raw bytes.
void PrintTo(const BlockCase& c, std::ostream* out) { *out << c.label; }

const BlockCase kBlockCases[] = {
    {"blocks_of_64", {64}},
    {"blocks_of_4096", {4096}},
    {"one_frame_at_a_time", {1}},
    {"odd_sizes", {1, 7, 333, 64, 1000, 65, 2}},
    {"all_at_once", {200000}},
};

class BlockSizeTest : public ::testing::TestWithParam<BlockCase> {};

// Three seconds from the start and from the middle of a track, against the same stretch in blocks of 512.
TEST_P(BlockSizeTest, GivesTheSameSamplesWhateverTheBlockSizes) {
    constexpr std::size_t kFrames = 3 * 44100;
    for (const int track : {2, 9}) {
        SCOPED_TRACE(track);
        MusicStream reference(track);
        MusicStream stream(track);
        const std::size_t skip = reference.LengthFrames() / 2;
        const auto referenceStart = RenderInBlocks(reference, kFrames, {512});
        const auto streamStart = RenderInBlocks(stream, kFrames, GetParam().sizes);
        EXPECT_EQ(streamStart, referenceStart);
        // Moves on to the middle and throws the samples away. For a track of 60 s the middle is
        // frame 1323000, with 1190700 still to go after the first three seconds. A track under six
        // seconds would make the unsigned difference wrap.
        RenderInBlocks(reference, skip - kFrames, {512});
        // Other sizes than the reference's, so the two streams reach the middle by different ways.
        RenderInBlocks(stream, skip - kFrames, {4096, 17});
        EXPECT_EQ(RenderInBlocks(stream, kFrames, GetParam().sizes), RenderInBlocks(reference, kFrames, {512}));
    }
}

INSTANTIATE_TEST_SUITE_P(MusicStream, BlockSizeTest, ::testing::ValuesIn(kBlockCases),
                         [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.label); });

TEST(MusicStreamTest, TwoStreamsOfATrackGiveTheSameSamplesAndTracksDiffer) {
    MusicStream first(5);
    MusicStream second(5);
    MusicStream other(6);
    const auto a = RenderInBlocks(first, 5 * 44100, {1024});
    EXPECT_EQ(a, RenderInBlocks(second, 5 * 44100, {1024}));
    EXPECT_NE(a, RenderInBlocks(other, 5 * 44100, {1024}));
}

TEST(MusicStreamTest, FloatAndPcmOutputsAgree) {
    MusicStream pcm(1);
    MusicStream floats(1);
    const auto samples = RenderInBlocks(pcm, 44100, {700});
    std::vector<float> values(44100);
    ASSERT_EQ(floats.Render(values.data(), values.size()), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Rounding moves a sample by 0.5 at most; the last 0.01 is room for float arithmetic.
        ASSERT_NEAR(values[i] * kFullScale, samples[i], 0.51) << i;
    }
}

TEST(MusicStreamTest, ReturnsFewerFramesAtTheEndThenNone) {
    const auto score = Score("tempo 120\ntail 0.25\nvoice a sine\nsection s\na: C4/4 E4 G4 C5\nform s\n");
    MusicStream stream(score);
    // At tempo 120 a quarter note lasts 0.5 s, so four of them and the tail of 0.25 s make 2.25 s,
    // or 99225 frames at 44100 Hz.
    EXPECT_DOUBLE_EQ(stream.LengthSeconds(), 2.25);
    ASSERT_EQ(stream.LengthFrames(), 99225u);
    std::vector<std::int16_t> block(40000);
    EXPECT_EQ(stream.Render(block.data(), block.size()), 40000u);
    EXPECT_EQ(stream.Render(block.data(), block.size()), 40000u);
    EXPECT_FALSE(stream.Finished());
    // After 80000 frames 19225 are left, fewer than asked for. The stream counts as finished once
    // the last frame is given out, not only after a call that gives none.
    EXPECT_EQ(stream.Render(block.data(), block.size()), 19225u);
    EXPECT_TRUE(stream.Finished());
    EXPECT_EQ(stream.PositionFrames(), 99225u);
    EXPECT_EQ(stream.Render(block.data(), block.size()), 0u);
}

TEST(MusicStreamTest, AnUnknownTrackOrABrokenScoreIsAnEmptyStream) {
    const auto check = [](MusicStream stream) {
        std::int16_t sample = 1;
        EXPECT_TRUE(stream.Finished());
        EXPECT_EQ(stream.LengthSeconds(), 0.0);
        EXPECT_EQ(stream.Render(&sample, 1), 0u);
    };
    // One past the last track, a number below 0 and a score whose tempo is no number: each gives a
    // stream that can still be asked and rendered, but is over from the start.
    check(MusicStream(content::kMusicTrackCount));
    check(MusicStream(-1));
    check(MusicStream(std::make_shared<const MusicScore>(content::ParseMusicScore("tempo x"))));
}

// ---- clicks ----

struct ClickCase {
    const char* label;
    const char* voice;  // a sine voice with no second oscillator, no vibrato, no reverb
    const char* notes;
    int together;  // notes sounding at once, at most
};

void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.label; }

// The second case strikes chords of four and three notes on two voices, so voices have to be taken
// over; the others play one voice at a time.
const ClickCase kClickCases[] = {
    {"notes_one_after_another", "poly=1", "(C4/16 G4 E5 C5 r/16 E5/32 C4)x8", 1},
    {"more_notes_than_voices", "poly=2 release=0.5", "([C4 E4 G4 C5]/16 [D4 A4 E5]/16 r/8)x8", 2},
    {"gliding_legato", "poly=1 glide=0.03 gate=1", "(C4/8 E5 G4 C5)x8", 1},
    {"staccato_with_quick_release", "poly=1 release=0.003 gate=0.2 attack=0.002", "(E5/16 C4 G4 C5)x8", 1},
};

class ClickTest : public ::testing::TestWithParam<ClickCase> {};

// A sine of amplitude A at f moves at most A 2 pi f / rate from one sample to the next; envelopes that rise
// and fall smoothly, and voices taken over without a jump, keep every step within that.
TEST_P(ClickTest, NoSampleJumpsFurtherThanTheHighestNoteMoves) {
    const ClickCase& c = GetParam();
    const std::string text = std::string("tempo 150\ntail 0.5\nvoice a sine wave2=none vibrato=0 reverb=0 vol=0.5 ") +
                             c.voice + "\nsection s\na: " + c.notes + "\nform s\n";
    MusicStream stream(Score(text));
    std::vector<float> out(stream.LengthFrames());
    ASSERT_EQ(stream.Render(out.data(), out.size()), out.size());
    // No note in the cases above is higher. A case that goes higher needs a higher figure here, or
    // its own movement would look like a click.
    constexpr double kHighestHz = 659.26;  // E5
    constexpr double kPi = 3.14159265358979323846;
    const double amplitude = 0.5 * 0.8 * c.together;  // volume and velocity
    // One note has an amplitude of 0.4, which makes the limit about 0.039; two together have 0.8
    // and about 0.079. The factor 1.05 leaves 5% of room.
    const double limit = 1.05 * amplitude * 2.0 * kPi * kHighestHz / 44100.0;
    float largest = 0.0f;
    for (std::size_t i = 1; i < out.size(); ++i) largest = std::max(largest, std::abs(out[i] - out[i - 1]));
    EXPECT_LT(largest, limit);
    // A silent stream would pass the limit too, so some movement is asked for.
    EXPECT_GT(largest, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(MusicStream, ClickTest, ::testing::ValuesIn(kClickCases),
                         [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.label); });

// ---- memory ----

TEST(MusicStreamTest, RendersWithoutAllocatingAndHoldsLittleMemory) {
    std::size_t ownBytes = 0;
    for (int track = 0; track < content::kMusicTrackCount; ++track) {
        SCOPED_TRACE(track);
        MusicStream stream(track);
        const auto score = content::LoadMusicScore(track);
        ASSERT_TRUE(score);
        // Made before the counting starts, like the stream and the score, so that only Render
        // itself is counted.
        std::vector<std::int16_t> block(1024);
        allocations = 0;
        countAllocations = true;
        // The sizes jump about between 1 and 1024 (1, 38, 75 and so on) and are never more than
        // the block holds.
        for (int i = 0; i < 200; ++i) stream.Render(block.data(), 1 + (i * 37) % block.size());
        // Off again before the check, as googletest may allocate for its own work.
        countAllocations = false;
        EXPECT_EQ(allocations, 0u);
        // The stream's own part (without the shared events): the voices, the reverb and one block.
        const std::size_t own = stream.MemoryBytes() - score->events.capacity() * sizeof(content::NoteEvent);
        EXPECT_LT(stream.MemoryBytes(), 200u * 1024u);
        EXPECT_LT(own, 64u * 1024u);
        ownBytes = std::max(ownBytes, own);
    }
    // Makes sure that the limits above were held against a real figure and not against zero.
    EXPECT_GT(ownBytes, 0u);
}

TEST(MusicStreamTest, MakingAStreamRendersNothingYet) {
    MusicStream stream(0);
    EXPECT_EQ(stream.PositionFrames(), 0u);
    EXPECT_FALSE(stream.Finished());
    EXPECT_GT(stream.LengthFrames(), 0u);
}

}  // namespace
