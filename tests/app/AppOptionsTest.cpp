// The command line: numbers in the range they take, and every value a message shows escaped and cut;
// the files it names looked at before the game starts.
#include "app/AppOptions.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/PathOptions.h"

namespace {

namespace fs = std::filesystem;

// Runs the parser as main would, with a program name put in front. The arguments come by value, so
// the strings are writable and belong to this call.
std::optional<AppOptions> Parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "stackfall");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not grow or change once they are
    // taken.
    for (std::string& arg : args) argv.push_back(arg.data());
    return ParseAppOptions(static_cast<int>(argv.size()), argv.data(), error);
}

// Accepted rows compare the parsed numbers, refused rows the whole message. Signs, blanks and
// hexadecimal are among the refusals because the C library's number functions can accept them, and
// the values just past each limit show that nothing wraps round.
TEST(AppOptionsTest, NumbersAreTakenInTheirRangeOnly) {
    struct Case {
        std::vector<std::string> args;
        std::uint64_t seed;  // taken (or 0 for a refusal)
        int frames;
        const char* error;  // empty: taken
    };
    // The rows hold only the quoted value; these beginnings are joined to it below, so a change of
    // wording or limit is made in one place.
    const std::string seedRange = "--seed needs a whole number from 0 to 18446744073709551615, not ";
    const std::string framesRange = "--frames needs a whole number from 0 to 100000, not ";
    const Case cases[] = {
        {{"--seed", "0"}, 0, 0, ""},
        {{"--seed", "18446744073709551615"}, 18446744073709551615u, 0, ""},
        {{"--seed", "007"}, 7, 0, ""},
        {{"--frames", "100000"}, 0, 100000, ""},
        {{"--seed", "18446744073709551616"}, 0, 0, "'18446744073709551616'"},  // past 64 bits
        {{"--seed", "99999999999999999999999"}, 0, 0, "'99999999999999999999999'"},
        {{"--seed", "-1"}, 0, 0, "'-1'"},
        {{"--seed", "+5"}, 0, 0, "'+5'"},
        {{"--seed", " 5"}, 0, 0, "' 5'"},
        {{"--seed", "5 "}, 0, 0, "'5 '"},
        {{"--seed", "0x10"}, 0, 0, "'0x10'"},
        {{"--seed", ""}, 0, 0, "''"},
        {{"--frames", "100001"}, 0, 0, "'100001'"},
        {{"--frames", "4294967296"}, 0, 0, "'4294967296'"},  // once wrapped round to 0
    };
    for (const Case& c : cases) {
        // Names the option and value in a failure, since the rows share the same checks.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::string error;
        const std::optional<AppOptions> options = Parse(c.args, error);
        if (*c.error == '\0') {
            ASSERT_TRUE(options.has_value()) << error;
            // An unset seed counts as 0 here, which is what the --frames rows hold.
            EXPECT_EQ(options->seed.value_or(0), c.seed);
            EXPECT_EQ(options->frames, c.frames);
        } else {
            EXPECT_FALSE(options.has_value());
            // For --frames 100001 the text expected is "--frames needs a whole number from 0 to
            // 100000, not '100001'".
            EXPECT_EQ(error, (c.args[0] == "--seed" ? seedRange : framesRange) + c.error);
        }
    }
}

// A control character printed raw could act on the terminal, and a long value could flood it. The
// rows therefore expect such bytes as \x and two capital hex digits, a newline as \n, a quote with
// a backslash before it, and each byte outside ASCII escaped by itself.
TEST(AppOptionsTest, EveryValueAMessageShowsIsEscapedAndCut) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // 202 characters long, of which the message keeps the first 40: the two dashes and 38 of the
    // x's. The dots stand after the closing quote, so they cannot be taken for part of the value.
    const std::string longOption = "--" + std::string(200, 'x');
    const Case cases[] = {
        {{"--x\x1b]0;title\x07"}, "unknown option '--x\\x1B]0;title\\x07'"},
        {{longOption}, "unknown option '--" + std::string(38, 'x') + "'..."},
        {{"--backend", "sd\x1b[2Jl"}, "unknown backend 'sd\\x1B[2Jl' (headless or sdl)"},
        {{"--backend", "it's"}, "unknown backend 'it\\'s' (headless or sdl)"},
        {{"--board", "20x\n40"}, "--board needs WIDTHxHEIGHT in cells, e.g. 20x40, not '20x\\n40'"},
        {{"--seed", "1\xe2\x80\xae"}, "--seed needs a whole number from 0 to 18446744073709551615, not '1\\xE2\\x80\\xAE'"},
        {{"--frames", "\xff"}, "--frames needs a whole number from 0 to 100000, not '\\xFF'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, error).has_value());
        EXPECT_EQ(error, c.error);
    }
}

// Gives each test a fresh folder holding a plain file, a link that leads nowhere and a named pipe,
// so the path checks meet real file kinds.
class PathOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "stackfall_path_options_XXXXXX").string();
        // mkdtemp writes the name it chose over the X's in pattern, so folder can be set only
        // after it. If it fails, the assertion ends SetUp and the test body does not run.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // The unnamed stream closes at the end of the statement, so the text is on disk before a
        // test looks at it.
        std::ofstream(folder / "file.txt") << "print field\n";
        // A check that follows links would call this path free. Only a look at the link itself
        // shows that the name is taken.
        fs::create_symlink(folder / "nowhere", folder / "dangling");
        // Nothing opens the other end, so opening this pipe for writing in the ordinary way would
        // block. The checks have to judge it by its kind.
        ASSERT_EQ(::mkfifo(In("fifo").c_str(), 0600), 0);
    }
    // Links are removed as links, without touching what they lead to.
    void TearDown() override { fs::remove_all(folder); }
    std::string In(const char* name) const { return (folder / name).string(); }
    std::string f() const { return folder.string(); }

    fs::path folder;
};

// Files to be read must exist and not be folders. A replay to be written needs an unused name in
// an existing folder, while a screenshot may replace a regular file but nothing of another kind.
TEST_F(PathOptionsTest, AFolderOrAMissingFileIsSaidBeforeTheGameStarts) {
    struct Case {
        // A pointer to member lets each row say which path option it fills, so one loop serves
        // them all.
        std::optional<std::string> AppOptions::*path;
        std::string value;
        std::string said;  // empty: nothing
    };
    // This local hides the fixture's f() within the test, so f is a plain string here.
    const std::string f = folder.string();
    const std::string kThere =
        "there is a file of that name already (a replay is written only into a new file: remove it or name another)";
    const Case cases[] = {
        {&AppOptions::scriptPath, In("file.txt"), ""},
        {&AppOptions::scriptPath, f, "cannot open script '" + f + "': it is a folder"},
        {&AppOptions::scriptPath, In("none.txt"), "cannot open script '" + In("none.txt") + "': there is no such file"},
        {&AppOptions::setupPath, f, "cannot open the setup script '" + f + "': it is a folder"},
        {&AppOptions::setupPath, In("none.txt"), "cannot open the setup script '" + In("none.txt") + "': there is no such file"},
        {&AppOptions::replayPath, f, "cannot open the replay '" + f + "': it is a folder"},
        {&AppOptions::replayPath, In("none.replay"), "cannot open the replay '" + In("none.replay") + "': there is no such file"},
        {&AppOptions::recordPath, In("new.replay"), ""},
        // A replay is written only into a new file: never over one, whatever it is or leads to.
        {&AppOptions::recordPath, In("file.txt"), "cannot write the replay '" + In("file.txt") + "': " + kThere},
        {&AppOptions::recordPath, In("dangling"), "cannot write the replay '" + In("dangling") + "': " + kThere},
        {&AppOptions::recordPath, In("fifo"), "cannot write the replay '" + In("fifo") + "': " + kThere},
        {&AppOptions::recordPath, "/dev/stdout", "cannot write the replay '/dev/stdout': " + kThere},
        {&AppOptions::recordPath, f, "cannot write the replay '" + f + "': it is a folder"},
        {&AppOptions::recordPath, In("no/new.replay"),
         "cannot write the replay '" + In("no/new.replay") + "': the folder " + In("no") + " does not exist"},
        {&AppOptions::recordPath, In("file.txt/new.replay"),
         "cannot write the replay '" + In("file.txt/new.replay") + "': " + In("file.txt") + " is no folder"},
        {&AppOptions::screenshotPath, In("shot.png"), ""},
        {&AppOptions::screenshotPath, In("file.txt"), ""},  // a screenshot is written over a file
        // ... but not into a pipe nobody reads (which would wait for ever) or a device.
        {&AppOptions::screenshotPath, In("fifo"), "cannot write the screenshot '" + In("fifo") + "': it is not a regular file"},
        {&AppOptions::screenshotPath, "/dev/full", "cannot write the screenshot '/dev/full': it is not a regular file"},
        {&AppOptions::screenshotPath, f, "cannot write the screenshot '" + f + "': it is a folder"},
        {&AppOptions::screenshotPath, In("no/shot.png"),
         "cannot write the screenshot '" + In("no/shot.png") + "': the folder " + In("no") + " does not exist"},
        {&AppOptions::screenshotPath, "", "cannot write the screenshot '': no file is named"},
        {&AppOptions::scriptPath, In("bad\x1b[2J"), "cannot open script '" + f + "/bad\\x1B[2J': there is no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Fresh options for each row, so the path under test is the only one this loop sets.
        AppOptions options;
        options.*c.path = c.value;
        // The whole text is compared, so the row also fixes which option and which reason the
        // message names.
        EXPECT_EQ(CheckPathOptions(options), c.said);
    }
    // With no path given there is nothing to complain of.
    AppOptions none;
    EXPECT_EQ(CheckPathOptions(none), "");
}

// A file the run writes is never one it uses, by whatever name it is given: the preference store's
// file and the journals SQLite makes beside it as it goes, and the scripts and replay it reads.
TEST_F(PathOptionsTest, AFileWrittenIsNoneTheRunUses) {
    const std::string store = In("prefs.db");
    std::ofstream(store) << "";
    // Two more names for the store: a symbolic link, which resolves to its path, and a hard link,
    // which does not. The hard link can be recognised only by comparing the files themselves.
    fs::create_symlink(store, In("store-link"));
    fs::create_hard_link(store, In("store-hard-link"));
    fs::create_symlink(In("file.txt"), In("script-link"));
    // One wording covers the store and its journals, and it names the store's path rather than the
    // one the option gave.
    const std::string byStore = "it is the preference store's file ('" + store + "') or its journal";
    struct Case {
        std::optional<std::string> AppOptions::*written;
        std::string path;
        std::string said;  // empty: nothing
    };
    // The journal rows name files that do not exist here, so they must be recognised by name: the
    // store's path with -wal, -journal or -shm added. The row with /./ spells the store's own path
    // differently, which a plain comparison of strings would miss.
    const Case cases[] = {
        {&AppOptions::screenshotPath, In("shot.png"), ""},
        {&AppOptions::recordPath, In("game.replay"), ""},
        {&AppOptions::screenshotPath, store, "cannot write the screenshot '" + store + "': " + byStore},
        {&AppOptions::screenshotPath, In("store-link"), "cannot write the screenshot '" + In("store-link") + "': " + byStore},
        {&AppOptions::screenshotPath, In("store-hard-link"),
         "cannot write the screenshot '" + In("store-hard-link") + "': " + byStore},
        {&AppOptions::screenshotPath, f() + "/./prefs.db", "cannot write the screenshot '" + f() + "/./prefs.db': " + byStore},
        // Not there yet, made by the store as it writes:
        {&AppOptions::recordPath, In("prefs.db-wal"), "cannot write the replay '" + In("prefs.db-wal") + "': " + byStore},
        {&AppOptions::recordPath, In("prefs.db-journal"), "cannot write the replay '" + In("prefs.db-journal") + "': " + byStore},
        {&AppOptions::screenshotPath, In("prefs.db-shm"), "cannot write the screenshot '" + In("prefs.db-shm") + "': " + byStore},
        {&AppOptions::screenshotPath, In("script-link"),
         "cannot write the screenshot '" + In("script-link") + "': it is the setup script this run reads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        AppOptions options;
        options.*c.written = c.path;
        // Set for every row, though only script-link leads to this file. The other rows show that
        // its presence changes nothing for them.
        options.setupPath = In("file.txt");
        EXPECT_EQ(CheckWrittenFilesApart(options, store), c.said);
    }
    // The store opened on a script would take it for a damaged store and move it aside.
    AppOptions both;
    both.scriptPath = In("file.txt");
    // The store's path differs from the script's but leads to the same file, so comparing the two
    // names would not be enough.
    both.prefsPath = In("script-link");
    EXPECT_EQ(CheckPathOptions(both),
              "cannot keep the preferences in " + In("script-link") + ": it is the script this run reads");
    // With the script cleared, the same file comes back as the setup script, so the message must
    // change to name that one.
    both.scriptPath.reset();
    both.setupPath = In("file.txt");
    EXPECT_EQ(CheckPathOptions(both),
              "cannot keep the preferences in " + In("script-link") + ": it is the setup script this run reads");

    AppOptions memory;  // the preferences in memory: no store file to keep apart
    memory.screenshotPath = store;
    // The same path was refused above, where a store file was in use.
    EXPECT_EQ(CheckWrittenFilesApart(memory, ""), "");
}

}  // namespace
