/*
 * Checks a preference store that keeps typed entries in a text file, from the exact lines it
 * writes to how it copes with a missing, damaged or unwritable file. The tests share a fixture
 * that supplies a folder and the path of the main file in it. Most of them put bytes on disk or
 * set values, call Load, change something and call Flush. They then look at the raw files or open
 * a second store on the same path, which can know only what reached the disk. Backup, temporary
 * and set-aside files are reached by adding a suffix to the main path.
 */
#include "platform/FilePreferenceStore.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::FilePreferenceStore;
using platform::PreferenceValue;

// Floats are compared by their bit pattern because == cannot tell -0.0f from 0.0f. Copying the
// bytes with memcpy is the defined way to read them as an integer.
std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Binary mode keeps \r\n and control bytes as they are on disk. A file that cannot be opened gives
// an empty text, so a missing and an empty file look alike to the caller.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream closes when the function returns, so a store opened
// on the next line sees all of the text.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Each test gets a fresh folder of its own, removed afterwards.
class FilePreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string, and
        // afterwards the same string holds the name of the folder it made.
        std::string pattern = (fs::temp_directory_path() / "stackfall_prefs_XXXXXX").string();
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // empty folder path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / "prefs.txt";
    }
    // Runs after the locals of the test body are destroyed, so a store that writes in its
    // destructor has finished before the folder goes.
    void TearDown() override { fs::remove_all(folder); }

    // The suffix is added to the whole name, prefs.txt becoming prefs.txt.bak. The / operator
    // would name a child of the file instead, and replacing the extension would lose .txt.
    fs::path Sibling(const char* suffix) const { return fs::path(file.string() + suffix); }

    fs::path folder;
    fs::path file;
};

TEST_F(FilePreferenceStoreTest, AllThreeTypesRoundTripWithOddKeysAndTexts) {
    // The lowest int is written as a subtraction because 2147483648 does not fit an int. The text
    // with a zero byte needs its explicit length, or it would end at that byte, and the literal
    // before "b" is split so that the b is not read as one more hex digit of \x7f.
    const std::vector<std::pair<std::string, PreferenceValue>> entries = {
        {"field_3_17", 11},
        {"negative", -2147483647 - 1},
        {"largest", 2147483647},
        {"timeMoveDelay", 0.8f},
        {"third", 1.0f / 3.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"smallest normal", FLT_MIN},
        {"huge", FLT_MAX},
        {"minus zero", -0.0f},
        {"infinite", std::numeric_limits<float>::infinity()},
        {"language", std::string("DE")},
        {"empty text", std::string()},
        {"quotes", std::string("say \"hi\" \\ back\\slash")},
        {"lines", std::string("one\ntwo\r\nthree\tfour")},
        {"controls", std::string("a\x01\x1f\x7f" "b", 5)},
        {"zero byte", std::string("x\0y", 3)},
        {"umlauts", std::string("Gr\xC3\xBC\xC3\x9F" "e")},
        {"spaces", std::string("  padded  ")},
        {"looks like a line", std::string("\"\ni injected 1")},
        {"# not a comment", std::string("#")},
        {"", std::string("empty key")},
        {"key \"with\" quote", 5},
        {"k\xC3\xA9y", 6},
    };
    {
        FilePreferenceStore store(file.string());
        EXPECT_EQ(store.Load(), "");
        for (const auto& [key, value] : entries) {
            // A variant holds one type at a time, so exactly one of these three conditions is true
            // for each entry.
            if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
            if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
            if (const std::string* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
        }
        store.Flush();
        EXPECT_EQ(store.LastError(), "");
    }
    FilePreferenceStore reread(file.string());
    EXPECT_EQ(reread.Load(), "");
    // Catches entries that run together or split. Written raw, the text of "looks like a line"
    // would close its quote, start a new line and add an entry called injected.
    ASSERT_EQ(reread.Entries().size(), entries.size());
    for (const auto& [key, value] : entries) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(reread.HasKey(key));
        if (const int* i = std::get_if<int>(&value)) {
            EXPECT_EQ(reread.GetInt(key), *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            // Comparing bits makes the minus zero entry count: a store that lost the sign would
            // still pass with ==.
            EXPECT_EQ(Bits(reread.GetFloat(key)), Bits(*f));
        } else {
            EXPECT_EQ(reread.GetString(key), std::get<std::string>(value));
        }
    }
}

TEST_F(FilePreferenceStoreTest, FileIsOneReadableLinePerEntry) {
    {
        FilePreferenceStore store(file.string());
        store.Load();
        store.SetInt("field_3_17", 11);
        store.SetFloat("timeMoveDelay", 0.8f);
        store.SetString("language", "DE");
        store.SetString("name with space", "tab\there");
    }  // the store writes what is left when it goes away
    std::vector<std::string> lines;
    std::istringstream in(ReadText(file));
    for (std::string line; std::getline(in, line);) {
        // Comment and blank lines are left out, so the test does not depend on what the store
        // writes around the entries.
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    // The lines come in the order of their keys, not in the order they were set: timeMoveDelay was
    // set second and stands last. A key is quoted only if it needs it, as with the spaces here.
    // Nine significant digits are enough to get the same float back, hence 0.800000012 for 0.8f.
    const std::vector<std::string> expected = {
        "i field_3_17 11",
        "s language \"DE\"",
        "s \"name with space\" \"tab\\there\"",
        "f timeMoveDelay 0.800000012",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(FilePreferenceStoreTest, HandWrittenFileReads) {
    // Mixes line endings, leading blanks, tabs and runs of spaces, as an editor or a person may
    // leave them. The \\x41 reaches the file as a backslash escape, which the store itself has to
    // turn into the letter A.
    WriteText(file,
              "# my settings\r\n"
              "\r\n"
              "f timeMoveDelay 0.8\r\n"
              "  i\tlevel   3  \r\n"
              "s \"odd key\" \"caf\xC3\xA9 \\x41\"\n"
              "i level 4\n"  // a later line for the same key wins
              "f whole 2");   // no final line break
    FilePreferenceStore store(file.string());
    EXPECT_EQ(store.Load(), "");
    // The short decimal 0.8 must give the same float as the literal, even though the store would
    // write more digits.
    EXPECT_EQ(Bits(store.GetFloat("timeMoveDelay")), Bits(0.8f));
    EXPECT_EQ(store.GetInt("level"), 4);
    EXPECT_EQ(store.GetString("odd key"), "caf\xC3\xA9 A");
    EXPECT_EQ(store.GetFloat("whole"), 2.0f);
}

TEST_F(FilePreferenceStoreTest, CorruptLinesAreSkippedAndNamedWhileTheRestIsKept) {
    struct BadLine {
        const char* text;
        const char* reason;  // part of the warning
    };
    // Sixteen bad lines, ten of which the warning quotes and six of which it only counts. Adding a
    // case here changes the number in the "more lines skipped" check below, and the first ten are
    // tested by another path than the rest.
    const BadLine bad[] = {
        {"x key 1", "unknown type 'x'"},
        {"i", "no key"},
        {"i \"key\"1", "no space before the value"},
        {"i key", "no value"},
        {"i key 12abc", "not a whole number"},
        {"i key 99999999999", "too large"},
        {"i key 1.5", "not a whole number"},
        {"f key zero", "not a number"},
        {"f key 1e99", "too large"},
        {"s key unquoted", "double quotes"},
        {"s key \"open", "no closing quote"},
        {"s key \"bad \\q escape\"", "unknown escape \\q"},
        {"s key \"half \\x4\"", "two hex digits"},
        {"s key \"a\" trailing", "more after the value"},
        {"i \"unclosed key 1", "no closing quote"},
        {"\x01\x02garbage\xff", "unknown type"},
    };
    std::string text;
    std::vector<int> badLineNumbers;
    int lineNumber = 0;
    for (const BadLine& line : bad) {
        text += "i good" + std::to_string(lineNumber) + " " + std::to_string(lineNumber) + "\n";
        ++lineNumber;
        text += std::string(line.text) + "\n";
        badLineNumbers.push_back(++lineNumber);
    }
    WriteText(file, text);

    FilePreferenceStore store(file.string());
    const std::string warning = store.Load();
    ASSERT_EQ(store.Entries().size(), std::size(bad));
    // Steps by two because the good keys carry even numbers, good0 up to good30 with lineNumber at
    // 32.
    for (int i = 0; i < lineNumber; i += 2) EXPECT_EQ(store.GetInt("good" + std::to_string(i)), i);
    // The warning lists the first lines in full and counts the rest.
    EXPECT_NE(warning.find("and 6 more lines skipped"), std::string::npos) << warning;
    for (std::size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(bad[i].text);
        const std::string named = file.string() + " line " + std::to_string(badLineNumbers[i]) + ": skipped";
        const std::size_t at = warning.find(named);
        ASSERT_NE(at, std::string::npos) << warning;
        // The search for the reason stays within this one line of the warning, so a reason given
        // for another line cannot satisfy it. If no line break follows, substr stops at the end of
        // the text.
        const std::size_t end = warning.find('\n', at);
        EXPECT_NE(warning.substr(at, end - at).find(bad[i].reason), std::string::npos) << warning;
    }
    EXPECT_EQ(warning.find(" line 1:"), std::string::npos) << warning;

    for (std::size_t i = 10; i < std::size(bad); ++i) {  // the rest, one at a time
        SCOPED_TRACE(bad[i].text);
        // Parse works on text alone, without a store or a file, so each remaining line is judged
        // alone and must give exactly one problem.
        const auto problems = FilePreferenceStore::Parse(std::string(bad[i].text) + "\n", "p").problems;
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(bad[i].reason), std::string::npos) << problems[0];
    }
}

TEST_F(FilePreferenceStoreTest, MissingFileIsAnEmptyStoreAndNothingIsWrittenUntilAChange) {
    const fs::path nested = folder / "not" / "yet" / "prefs.txt";
    FilePreferenceStore store(nested.string());
    EXPECT_EQ(store.Load(), "");
    EXPECT_TRUE(store.Entries().empty());
    store.Flush();
    // Looks at the outermost missing folder, so even a partly made path would be noticed.
    EXPECT_FALSE(fs::exists(folder / "not"));

    store.SetInt("isGameProcess", 1);
    store.Flush();
    EXPECT_TRUE(fs::exists(nested));  // the folders are made as needed
    FilePreferenceStore reread(nested.string());
    reread.Load();
    EXPECT_EQ(reread.GetInt("isGameProcess"), 1);
}

TEST_F(FilePreferenceStoreTest, UnchangedStoreLeavesTheFileAlone) {
    // The comment and the three spaces are there to give a rewrite away: the store writes a single
    // space between type and key.
    const std::string handWritten = "# kept as I wrote it\ni   score 7\ns name \"Ann\"\n";
    WriteText(file, handWritten);
    {
        FilePreferenceStore store(file.string());
        ASSERT_EQ(store.Load(), "");
        store.SetInt("score", 7);  // the value it already has
        store.SetString("name", "Ann");
        for (int frame = 0; frame < 5; ++frame) store.Flush();
    }
    // Read after the store is gone, so this covers the write on destruction as well as the five
    // flushes.
    EXPECT_EQ(ReadText(file), handWritten);
    EXPECT_FALSE(fs::exists(Sibling(".bak")));
    EXPECT_FALSE(fs::exists(Sibling(".tmp")));
}

TEST_F(FilePreferenceStoreTest, ReplacingKeepsAValidFileAndThePreviousOneAsBackup) {
    FilePreferenceStore store(file.string());
    store.Load();
    store.SetInt("score", 1);
    store.Flush();
    const std::string first = ReadText(file);

    // The leftover is an unfinished line. The next flush must neither fail on it nor let its text
    // reach the main file, and must leave no .tmp behind.
    WriteText(Sibling(".tmp"), "s half \"writ");  // left over from a crash
    store.SetInt("score", 2);
    store.SetString("name", "Bo");
    store.Flush();

    // The backup is the main file as it was just before the last flush, so it still holds score 1
    // while the main file holds 2.
    EXPECT_EQ(ReadText(Sibling(".bak")), first);
    EXPECT_FALSE(fs::exists(Sibling(".tmp")));
    const auto parsed = FilePreferenceStore::Parse(ReadText(file), "prefs.txt");
    EXPECT_TRUE(parsed.problems.empty());
    ASSERT_EQ(parsed.entries.size(), 2u);
    FilePreferenceStore reread(file.string());
    EXPECT_EQ(reread.Load(), "");
    EXPECT_EQ(reread.GetInt("score"), 2);
    EXPECT_EQ(reread.GetString("name"), "Bo");
}

TEST_F(FilePreferenceStoreTest, BackupStandsInForAMainFileThatCannotBeUsed) {
    struct Case {
        const char* label;
        // A plain function pointer is enough because the lambdas below capture nothing. The
        // missing case does nothing, since the loop has already removed the file.
        void (*breakMain)(const fs::path& file);
        const char* says;
    };
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, "is missing"},
        {"garbage", [](const fs::path& f) { WriteText(f, std::string("\x00\x13\xfe\xff\n\x7f", 6)); },
         "holds no readable entry"},
        {"empty", [](const fs::path& f) { WriteText(f, ""); }, "is empty"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "cannot read"},
    };
    const std::string goodBackup = "i score 41\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // remove_all accepts a file, a folder or nothing at that path, so each case starts from
        // the same state whatever the one before left.
        fs::remove_all(file);
        fs::remove_all(Sibling(".broken"));
        WriteText(Sibling(".bak"), goodBackup);
        c.breakMain(file);
        {
            FilePreferenceStore store(file.string());
            const std::string warning = store.Load();
            EXPECT_NE(warning.find(c.says), std::string::npos) << warning;
            EXPECT_NE(warning.find("restored 1 entries from " + Sibling(".bak").string()), std::string::npos)
                << warning;
            EXPECT_EQ(store.GetInt("score"), 41);
            // A changed value is needed to make the flush write, which is the moment when an
            // unusable main file could wrongly be moved over the good backup.
            store.SetInt("score", 42);
            store.Flush();
            EXPECT_EQ(store.LastError(), "");
        }
        EXPECT_EQ(ReadText(Sibling(".bak")), goodBackup);  // a broken file never replaces the backup
        FilePreferenceStore reread(file.string());
        EXPECT_EQ(reread.Load(), "");
        EXPECT_EQ(reread.GetInt("score"), 42);
    }
}

TEST_F(FilePreferenceStoreTest, PartlyCorruptFileIsMovedAsideNotLost) {
    // The second line fails because "five" is not a whole number, while the first is usable. One
    // readable entry is enough for the main file to be preferred, hence 5 and not the 4 of the
    // backup.
    const std::string original = "i score 5\ni typo five\n";
    WriteText(file, original);
    WriteText(Sibling(".bak"), "i score 4\n");
    FilePreferenceStore store(file.string());
    EXPECT_NE(store.Load(), "");
    EXPECT_EQ(store.GetInt("score"), 5);  // a usable main file wins over the backup
    store.SetInt("score", 6);
    store.Flush();
    // The set-aside file is the damaged one byte for byte, bad line included, so a typing mistake
    // can still be put right by hand.
    EXPECT_EQ(ReadText(Sibling(".broken")), original);
    EXPECT_EQ(ReadText(Sibling(".bak")), "i score 4\n");
    EXPECT_EQ(FilePreferenceStore::Parse(ReadText(file), "prefs.txt").problems.size(), 0u);
}

TEST_F(FilePreferenceStoreTest, UnwritableFolderKeepsWorkingInMemoryWithOneWarning) {
    const fs::path blocker = folder / "blocker";
    // A regular file in the place of the folder makes creating it fail for any user, where
    // permission bits would not stop root.
    WriteText(blocker, "a file where the folder should be");
    const fs::path unwritable = blocker / "prefs.txt";
    FilePreferenceStore store(unwritable.string());
    std::vector<std::string> warnings;
    store.OnWriteFailure([&](const std::string& warning) { warnings.push_back(warning); });
    EXPECT_EQ(store.Load(), "");

    // Each round changes the value, so there is something to write at every flush, yet the failure
    // is reported once and not a hundred times.
    for (int frame = 0; frame < 100; ++frame) {
        store.SetInt("score", frame);
        store.Flush();
    }
    EXPECT_EQ(store.GetInt("score"), 99);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(blocker.string()), std::string::npos) << warnings[0];
    EXPECT_EQ(store.LastError(), warnings[0]);

    // Once the folder can be made, a later flush writes the store after all.
    fs::remove(blocker);
    // No new value is set, so the failed change must still be pending. The loop allows many
    // flushes because a retry need not come with the very next one, and its limit ends the test if
    // none ever succeeds.
    for (int frame = 0; frame < 100 && !fs::exists(unwritable); ++frame) store.Flush();
    EXPECT_EQ(store.LastError(), "");
    FilePreferenceStore reread(unwritable.string());
    reread.Load();
    EXPECT_EQ(reread.GetInt("score"), 99);
}

}  // namespace
