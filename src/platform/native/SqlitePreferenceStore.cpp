#include "platform/native/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/TextExcerpt.h"

namespace platform {

namespace {

// A path in a sentence (after "in", before ": ..."): escaped and cut, without quotes.
std::string ShownPath(const std::string& path) { return Excerpt(path, kPathExcerptLength); }

namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kSelectRows = "SELECT key, type, value FROM preferences";
constexpr const char* kSelectColumns = "SELECT name, pk FROM pragma_table_info('preferences') ORDER BY cid";
constexpr const char* kCountOtherTables =
    "SELECT count(*) FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite%'";
constexpr const char* kTypeInt = "int";
constexpr const char* kTypeFloat = "float";
constexpr const char* kTypeText = "text";
constexpr std::size_t kSkippedRowsShown = 5;
constexpr std::size_t kValueExcerptLength = 24;
constexpr int kMostAsideFiles = 1000;

std::string ErrnoText(int error) { return std::strerror(error); }

// SQLite's words for the last error, with the system's when a system call failed.
std::string ErrorText(sqlite3* database) {
    std::string text = sqlite3_errmsg(database);
    const int primary = sqlite3_extended_errcode(database) & 0xFF;
    const int systemError = sqlite3_system_errno(database);
    if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && systemError != 0) {
        text += ": " + ErrnoText(systemError);
    }
    return text;
}

bool IsDamage(int resultCode) {
    const int primary = resultCode & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// ---- the path --------------------------------------------------------------------------------

std::string FolderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// Why `path` cannot hold a store, or nothing. Looks only: makes, opens and changes nothing (an open
// and close of a file another store of this process has open would drop that store's locks).
std::string PathProblem(const std::string& path) {
    if (path.empty()) return "the file name is empty";
    std::error_code code;
    const fs::file_status status = fs::status(path, code);
    if (fs::is_directory(status)) return "it is a folder";
    if (status.type() == fs::file_type::none) return "cannot look at it (" + code.message() + ")";
    const std::string folder = FolderOf(path);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) return "it is not a regular file";
        if (::access(path.c_str(), W_OK) != 0) return "cannot write it (" + ErrnoText(errno) + ")";
    } else {
        const fs::file_status folderStatus = fs::status(folder, code);
        if (folderStatus.type() == fs::file_type::none) {
            return "cannot look at the folder " + ShownPath(folder) + " (" + code.message() + ")";
        }
        if (!fs::exists(folderStatus)) return "the folder " + ShownPath(folder) + " does not exist";
        if (!fs::is_directory(folderStatus)) return ShownPath(folder) + " is not a folder";
    }
    // SQLite keeps its write-ahead log and its shared index beside the file.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return "cannot write in its folder " + ShownPath(folder) + " (" + ErrnoText(errno) + ")";
    }
    return {};
}

// Makes an empty file at `path` when there is none (SQLite takes an empty file for an empty
// database). Returns why it could not, or nothing.
std::string CreateIfMissing(const std::string& path) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file >= 0) {
        ::close(file);
        return {};
    }
    const int error = errno;
    return error == EEXIST ? std::string() : "cannot create it (" + ErrnoText(error) + ")";
}

// Renames `from` to `to` unless `to` exists. Returns 0 or the errno: EEXIST when `to` exists,
// ENOENT when `from` does not.
int MoveWithoutReplacing(const std::string& from, const std::string& to) {
    // A hard link never replaces a file; where the file system has none, rename after a look.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0) return 0;
        const int error = errno;
        ::unlink(to.c_str());
        return error;
    }
    const int linkError = errno;
    if (linkError == EEXIST || linkError == ENOENT) return linkError;
    struct stat info;
    if (::lstat(to.c_str(), &info) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Moves the file at `path`, and the journal files beside it, to the first free `path.damaged-N`.
// Returns why it could not, or nothing, with `aside` the new name.
std::string MoveAside(const std::string& path, std::string& aside) {
    for (int number = 1; number <= kMostAsideFiles; ++number) {
        const std::string candidate = path + ".damaged-" + std::to_string(number);
        const int error = MoveWithoutReplacing(path, candidate);
        if (error == EEXIST) continue;
        if (error != 0) return ErrnoText(error);
        aside = candidate;
        for (const char* journal : {"-wal", "-shm", "-journal"}) {
            MoveWithoutReplacing(path + journal, candidate + journal);  // most are not there
        }
        return {};
    }
    return "there are " + std::to_string(kMostAsideFiles) + " damaged copies beside it already";
}

std::string Refusal(const std::string& path, const std::string& problem) {
    return "cannot keep the preferences in " + ShownPath(path) + ": " + problem;
}

// ---- reading rows ----------------------------------------------------------------------------

std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const void* bytes = sqlite3_column_blob(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    return bytes != nullptr ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size))
                            : std::string();
}

const char* SqlTypeName(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "INTEGER";
        case SQLITE_FLOAT: return "REAL";
        case SQLITE_TEXT: return "TEXT";
        case SQLITE_BLOB: return "BLOB";
        default: return "NULL";
    }
}

// A stored value as a message shows it: numbers as numbers, texts and bytes quoted and escaped.
std::string ValueExcerpt(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: return std::to_string(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT: {
            char text[32];
            std::snprintf(text, sizeof text, "%.9g", sqlite3_column_double(statement, column));
            return text;
        }
        case SQLITE_NULL: return "NULL";
        default: return QuotedExcerpt(ColumnBytes(statement, column), kValueExcerptLength);
    }
}

std::string WrongSqlType(const char* type, sqlite3_stmt* statement) {
    const int valueType = sqlite3_column_type(statement, 2);
    // Appended piece by piece: GCC 12 at -O3 takes a chained concatenation here for an overlap.
    std::string text = std::string("type ") + type;
    text += " but a ";
    text += SqlTypeName(valueType);
    text += " value";
    if (valueType != SQLITE_NULL) {
        text += ' ';
        text += ValueExcerpt(statement, 2);
    }
    return text;
}

std::string OutOfRange(const char* type, sqlite3_stmt* statement) {
    return std::string("type ") + type + " but " + ValueExcerpt(statement, 2) + " is out of range";
}

// The value of the current row of kSelectRows, or why it cannot be used.
std::string ReadValue(sqlite3_stmt* statement, PreferenceValue& value) {
    const std::string type = ColumnBytes(statement, 1);
    const int valueType = sqlite3_column_type(statement, 2);
    if (type == kTypeInt) {
        if (valueType != SQLITE_INTEGER) return WrongSqlType(kTypeInt, statement);
        const sqlite3_int64 number = sqlite3_column_int64(statement, 2);
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            return OutOfRange(kTypeInt, statement);
        }
        value = static_cast<int>(number);
    } else if (type == kTypeFloat) {
        if (valueType == SQLITE_NULL) {
            value = std::numeric_limits<float>::quiet_NaN();  // SQLite keeps a NaN as NULL
            return {};
        }
        if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) return WrongSqlType(kTypeFloat, statement);
        const double number = sqlite3_column_double(statement, 2);
        if (std::isfinite(number) && std::fabs(number) > static_cast<double>(FLT_MAX)) {
            return OutOfRange(kTypeFloat, statement);
        }
        value = static_cast<float>(number);
    } else if (type == kTypeText) {
        if (valueType != SQLITE_TEXT) return WrongSqlType(kTypeText, statement);
        value = ColumnBytes(statement, 2);
    } else {
        return "unknown type " + QuotedExcerpt(type, kValueExcerptLength);
    }
    return {};
}

// The key and value of the current row of kSelectRows, or why they cannot be used.
std::string ReadRow(sqlite3_stmt* statement, std::string& key, PreferenceValue& value) {
    key = ColumnBytes(statement, 0);
    const int keyType = sqlite3_column_type(statement, 0);
    if (keyType != SQLITE_TEXT) return std::string("a key that is ") + SqlTypeName(keyType) + ", not text";
    if (!IsValidUtf8(key)) return "a key that is not UTF-8";
    return ReadValue(statement, value);
}

std::string SkippedRowsWarning(const std::string& path, const std::vector<std::string>& shown, std::size_t count) {
    std::string warning = ShownPath(path) + ": skipped " + std::to_string(count) + (count == 1 ? " row" : " rows") +
                          " that cannot be used: ";
    for (std::size_t i = 0; i < shown.size(); ++i) warning += (i == 0 ? "" : "; ") + shown[i];
    if (count > shown.size()) warning += "; and " + std::to_string(count - shown.size()) + " more";
    return warning;
}

// ---- statements ------------------------------------------------------------------------------

// Runs SQL that returns no rows (or whose rows do not matter).
int Execute(sqlite3* database, const char* sql) { return sqlite3_exec(database, sql, nullptr, nullptr, nullptr); }

// Runs a query, handing each row to `onRow`. Returns SQLITE_DONE after the last row, else the error.
template <class OnRow>
int ForEachRow(sqlite3* database, const char* sql, const OnRow& onRow) {
    sqlite3_stmt* raw = nullptr;
    int result = sqlite3_prepare_v2(database, sql, -1, &raw, nullptr);
    if (result != SQLITE_OK) return result;
    while ((result = sqlite3_step(raw)) == SQLITE_ROW) onRow(raw);
    sqlite3_finalize(raw);
    return result;
}

void BindValue(sqlite3_stmt* statement, const PreferenceValue& value) {
    std::visit(
        [statement](const auto& held) {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, int>) {
                sqlite3_bind_text(statement, 2, kTypeInt, -1, SQLITE_STATIC);
                sqlite3_bind_int(statement, 3, held);
            } else if constexpr (std::is_same_v<Held, float>) {
                sqlite3_bind_text(statement, 2, kTypeFloat, -1, SQLITE_STATIC);
                sqlite3_bind_double(statement, 3, static_cast<double>(held));
            } else {
                sqlite3_bind_text(statement, 2, kTypeText, -1, SQLITE_STATIC);
                sqlite3_bind_text(statement, 3, held.data(), static_cast<int>(held.size()), SQLITE_STATIC);
            }
        },
        value);
}

}  // namespace

void SqlitePreferenceStore::DatabaseCloser::operator()(sqlite3* database) const { sqlite3_close_v2(database); }
void SqlitePreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqlitePreferenceStore::SqlitePreferenceStore(std::string path, WarningHandler warn, const SqliteStoreSettings& settings)
    : path_(std::move(path)), warn_(std::move(warn)), settings_(settings), retryPause_(settings.flushesBetweenRetries) {}

SqlitePreferenceStore::~SqlitePreferenceStore() { Close(); }

bool SqlitePreferenceStore::ReadInto(const std::string& path, MemoryPreferenceStore& into, std::string& error) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[static_cast<unsigned char>(c) >> 4];
            uri += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            uri += c;
        }
    }
    // Read-only first, which sees the latest commits still in the write-ahead log; where even that
    // needs a write (no room for SQLite's shared-memory file), the file alone as it stands.
    for (const char* mode : {"?mode=ro", "?mode=ro&immutable=1"}) {
        sqlite3* opened = nullptr;
        const int result =
            sqlite3_open_v2((uri + mode).c_str(), &opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        const Database database(opened);
        if (result != SQLITE_OK) {
            error = opened != nullptr ? ErrorText(opened) : sqlite3_errstr(result);
            continue;
        }
        std::vector<std::pair<std::string, PreferenceValue>> rows;
        const int read = ForEachRow(opened, kSelectRows, [&rows](sqlite3_stmt* row) {
            std::string key;
            PreferenceValue value;
            if (ReadRow(row, key, value).empty()) rows.emplace_back(std::move(key), std::move(value));
        });
        if (read != SQLITE_DONE) {
            error = ErrorText(opened);
            continue;
        }
        for (const auto& [key, value] : rows) {
            if (const int* number = std::get_if<int>(&value)) {
                into.SetInt(key, *number);
            } else if (const float* decimal = std::get_if<float>(&value)) {
                into.SetFloat(key, *decimal);
            } else {
                into.SetString(key, std::get<std::string>(value));
            }
        }
        return true;
    }
    return false;
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::string& path, WarningHandler warn,
                                                                   std::string& error,
                                                                   const SqliteStoreSettings& settings) {
    if (const std::string problem = PathProblem(path); !problem.empty()) {
        error = Refusal(path, problem);
        return nullptr;
    }
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(path, std::move(warn), settings));
    std::string reason;
    std::vector<std::string> notes;
    Attached attached = store->Attach(reason, notes);
    if (attached == Attached::Damaged) {
        store->Detach();
        std::string aside;
        if (const std::string problem = MoveAside(path, aside); !problem.empty()) {
            error = Refusal(path, "it cannot be used (" + reason + ") and cannot be moved aside (" + problem + ")");
            return nullptr;
        }
        store->Warn(ShownPath(path) + " cannot be used (" + reason + "); it was moved to " + ShownPath(aside) +
                    " and the preferences start afresh");
        store->ReportCondition(StoreCondition::Damaged);
        notes.clear();
        attached = store->Attach(reason, notes);
    }
    if (attached != Attached::Ready) {
        store->Detach();
        error = Refusal(path, reason);
        return nullptr;
    }
    for (const std::string& note : notes) store->Warn(note);
    return store;
}

SqlitePreferenceStore::Attached SqlitePreferenceStore::Attach(std::string& reason, std::vector<std::string>& notes) {
    values_.clear();
    reason = CreateIfMissing(path_);
    if (!reason.empty()) return Attached::Failed;
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(path_.c_str(), &opened, SQLITE_OPEN_READWRITE, nullptr);
    database_.reset(opened);
    if (result != SQLITE_OK) {
        reason = "cannot open it (" + (opened != nullptr ? ErrorText(opened) : sqlite3_errstr(result)) + ")";
        return Attached::Failed;
    }
    sqlite3_extended_result_codes(opened, 1);
    sqlite3_busy_timeout(opened, settings_.busyTimeoutMilliseconds);
    if (sqlite3_db_readonly(opened, "main") == 1) {
        reason = "cannot write it";
        return Attached::Failed;
    }
    // Until the file is known to be sound, closing must not write into it (SQLite folds its
    // write-ahead log into the file at the last close): a damaged file is moved aside as it is.
    sqlite3_db_config(opened, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    bool hasTable = false;
    Attached attached = Inspect(hasTable, reason);
    if (attached == Attached::Ready && hasTable) attached = LoadRows(reason, notes);
    if (attached == Attached::Ready) attached = Configure(hasTable, reason);
    return attached;
}

void SqlitePreferenceStore::Detach() {
    upsert_.reset();
    database_.reset();
}

SqlitePreferenceStore::Attached SqlitePreferenceStore::Failure(int resultCode, const char* doing,
                                                               std::string& reason) const {
    // Damage is told in SQLite's words ("file is not a database"); other failures say what failed.
    if (IsDamage(resultCode)) {
        reason = ErrorText(database_.get());
        return Attached::Damaged;
    }
    reason = std::string(doing) + ": " + ErrorText(database_.get());
    return Attached::Failed;
}

// Reads only: SQLite's quick check of every page, then the shape of the table (`hasTable` false
// when the file has no table yet).
SqlitePreferenceStore::Attached SqlitePreferenceStore::Inspect(bool& hasTable, std::string& reason) {
    sqlite3* const database = database_.get();
    std::string verdict;
    int result = ForEachRow(database, "PRAGMA quick_check(1)",
                            [&verdict](sqlite3_stmt* row) { verdict = ColumnBytes(row, 0); });
    // A header SQLite cannot read (its schema format spoilt: "unsupported file format") is damage
    // too; the check fails so before it reads a page.
    if ((result & 0xFF) == SQLITE_ERROR) {
        reason = ErrorText(database);
        return Attached::Damaged;
    }
    if (result != SQLITE_DONE) return Failure(result, "the check failed", reason);
    if (verdict != "ok") {
        reason = "SQLite's check says " + QuotedExcerpt(verdict, 80);
        return Attached::Damaged;
    }

    std::vector<std::string> columns;
    bool keyIsPrimary = false;
    result = ForEachRow(database, kSelectColumns, [&](sqlite3_stmt* row) {
        columns.push_back(ColumnBytes(row, 0));
        if (columns.size() == 1) keyIsPrimary = sqlite3_column_int(row, 1) == 1;
    });
    if (result != SQLITE_DONE) return Failure(result, "cannot read its tables", reason);
    hasTable = !columns.empty();
    if (!hasTable) return CheckHoldsNothingElse(reason);

    const std::vector<std::string> expected = {"key", "type", "value"};
    if (columns == expected && keyIsPrimary) return Attached::Ready;
    reason = "its table preferences has the columns (";
    for (std::size_t i = 0; i < columns.size(); ++i) reason += (i == 0 ? "" : ", ") + QuotedExcerpt(columns[i], 20);
    reason += keyIsPrimary ? ")" : ") with no key first";
    reason += ", not (key, type, value)";
    return Attached::Damaged;
}

// A database with tables of its own but no preference table belongs to something else.
SqlitePreferenceStore::Attached SqlitePreferenceStore::CheckHoldsNothingElse(std::string& reason) {
    int otherTables = 0;
    const int result = ForEachRow(database_.get(), kCountOtherTables,
                                  [&otherTables](sqlite3_stmt* row) { otherTables = sqlite3_column_int(row, 0); });
    if (result != SQLITE_DONE) return Failure(result, "cannot read its tables", reason);
    if (otherTables == 0) return Attached::Ready;
    reason = "it is a database with other tables and no preferences table";
    return Attached::Damaged;
}

SqlitePreferenceStore::Attached SqlitePreferenceStore::LoadRows(std::string& reason, std::vector<std::string>& notes) {
    std::vector<std::string> shown;
    std::size_t skipped = 0;
    const int result = ForEachRow(database_.get(), kSelectRows, [&](sqlite3_stmt* row) {
        std::string key;
        PreferenceValue value;
        const std::string problem = ReadRow(row, key, value);
        if (problem.empty()) {
            values_.insert_or_assign(std::move(key), std::move(value));
        } else if (++skipped <= kSkippedRowsShown) {
            shown.push_back(QuotedExcerpt(key, kValueExcerptLength) + " (" + problem + ")");
        }
    });
    if (result != SQLITE_DONE) return Failure(result, "cannot read its rows", reason);
    if (skipped > 0) notes.push_back(SkippedRowsWarning(path_, shown, skipped));
    return Attached::Ready;
}

// The first writes: the table when there is none, the journal mode; then the statement of Flush().
SqlitePreferenceStore::Attached SqlitePreferenceStore::Configure(bool hasTable, std::string& reason) {
    sqlite3* const database = database_.get();
    if (!hasTable) {
        const int result = Execute(database, kCreateTable);
        if (result != SQLITE_OK) return Failure(result, "cannot make the table", reason);
    }
    // WAL: a commit appends its pages to the write-ahead log and counts only once whole, so a crash
    // or a kill leaves the last whole commit; readers (the other copy of the game, a tool) and the
    // writer never block one another. synchronous=NORMAL: in WAL mode that is still atomic through
    // any crash of the game or the system, and a commit costs no wait for the disk (the log is
    // synced at checkpoints); only a power cut can take back the latest commits, each one whole.
    // FULL would stall the frame that saves on a disk sync, for nothing the game needs.
    int result = Execute(database, "PRAGMA journal_mode=WAL");
    if (result == SQLITE_OK) result = Execute(database, "PRAGMA synchronous=NORMAL");
    if (result != SQLITE_OK) return Failure(result, "cannot set the journal", reason);
    // Where the file system cannot share memory SQLite keeps its rollback journal: still atomic.
    sqlite3_db_config(database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    sqlite3_stmt* raw = nullptr;
    result = sqlite3_prepare_v3(database, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    upsert_.reset(raw);
    if (result != SQLITE_OK) return Failure(result, "cannot prepare the writes", reason);
    return Attached::Ready;
}

// ---- writing ---------------------------------------------------------------------------------

void SqlitePreferenceStore::Flush() {
    if (unsaved_.empty() || !database_) return;
    if (flushesUntilRetry_ > 0) {
        --flushesUntilRetry_;
        return;
    }
    CommitUnsaved();
}

bool SqlitePreferenceStore::Close() {
    if (!database_) return unsaved_.empty();
    const bool saved = CommitUnsaved();
    if (!saved) {
        Warn(std::to_string(unsaved_.size()) + " preferences changed since the last save are lost: " + ShownPath(path_) +
             " could not be written");
    }
    Detach();
    return saved;
}

bool SqlitePreferenceStore::CommitUnsaved() {
    SkipKeysThatAreNotUtf8();
    if (unsaved_.empty()) return true;
    std::string reason;
    if (Commit(reason)) {
        unsaved_.clear();
        failing_ = false;
        retryPause_ = settings_.flushesBetweenRetries;
        return true;
    }
    flushesUntilRetry_ = retryPause_;
    retryPause_ = std::min(retryPause_ * 2, settings_.maxFlushesBetweenRetries);
    if (!failing_) {
        failing_ = true;
        Warn("cannot save the preferences in " + ShownPath(path_) + " (" + reason +
             "); they are kept in memory and saved once it works again");
        ReportCondition(StoreCondition::NotSaved);
    }
    return false;
}

// A key is written only if it is UTF-8, as the file's keys must be to be read back.
void SqlitePreferenceStore::SkipKeysThatAreNotUtf8() {
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        if (IsValidUtf8(*it)) {
            ++it;
            continue;
        }
        Warn("the preference key " + QuotedExcerpt(*it, kValueExcerptLength) +
             " is not UTF-8 text: it is kept for this run only, not saved");
        it = unsaved_.erase(it);
    }
}

// One transaction for every unsaved key: all of them are written, or none.
bool SqlitePreferenceStore::Commit(std::string& reason) {
    sqlite3* const database = database_.get();
    if (Execute(database, "BEGIN IMMEDIATE") != SQLITE_OK) {
        reason = ErrorText(database);
        return false;
    }
    bool written = true;
    for (auto it = unsaved_.begin(); written && it != unsaved_.end(); ++it) written = WriteRow(*it);
    if (written) written = Execute(database, "COMMIT") == SQLITE_OK;
    if (written) return true;
    reason = ErrorText(database);
    if (sqlite3_get_autocommit(database) == 0) Execute(database, "ROLLBACK");
    return false;
}

bool SqlitePreferenceStore::WriteRow(const std::string& key) {
    sqlite3_stmt* const statement = upsert_.get();
    sqlite3_reset(statement);
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    BindValue(statement, values_.find(key)->second);
    return sqlite3_step(statement) == SQLITE_DONE;
}

void SqlitePreferenceStore::Warn(const std::string& warning) const {
    if (warn_) warn_(warning);
}

}  // namespace platform
