// A game's link carries its replay: every line a played game has comes back the same (the very
// same frame steps, pointers and preferences), and a link from outside that is cut, damaged, too
// long or holds numbers no game has is refused, never read past its end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/ReplayPosition.h"
#include "platform/script/NumberText.h"
#include "platform/script/Replay.h"
#include "platform/script/ReplayLink.h"
#include "platform/script/TextChannels.h"

namespace {

// The seed is 2^64 - 1, the largest a 64-bit number can hold, so a link that narrowed it or passed
// it through a signed or floating type would show up in the comparison.
const std::string kStart =
    "# A Stackfall replay: stackfall --replay FILE [--headless]\n"
    "#@ replay 2\n"
    "#@ seed 18446744073709551615\n"
    "#@ system-language \"German\"\n";

// Parses with the game's own rules, as a real replay is read. EXPECT is used because GoogleTest's
// ASSERT macros cannot return from a function that has a result; a failure is reported and the
// test goes on with whatever was read.
platform::Replay Read(const std::string& text) {
    platform::Replay replay;
    std::string error;
    platform::TextSource source(text);
    EXPECT_TRUE(platform::ReadReplay(source, replay, error, GameReplayRules())) << error;
    return replay;
}

// Returns the bare payload, without any page address around it. The frame to start watching from
// travels inside it and comes back out of DecodeReplayLink.
std::string Link(const std::string& text, std::uint64_t watchFrom = 0) {
    std::string payload;
    std::string error;
    EXPECT_TRUE(platform::EncodeReplayLink(text, watchFrom, payload, error)) << error;
    return payload;
}

// A command as the game runs it: each number as the float it reads as (a link writes it in its
// shortest text, which may be another text of the same float).
std::string AsRun(const std::string& command) {
    // Each word that parses as a float is replaced by its bit pattern in angle brackets, so
    // "frames 1" becomes "frames <1065353216> ". Two spellings of one float then compare equal,
    // while values that differ in a single bit, or 0 and -0, do not.
    std::string run;
    for (const std::string& word : platform::Words(command)) {
        float value = 0.0f;
        std::uint32_t bits = 0;
        if (platform::ParseFloat(word, value)) {
            std::memcpy(&bits, &value, sizeof bits);
            run += "<" + std::to_string(bits) + "> ";
        } else {
            run += word + " ";
        }
    }
    return run;
}

struct RoundTrip {
    const char* what;
    std::string text;
};

// Each text is read directly and also by way of a link, and the two parsed replays are compared
// piece by piece. The texts themselves are not compared, because a link may spell a float
// differently and keeps only the last check.
TEST(ReplayLink, GivesBackEveryLineAPlayedGameHas) {
    const RoundTrip cases[] = {
        {"the least game", kStart + "frames 3\n#@ end 3\n"},
        {"no end (a game that crashed)", kStart + "frames 1\n"},
        {"a board, a system that vibrates, and preferences of each type",
         kStart + "#@ board 20x40\n#@ vibration\n#@ pref [\"bestResult\",\"int\",-2147483648]\n#@ pref [\"timeMoveDelay\",\"float\",0.75]\n"
                  "#@ pref [\"broken\",\"float\",null]\n#@ pref [\"language\",\"text\",\"日本語 \\\"quoted\\\"\"]\n"
                  "frames 1\n#@ end 1\n"},
        {"live steps, the desktop's and the browser's",
         kStart + "frames 1 0.016701234\nframes 2 0.0167\nframes 1 0.0166\nframes 1 0.0167\nframes 1 0.0103\n"
                  "frames 1 0.0166\nframes 1 0.0230\nframes 1 0\nframes 1 0.1\n"
                  "frames 1 3600\nframes 2147483647 0.0001\n#@ end 2147483654\n"},
        {"every kind of input",
         kStart + "canvas 1080x2340\nframes 1\nkey LeftArrow down\nkey Escape up\nkey RightControl down\n"
                  "pointer down 540.25 884 0\npointer up 540.25 884 0\npointer down 540.25 884 1\n"
                  "pointer move -99999.5 100000 255\npointer up -99999.5 100000 255\n"
                  "joystick 0.5 -1000\njoystick release\napp background\napp foreground\nframes 1\n#@ end 2\n"},
        {"a position, and the last check kept",
         kStart + "#@ position {\"score\":120,\"next\":3}\nframes 150\n#@ check 150 0123456789abcdef\nframes 150\n"
                  "#@ check 300 fedcba9876543210\n#@ end 300\n"},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::Replay original = Read(c.text);
        // As the page's address holds it, and as a file holding only the payload does.
        for (const std::string& link : {"https://stackfall.example/play/?lang=EN#watch=" + Link(c.text, 42),
                                        "\n  " + Link(c.text, 42) + "\r\n"}) {
            std::string text;
            std::uint64_t watchFrom = 0;
            std::string error;
            // The decoded text is needed by everything below, so a failure here ends the test
            // instead of piling up errors that follow from it.
            ASSERT_TRUE(platform::DecodeReplayLink(link, text, watchFrom, error)) << error;
            EXPECT_EQ(watchFrom, 42u);
            const platform::Replay back = Read(text);
            EXPECT_EQ(back.start.seed, original.start.seed);
            EXPECT_EQ(back.start.systemLanguage, original.start.systemLanguage);
            EXPECT_EQ(back.start.board, original.start.board);
            EXPECT_EQ(back.start.vibration, original.start.vibration);
            // The counts must agree before the loop indexes both lists by the same position.
            ASSERT_EQ(back.start.preferences.size(), original.start.preferences.size());
            for (std::size_t i = 0; i < back.start.preferences.size(); ++i) {
                EXPECT_EQ(back.start.preferences[i].first, original.start.preferences[i].first);
                const auto& a = back.start.preferences[i].second;
                const auto& b = original.start.preferences[i].second;
                // Floats are compared by their bytes, which also tells 0 from -0. A NaN is unequal
                // even to itself, so comparing the variants directly would fail for it; `x != x`
                // is true just for NaN, and two NaNs count as the same whatever their bits are.
                if (std::holds_alternative<float>(a) && std::holds_alternative<float>(b)) {
                    EXPECT_EQ(std::memcmp(&std::get<float>(a), &std::get<float>(b), sizeof(float)) == 0 ||
                                  (std::get<float>(a) != std::get<float>(a) && std::get<float>(b) != std::get<float>(b)),
                              true);
                } else {
                    EXPECT_EQ(a, b);
                }
            }
            ASSERT_EQ(back.lines.size(), original.lines.size());
            for (std::size_t i = 0; i < back.lines.size(); ++i) {
                EXPECT_EQ(AsRun(back.lines[i].command), AsRun(original.lines[i].command));
                EXPECT_EQ(back.lines[i].position, original.lines[i].position);
            }
            // A link carries a single check, the last one. In the case with checks at frames 150
            // and 300, only the entry for 300 comes back, which is the final element of the
            // ordered original.
            if (!original.checks.empty()) {
                ASSERT_EQ(back.checks.size(), 1u);
                EXPECT_EQ(*back.checks.begin(), *original.checks.rbegin());
            }
            // In the case of live steps the end is frame 2147483654, beyond the largest int of
            // 2147483647, so the frame number needs a wider type all the way through the link.
            EXPECT_EQ(back.endFrame, original.endFrame);
            // Both the full page address and the bare payload with blanks and line ends around it
            // must be recognised, while the text of a replay, checked after the loop, must not.
            EXPECT_TRUE(platform::LooksLikeReplayLink(link));
        }
    }
    EXPECT_FALSE(platform::LooksLikeReplayLink(kStart));
}

TEST(ReplayLink, CompressionAndBase64GiveBackTheirBytes) {
    std::string repeated;
    // One round is 35 bytes, so the whole text is 175000 bytes. The size check at the end of this
    // test therefore demands a packed form of less than 3500.
    for (int i = 0; i < 5000; ++i) repeated += "frames 1 0.0167\nkey LeftArrow down\n";
    std::string all;
    // Since 7 and 256 share no factor, the 768 bytes hold every byte value exactly three times, in
    // an order with no runs of equal bytes.
    for (int i = 0; i < 256 * 3; ++i) all.push_back(static_cast<char>(i * 7 % 256));
    // The inputs include the empty string, pieces too short to gain from packing, and one run of
    // 70000 equal bytes, which is more than 16 bits can count.
    for (const std::string& bytes : {std::string(), std::string("a"), std::string("ab"), std::string(70000, '\0'), repeated, all}) {
        const std::string packed = platform::CompressBytes(bytes);
        std::string back;
        // The second argument is the most bytes the caller will accept. Passing the exact size
        // shows that the limit itself is still allowed.
        ASSERT_TRUE(platform::DecompressBytes(packed, bytes.size(), back));
        EXPECT_EQ(back, bytes);
        // Each stage alone, whichever the compression chose.
        ASSERT_TRUE(platform::LzUnpack(platform::LzPack(bytes), bytes.size(), back));
        EXPECT_EQ(back, bytes);
        ASSERT_TRUE(platform::RangeDecode(platform::RangeCode(bytes), bytes.size(), back));
        EXPECT_EQ(back, bytes);
        std::string decoded;
        ASSERT_TRUE(platform::Base64UrlDecode(platform::Base64UrlEncode(bytes), decoded));
        EXPECT_EQ(decoded, bytes);
        // Asked for less than it holds: refused, not cut.
        if (!bytes.empty()) {
            EXPECT_FALSE(platform::DecompressBytes(packed, bytes.size() - 1, back));
        }
    }
    EXPECT_LT(platform::CompressBytes(repeated).size(), repeated.size() / 50);
}

// The link of a binary form written by hand (what a damaged or crafted link holds).
std::string Whole(std::uint64_t value) {
    // Writes seven bits per byte, lowest first, with the top bit set on every byte but the last.
    // 300 becomes AC 02: the low byte of 300 | 0x80 is AC, and 300 >> 7 leaves 2. Zero still takes
    // one byte, so the loop may be skipped but never the final push.
    std::string bytes;
    while (value >= 0x80) {
        bytes.push_back(static_cast<char>(value | 0x80));
        value >>= 7;
    }
    bytes.push_back(static_cast<char>(value));
    return bytes;
}
// The length in bytes comes first, so a text can hold line ends or zero bytes, and a crafted link
// can claim a length its bytes do not reach.
std::string Text(const std::string& text) { return Whole(text.size()) + text; }
// The fields are the format mark, a whole number, a text, the board (empty here) and one byte for
// the vibration. That byte is built with a count because a "\0" literal would be taken as an empty
// C string and add nothing.
const std::string kFormStart = std::string("SF\x01") + Whole(5) + Text("English") + Text("") + std::string(1, '\0');
std::string LinkOf(const std::string& form) {
    // The mark stands twice in a link: once here, ahead of the compressed bytes, and once at the
    // start of the form inside them. Damage can thus be placed in either layer.
    return platform::Base64UrlEncode(std::string("SF\x01") + platform::CompressBytes(form));
}
// The first zero is the number of preferences. The caller supplies the steps and also the end, a
// step 0 followed by a whole number, so that it can leave the end out or put something behind it.
std::string Body(const std::string& body) { return kFormStart + Whole(0) + Whole(0) + body; }

// `what` names the case in a failure, and `said` is the part of the reason that sets this refusal
// apart from the others.
struct Refused {
    const char* what;
    std::string link;
    const char* said;
};

TEST(ReplayLink, RefusesALinkThatHoldsNoGame) {
    const std::string good = Link(kStart + "frames 300 0.0167\nkey LeftArrow down\npointer down 1 2 3\n#@ end 300\n");
    // Streams of the LZ written by hand, then range coded as the compression does.
    const auto lz = [](const std::string& stream) {
        // The byte after the mark selects the compression, with 1 meaning LZ and then range
        // coding. A stream begins with its unpacked size, then a count of literals and the
        // literals, then a copy: size 10, one literal and a copy of 20 must fail because it would
        // overrun the size.
        return platform::Base64UrlEncode(std::string("SF\x01\x01") + platform::RangeCode(stream));
    };
    const std::string coded = platform::RangeCode("a form of a game");
    // `std::string("SF\x01", 4)` takes in the literal's closing zero as compression byte 0. Ten FF
    // bytes carry 70 bits, past the 64 a number may have. A frame step is written as a difference
    // in ten-thousandths, odd values being negative: 335 means -168, which from the initial 167
    // gives -1. The one-frame byte 80 takes away 64, so three of them are needed to get from 167
    // to below zero.
    const Refused cases[] = {
        {"nothing", "https://stackfall.example/play/#watch=", "it is empty"},
        {"characters no link has", "U0YB!!!!", "characters no link"},
        {"a padding character", good + "=", "characters no link"},
        {"cut short by a character", good.substr(0, good.size() - 1), "cut short"},
        {"cut short in half", good.substr(0, good.size() / 2), "cut short"},
        {"another format", platform::Base64UrlEncode("PK\x03\x04 a zip"), "no game of this version"},
        {"a version to come", platform::Base64UrlEncode("SF\x02" + platform::CompressBytes(Body(Whole(0) + Whole(0)))), "no game of this version"},
        {"too long", std::string(platform::kReplayLinkMax + 4, 'A'), "longer than any game's link"},
        {"a copy from before the start", lz(Whole(1000) + Whole(0) + Whole(1000) + Whole(0)), "damaged or cut short"},
        {"a copy longer than the size", lz(Whole(10) + Whole(1) + "a" + Whole(20) + Whole(0)), "damaged or cut short"},
        {"literals past the size", lz(Whole(2) + Whole(5) + "abcde"), "damaged or cut short"},
        {"an LZ past any game", lz(Whole(std::uint64_t{1} << 40)), "damaged"},
        {"a coded size past any game", platform::Base64UrlEncode(std::string("SF\x01", 4) + Whole(std::uint64_t{1} << 40)), "damaged"},
        {"no such compression", platform::Base64UrlEncode(std::string("SF\x01\x02") + coded), "damaged"},
        {"a coded stream cut short", platform::Base64UrlEncode(std::string("SF\x01", 4) + coded.substr(0, coded.size() - 2)), "damaged"},
        {"a coded stream with bytes after it", platform::Base64UrlEncode(std::string("SF\x01", 4) + coded + "xy"), "damaged"},
        {"a coded stream of no coder", platform::Base64UrlEncode(std::string("SF\x01", 4) + Whole(3) + "\x07" "abcdef"), "damaged"},
        {"a number past 64 bits", LinkOf(std::string("SF\x01") + std::string(10, '\xff') + "\x01"), "cut short"},
        {"a start cut short", LinkOf(std::string("SF\x01") + Whole(5) + Whole(200) + "Eng"), "its start is cut short"},
        {"a vibration that is neither", LinkOf(std::string("SF\x01") + Whole(5) + Text("English") + Text("") + "\x02"), "neither yes nor no"},
        {"a board of two lines", LinkOf(std::string("SF\x01") + Whole(5) + Text("English") + Text("10x20\nframes 9")), "a board that is no board"},
        {"a preference of no type", LinkOf(kFormStart + Whole(1) + Text("k") + "\x07"), "a preference of no type"},
        {"a preference past int", LinkOf(kFormStart + Whole(1) + Text("k") + std::string(1, '\0') + Whole(std::uint64_t{1} << 33)), "past its range"},
        {"more preferences than bytes", LinkOf(kFormStart + Whole(1000000) + Text("k")), "preferences are cut short"},
        {"no end", LinkOf(Body(Whole(1) + Whole(3))), "ends before the game does"},
        {"an unknown step", LinkOf(Body("\x40")), "a step no game has"},
        {"no frames", LinkOf(Body(Whole(1) + Whole(0) + Whole(0) + Whole(0))), "number of frames"},
        {"frames past int", LinkOf(Body(Whole(1) + Whole(std::uint64_t{1} << 31) + Whole(0) + Whole(0))), "number of frames"},
        {"a negative step", LinkOf(Body(Whole(2) + Whole(1) + Whole((168 * 2) - 1) + Whole(0) + Whole(0) + Whole(0))), "step past its range"},
        {"a step of no number", LinkOf(Body(Whole(2) + Whole(1) + Whole(0) + Whole(std::uint64_t{1} << 32) + Whole(0) + Whole(0))), "step past its range"},
        {"a key the game has not", LinkOf(Body(Whole(3) + "\x0e" + Whole(0) + Whole(0))), "a key the game has not"},
        {"a pointer's phase", LinkOf(Body(Whole(5) + std::string("\x07\x00", 2) + Whole(0) + Whole(0))), "a pointer that is none"},
        {"a pointer's flags", LinkOf(Body(Whole(5) + std::string("\x08\x00", 2) + Whole(0) + Whole(0))), "a pointer that is none"},
        {"a pointer cut short", LinkOf(Body(Whole(5) + std::string("\x00\x00\x00\x00", 4))), "ends before the game does"},
        {"a one-frame step below 0", LinkOf(Body(std::string(3, '\x80') + Whole(0) + Whole(0))), "step past its range"},
        {"a canvas past its range", LinkOf(Body(Whole(10) + Whole(1080) + Whole(100001) + Whole(0) + Whole(0))), "a canvas past its range"},
        {"a position of two lines", LinkOf(Body(Whole(11) + Text("{}\nkey A down") + Whole(0) + Whole(0))), "a position that is none"},
        {"something after the end", LinkOf(Body(Whole(0) + Whole(0) + "x")), "something after the game's end"},
        {"a check before the game's end", LinkOf(Body(Whole(12) + Whole(1) + std::string(8, 'a') + Whole(1) + Whole(3) + Whole(0) + Whole(0))), "after the game's last check"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text;
        std::uint64_t watchFrom = 0;
        std::string error;
        EXPECT_FALSE(platform::DecodeReplayLink(c.link, text, watchFrom, error));
        // Each refusal has the same opening and then its own reason. Checking both shows that the
        // link was turned down for the intended fault and not for an earlier one.
        EXPECT_NE(error.find("the link holds no game"), std::string::npos) << error;
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
    }
}

TEST(ReplayLink, ARunOfFramesReadsAsOneLineHoweverItWasWritten) {
    // A frames step of the run's own step between one-frame bytes of it (no writer makes it so):
    // one line, so that the link made again from its text is the same link.
    const std::string kFrameOfTheStepBefore(1, '\xc0');
    // The byte C0 is one frame with an unchanged step, and step 2 here adds three frames with a
    // difference of zero, so the run is 1 + 3 + 1 = 5 frames. No step was set before, hence the
    // 0.0167 a link starts from.
    const std::string form = Body(kFrameOfTheStepBefore + Whole(2) + Whole(3) + Whole(0) + Whole(0) +
                                  kFrameOfTheStepBefore + Whole(0) + Whole(0));
    std::string text;
    std::uint64_t watchFrom = 0;
    std::string error;
    ASSERT_TRUE(platform::DecodeReplayLink(LinkOf(form), text, watchFrom, error)) << error;
    // The line ends in the searched text make sure that a whole line matches, not the beginning or
    // the tail of a longer one.
    EXPECT_NE(text.find("\nframes 5 0.0167\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("frames 1"), std::string::npos) << text;
    // The bytes made here may differ from the hand-written form. What has to stay the same is the
    // text after another round through a link.
    std::string payload;
    ASSERT_TRUE(platform::EncodeReplayLink(text, watchFrom, payload, error)) << error;
    std::string again;
    ASSERT_TRUE(platform::DecodeReplayLink(payload, again, watchFrom, error)) << error;
    EXPECT_EQ(again, text);
}

// Decoding checks the link's own form, and the game's rules are applied only when the resulting
// text is read. Whoever takes a link from outside needs both steps, since success of the first
// does not mean that the replay can be played.
TEST(ReplayLink, ALinkThatDecodesStillMeetsTheReplayRules) {
    // Well formed, yet its game is none the reader takes: a pointer placed far off the canvas.
    const std::string form =
        Body(std::string("\x05\x00\x01\x00\x00\x00\x4f\x00\x00\x00\x00", 11) + Whole(0) + Whole(0));
    std::string text;
    std::uint64_t watchFrom = 0;
    std::string error;
    ASSERT_TRUE(platform::DecodeReplayLink(LinkOf(form), text, watchFrom, error)) << error;
    platform::Replay replay;
    platform::TextSource source(text);
    EXPECT_FALSE(platform::ReadReplay(source, replay, error, GameReplayRules()));
    EXPECT_NE(error.find("a pointer line is"), std::string::npos) << error;
}

}  // namespace
