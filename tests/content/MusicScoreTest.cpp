/*
 * Tests the parser that turns score text into timed note events, first on small scores and then on
 * the game's own tracks. The small cases are tables: each body is appended to kHeader, and its
 * events or a part of its error message are compared. The track tests take a track index as their
 * parameter and check title, length, form and voices. The last tests cover indices outside the
 * table and the sharing of parsed scores.
 */
#include "content/MusicScore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/MusicStream.h"

namespace {

using content::Drum;
using content::MusicScore;
using content::NoteEvent;
using content::ParseMusicScore;

// At 60 beats a minute a beat is a second, so event times read as beats.
const std::string kHeader = "tempo 60\nvoice a square\nvoice b pad low=G3\nvoice c pluck arp=up rate=8\nvoice d kit\n";

// One note as it should come out, in seconds. C4/2 lasts two beats, here 2 s, and the square voice
// holds 0.9 of that, so its gate is 1.8; C4 is key 60. A dot adds half: E4/4. lasts 1.5 s with a
// gate of 1.35.
struct Expected {
    double start;
    double gate;
    int key;
};

struct NotationCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in its table.
    const char* label;
    const char* body;  // after kHeader
    // Voices are numbered in the order kHeader declares them: a is 0, b 1, c 2 and d 3.
    int voice;         // the voice whose events are compared
    // Listed in the parser's order, since the test compares by position. In the swing case 'swing
    // 8 60' splits each pair of eighths 60 to 40, so the hats fall at 0, 0.6, 1.0 and 1.6.
    std::vector<Expected> events;
};

// GoogleTest finds this by argument type and prints the label instead of the struct's bytes.
void PrintTo(const NotationCase& c, std::ostream* out) { *out << c.label; }

// The square preset holds a note for 0.9 of its length.
const NotationCase kNotationCases[] = {
    {"durations_stick_dot_tie_and_multiply", "section s\na: C4/2 D4 E4/4. F4/8 G4/2+8 r/8*3\nform s\n", 0,
     {{0.0, 1.8, 60}, {2.0, 1.8, 62}, {4.0, 1.35, 64}, {5.5, 0.45, 65}, {6.0, 2.25, 67}}},
    {"triplets_accidentals_and_low_octaves", "section s\na: C#4/12 Eb4 B-1 r/4\nform s\n", 0,
     {{0.0, 0.3, 61}, {1.0 / 3.0, 0.3, 63}, {2.0 / 3.0, 0.3, 11}}},
    {"repeats_and_bar_lines", "section s\na: (C4/4 D4)x2 | E4/1 |\nform s\n", 0,
     {{0.0, 0.9, 60}, {1.0, 0.9, 62}, {2.0, 0.9, 60}, {3.0, 0.9, 62}, {4.0, 3.6, 64}}},
    {"patterns_transposed", "pattern p: C4/4 E4\nsection s\na: $p $p^5 $p^-12\nform s\n", 0,
     {{0.0, 0.9, 60}, {1.0, 0.9, 64}, {2.0, 0.9, 65}, {3.0, 0.9, 69}, {4.0, 0.9, 48}, {5.0, 0.9, 52}}},
    {"form_transposes_and_section_tempo",
     "section s\na: C4/4\nsection t tempo=120\na: C4/4 D4\nform s t^2 s\n", 0,
     {{0.0, 0.9, 60}, {1.0, 0.45, 62}, {1.5, 0.45, 64}, {2.0, 0.9, 60}}},
    {"named_chords_are_voiced_from_low", "section s\nb: {C}/1 {Am7}/1 {F}/1\nform s^2\n", 1,
     // D major as A3 D4 F#4, B minor seventh as A3 B3 D4 F#4, G major as G3 B3 D4
     {{0.0, 4.0, 62}, {0.0, 4.0, 66}, {0.0, 4.0, 57}, {4.0, 4.0, 59}, {4.0, 4.0, 62}, {4.0, 4.0, 66},
      {4.0, 4.0, 57}, {8.0, 4.0, 55}, {8.0, 4.0, 59}, {8.0, 4.0, 62}}},
    {"chords_become_arpeggios", "section s\nc: [C4 G4 E4]/1\nform s\n", 2,
     {{0.0, 0.45, 60}, {0.5, 0.45, 64}, {1.0, 0.45, 67}, {1.5, 0.45, 60}, {2.0, 0.45, 64}, {2.5, 0.45, 67},
      {3.0, 0.45, 60}, {3.5, 0.45, 64}}},
    {"drums_ignore_transposition", "section s\nd: k/4 [s h]/4 lt sh\nform s^7\n", 3,
     {{0.0, 1.0, static_cast<int>(Drum::kKick)},
      {1.0, 1.0, static_cast<int>(Drum::kSnare)},
      {1.0, 1.0, static_cast<int>(Drum::kHat)},
      {2.0, 1.0, static_cast<int>(Drum::kLowTom)},
      {3.0, 1.0, static_cast<int>(Drum::kShaker)}}},
    {"swing_moves_the_off_beats", "swing 8 60\nsection s\nd: (h/8)x4\nform s\n", 3,
     {{0.0, 0.6, static_cast<int>(Drum::kHat)},
      {0.6, 0.4, static_cast<int>(Drum::kHat)},
      {1.0, 0.6, static_cast<int>(Drum::kHat)},
      {1.6, 0.4, static_cast<int>(Drum::kHat)}}},
};

// Runs once per table row. In the form case, t^2 raises section t by two semitones and its tempo
// of 120 halves the beat, so its C4 comes out as key 62, lasting 0.5 s with a gate of 0.45.
class NotationTest : public ::testing::TestWithParam<NotationCase> {};

TEST_P(NotationTest, ExpandsToTheseEvents) {
    const NotationCase& c = GetParam();
    const MusicScore score = ParseMusicScore(kHeader + c.body);
    ASSERT_TRUE(score.Ok()) << score.error;
    std::vector<NoteEvent> events;
    std::copy_if(score.events.begin(), score.events.end(), std::back_inserter(events),
                 [&](const NoteEvent& e) { return e.voice == c.voice; });
    // Stops the test if the counts differ, because the loop indexes both lists.
    ASSERT_EQ(events.size(), c.events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(events[i].startSeconds, c.events[i].start, 1e-6);
        EXPECT_NEAR(events[i].gateSeconds, c.events[i].gate, 1e-5);
        EXPECT_EQ(events[i].key, c.events[i].key);
    }
}

INSTANTIATE_TEST_SUITE_P(MusicScore, NotationTest, ::testing::ValuesIn(kNotationCases),
                         [](const ::testing::TestParamInfo<NotationCase>& info) { return std::string(info.param.label); });

TEST(MusicScoreTest, VelocityMarksAndLengthWithTail) {
    // Four one-beat notes last 4 s and the form plays them twice, which gives 8 s, or 9.5 s with
    // the tail. Index 4 is therefore the first note of the second pass.
    const MusicScore score = ParseMusicScore(kHeader + "tail 1.5\nsection s\na: C4/4 C4! C4? v40 C4\nform s s\n");
    ASSERT_TRUE(score.Ok()) << score.error;
    ASSERT_EQ(score.events.size(), 8u);
    EXPECT_EQ(score.events[0].velocity, 80);
    EXPECT_EQ(score.events[1].velocity, 100);
    EXPECT_EQ(score.events[2].velocity, 44);
    EXPECT_EQ(score.events[3].velocity, 40);
    EXPECT_EQ(score.events[4].velocity, 80);  // a velocity lasts to the end of its line
    EXPECT_DOUBLE_EQ(score.formSeconds, 8.0);
    EXPECT_DOUBLE_EQ(score.lengthSeconds, 9.5);
}

struct ErrorCase {
    const char* label;
    const char* body;
    const char* message;  // a part of the error
};

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.label; }

// Some rows rest on arithmetic. One beat before the bar line leaves a bar of four unfinished, and
// G9 is key 127, which the form's ^12 lifts to 139, past the top MIDI key. The instrument and
// setting rows have no form either, yet the earlier mistake must be the one reported.
const ErrorCase kErrorCases[] = {
    {"unknown_statement", "section s\na: C4\nloop s\n", "line 8: unknown statement 'loop'"},
    {"unknown_instrument", "voice e theremin\n", "line 6: unknown instrument"},
    {"unknown_setting", "voice e square wobble=2\n", "unknown setting 'wobble'"},
    {"voice_before_declared", "section s\nz: C4\nform s\n", "unknown voice 'z'"},
    {"bar_line_inside_a_bar", "section s\na: C4/4 | D4/1\nform s\n", "line 7: bar line"},
    {"parts_of_different_lengths", "section s\na: C4/1\nb: {C}/2\nform s\n", "voice 'b' lasts 2"},
    {"drum_in_a_pitched_voice", "section s\na: k/4\nform s\n", "a drum in voice 'a'"},
    {"note_in_the_kit", "section s\nd: C4/4\nform s\n", "a note in voice 'd'"},
    {"unknown_drum", "section s\nd: zz/4\nform s\n", "unknown note or drum 'zz'"},
    {"missing_repeat_count", "section s\na: (C4 D4)\nform s\n", "repeat count"},
    {"unclosed_group", "section s\na: (C4 D4\nform s\n", "missing ')'"},
    {"unknown_chord", "section s\nb: {Cblah}/1\nform s\n", "unknown chord"},
    {"unknown_pattern", "section s\na: $nothing\nform s\n", "unknown pattern"},
    {"unknown_section_in_form", "section s\na: C4\nform s t\n", "unknown section 't'"},
    {"no_form", "section s\na: C4\n", "no form"},
    {"note_out_of_range", "section s\na: G9/4\nform s^12\n", "out of range"},
    {"bad_duration", "section s\na: C4/0\nform s\n", "bad duration"},
};

class NotationErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(NotationErrorTest, SaysWhatAndWhereAndHasNoEvents) {
    const ErrorCase& c = GetParam();
    const MusicScore score = ParseMusicScore(kHeader + c.body);
    EXPECT_FALSE(score.Ok());
    EXPECT_NE(score.error.find(c.message), std::string::npos) << score.error;
    // A failed score carries no events, not even notes read before the mistake.
    EXPECT_TRUE(score.events.empty());
}

INSTANTIATE_TEST_SUITE_P(MusicScore, NotationErrorTest, ::testing::ValuesIn(kErrorCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.label); });

// ---- the twelve tracks' scores ----

class TrackScoreTest : public ::testing::TestWithParam<int> {};

// Titles and texts are looked up by the same track number, so a text filed under the wrong one
// shows up here.
TEST_P(TrackScoreTest, ParsesAndIsTitledAsInTheTable) {
    const std::string_view text = content::MusicScoreText(GetParam());
    ASSERT_FALSE(text.empty());
    const std::string firstLine(text.substr(0, text.find('\n')));
    EXPECT_EQ(firstLine, "# " + std::string(content::kMusicTitles[static_cast<std::size_t>(GetParam())]));
    const auto score = content::LoadMusicScore(GetParam());
    ASSERT_TRUE(score);
    EXPECT_TRUE(score->Ok()) << score->error;
}

TEST_P(TrackScoreTest, IsBetweenOneAndTwoMinutesWithAFormOfSeveralSections) {
    const auto score = content::LoadMusicScore(GetParam());
    ASSERT_TRUE(score && score->Ok());
    EXPECT_GE(score->lengthSeconds, 60.0);
    EXPECT_LE(score->lengthSeconds, 120.0);
    // The form line: at least five entries (intro, A, B, A', ending) from at least four different sections.
    std::istringstream lines{std::string(content::MusicScoreText(GetParam()))};
    std::string line;
    std::vector<std::string> form;
    while (std::getline(lines, line)) {
        if (line.rfind("form ", 0) == 0) {
            std::istringstream words(line.substr(5));
            // Cuts off the transposition: 's t^2 s' gives s, t, s, which is three entries but two
            // different sections. Without a '^' the word is kept whole.
            for (std::string word; words >> word;) form.push_back(word.substr(0, word.find('^')));
        }
    }
    EXPECT_GE(form.size(), 5u);
    EXPECT_GE(std::set<std::string>(form.begin(), form.end()).size(), 4u);
}

TEST_P(TrackScoreTest, HasALeadABassChordsAndAKitWithKickSnareAndHat) {
    const auto score = content::LoadMusicScore(GetParam());
    ASSERT_TRUE(score && score->Ok());
    std::set<int> drums;
    std::set<int> pitchedVoices;
    // The limits start at opposite ends of the MIDI key range, so the first pitched note sets
    // both.
    int lowestNote = 127;
    int highestNote = 0;
    for (const NoteEvent& event : score->events) {
        // In a kit the key is a drum number and not a pitch, so it must stay out of the lowest and
        // highest note.
        if (score->voices[event.voice].instrument.drums) {
            drums.insert(event.key);
        } else {
            pitchedVoices.insert(event.voice);
            lowestNote = std::min<int>(lowestNote, event.key);
            highestNote = std::max<int>(highestNote, event.key);
        }
    }
    // Voices are counted by the notes they play, so one that is declared but silent does not help.
    EXPECT_GE(pitchedVoices.size(), 4u);
    for (const Drum drum : {Drum::kKick, Drum::kSnare, Drum::kHat}) {
        EXPECT_TRUE(drums.count(static_cast<int>(drum)) == 1) << "drum " << static_cast<int>(drum);
    }
    EXPECT_LT(lowestNote, 48);   // a bass below C3
    EXPECT_GT(highestNote, 67);  // a lead above G4
}

// Range leaves out its end, so the parameters run from 0 to kMusicTrackCount - 1.
INSTANTIATE_TEST_SUITE_P(MusicScore, TrackScoreTest, ::testing::Range(0, content::kMusicTrackCount));

TEST(MusicScoreTest, TwelveTracksAndNoMore) {
    // Checks the last index, the one past it and one below zero.
    EXPECT_FALSE(content::MusicScoreText(content::kMusicTrackCount - 1).empty());
    EXPECT_TRUE(content::MusicScoreText(content::kMusicTrackCount).empty());
    EXPECT_TRUE(content::MusicScoreText(-1).empty());
    EXPECT_EQ(content::LoadMusicScore(content::kMusicTrackCount), nullptr);
}

TEST(MusicScoreTest, StreamsOfATrackShareOneParsedScore) {
    const auto first = content::LoadMusicScore(4);
    const auto second = content::LoadMusicScore(4);
    // Compares addresses, since equal contents would not show that the second call reused the
    // score still held by the first.
    EXPECT_EQ(first.get(), second.get());
}

}  // namespace
