/*
 * Runs the SQLite preference store against real files in a temporary folder and checks what a
 * reopened store reads, what lies on disk and what the player is told. The fixture opens stores
 * with short waits and gathers their warnings in one list, which the tests compare in full or in
 * part. A second, plain SQLite connection plays the other program: it counts committed rows, holds
 * locks, adds triggers and builds files the store must move aside. Stores often sit in inner
 * scopes because destroying one commits its pending values and closes the file, which must happen
 * before the file is examined or reopened.
 */
#include "platform/store/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/TextExcerpt.h"

namespace {

namespace fs = std::filesystem;
using platform::PreferenceValue;
using platform::SqlitePreferenceStore;
using platform::SqliteStoreSettings;

// Gives the bit pattern, since == takes -0.0f and 0.0f for equal and would miss a lost sign.
// Copying with memcpy is the defined way to read a float's bytes as an integer.
std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A file that does not exist reads as an empty string, so a test that needs the file to be there
// must compare with known bytes.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream closes on return, so the bytes are in the file before a
// store opens it.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The type held by the value picks the setter, so an int is stored as an int and a float as a
// float. This lets one table of mixed values drive the round trip test.
void Set(platform::PreferenceStore& store, const std::string& key, const PreferenceValue& value) {
    if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
    if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    if (const std::string* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

// The keys of a saved game: the score, the fall interval, the next figure and the 200 cells.
std::vector<std::string> SavedGameKeys() {
    // Three names and 10 x 20 cells, field_0_0 to field_9_19, make 203 keys. The transaction tests
    // below compare row counts with that literal 203, so a key added here changes them too.
    std::vector<std::string> keys = {"currentScore", "timeMoveDelay", "nextFigure"};
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 10; ++x) keys.push_back("field_" + std::to_string(x) + "_" + std::to_string(y));
    }
    return keys;
}

// Gives all the keys one number, so that counting the rows with that number tells whether a commit
// was whole: 0 before it and 203 after it. A count in between would mean a frame was written in
// part.
void WriteGeneration(platform::PreferenceStore& store, int generation) {
    for (const std::string& key : SavedGameKeys()) store.SetInt(key, generation);
}

// Another connection to the file, as another program or another copy of the game has.
class OtherConnection {
public:
    explicit OtherConnection(const fs::path& path) {
        // The create flag lets the same class build new database files for the tests as well as
        // join a store's file.
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &database_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
        // Waits up to five seconds for a lock instead of failing at once, so a store that is just
        // committing does not make the helper fail.
        sqlite3_busy_timeout(database_, 5000);
    }
    ~OtherConnection() { sqlite3_close_v2(database_); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    void Run(const std::string& sql) {
        // SQLite allocates the error text and it must go back through sqlite3_free, which accepts
        // null when there was no error.
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(database_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error != nullptr ? error : "");
        sqlite3_free(error);
    }
    // The first column of the first row.
    long long Number(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(database_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        // A query without a row and a query that failed both give -1, which no count can be, so
        // the comparison in the test fails clearly.
        const long long number = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        // One step leaves the statement unfinished. Finalizing it ends the read, which would
        // otherwise keep this connection on an old view of the file.
        sqlite3_finalize(statement);
        return number;
    }

private:
    sqlite3* database_ = nullptr;
};

// Each test gets a fresh folder of its own, removed afterwards.
class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    // Some tests call this again by hand to get an empty folder for each case. It does not clear
    // the warnings, so those tests do that themselves.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "stackfall_store_XXXXXX").string();
        // mkdtemp replaces the six X in place, so it needs the string's own writable buffer, and
        // the folder's real name is known only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / "prefs.db";
        // Short waits keep the tests with a held lock quick, and the small retry numbers bring a
        // failed save back within a few flushes. Open hands the settings to the store, so a test
        // that needs others sets them first.
        settings.busyTimeoutMilliseconds = 50;
        settings.flushesBetweenRetries = 1;
        settings.maxFlushesBetweenRetries = 4;
    }
    void TearDown() override {
        std::error_code ignored;
        // Some tests take the write permission from a folder, and nothing inside such a folder can
        // be deleted. The walk gives the owner's rights back to an entry before it steps into it.
        // Errors are ignored so that cleaning up does not hide the test's own result.
        for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(folder, ignored);
    }

    // The warnings of all stores opened this way go to the same list, in order. A null store fails
    // the test but is still returned, so a caller that could crash on it asserts first.
    std::unique_ptr<SqlitePreferenceStore> Open(const fs::path& path) {
        std::string error;
        auto store = SqlitePreferenceStore::Open(
            path.string(), [this](const std::string& warning) { warnings.push_back(warning); }, error, settings);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }
    std::unique_ptr<SqlitePreferenceStore> Open() { return Open(file); }
    // Why the store at `path` was refused; fails when it was not.
    std::string Refusal(const fs::path& path) {
        std::string error;
        const auto store = SqlitePreferenceStore::Open(
            path.string(), [this](const std::string& warning) { warnings.push_back(warning); }, error, settings);
        EXPECT_EQ(store, nullptr) << path;
        return error;
    }
    // Aside(2) is prefs.db.damaged-2 in the same folder. The numbers start at 1.
    fs::path Aside(int number) const { return fs::path(file.string() + ".damaged-" + std::to_string(number)); }
    std::vector<fs::path> FolderContents() const {
        std::vector<fs::path> contents;
        for (const auto& entry : fs::directory_iterator(folder)) contents.push_back(entry.path().filename());
        // A folder is listed in no fixed order, so the names are sorted to make two listings
        // comparable. Entries inside subfolders are not included.
        std::sort(contents.begin(), contents.end());
        return contents;
    }

    fs::path folder;
    fs::path file;
    SqliteStoreSettings settings;
    std::vector<std::string> warnings;
};

// ---- values ----------------------------------------------------------------------------------

TEST_F(SqlitePreferenceStoreTest, EveryTypeRoundTripsAcrossAReopenAndMissingKeysReadEmpty) {
    // The numbers are the limits of their types, including the smallest denormal float and minus
    // zero. The texts hold a zero byte and bytes that are not UTF-8, which a value may have here
    // though a key may not. The keys with quotes and SQL must be stored as plain text, without
    // being run.
    const std::vector<std::pair<std::string, PreferenceValue>> entries = {
        {"field_3_17", 11},
        {"lowest", std::numeric_limits<int>::min()},
        {"highest", std::numeric_limits<int>::max()},
        {"timeMoveDelay", 0.8f},
        {"third", 1.0f / 3.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", FLT_MAX},
        {"minus zero", -0.0f},
        {"infinite", -std::numeric_limits<float>::infinity()},
        {"language", std::string("DE")},
        {"empty text", std::string()},
        {"controls", std::string("a\x01\x1b[2J\x7f" "b")},
        {"zero byte", std::string("x\0y", 3)},
        {"not UTF-8 text", std::string("\xff\xfe")},
        {"umlauts", std::string("Gr\xC3\xBC\xC3\x9F" "e")},
        {"long text", std::string(100000, 'z')},
        {"", std::string("empty key")},
        {"key 'with' \"quotes\"", 5},
        {"'); DROP TABLE preferences; --", 6},
        {"k\xC3\xA9y\n\ttab", 7},
    };
    {
        const auto store = Open();
        for (const auto& [key, value] : entries) Set(*store, key, value);
        // Kept out of the table because NaN equals nothing, itself included. It is checked with
        // isnan below.
        store->SetFloat("not a number", std::numeric_limits<float>::quiet_NaN());
        store->Flush();
        EXPECT_EQ(store->UnsavedCount(), 0u);
    }
    const auto reread = Open();
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    // The extra one is the NaN entry. An exact count also catches keys that were merged or cut,
    // for example at a zero byte or a quote.
    ASSERT_EQ(reread->Entries().size(), entries.size() + 1);
    for (const auto& [key, value] : entries) {
        SCOPED_TRACE(platform::QuotedExcerpt(key));
        ASSERT_TRUE(reread->HasKey(key));
        if (const int* i = std::get_if<int>(&value)) {
            EXPECT_EQ(reread->GetInt(key), *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            // Compared bit by bit, so that minus zero and the denormal must come back exactly and
            // not merely as near or equal values.
            EXPECT_EQ(Bits(reread->GetFloat(key)), Bits(*f));
        } else {
            EXPECT_EQ(reread->GetString(key), std::get<std::string>(value));
        }
    }
    EXPECT_TRUE(std::isnan(reread->GetFloat("not a number")));
    EXPECT_FALSE(reread->HasKey("never written"));
    EXPECT_EQ(reread->GetInt("never written"), 0);
    EXPECT_EQ(reread->GetFloat("never written"), 0.0f);
    EXPECT_EQ(reread->GetString("never written"), "");
    EXPECT_EQ(reread->GetInt("language"), 0);  // a key of another type reads empty too
}

TEST_F(SqlitePreferenceStoreTest, AnEmptyFileBecomesAStore) {
    // To SQLite a file of zero bytes is a valid, empty database, so it is used where it is and not
    // moved aside as damaged.
    WriteBytes(file, "");
    {
        const auto store = Open();
        store->SetInt("isSound", 1);
    }
    EXPECT_EQ(Open()->GetInt("isSound"), 1);
    EXPECT_TRUE(warnings.empty());
    // The folder holds the store and nothing else: no aside file, no journal and no lock file stay
    // behind after closing.
    EXPECT_EQ(FolderContents(), std::vector<fs::path>{"prefs.db"});
}

TEST_F(SqlitePreferenceStoreTest, QuittingCommitsWhatNoFlushHasYet) {
    {
        const auto store = Open();
        store->SetInt("bestResult", 1200);
        // One value is still waiting at this point, so finding it after the reopening shows that
        // the destructor committed it.
        EXPECT_EQ(store->UnsavedCount(), 1u);
    }
    EXPECT_EQ(Open()->GetInt("bestResult"), 1200);
    // Closed, the database leaves no journal files behind.
    EXPECT_EQ(FolderContents(), std::vector<fs::path>{"prefs.db"});
}

TEST_F(SqlitePreferenceStoreTest, KeysThatAreNotUtf8StayInMemoryOnly) {
    {
        const auto store = Open();
        store->SetInt("bad \xff key", 1);
        store->SetInt("good key", 2);
        // Both flushes meet the same bad key. The second must neither repeat the warning nor keep
        // the good key from being saved.
        store->Flush();
        store->Flush();
        EXPECT_EQ(store->GetInt("bad \xff key"), 1);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("\"bad \\xFF key\" is not UTF-8"), std::string::npos) << warnings[0];
    }
    const auto reread = Open();
    EXPECT_EQ(reread->GetInt("good key"), 2);
    EXPECT_FALSE(reread->HasKey("bad \xff key"));
    // The count is still 1: the reopened store met no bad row, because the key was not written in
    // the first place.
    EXPECT_EQ(warnings.size(), 1u);
}

// ---- one transaction per flush ----------------------------------------------------------------

TEST_F(SqlitePreferenceStoreTest, AFrameOfChangesIsCommittedWholeByOneFlush) {
    const auto store = Open();
    // The second connection sees committed data only, which makes it the judge of what a flush has
    // really written.
    OtherConnection other(file);
    const std::string count = "SELECT count(*) FROM preferences";
    for (int generation = 1; generation <= 2; ++generation) {
        SCOPED_TRACE(generation);
        WriteGeneration(*store, generation);
        // Between the setters and the flush nothing of the new generation may be visible. In the
        // second round the 203 rows of the first are still there, so a reader would find a
        // complete older game.
        EXPECT_EQ(other.Number(count + " WHERE value = " + std::to_string(generation)), 0);
        EXPECT_EQ(other.Number(count), generation == 1 ? 0 : 203);
        store->Flush();
        EXPECT_EQ(store->UnsavedCount(), 0u);
        EXPECT_EQ(other.Number(count + " WHERE value = " + std::to_string(generation)), 203);
        // Still 203 in the second round: the rows are updated under their keys, not added beside
        // the old ones.
        EXPECT_EQ(other.Number(count), 203);
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SqlitePreferenceStoreTest, AFailedCommitWritesNothingKeepsTheValuesAndIsTriedAgain) {
    const auto store = Open();
    WriteGeneration(*store, 1);
    // The first generation must be in the file already, because the trigger below fires on updates
    // and rows written for the first time would pass it.
    store->Flush();
    // The trigger comes after the store is open. Found at opening, it would get the file moved
    // aside, as a later test shows, and no commit would fail.
    OtherConnection other(file);
    // The last key of the frame cannot be written: the keys before it must not stay written either.
    other.Run("CREATE TRIGGER refuse BEFORE UPDATE ON preferences WHEN NEW.key = 'timeMoveDelay' "
              "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
    WriteGeneration(*store, 2);
    EXPECT_TRUE(store->TakeConditions().empty());
    // Twenty flushes with at most four between retries make several attempts, and they must
    // produce one warning together.
    for (int frame = 0; frame < 20; ++frame) store->Flush();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot save the preferences in " + file.string()), std::string::npos) << warnings[0];
    EXPECT_EQ(store->TakeConditions(), std::vector{platform::StoreCondition::NotSaved}) << "the player is told, once";
    EXPECT_NE(warnings[0].find("refused by the test"), std::string::npos) << warnings[0];
    // All 203 old values are still there, so the keys written before the refused one were rolled
    // back with it.
    EXPECT_EQ(other.Number("SELECT count(*) FROM preferences WHERE value = 1"), 203);
    EXPECT_EQ(store->GetInt("field_0_0"), 2);
    // The new values stay counted as unsaved although the commit failed. If they were dropped from
    // the count, the next attempt would leave them out.
    EXPECT_EQ(store->UnsavedCount(), 203u);

    other.Run("DROP TRIGGER refuse");
    // The pause between attempts may have grown to its limit of four flushes, so ten leave room
    // for the next one. The loop ends as soon as it succeeds.
    for (int frame = 0; frame < 10 && store->UnsavedCount() > 0; ++frame) store->Flush();
    EXPECT_EQ(store->UnsavedCount(), 0u);
    EXPECT_EQ(other.Number("SELECT count(*) FROM preferences WHERE value = 2"), 203);
    EXPECT_EQ(warnings.size(), 1u);
    // The condition was taken above, and neither the later attempts nor the success raise it
    // again.
    EXPECT_TRUE(store->TakeConditions().empty());
}

TEST_F(SqlitePreferenceStoreTest, AFlushWaitsForAnotherWritersCommit) {
    // Far longer than the 100 milliseconds the other writer keeps its lock, so the flush can wait
    // it out. With the fixture's 50 it would give up first.
    settings.busyTimeoutMilliseconds = 5000;
    const auto store = Open();
    OtherConnection other(file);
    // IMMEDIATE takes the write lock at once. A plain BEGIN would take it only at the first write.
    other.Run("BEGIN IMMEDIATE");
    other.Run("INSERT INTO preferences VALUES ('theirs', 'int', 1)");
    std::thread commitLater([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        other.Run("COMMIT");
    });
    store->SetInt("mine", 2);
    store->Flush();
    // Joined before this thread uses the connection again, since the helper thread runs its COMMIT
    // on the same one.
    commitLater.join();
    EXPECT_EQ(store->UnsavedCount(), 0u);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    // One row of each writer: the flush waited and then added its own without undoing the other's.
    EXPECT_EQ(other.Number("SELECT count(*) FROM preferences"), 2);
}

TEST_F(SqlitePreferenceStoreTest, AFlushWithNothingChangedTouchesNothing) {
    const auto store = Open();
    WriteGeneration(*store, 1);
    store->Flush();
    // Any SQL would now fail on the lock, and say so.
    OtherConnection other(file);
    other.Run("BEGIN EXCLUSIVE");
    // Setting a value equal to the one held does not mark it as changed, so 203 setter calls leave
    // nothing unsaved and the flushes have no reason to touch the file.
    WriteGeneration(*store, 1);  // the values they already hold
    EXPECT_EQ(store->UnsavedCount(), 0u);
    for (int frame = 0; frame < 100; ++frame) store->Flush();
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    other.Run("COMMIT");
}

TEST_F(SqlitePreferenceStoreTest, ACloseThatCannotCommitSaysWhatIsLost) {
    const auto store = Open();
    OtherConnection other(file);
    other.Run("BEGIN IMMEDIATE");
    store->SetInt("bestResult", 5);
    store->SetInt("control", 3);
    // The other connection keeps the write lock beyond the store's 50 milliseconds, so the last
    // commit fails and Close returns false.
    EXPECT_FALSE(store->Close());
    other.Run("COMMIT");
    ASSERT_FALSE(warnings.empty());
    // The last warning is the one that counts, because a failed save may be reported before the
    // loss. Both changed keys are in its number.
    EXPECT_NE(warnings.back().find("2 preferences changed since the last save are lost"), std::string::npos)
        << warnings.back();
    EXPECT_EQ(store->GetInt("bestResult"), 5);  // still readable in memory
    store->Flush();                             // closed: does nothing
}

TEST_F(SqlitePreferenceStoreTest, TwoStoresOnOneFileLoseNoKey) {
    settings.busyTimeoutMilliseconds = 5000;
    // One list for each store, because the stores run in two threads and a shared list would be
    // written from both at once.
    std::vector<std::string> firstWarnings;
    std::vector<std::string> secondWarnings;
    const auto openWith = [this](std::vector<std::string>& sink) {
        std::string error;
        auto store = SqlitePreferenceStore::Open(
            file.string(), [&sink](const std::string& warning) { sink.push_back(warning); }, error, settings);
        EXPECT_NE(store, nullptr) << error;
        return store;
    };
    const auto first = openWith(firstWarnings);
    const auto second = openWith(secondWarnings);
    // Forty frames of 25 keys, with one commit for each frame. Run in two threads, the commits of
    // both stores compete for the same file.
    const auto play = [](SqlitePreferenceStore& store, const std::string& prefix) {
        for (int frame = 1; frame <= 40; ++frame) {
            for (int key = 0; key < 25; ++key) store.SetInt(prefix + std::to_string(key), frame);
            store.Flush();
        }
    };
    std::thread other([&] { play(*second, "second_"); });
    play(*first, "first_");
    other.join();
    EXPECT_EQ(first->UnsavedCount(), 0u);
    EXPECT_EQ(second->UnsavedCount(), 0u);
    EXPECT_TRUE(firstWarnings.empty()) << firstWarnings.front();
    // The second store finds the first one already running when it opens, so it alone is told. The
    // first gets no message about the newcomer.
    ASSERT_EQ(secondWarnings.size(), 1u) << "the second is told, once, that another running game uses the file";
    EXPECT_EQ(secondWarnings[0], file.string() + " is in use by another running game as well: each keeps its own "
                                                 "settings in it, and the saved game is the one saved last");
    EXPECT_TRUE(first->TakeConditions().empty());
    EXPECT_EQ(second->TakeConditions(), std::vector{platform::StoreCondition::InUse});
    EXPECT_FALSE(first->HasKey("second_0"));  // each copy reads its own values

    const auto reread = Open();
    for (int key = 0; key < 25; ++key) {
        // Every key must hold its last frame, 40. A store that wrote back an old copy of the whole
        // file would undo the other's keys.
        EXPECT_EQ(reread->GetInt("first_" + std::to_string(key)), 40);
        EXPECT_EQ(reread->GetInt("second_" + std::to_string(key)), 40);
    }
}

// ---- files that cannot be used ----------------------------------------------------------------

constexpr const char* kStoreTable =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";

// A store of several pages, closed, with one page in the middle overwritten.
void MakeStoreWithDamagedPages(const fs::path& path) {
    {
        // The scope closes the connection, so the rows are in the main file before its bytes are
        // read and changed below.
        OtherConnection maker(path);
        maker.Run("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID");
        // 400 rows with values of 60 characters fill several pages, so that there is a page in the
        // middle to damage.
        maker.Run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                  "INSERT INTO preferences SELECT 'key_' || i, 'text', printf('%.60c', 'v') FROM n");
    }
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 4u * 4096u);
    // Bytes 8192 to 12287 are page 3, as SQLite counts pages from 1, and the expected warning
    // names it. Page 1 with the file header stays whole, so the file still opens as a database and
    // the damage is found by the check of its contents.
    for (std::size_t i = 2 * 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 7));
    WriteBytes(path, bytes);
}

TEST_F(SqlitePreferenceStoreTest, AFileThatIsNoStoreIsMovedAsideAsItIsAndAFreshStoreStarts) {
    struct Case {
        const char* label;
        std::function<void(const fs::path&)> make;
        const char* reason;  // part of the warning
    };
    // The cases go from files that are no database, through damaged and differently shaped ones,
    // to tables that look right but have something beside or in them that would interfere with
    // saving. All must end the same way: moved aside unchanged, with a fresh store in their place.
    const Case cases[] = {
        {"text", [](const fs::path& p) { WriteBytes(p, "i bestResult 1200\ns language \"DE\"\n"); },
         "file is not a database"},
        {"random bytes",
         [](const fs::path& p) {
             std::string bytes;
             // Multiplying and shifting the index scatters the bytes, yet gives the same ones on
             // each run, so a failure can be repeated.
             for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 2654435761u) >> 13);
             WriteBytes(p, bytes);
         },
         "file is not a database"},
        {"a few bytes", [](const fs::path& p) { WriteBytes(p, std::string("\x00\x01\x1b", 3)); },
         "file is not a database"},
        {"damaged pages", MakeStoreWithDamagedPages, "SQLite's check says \"*** in database main ***\\nPage 3: "},
        {"another shape",
         [](const fs::path& p) { OtherConnection(p).Run("CREATE TABLE preferences (name TEXT, amount)"); },
         "has the columns (\"name\", \"amount\") with no key first, not (key, type, value)"},
        {"no key column",
         [](const fs::path& p) { OtherConnection(p).Run("CREATE TABLE preferences (key TEXT, type TEXT, value)"); },
         "with no key first"},
        {"another program's database",
         [](const fs::path& p) { OtherConnection(p).Run("CREATE TABLE scores (name, points)"); },
         "other tables and no preferences table"},
        // Found by the store's fuzzer: a spoilt header refused the file, and the game did not start.
        {"a spoilt schema format in the header",
         [](const fs::path& p) {
             OtherConnection(p).Run("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                                    "value) WITHOUT ROWID");
             std::string bytes = ReadBytes(p);
             // Bytes 44 to 47 of an SQLite header hold the schema format number, highest byte
             // first. SQLite knows 1 to 4, so a 9 makes it refuse a file whose tables are
             // otherwise intact.
             bytes.replace(44, 4, std::string("\x00\x00\x00\x09", 4));
             WriteBytes(p, bytes);
         },
         "unsupported file format"},
        // Beside the table, or in it, what would refuse, undo or change the game's writes.
        {"a trigger that refuses the writes",
         [](const fs::path& p) {
             OtherConnection maker(p);
             maker.Run(kStoreTable);
             maker.Run("CREATE TRIGGER refuse BEFORE UPDATE ON preferences BEGIN SELECT RAISE(ABORT, 'no'); END");
         },
         "it holds the \"trigger\" \"refuse\" beside the preferences"},
        {"a trigger that empties the field",
         [](const fs::path& p) {
             // This trigger raises no error: each update would succeed and silently delete the
             // saved cells. That is why the store looks for triggers at opening and does not wait
             // for a write to fail.
             OtherConnection maker(p);
             maker.Run(kStoreTable);
             maker.Run("CREATE TRIGGER wipe AFTER UPDATE ON preferences BEGIN "
                       "DELETE FROM preferences WHERE key LIKE 'field%'; END");
         },
         "it holds the \"trigger\" \"wipe\" beside the preferences"},
        {"a CHECK on the values",
         [](const fs::path& p) {
             // The columns and the key are as they should be, but a result of 1200 could not be
             // saved. Only the table's own SQL text shows the difference.
             OtherConnection(p).Run("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                                    "value CHECK (value < 1000)) WITHOUT ROWID");
         },
         "its table preferences is made as \"CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT "
         "NULL, value CHECK (value < 1000)) WITHOUT ROWID\""},
        {"a table with row numbers",
         [](const fs::path& p) {
             OtherConnection(p).Run("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)");
         },
         "its table preferences is made as"},
        {"an index",
         [](const fs::path& p) {
             OtherConnection maker(p);
             maker.Run(kStoreTable);
             maker.Run("CREATE INDEX byValue ON preferences (value)");
         },
         "it holds the \"index\" \"byValue\" beside the preferences"},
        {"another table beside it",
         [](const fs::path& p) {
             OtherConnection maker(p);
             maker.Run(kStoreTable);
             maker.Run("CREATE TABLE scores (name, points)");
         },
         "it holds the \"table\" \"scores\" beside the preferences"},
        {"a view in its place",
         [](const fs::path& p) {
             // The view offers the right three column names, and even a readable row. It has no
             // primary key, and that gives it away.
             OtherConnection(p).Run("CREATE VIEW preferences AS SELECT 'bestResult' AS key, 'int' AS type, 5 AS value");
         },
         "has the columns (\"key\", \"type\", \"value\") with no key first"},
    };
    // An aside file of an earlier time is never replaced: the cases are numbered after it.
    WriteBytes(Aside(1), "moved aside before");
    // Raised before it is used, so the first case expects its file at number 2, after the one
    // written above.
    int number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.make(file);
        // Read before the store opens, for the comparison with the aside file: what is moved must
        // keep every byte, as it may be all that is left of the player's data.
        const std::string original = ReadBytes(file);
        warnings.clear();
        {
            const auto store = Open();
            ASSERT_NE(store, nullptr);
            EXPECT_TRUE(store->Entries().empty());
            EXPECT_EQ(store->TakeConditions(), std::vector{platform::StoreCondition::Damaged}) << "the player is told";
            // Left to the destructor to save, and read back below, which shows that the new store
            // can be written and closed normally.
            store->SetInt("isGameProcess", 1);
        }
        ++number;
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(file.string() + " cannot be used ("), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("moved to " + Aside(number).string() + " and"), std::string::npos) << warnings[0];
        EXPECT_EQ(ReadBytes(Aside(number)), original);
        const auto reopened = Open();
        EXPECT_EQ(reopened->GetInt("isGameProcess"), 1);
        EXPECT_TRUE(reopened->TakeConditions().empty()) << "the new store is sound";
        EXPECT_EQ(warnings.size(), 1u);
        // The aside files stay, so their numbers keep rising. The new store is removed so that the
        // next case can build its own file from nothing.
        fs::remove(file);
    }
    EXPECT_EQ(ReadBytes(Aside(1)), "moved aside before");
}

// The write-ahead log goes with its file (beside a new store it would be taken for the new one's);
// the shared index beside it holds nothing of its own (SQLite rebuilds it from the log) and goes too.
TEST_F(SqlitePreferenceStoreTest, TheJournalFilesOfADamagedFileGoAsideWithIt) {
    WriteBytes(file, "not a database");
    WriteBytes(fs::path(file.string() + "-wal"), "its log");
    WriteBytes(fs::path(file.string() + "-shm"), "its index");
    // The temporary store lives for this one statement. Its destruction commits the value into the
    // fresh file.
    Open()->SetInt("isSound", 1);
    EXPECT_EQ(ReadBytes(Aside(1)), "not a database");
    EXPECT_EQ(ReadBytes(fs::path(Aside(1).string() + "-wal")), "its log");
    // Existence is enough for the shared index, since its bytes may be rebuilt, while the log
    // above is compared byte for byte.
    EXPECT_TRUE(fs::exists(fs::path(Aside(1).string() + "-shm")));
    EXPECT_EQ(Open()->GetInt("isSound"), 1);
}

// ---- a write-ahead log found beside the file ---------------------------------------------------

// A log left beside the player's file is applied only when it is the file's own (a run killed
// during play leaves its last saves there); another database's log is moved aside, the file read
// as it was.
TEST_F(SqlitePreferenceStoreTest, ALogBesideTheFileIsAppliedOnlyWhenItIsTheFilesOwn) {
    // Worked out at each call, because SetUp gives every case a new folder and a path taken once
    // would point into a removed one.
    const auto log = [this] { return fs::path(file.string() + "-wal"); };
    // The player's file, closed: score 1200.
    const auto makePlayersFile = [this] {
        // The store is destroyed on return, so these values are in the main file and no log is
        // left beside it.
        const auto store = Open();
        store->SetInt("currentScore", 1200);
        store->SetInt("field_0_19", 13);
    };
    // `path`'s store with score 7 saved and not closed, as a killed run leaves it; its log is copied
    // to `logTo`, and its file to `fileTo` when one is given.
    const auto killedRun = [this](const fs::path& path, const fs::path& logTo, const fs::path& fileTo) {
        const auto store = Open(path);
        store->SetInt("currentScore", 7);
        store->SetInt("field_0_19", 0);
        // The flush puts the changes into the log. The copies must be taken while the store is
        // open, because closing it would fold the log into the file and remove it.
        store->Flush();
        // With a copy of the file, the log below has its own database beside it. Without one, the
        // player's file stays and the log is a stranger to it.
        if (!fileTo.empty()) fs::copy_file(path, fileTo, fs::copy_options::overwrite_existing);
        fs::copy_file(path.string() + "-wal", logTo, fs::copy_options::overwrite_existing);
    };
    struct Case {
        const char* label;
        std::function<void()> make;
        int score;     // what the store holds once open
        bool foreign;  // the log is moved aside, and said so
    };
    const Case cases[] = {
        {"the file's own log, of a run killed during play",
         [&] {
             // The killed run starts from a copy of the player's file, and its file and log come
             // back together over the original. The result is what a crash leaves: 1200 in the
             // older state and 7 in the log.
             makePlayersFile();
             const fs::path elsewhere = folder / "elsewhere.db";
             fs::copy_file(file, elsewhere);
             killedRun(elsewhere, log(), file);
         },
         7, false},
        {"a new file's log, of a run killed at its first save",
         [&] { killedRun(folder / "new.db", log(), file); }, 7, false},
        {"another store's log", [&] {
             makePlayersFile();
             killedRun(folder / "other.db", log(), {});
         },
         1200, true},
        {"another program's log",
         [&] {
             makePlayersFile();
             OtherConnection program(folder / "program.db");
             // Puts the program's writes into a log of its own. That log describes a table of the
             // same shape, so if it were applied the score would quietly become 7 instead of
             // causing an error.
             program.Run("PRAGMA journal_mode=WAL");
             program.Run(kStoreTable);
             program.Run("INSERT INTO preferences VALUES ('currentScore', 'int', 7)");
             fs::copy_file(folder / "program.db-wal", log());
         },
         1200, true},
        {"another database's shared index", [&] {
             makePlayersFile();
             OtherConnection program(folder / "program.db");
             program.Run("PRAGMA journal_mode=WAL");
             program.Run("CREATE TABLE t (x)");
             program.Run("INSERT INTO t VALUES (1)");
             // Just the shared index is foreign here, without a log. It can be rebuilt, so the
             // store replaces it without a warning.
             fs::copy_file(folder / "program.db-shm", fs::path(file.string() + "-shm"));
         },
         1200, false},
        {"an empty log", [&] {
             makePlayersFile();
             WriteBytes(log(), "");
         },
         1200, false},
        {"bytes that are no log", [&] {
             makePlayersFile();
             // Bytes that do not form a log hold nothing that could be applied or rescued, so they
             // are dropped without a message, and the file's own values count.
             WriteBytes(log(), std::string(5000, 'x'));
         },
         1200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        // A new folder for each case, so that no log or aside file of the one before can change
        // the result or the number in the expected name.
        SetUp();
        c.make();
        // Taken before the store opens, as opening may move, apply or remove the log. The case
        // without a log gives an empty string, which is not compared.
        const std::string logBytes = ReadBytes(log());
        warnings.clear();
        {
            const auto store = Open();
            EXPECT_EQ(store->GetInt("currentScore"), c.score);
            // The two values change together: 7 goes with 0 and 1200 with 13. A mixture of file
            // and log would fail on one of them.
            EXPECT_EQ(store->GetInt("field_0_19"), c.score == 7 ? 0 : 13);
            EXPECT_TRUE(store->TakeConditions().empty());
        }
        if (c.foreign) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], log().string() + " is the write-ahead log of another database, not of " +
                                       file.string() + "; it was moved to " + log().string() +
                                       ".damaged-1 and the preferences are read from the file as it was");
            EXPECT_EQ(ReadBytes(log().string() + ".damaged-1"), logBytes);
        } else {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
            EXPECT_FALSE(fs::exists(log().string() + ".damaged-1"));
        }
        // Opened once more after a normal close, to show that the chosen values are in the file
        // itself and do not depend on the log any longer.
        EXPECT_EQ(Open()->GetInt("currentScore"), c.score) << "kept";
    }
}

// What stands where SQLite keeps the log and its shared index, and is no file of the store's (a
// folder, a link), made SQLite refuse the store: it goes aside, and the file is read as it was.
TEST_F(SqlitePreferenceStoreTest, AFolderOrALinkWhereTheLogBelongsIsMovedAside) {
    struct Case {
        const char* journal;
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"-wal", "a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"-wal", "a link", [](const fs::path& p) { fs::create_symlink("elsewhere", p); }},
        {"-shm", "a link", [](const fs::path& p) { fs::create_symlink("elsewhere", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.journal) + " " + c.what);
        TearDown();
        SetUp();
        // Saved and closed within the statement, so no log or index is left and their names are
        // free for the folder or link made next.
        Open()->SetInt("bestResult", 5);
        const fs::path journal = file.string() + c.journal;
        c.make(journal);
        warnings.clear();
        EXPECT_EQ(Open()->GetInt("bestResult"), 5);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], journal.string() + " is " + c.what + ", not a file of " + file.string() +
                                   "'s; it was moved to " + journal.string() + ".damaged-1");
        // The links lead nowhere, so a check that follows them would report that nothing exists.
        // symlink_status looks at the link itself.
        EXPECT_TRUE(fs::exists(fs::symlink_status(journal.string() + ".damaged-1")));
    }
}

// ---- another running game on the file -----------------------------------------------------------

// A file that another running game uses is never moved aside, even when it looks damaged now.
TEST_F(SqlitePreferenceStoreTest, AFileInUseByARunningGameIsNeverMovedAside) {
    auto running = Open();
    running->SetInt("bestResult", 5);
    running->Flush();
    // Added behind the running store's back, so the file now fails the check made at opening
    // although the first game still works with it.
    OtherConnection(file).Run("CREATE TRIGGER refuse BEFORE UPDATE ON preferences BEGIN SELECT RAISE(ABORT, 'no'); END");
    // Moving the file away would leave the running game saving into the aside file, so the second
    // start is refused with an error instead.
    const std::string error = Refusal(file);
    EXPECT_NE(error.find("it cannot be used (it holds the \"trigger\" \"refuse\" beside the preferences), and another "
                         "running game uses it: it is left as it is"),
              std::string::npos)
        << error;
    EXPECT_FALSE(fs::exists(Aside(1)));
    running.reset();
    // Once it ends, the file is no store's: the next start moves it aside, and no lock is left.
    Open()->SetInt("bestResult", 6);
    EXPECT_TRUE(fs::exists(Aside(1)));
    // The lock file is gone once the last store is closed, so a later start is not told of a game
    // that has ended.
    EXPECT_FALSE(fs::exists(file.string() + ".lock"));
}

// The file replaced while the game runs (a copy put back, a folder synchronised from elsewhere):
// what the game changes from then on goes into the file now there, which keeps its own values.
TEST_F(SqlitePreferenceStoreTest, AFileReplacedWhileTheGameRunsGetsTheChangesFromThen) {
    struct Case {
        const char* label;
        bool replaced;  // else removed
    };
    for (const Case c : {Case{"replaced by a copy", true}, Case{"removed", false}}) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        const auto store = Open();
        store->SetInt("bestResult", 5);
        // Puts bestResult into the file that is about to disappear. It then counts as saved, which
        // is why it does not turn up in the new file below.
        store->Flush();
        if (c.replaced) {
            Open(folder / "backup.db")->SetString("language", "DE");
            // The rename gives the name to another file, while the open store still holds the old
            // one. Without a check by the store, its next save would go into a file that no name
            // leads to.
            fs::rename(folder / "backup.db", file);
        } else {
            fs::remove(file);
        }
        warnings.clear();
        store->SetInt("isSound", 1);
        // This save is the first one after the change, so the store must notice it here. The
        // second value is left for Close, and together they may give one warning.
        store->Flush();
        store->SetInt("isMusic", 0);
        store->Close();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], file.string() + " was replaced or removed while the game ran; what changes from now on "
                                               "is saved into the file now there (the log of the file it replaced was "
                                               "moved to " + file.string() + "-wal.damaged-1)");
        EXPECT_EQ(store->GetInt("bestResult"), 5) << "the game's values stay as they were";
        const auto later = Open();
        EXPECT_EQ(later->GetString("language"), c.replaced ? "DE" : "");
        EXPECT_EQ(later->GetInt("isSound"), 1);
        // HasKey is needed, because the saved value is 0 and GetInt gives 0 for a missing key too.
        EXPECT_TRUE(later->HasKey("isMusic"));
        // Old values are not copied over: the file that was put back keeps its own, and receives
        // just what changed after the store noticed it.
        EXPECT_FALSE(later->HasKey("bestResult"));
    }
}

// A row larger than any preference (a tool's, an attack's) would be read whole by every write that
// passes it: the file is moved aside, and what it holds that can be used goes on in a new store.
TEST_F(SqlitePreferenceStoreTest, AFileWithARowLargerThanAnyPreferenceGoesOnInANewStore) {
    {
        OtherConnection maker(file);
        maker.Run(kStoreTable);
        maker.Run("INSERT INTO preferences VALUES ('bestResult', 'int', 1500), ('language', 'text', 'TR'), "
                  "('huge', 'text', printf('%.*c', 3000000, 'x'))");
    }
    {
        const auto store = Open();
        EXPECT_EQ(store->GetInt("bestResult"), 1500);
        // The oversized row is left out of the new store, and the two usable ones go on. Since the
        // player's settings survive, no condition is raised, in contrast to a damaged file.
        EXPECT_FALSE(store->HasKey("huge"));
        EXPECT_TRUE(store->TakeConditions().empty()) << "nothing of the player's is lost";
    }
    ASSERT_EQ(warnings.size(), 1u) << warnings.back();
    EXPECT_EQ(warnings[0], file.string() + " cannot be used (it holds a row of 3000004 bytes, more than a preference "
                                           "holds); it was moved to " + Aside(1).string() +
                               " and the preferences it holds go on in a new store");
    // Nothing is cut from the old file: the large value is still there in full length for whoever
    // wants it.
    EXPECT_EQ(OtherConnection(Aside(1)).Number("SELECT length(value) FROM preferences WHERE key = 'huge'"), 3000000);
    const auto later = Open();
    EXPECT_EQ(later->GetString("language"), "TR");
    EXPECT_EQ(later->Entries().size(), 2u);
}

// A link to the store: the store is where the link leads, one with the store named without it.
TEST_F(SqlitePreferenceStoreTest, AStoreReachedThroughALinkIsTheStoreItLeadsTo) {
    fs::create_directory(folder / "real");
    const fs::path target = folder / "real" / "prefs.db";
    Open(target)->SetInt("bestResult", 5);
    const fs::path link = folder / "link.db";
    fs::create_symlink(target, link);
    const auto throughLink = Open(link);
    EXPECT_EQ(throughLink->GetInt("bestResult"), 5);
    throughLink->SetInt("isSound", 1);
    // Saved while the store stays open, so that the store opened next by the real path can read
    // the value from the shared file.
    throughLink->Flush();
    const auto direct = Open(target);
    // The second store is told that the file is in use, although the paths differ. Stores that
    // went by the name given would not notice each other here.
    EXPECT_EQ(direct->TakeConditions(), std::vector{platform::StoreCondition::InUse});
    EXPECT_EQ(direct->GetInt("isSound"), 1);
    // The link must still be a link. A store that replaced it with a file would separate the two
    // names.
    EXPECT_TRUE(fs::is_symlink(link));
}

// A program stopped while it held the turn at the lock (stopped in a debugger, frozen) keeps no game
// from starting: after a while the store opens without its turn, and says so.
TEST_F(SqlitePreferenceStoreTest, ALockHeldForLongByAnotherProgramKeepsNoGameFromStarting) {
    Open()->SetInt("bestResult", 5);
    const std::string lockPath = file.string() + ".lock";
    const int holder = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(holder, 0);
    // The braces clear the whole structure, which F_OFD_SETLK needs, as it demands a process id of
    // 0.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // every byte
    // This kind of lock belongs to the open file and not to the process, so it stands in the
    // store's way although both are in one process. An ordinary fcntl lock would not, as a process
    // does not conflict with itself.
    ASSERT_EQ(::fcntl(holder, F_OFD_SETLK, &lock), 0);
    settings.lockWaitMilliseconds = 50;
    {
        const auto store = Open();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("bestResult"), 5);
        store->SetInt("bestResult", 6);
    }
    ::close(holder);
    // The first warning is about the lock. Others may follow it, so the number is not checked.
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings[0], lockPath + " has been held by another program for long; the preferences are opened "
                                      "without waiting for it");
    // The value saved without the turn at the lock is in the file, and the store opens normally
    // now that the holder has let go.
    EXPECT_EQ(Open()->GetInt("bestResult"), 6);
}

// A folder or a link where the lock belongs is left as it is (a link is never followed to write):
// the store opens and works, and says once that a second game would go unnoticed.
TEST_F(SqlitePreferenceStoreTest, AFolderOrALinkWhereTheLockBelongsIsLeftAndSaid) {
    const std::string lockPath = file.string() + ".lock";
    const fs::path target = file.parent_path() / "elsewhere";
    WriteBytes(target, "the player's");
    for (const bool folder : {true, false}) {
        warnings.clear();
        // The rounds share one folder, so the first round's obstacle is cleared here. Given a
        // link, remove_all removes the link and leaves its target alone.
        fs::remove_all(lockPath);
        if (folder) {
            fs::create_directory(lockPath);
        } else {
            fs::create_symlink(target, lockPath);
        }
        {
            const auto store = Open();
            ASSERT_NE(store, nullptr);
            // A different value in each round, so the second cannot pass on what the first one
            // saved.
            store->SetInt("bestResult", folder ? 1 : 2);
        }
        ASSERT_EQ(warnings.size(), 1u) << (folder ? "folder" : "link");
        EXPECT_EQ(warnings[0], lockPath + " is not a plain file, so another game using these preferences at the "
                                          "same time would not be noticed; it is left as it is");
        EXPECT_EQ(Open()->GetInt("bestResult"), folder ? 1 : 2);
        // The obstacle is looked at without following it: still a folder in the first round, and
        // not turned into one in the second.
        EXPECT_EQ(folder, fs::is_directory(fs::symlink_status(lockPath)));
    }
    std::ifstream kept(target);
    // Opening the lock through the link could have created, emptied or written this file. Its text
    // shows that this did not happen.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the player's");
}

// ---- rows that cannot be used -----------------------------------------------------------------

class BadRowsTest : public SqlitePreferenceStoreTest {
protected:
    // A store holding `good` = 7 and the rows of `values` (SQL tuples).
    void MakeStore(const std::vector<std::string>& values) {
        // Written with plain SQL, because the store's own setters cannot produce rows whose type
        // and value disagree.
        OtherConnection maker(file);
        maker.Run("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID");
        maker.Run("INSERT INTO preferences VALUES ('good', 'int', 7)");
        for (const std::string& row : values) maker.Run("INSERT INTO preferences VALUES " + row);
    }
};

TEST_F(BadRowsTest, EachKindOfUnusableRowIsSkippedAndNamed) {
    struct Case {
        const char* row;
        const char* says;
    };
    // The value column has no declared type, so SQLite keeps '12' as text and does not turn it
    // into a number. The bytes 6b 65 79 spell "key" as a BLOB, and in 6b ff the second byte is not
    // valid in UTF-8. 99999999999 is beyond an int and 1e300 beyond a float.
    const Case cases[] = {
        {"('flag', 'bool', 1)", "\"flag\" (unknown type \"bool\")"},
        {"('score', 'int', '12')", "\"score\" (type int but a TEXT value \"12\")"},
        {"('score', 'int', 2.5)", "\"score\" (type int but a REAL value 2.5)"},
        {"('score', 'int', 99999999999)", "\"score\" (type int but 99999999999 is out of range)"},
        {"('delay', 'float', 'slow')", "\"delay\" (type float but a TEXT value \"slow\")"},
        {"('delay', 'float', x'00')", "\"delay\" (type float but a BLOB value \"\\x00\")"},
        {"('delay', 'float', 1e300)", "\"delay\" (type float but 1e+300 is out of range)"},
        {"('language', 'text', 5)", "\"language\" (type text but a INTEGER value 5)"},
        {"('language', 'text', NULL)", "\"language\" (type text but a NULL value)"},
        {"(x'6b6579', 'int', 1)", "\"key\" (a key that is BLOB, not text)"},
        {"(CAST(x'6bff' AS TEXT), 'int', 1)", "\"k\\xFF\" (a key that is not UTF-8)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        fs::remove(file);
        MakeStore({c.row});
        warnings.clear();
        const auto store = Open();
        EXPECT_EQ(store->GetInt("good"), 7);
        // One entry, the good one: the skipped row must not appear under its key with an empty or
        // converted value.
        EXPECT_EQ(store->Entries().size(), 1u);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], file.string() + ": skipped 1 row that cannot be used: " + c.says);
    }
}

TEST_F(BadRowsTest, TheWarningIsOneLineOfEscapedTextAndTheRowsStayInTheFile) {
    // The first key would clear the screen and set the title of a terminal, the second is 300
    // characters long, and the third holds U+202E, which turns the reading direction. Each must be
    // harmless in the one line that reports them.
    MakeStore({
        "(char(27) || '[2J' || char(27) || ']0;title' || char(7), 'int', 'x' || char(13))",
        "(printf('%.300c', 'k'), 'weird', 1)",
        "('bidi ' || char(8238) || 'txet', 'int', 'a')",
        "('score', 'int', '1')",
        "('delay', 'float', 'slow')",
        "('language', 'text', 5)",
        "('flag', 'bool', 1)",
    });
    {
        const auto store = Open();
        EXPECT_EQ(store->GetInt("good"), 7);
        // The change makes the store write to the file, so the count below shows that a save
        // leaves the unusable rows alone.
        store->SetInt("good", 8);
    }
    ASSERT_EQ(warnings.size(), 1u);
    const std::string& warning = warnings[0];
    EXPECT_NE(warning.find("skipped 7 rows that cannot be used"), std::string::npos) << warning;
    // Five rows are named and the other two only counted, which gives the seven and keeps the line
    // short however many bad rows there are.
    EXPECT_NE(warning.find("; and 2 more"), std::string::npos) << warning;
    EXPECT_NE(warning.find("\"\\x1B[2J\\x1B]0;title\\x07\" (type int but a TEXT value \"x\\r\")"), std::string::npos)
        << warning;
    EXPECT_NE(warning.find("\"bidi \\xE2\\x80\\xAEtxet\""), std::string::npos) << warning;
    EXPECT_NE(warning.find("\"kkkkkkkkkkkkkkkkkkkkkkkk\"... (unknown type \"weird\")"), std::string::npos) << warning;
    EXPECT_LT(warning.size(), 500u);
    // The cast matters where char is signed: bytes from 0x80 up would be negative there, pass as
    // less than 0x20, and fail the test on correct UTF-8.
    for (const char byte : warning) EXPECT_FALSE(static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) << warning;
    EXPECT_TRUE(platform::IsValidUtf8(warning));

    OtherConnection other(file);  // skipped, not removed; the changed row is written
    // Seven unusable rows and the good one make eight. The 8 in the next check is the new value of
    // "good" and has nothing to do with this count.
    EXPECT_EQ(other.Number("SELECT count(*) FROM preferences"), 8);
    EXPECT_EQ(other.Number("SELECT value FROM preferences WHERE key = 'good'"), 8);
}

// ---- paths that cannot hold a store ------------------------------------------------------------

TEST_F(SqlitePreferenceStoreTest, APathThatCannotHoldAStoreIsRefusedAndLeftAsItIs) {
    // Root may write whatever the permission bits say, so the cases built on them would open a
    // store instead of being refused.
    const bool isRoot = ::geteuid() == 0;
    struct Case {
        const char* label;
        std::function<fs::path(const fs::path& folder)> make;  // returns the path to give
        const char* says;
        bool onlyWithoutRoot;  // permission bits do not stop root
    };
    const Case cases[] = {
        {"a folder",
         [](const fs::path& f) {
             fs::create_directory(f / "prefs.db");
             // The file inside makes the folder one that holds something, so replacing or removing
             // it would be a loss.
             WriteBytes(f / "prefs.db" / "inside", "kept");
             return f / "prefs.db";
         },
         "it is a folder", false},
        {"in a missing folder", [](const fs::path& f) { return f / "missing" / "deeper" / "prefs.db"; },
         "/missing/deeper does not exist", false},
        {"in a file", [](const fs::path& f) {
             WriteBytes(f / "blocker", "a file");
             return f / "blocker" / "prefs.db";
         },
         "/blocker is not a folder", false},
        {"not a regular file", [](const fs::path&) { return fs::path("/dev/null"); }, "it is not a regular file",
         false},
        {"in a missing folder of /proc", [](const fs::path&) { return fs::path("/proc/stackfall-test/prefs.db"); },
         "the folder /proc/stackfall-test does not exist", false},
        {"new in /proc", [](const fs::path&) { return fs::path("/proc/stackfall-prefs.db"); },
         "cannot ", false},  // root: cannot create it; others: cannot write in its folder
        {"read-only in /proc", [](const fs::path&) { return fs::path("/proc/sys/kernel/ostype"); },
         "cannot write it", false},
        {"a read-only file",
         [](const fs::path& f) {
             WriteBytes(f / "prefs.db", "");
             // An empty file is otherwise accepted as a new store, so the missing write permission
             // is the one reason for the refusal.
             fs::permissions(f / "prefs.db", fs::perms::owner_read);
             return f / "prefs.db";
         },
         "cannot write it (Permission denied)", true},
        {"in a read-only folder",
         [](const fs::path& f) {
             fs::create_directory(f / "locked");
             WriteBytes(f / "locked" / "prefs.db", "");
             // The file itself may be written, but its folder takes no new entries, and SQLite has
             // to create its journal files there.
             fs::permissions(f / "locked", fs::perms::owner_read | fs::perms::owner_exec);
             return f / "locked" / "prefs.db";
         },
         "cannot write in its folder", true},
        {"new in a read-only folder",
         [](const fs::path& f) {
             fs::create_directory(f / "locked new");
             fs::permissions(f / "locked new", fs::perms::owner_read | fs::perms::owner_exec);
             return f / "locked new" / "prefs.db";
         },
         "cannot write in its folder", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.onlyWithoutRoot && isRoot) continue;
        TearDown();
        SetUp();
        const fs::path path = c.make(folder);
        const std::vector<fs::path> before = FolderContents();
        const std::string error = Refusal(path);
        // Searching backwards from position 0 can match at the start alone, so this checks that
        // the message begins with the path before the reason follows.
        EXPECT_EQ(error.rfind("cannot keep the preferences in " + path.string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // A refused path must leave no trace: no new file, no lock and nothing moved aside.
        EXPECT_EQ(FolderContents(), before);
        EXPECT_TRUE(warnings.empty());
    }
    // What stood there is as it was.
    TearDown();
    SetUp();
    fs::create_directory(folder / "prefs.db");
    WriteBytes(folder / "prefs.db" / "inside", "kept");
    // Repeated outside the loop because the listing there shows names at the top level and would
    // not notice that the folder's contents had changed.
    Refusal(folder / "prefs.db");
    EXPECT_TRUE(fs::is_directory(folder / "prefs.db"));
    EXPECT_EQ(ReadBytes(folder / "prefs.db" / "inside"), "kept");
    EXPECT_FALSE(fs::exists("/proc/stackfall-test"));
}

}  // namespace

namespace {

// A file the game cannot write (a read-only folder, a full disk) is still read: the values it holds,
// and nothing is written into it.
TEST_F(SqlitePreferenceStoreTest, ReadIntoReadsTheValuesAndWritesNothing) {
    {
        const auto store = Open();
        store->SetInt("bestResult", 1500);
        store->SetFloat("timeMoveDelay", 0.75f);
        store->SetString("language", "DE");
        store->Flush();
        // The unusable row is added by the second connection after the store has opened, so the
        // store neither reads it nor warns of it.
        OtherConnection other(file);
        other.Run("INSERT INTO preferences VALUES ('flag', 'bool', 1)");  // a row that cannot be used
        store->Close();
    }
    // Both connections are closed by now, so the log has been folded into the file and its bytes
    // stand still for the comparison below.
    const std::string bytes = ReadBytes(file);
    platform::MemoryPreferenceStore into;
    std::string error;
    ASSERT_TRUE(SqlitePreferenceStore::ReadInto(file.string(), into, error)) << error;
    EXPECT_EQ(into.GetInt("bestResult"), 1500);
    EXPECT_EQ(into.GetFloat("timeMoveDelay"), 0.75f);
    EXPECT_EQ(into.GetString("language"), "DE");
    // The bad row is left out of what is read but does not make the reading fail.
    EXPECT_FALSE(into.HasKey("flag"));
    // Equal bytes show that reading did not convert, repair or mark the file, which matters where
    // it cannot be written.
    EXPECT_EQ(ReadBytes(file), bytes);

    platform::MemoryPreferenceStore none;
    WriteBytes(folder / "text.db", "not a database at all, just text");
    EXPECT_FALSE(SqlitePreferenceStore::ReadInto((folder / "text.db").string(), none, error));
    // Unlike Open, ReadInto does not start afresh on such a file: it returns false and leaves the
    // receiving store as empty as it was.
    EXPECT_TRUE(none.Entries().empty());
}

}  // namespace
