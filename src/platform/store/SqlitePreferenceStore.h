#pragma once
// The preference store in an SQLite database file, for the native builds (desktop and headless).
//
// The file holds one table:
//
//   CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID
//
// with one row per key: type 'int' and an INTEGER value, 'float' and a REAL value (an INTEGER reads
// as well; NULL is the not-a-number SQLite cannot keep), or 'text' and a TEXT value. Keys are UTF-8.
//
// Every value is kept in memory: reads never touch the file. Flush() writes the keys changed since
// the last commit, and only those, in ONE transaction, so a crash or a kill at any moment leaves the
// file as it was before that flush or after it, never with a part of it (a saved game written in one
// frame is there whole or not at all). Since each copy of the game writes only what it changed, two
// copies using one file at once lose none of each other's keys: a writer waits for the other's
// commit (busy timeout). Keys marked as one unit (WriteTogether: a saved game) are all written by
// the next flush, changed or not, and those of them this copy does not hold are removed from the
// file, so the file holds one copy's whole game, when another copy committed since this one last did
// (else the file holds this copy's unit already, and only its changed keys are written). When nothing changed,
// Flush() returns at once and runs no SQL. Every commit also writes the file's number (the header's
// user version), by which a write-ahead log found beside the file is told to be its own.
//
// An open store holds a shared lock in FILE.lock for its life; opening and closing take an
// exclusive one, so that two games starting at once take turns. A store opened while another
// running game holds the file says so (a warning, InUse); a file in use is never moved aside. A file
// replaced or removed while the store is open is followed: what changes from then on is committed
// into the file now at the path. A path that is a symbolic link is the file it leads to.
//
// A commit that fails is rolled back: the values stay in memory and are tried again after a pause of
// some flushes, growing while the failures last. The first failure is reported through the warning
// handler once, not again until a commit has worked, and noted for the player (NotSaved, once). Close() (and the destructor) commits what is
// left, whatever the pause.
//
// Opening never destroys anything of the player's:
//   - a path that is a folder, or whose folder does not exist, or that cannot be written (the file
//     or its folder, where SQLite keeps its write-ahead log) is refused: Open() returns nullptr and
//     says why; nothing is created, renamed or replaced;
//   - a write-ahead log beside the file that is not the file's (its commits lack the file's number),
//     found while no running game uses the file, is renamed aside to FILE-wal.damaged-N unapplied;
//   - a file that is not a database or is damaged (SQLite's quick check fails, the table has another
//     shape, anything stands beside the table: a trigger, an index, a view) is renamed aside to FILE.damaged-1 (or -2, -3 ... never over an earlier one, with its
//     journal files), one warning names both paths, the player is told (Damaged), and a new store
//     starts at FILE;
//   - a file with a row larger than a preference can be is renamed aside the same way, and what can
//     be used of it goes on in the new store;
//   - rows that cannot be used (unknown type, a value of another SQL type, a key that is not UTF-8
//     text) are skipped and left in the file as they are; one warning shows them, escaped.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/store/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

struct SqliteStoreSettings {
    // How long a commit waits for another connection's write to finish.
    int busyTimeoutMilliseconds = 1000;
    // After a failed commit, the flushes skipped before the next try; doubled after each further
    // failure up to `maxFlushesBetweenRetries`.
    int flushesBetweenRetries = 30;
    int maxFlushesBetweenRetries = 30 * 64;
    // How long opening or closing waits for another store's turn at the lock beside the file (a
    // store opens or closes in a moment; a program stopped in the middle would hold it for good).
    int lockWaitMilliseconds = 10000;
};

class SqlitePreferenceStore final : public MemoryPreferenceStore {
public:
    using WarningHandler = std::function<void(const std::string&)>;

    // The store at `path`, made when the file does not exist. Returns nullptr, with `error` a
    // sentence naming the path and the reason, when the path cannot hold a store. Warnings (a
    // damaged file moved aside, rows skipped) and later failures to save go to `warn`.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::string& path, WarningHandler warn,
                                                       std::string& error,
                                                       const SqliteStoreSettings& settings = {});
    // Reads the values the file at `path` holds into `into` without writing into it (for a file the
    // game cannot write: a read-only folder, a full disk), skipping the rows that cannot be used.
    // False, with `error` set, when it cannot be read.
    static bool ReadInto(const std::string& path, MemoryPreferenceStore& into, std::string& error);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    void Flush() override;
    void WriteTogether(const std::vector<std::string>& keys) override;
    // Commits what is left and closes the file; the values stay readable in memory. False, after a
    // warning, when some values could not be saved.
    bool Close();

    const std::string& Path() const { return path_; }
    // Keys changed since the last commit.
    std::size_t UnsavedCount() const { return unsaved_.size(); }

protected:
    void Changed(const std::string& key) override { unsaved_.insert(key); }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* database) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
    enum class Attached { Ready, Damaged, Failed };

    SqlitePreferenceStore(std::string path, WarningHandler warn, const SqliteStoreSettings& settings);

    // Opening: each step returns Ready, or Damaged / Failed with `reason` set; `notes` gathers the
    // warnings to give once the store is ready.
    Attached Attach(std::string& reason, std::vector<std::string>& notes);
    Attached Inspect(bool& hasTable, std::string& reason);
    Attached CheckHoldsNothingElse(std::string& reason);
    Attached CheckSchemaIsTheStores(std::string& reason);
    Attached LoadRows(std::string& reason, std::vector<std::string>& notes);
    Attached Configure(bool hasTable, std::string& reason);
    Attached Failure(int resultCode, const char* doing, std::string& reason) const;
    void Detach();
    std::string LockPath() const;
    // Moves a write-ahead log of another database found beside the file aside; false, with
    // `reason` set, when it is there and cannot be moved.
    bool SetAsideForeignLog(std::string& reason);
    void ReleaseLock();
    void RememberFile();
    bool FileWasReplaced() const;
    void FollowReplacedFile();

    bool CommitUnsaved();
    long long DataVersion();
    void SkipKeysThatAreNotUtf8();
    bool Commit(std::string& reason);
    bool WriteRow(const std::string& key);
    void Warn(const std::string& warning) const;

    const std::string path_;
    const WarningHandler warn_;
    const SqliteStoreSettings settings_;
    Database database_;
    Statement upsert_;
    Statement remove_;
    std::string writeFileId_;  // the statement that writes the file's number, in every commit
    int lockFile_ = -1;        // FILE.lock, open while the store is
    dev_t fileDevice_ = 0;     // the file the store opened
    ino_t fileNumber_ = 0;
    std::set<std::string, std::less<>> unsaved_;
    // The keys of the last unit to write (WriteTogether), written whole only when another copy of
    // the game committed meanwhile: else the file holds this copy's values of them already, and the
    // changed ones are among `unsaved_` (a landing's save on a large board writes a few cells, not
    // every one).
    std::vector<std::string> together_;
    long long dataVersion_ = -1;  // SQLite's data version after this store's last commit; -1: none yet
    // The values of a file that cannot be written into but can be read, for the store that replaces it.
    std::map<std::string, PreferenceValue, std::less<>> carried_;
    int flushesUntilRetry_ = 0;
    int retryPause_ = 0;
    bool failing_ = false;
};

}  // namespace platform
