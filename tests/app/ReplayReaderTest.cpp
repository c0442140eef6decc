// A replay comes from outside: the reader takes only what a played game has (the start, frames,
// the player's input, positions, checks, the end) and refuses anything else before a line runs,
// naming the line, with what it echoes escaped and cut.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/ReplayPosition.h"
#include "platform/script/Replay.h"

namespace {

const std::string kStart =
    "# A Stackfall replay: stackfall --replay FILE [--headless]\n"
    "#@ replay 2\n"
    "#@ seed 5\n"
    "#@ system-language \"English\"\n"
    "#@ board 10x20\n";

// Reads the text as a whole replay under the game's own rules and turns the outcome into one
// string: empty when it was taken, the reader's message when it was refused.
std::string Read(const std::string& text, platform::Replay& replay) {
    std::istringstream in(text);
    std::string error;
    return platform::ReadReplay(in, replay, error, GameReplayRules()) ? "" : error;
}

// Writes a board as JSON, rows of cells that all hold the same code: Field(2, 3) gives
// [[0,0,0],[0,0,0]]. The size is free, so a case can ask for a board one row short or one column
// too wide.
std::string Field(int rows, int columns, int code = 0) {
    std::string field = "[";
    for (int y = 0; y < rows; ++y) {
        field += y > 0 ? ",[" : "[";
        for (int x = 0; x < columns; ++x) field += (x > 0 ? "," : "") + std::to_string(code);
        field += "]";
    }
    return field + "]";
}

// Nested(2) gives [[]]. The brackets balance, so depth is all that can be wrong with the text.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

struct Refused {
    const char* what;
    // A std::string and not a char pointer: bodies are put together from pieces, and one holds a
    // NUL byte, kept by giving its length, where a plain C string would end.
    std::string body;     // after the start (or the whole file, from its own '#@ replay' line)
    const char* said;     // in the message
};

// Puts every case through the same three checks, so a new rule of the reader needs only a new row.
// A body that opens with its own '#@ replay' line is a whole file, which lets a case spoil the
// version, seed or language that kStart already gives; after kStart, a second seed line would be
// refused as a repeat.
TEST(ReplayReader, RefusesWhatNoPlayedGameHasNamingTheLine) {
    // Several rows sit one step past a limit: figure 7 where 0 to 6 are known, a score of
    // 100000000 where eight digits are the most, a field of 19 rows or 11 columns on a 10x20
    // board, and an end of 18446744073709551616, one more than 64 bits hold.
    const Refused cases[] = {
        {"a screenshot", "frames 3\nscreenshot /tmp/prefs.db\n", "replay line 7: "},
        {"a link set", "set About.str_urlPrivacyPolicy https://elsewhere.example/\n", "'set' is none of them"},
        {"a call", "call About.Button_PrivacyPolicy\n", "'call' is none of them"},
        {"the store's host set", "set About.str_storeWebHost elsewhere.example\n", "'set' is none of them"},
        {"a print", "print state\n", "'print' is none of them"},
        {"an unknown directive", "#@ run rm\n", "no line of a replay"},
        {"a directive without its space", "#@end 3\n", "no line of a replay"},
        {"a second version", "frames 1\n#@ replay 2\n", "a second '#@ replay' line"},
        {"a second seed", "#@ seed 6\n", "a second '#@ seed' line"},
        {"a vibration line with a word", "#@ vibration no\n", "a vibration line is '#@ vibration' alone"},
        {"a second vibration line", "#@ vibration\n#@ vibration\n", "a second '#@ vibration' line"},
        {"vibration after a frame", "frames 1\n#@ vibration\n", "after its first frame"},
        {"the start after a frame", "frames 1\n#@ pref [\"bestResult\",\"int\",5]\n", "after its first frame"},
        {"a second end", "#@ end 3\n#@ end 4\n", "a second '#@ end' line"},
        {"a version to come", "#@ replay 3\n", "this game reads versions 1 and 2"},
        {"no frames", "frames 0\n", "N from 1 to"},
        {"negative frames", "frames -3\n", "N from 1 to"},
        {"too many frames", "frames 99999999999\n", "N from 1 to"},
        {"a NaN step", "frames 3 nan\n", "a frame's step"},
        {"an infinite step", "frames 3 inf\n", "a frame's step"},
        {"a negative step", "frames 3 -0.1\n", "a frame's step"},
        {"a huge step", "frames 3 1e30\n", "a frame's step"},
        {"a step in hexadecimal words", "frames 3 0x1p3 extra\n", "a frames line"},
        {"an infinite pointer", "pointer down 1e39 5 1\n", "a pointer line"},
        {"a NaN pointer", "pointer move nan 5 1\n", "a pointer line"},
        {"a pointer far away", "pointer down 1e6 5 1\n", "a pointer line"},
        {"a million pointer ids", "pointer down 5 5 1000000\n", "ID from 0 to 255"},
        {"a negative pointer id", "pointer down 5 5 -1\n", "ID from 0 to 255"},
        {"a pointer without its id", "pointer down 5 5\n", "a pointer line"},
        {"a key the game has not", "key Z down\n", "one of the game's keys"},
        {"a key neither down nor up", "key LeftArrow sideways\n", "one of the game's keys"},
        {"a NaN push", "joystick nan 0\n", "a joystick line"},
        {"a push far past the handle", "joystick 2000 0\n", "a joystick line"},
        {"an empty canvas", "canvas 0x5\n", "a canvas line"},
        {"a canvas past its bound", "canvas 1080x100001\n", "a canvas line"},
        {"a NUL byte", std::string("frames 1\0 3\n", 11), "a NUL byte"},
        {"an escape", "frames 1 \x1b]0;title\x07\n", "\\x1B]0;title\\x07"},
        {"bytes that are no UTF-8", "# \xff\xfe\n", "no UTF-8"},
        {"a bad fingerprint", "#@ check 150 xyz\n", "a check line"},
        {"a negative end", "#@ end -5\n", "an end line"},
        {"an end past 64 bits", "#@ end 18446744073709551616\n", "an end line"},
        {"a deep end", "#@ end-state {\"a\":" + Nested(50000) + "}\n", "nested deeper than 16 levels"},
        {"a negative seed", "#@ replay 2\n#@ seed -1\n", "the seed is no whole number"},
        {"a system language with an escape", "#@ replay 2\n#@ system-language \"\\u001b[31m\"\n", "the system language is no"},
        {"a fraction past a float's range", "#@ pref [\"timeMoveDelay\",\"float\",1e300]\n", "cannot be read"},
        {"a stored fraction past a float's range", "#@ position {\"prefs\":{\"timeMoveDelay\":[\"float\",-1e39]}}\n",
         "no [TYPE, VALUE]"},
        {"a preference twice", "#@ pref [\"bestResult\",\"int\",5]\n#@ pref [\"bestResult\",\"int\",6]\n",
         "a second preference 'bestResult'"},
        {"a preference of a type no store has", "#@ pref [\"bestResult\",\"bool\",true]\n", "cannot be read"},
        {"a preference's key with an escape", "#@ pref [\"\\u001b[2J\",\"int\",1]\n", "holds a control byte"},
        {"a preference's text past its size", "#@ pref [\"language\",\"text\",\"" + std::string(5000, 'x') + "\"]\n",
         "at most 4096 bytes"},
        {"a figure past the table", "#@ position {\"next\":7}\n", "a figure index, 0 to 6"},
        {"a negative score", "#@ position {\"score\":-1}\n", "the score is a whole number"},
        {"a score past eight digits", "#@ position {\"score\":100000000}\n", "the score is a whole number"},
        {"a field of another board", "#@ position {\"field\":" + Field(20, 11) + "}\n", "10 cells wide"},
        {"a field short of rows", "#@ position {\"field\":" + Field(19, 10) + "}\n", "the board's 20"},
        {"a cell code the game has not", "#@ position {\"field\":" + Field(20, 10, 8) + "}\n", "none of the game's"},
        {"a fall interval of no number", "#@ position {\"shared\":{\"timeMoveDelay\":null}}\n", "seconds"},
        {"a negative fall interval", "#@ position {\"shared\":{\"timeMoveDelay\":-0.5}}\n", "from 0 to"},
        {"a row past the board", "#@ position {\"fields\":{\"FallStaticBlocks.startYPosForCheckingUp\":2147483647}}\n",
         "0 to 20"},
        {"a link in a position", "#@ position {\"fields\":{\"About.str_urlPrivacyPolicy\":\"x\"}}\n", "no value"},
        {"a generator of zeros", "#@ position {\"random\":[\"0000000000000000\",\"0000000000000000\"]}\n",
         "not both 0"},
        {"a stored key with an escape", "#@ position {\"prefs\":{\"\\u0007\":[\"int\",1]}}\n", "control byte"},
        {"a stored cell beside the saved field", "#@ position {\"prefs\":{\"field_1_2\":[\"int\",1]}}\n",
         "a saved cell is in \"savedField\""},
        {"a member the game has not", "#@ position {\"url\":\"x\"}\n", "no member 'url'"},
        {"a countdown of words", "#@ position {\"countdown\":\"yes\"}\n", "true or false"},
        {"a deep position", "#@ position {\"a\":" + Nested(40) + "}\n", "a position is a JSON object"},
        {"an empty position", "#@ position {}\n", "a position is a JSON object"},
    };
    for (const Refused& c : cases) {
        // A case of its own start holds the whole file.
        const std::string text = c.body.rfind("#@ replay ", 0) == 0 ? c.body : kStart + c.body;
        platform::Replay replay;
        const std::string error = Read(text, replay);
        // This also fails when the body was taken, since the message is then empty.
        EXPECT_NE(error.find(c.said), std::string::npos) << c.what << ": " << error;
        // The bound covers the 5000-letter preference and the 100000 brackets of the deep end too,
        // so a message must not repeat such input whole.
        EXPECT_LT(error.size(), 400u) << c.what;
        // A raw escape byte could steer the terminal the message is printed on.
        EXPECT_EQ(error.find('\x1b'), std::string::npos) << c.what;
    }
}

TEST(ReplayReader, ALineLongerThanTheCapIsRefusedWithoutReadingIt) {
    platform::Replay replay;
    // The line is the cap plus two characters, so it is too long whatever the cap is. As it starts
    // with '#', its length is the only ground for refusing it.
    const std::string error = Read(kStart + "# " + std::string(platform::kReplayLineMax, 'x') + "\n", replay);
    EXPECT_NE(error.find("replay line 6: a line longer than any recording has (32 MiB at most)"), std::string::npos) << error.substr(0, 200);
    EXPECT_LT(error.size(), 400u);
}

TEST(ReplayReader, TakesAGameItsCrLfLinesAndAnOlderVersionWithoutSetupLines) {
    // The counterpart to the refused rows: cell code 13 is taken where 8 was not, and a pointer
    // may lie somewhat outside the 1080x2340 canvas, here at x -20.5 and y 2600.
    const std::string game = "canvas 1080x2340\n#@ position {\"score\":120,\"next\":3,\"field\":" + Field(20, 10, 13) +
                             "}\nframes 3 0.05\nkey LeftArrow down\npointer down -20.5 2600 1\njoystick -1 0.5\n"
                             "app background\n#@ check 150 5c1e9d0f3a2b7764\n#@ note: for people\n#@ end 3\n";
    platform::Replay replay;
    // Preferences the game does not keep, or keeps of another type, are the store's as it was.
    ASSERT_EQ(Read(kStart + "#@ pref [\"field_3_4\",\"int\",13]\n#@ pref [\"fromElsewhere\",\"int\",1]\n"
                            "#@ pref [\"control\",\"text\",\"x\"]\n" + game, replay), "");
    // The seven are canvas, position, frames, key, pointer, joystick and app. The preferences, the
    // check, the note and the end are not among them.
    ASSERT_EQ(replay.lines.size(), 7u);
    EXPECT_EQ(replay.lines[1].Position()["next"], 3);
    EXPECT_EQ(replay.lines[2].command, "frames 3 0.05");
    EXPECT_EQ(replay.lines[2].number, 11);

    // Turns each line feed into CR LF. The preferences are left out this time, yet the count of
    // lines has to agree, since preferences are not part of it.
    std::string crlf;
    for (const char c : kStart + game) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    platform::Replay again;
    ASSERT_EQ(Read(crlf, again), "");
    EXPECT_EQ(again.lines.size(), replay.lines.size());
    // Both numbers stand last on their line, so they come out right only if the carriage return
    // after them does no harm.
    EXPECT_EQ(again.start.seed, 5u);
    EXPECT_EQ(*again.endFrame, 3u);

    // Version 1 is taken with a seed alone, without the system-language and board lines.
    platform::Replay older;
    EXPECT_EQ(Read("#@ replay 1\n#@ seed 5\nframes 30\nkey S down\n#@ end 30\n", older), "");
    // Version 2 refuses 'call' as none of its commands; under version 1 it is refused too, but the
    // message says that the recording is old.
    EXPECT_NE(Read("#@ replay 1\n#@ seed 5\ncall MainMenu.Button_NewGame\n", older).find("recorded by an older version"),
              std::string::npos);
}

}  // namespace
