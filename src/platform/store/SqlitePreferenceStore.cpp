#include "platform/store/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <time.h>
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
#include <random>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/services/TextExcerpt.h"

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
// The rows no larger than a preference can be (kLargestRow bytes): a larger one would be loaded
// whole by every write that passes it in the table, slowing each save by as much.
constexpr long long kLargestRow = 1 << 20;
#define STACKFALL_ROW_SIZE "length(CAST(key AS BLOB)) + ifnull(length(CAST(value AS BLOB)), 0)"
constexpr const char* kSelectRows =
    "SELECT key, type, value FROM preferences WHERE " STACKFALL_ROW_SIZE " <= 1048576";
constexpr const char* kSelectLargeRows =
    "SELECT count(*), max(" STACKFALL_ROW_SIZE ") FROM preferences WHERE " STACKFALL_ROW_SIZE " > 1048576";
#undef STACKFALL_ROW_SIZE
constexpr const char* kRemove = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kSelectColumns = "SELECT name, pk FROM pragma_table_info('preferences') ORDER BY cid";
// Every object of the file's schema: a store holds the table and nothing else (no trigger, index,
// view or other table beside it, and the table as made by kCreateTable, so no CHECK either).
constexpr const char* kSelectSchema = "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid";
constexpr const char* kSelectFileId = "PRAGMA user_version";
constexpr const char* kTypeInt = "int";
constexpr const char* kTypeFloat = "float";
constexpr const char* kTypeText = "text";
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
        // Gone since (another game starting moved it aside): its folder decides, as for a new file.
        if (::access(path.c_str(), W_OK) != 0 && errno != ENOENT) return "cannot write it (" + ErrnoText(errno) + ")";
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

// ---- the lock beside the file ---------------------------------------------------------------

// FILE.lock, beside the store, holds two locks of one byte each (open file description locks: each
// open of the lock file has its own, in one process as across processes, and closing one drops
// none of another's, nor any of SQLite's locks on the store):
//   - kInUseByte, shared, by every open store of FILE for its life: a store that finds it held
//     by another knows another running game uses FILE, and never moves FILE or its log aside;
//   - kOpeningByte, exclusive, while a store is opened (the file and its log checked, moved aside,
//     made) or closed: two games starting at once take turns, and neither opens a file that the
//     other is moving.
// The last store to close removes the lock file; an open that finds the file it locked removed
// meanwhile locks the new one.
constexpr off_t kInUseByte = 0;
constexpr off_t kOpeningByte = 1;
constexpr int kMostLockAttempts = 100;

// Takes (or, F_UNLCK, drops) the lock on `byte`, waiting up to `waitMilliseconds` for another
// holder: false when it could not, as when a stopped or hung program holds it.
bool LockByte(int file, short type, off_t byte, int waitMilliseconds) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    constexpr int kPauseMilliseconds = 5;
    for (int waited = 0; ::fcntl(file, F_OFD_SETLK, &lock) != 0;) {
        if (errno == EINTR) continue;
        if ((errno != EAGAIN && errno != EACCES) || waited >= waitMilliseconds) return false;
        const struct timespec pause {0, kPauseMilliseconds * 1000000L};
        ::nanosleep(&pause, nullptr);
        waited += kPauseMilliseconds;
    }
    return true;
}

// Whether another open of the lock file holds `byte`.
bool HeldByAnother(int file, off_t byte) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return ::fcntl(file, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

bool SameFile(int file, const std::string& path) {
    struct stat opened;
    struct stat named;
    return ::fstat(file, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// The lock file at `lockPath`, opened, with kOpeningByte held; -1 when there can be none (a lock
// file that cannot be made or opened, a file system without these locks), with `held` true when
// another held it for longer than `waitMilliseconds`.
int TakeOpeningLock(const std::string& lockPath, int waitMilliseconds, bool& held) {
    held = false;
    for (int attempt = 0; attempt < kMostLockAttempts; ++attempt) {
        const int file = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (file < 0) return -1;
        struct stat info;
        if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(file);
            return -1;
        }
        if (!LockByte(file, F_WRLCK, kOpeningByte, waitMilliseconds)) {
            held = errno == EAGAIN || errno == EACCES;
            ::close(file);
            return -1;
        }
        if (SameFile(file, lockPath)) return file;
        ::close(file);  // removed by a store that closed meanwhile
    }
    return -1;
}

// ---- the write-ahead log beside the file -----------------------------------------------------
//
// SQLite's log has no mark of the database it belongs to; the store gives its file one: a number of
// its own in the header's user version, written again by every commit of the store, so that every
// commit in a log of the store holds page 1 with that number. A log whose commits do not (another
// store's, left beside a file copied back; another program's) is not applied: it is moved aside.

constexpr std::uint32_t kLogMagic = 0x377f0682;
constexpr std::uint32_t kLogVersion = 3007000;
constexpr std::size_t kLogHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = 24;
constexpr std::size_t kFileIdOffset = 60;  // the user version in the database header

std::uint32_t BigEndian32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

std::uint32_t LittleEndian32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[3]} << 24) | (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[1]} << 8) |
           std::uint32_t{bytes[0]};
}

struct LogChecksum {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    bool operator==(const LogChecksum& other) const { return first == other.first && second == other.second; }
};

void AddToChecksum(LogChecksum& sum, const unsigned char* bytes, std::size_t size, bool bigEndian) {
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        const std::uint32_t x0 = bigEndian ? BigEndian32(bytes + i) : LittleEndian32(bytes + i);
        const std::uint32_t x1 = bigEndian ? BigEndian32(bytes + i + 4) : LittleEndian32(bytes + i + 4);
        sum.first += x0 + sum.second;
        sum.second += x1 + sum.first;
    }
}

LogChecksum StoredChecksum(const unsigned char* bytes) { return {BigEndian32(bytes), BigEndian32(bytes + 4)}; }

bool ReadAt(int file, unsigned char* into, std::size_t size, off_t at) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t read = ::pread(file, into + done, size - done, at + static_cast<off_t>(done));
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) return false;
        done += static_cast<std::size_t>(read);
    }
    return true;
}

enum class LogVerdict { NothingToApply, Belongs, Foreign };

// What SQLite would apply of the log at `logPath` (the frames up to the last commit whose salts and
// checksums hold), judged against the store's number `fileId`.
LogVerdict JudgeLog(const std::string& logPath, std::uint32_t fileId) {
    const int file = ::open(logPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (file < 0) return LogVerdict::NothingToApply;  // SQLite cannot read it either
    struct Closer {
        int file;
        ~Closer() { ::close(file); }
    } closer{file};
    unsigned char header[kLogHeaderSize];
    if (!ReadAt(file, header, sizeof header, 0)) return LogVerdict::NothingToApply;
    const std::uint32_t magic = BigEndian32(header);
    if ((magic & ~1u) != kLogMagic) return LogVerdict::NothingToApply;
    // A log of a version SQLite does not know makes it refuse the database: not the store's.
    if (BigEndian32(header + 4) != kLogVersion) return LogVerdict::Foreign;
    const bool bigEndian = (magic & 1u) != 0;
    const std::uint32_t pageSize = BigEndian32(header + 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return LogVerdict::NothingToApply;
    LogChecksum sum;
    AddToChecksum(sum, header, 24, bigEndian);
    if (!(sum == StoredChecksum(header + 24))) return LogVerdict::NothingToApply;

    std::vector<unsigned char> frame(kFrameHeaderSize + pageSize);
    bool committed = false;
    bool groupHasPage1 = false;
    bool groupIsForeign = false;
    for (off_t at = kLogHeaderSize; ReadAt(file, frame.data(), frame.size(), at);
         at += static_cast<off_t>(frame.size())) {
        const std::uint32_t page = BigEndian32(frame.data());
        if (page == 0 || std::memcmp(frame.data() + 8, header + 16, 8) != 0) break;
        LogChecksum next = sum;
        AddToChecksum(next, frame.data(), 8, bigEndian);
        AddToChecksum(next, frame.data() + kFrameHeaderSize, pageSize, bigEndian);
        if (!(next == StoredChecksum(frame.data() + 16))) break;
        sum = next;
        if (page == 1) {
            groupHasPage1 = true;
            if (BigEndian32(frame.data() + kFrameHeaderSize + kFileIdOffset) != fileId) groupIsForeign = true;
        }
        if (BigEndian32(frame.data() + 4) != 0) {  // a commit: the database's size after it
            if (groupIsForeign || !groupHasPage1) return LogVerdict::Foreign;
            committed = true;
            groupHasPage1 = false;
        }
    }
    return committed ? LogVerdict::Belongs : LogVerdict::NothingToApply;
}

// The store's number in the header of the file at `path` as it stands (without its log); 0 when it
// has none (a store of an earlier version of the game, an empty file, no database).
std::uint32_t FileIdOf(const std::string& path) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (file < 0) return 0;
    unsigned char header[100];
    const bool read = ReadAt(file, header, sizeof header, 0);
    ::close(file);
    if (!read || std::memcmp(header, "SQLite format 3", 16) != 0) return 0;
    return BigEndian32(header + kFileIdOffset);
}

// A new number for a store: never 0, and a positive user version.
std::uint32_t NewFileId() {
    std::random_device random;
    std::uint32_t id = 0;
    while (id == 0) id = static_cast<std::uint32_t>(random()) & 0x7FFFFFFFu;
    return id;
}

// Where the store is: the file a symbolic link leads to (SQLite keeps its log beside that file, and
// another game may name it without the link), else `path`.
std::string PlaceOf(const std::string& path) {
    std::error_code code;
    if (!fs::is_symlink(fs::symlink_status(path, code))) return path;
    const fs::path target = fs::weakly_canonical(path, code);
    return code ? path : target.string();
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
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(PlaceOf(path), std::move(warn), settings));
    // From here until the store is ready (or refused), no other store of this file opens or closes.
    bool lockHeld = false;
    store->lockFile_ = TakeOpeningLock(store->LockPath(), settings.lockWaitMilliseconds, lockHeld);
    if (lockHeld) {
        store->Warn(ShownPath(store->LockPath()) + " has been held by another program for long; the preferences "
                    "are opened without waiting for it");
    } else if (struct stat lockInfo; store->lockFile_ < 0 && ::lstat(store->LockPath().c_str(), &lockInfo) == 0 &&
               !S_ISREG(lockInfo.st_mode)) {
        // Something of the player's stands where the lock belongs: it is left alone, and the player
        // is told that a second game on this file would go unnoticed.
        store->Warn(ShownPath(store->LockPath()) + " is not a plain file, so another game using these "
                    "preferences at the same time would not be noticed; it is left as it is");
    }
    const bool inUse = store->lockFile_ >= 0 && HeldByAnother(store->lockFile_, kInUseByte);
    std::string reason;
    std::vector<std::string> notes;
    // A log left beside a file that no running game uses is looked at before SQLite applies it.
    if (!inUse && !store->SetAsideForeignLog(reason)) {
        error = Refusal(path, reason);
        return nullptr;
    }
    Attached attached = store->Attach(reason, notes);
    if (attached == Attached::Damaged && inUse) {
        error = Refusal(path, "it cannot be used (" + reason + "), and another running game uses it: it is left as it is");
        return nullptr;
    }
    if (attached == Attached::Damaged) {
        store->Detach();
        std::string aside;
        if (const std::string problem = MoveAside(store->Path(), aside); !problem.empty()) {
            error = Refusal(path, "it cannot be used (" + reason + ") and cannot be moved aside (" + problem + ")");
            return nullptr;
        }
        const bool carrying = !store->carried_.empty();
        if (carrying) {
            store->Warn(ShownPath(path) + " cannot be used (" + reason + "); it was moved to " + ShownPath(aside) +
                        " and the preferences it holds go on in a new store");
        } else {
            store->Warn(ShownPath(path) + " cannot be used (" + reason + "); it was moved to " + ShownPath(aside) +
                        " and the preferences start afresh");
            store->ReportCondition(StoreCondition::Damaged);
        }
        notes.clear();
        attached = store->Attach(reason, notes);
        if (attached == Attached::Ready && carrying) {
            for (auto& [key, value] : store->carried_) {
                store->unsaved_.insert(key);
                store->values_.insert_or_assign(key, std::move(value));
            }
            store->carried_.clear();
            store->CommitUnsaved();
        }
    }
    if (attached != Attached::Ready) {
        store->Detach();
        error = Refusal(path, reason);
        return nullptr;
    }
    for (const std::string& note : notes) store->Warn(note);
    if (store->lockFile_ >= 0) {
        LockByte(store->lockFile_, F_RDLCK, kInUseByte, settings.lockWaitMilliseconds);
        LockByte(store->lockFile_, F_UNLCK, kOpeningByte, 0);
    }
    if (inUse) {
        store->Warn(ShownPath(path) + " is in use by another running game as well: each keeps its own settings in it, "
                    "and the saved game is the one saved last");
        store->ReportCondition(StoreCondition::InUse);
    }
    return store;
}

std::string SqlitePreferenceStore::LockPath() const { return path_ + ".lock"; }

bool SqlitePreferenceStore::SetAsideForeignLog(std::string& reason) {
    // SQLite refuses to open a database whose log or shared index is a link or a folder: whatever
    // stands there, not being a file of this store's, goes aside.
    for (const char* journal : {"-wal", "-shm"}) {
        const std::string name = path_ + journal;
        struct stat info;
        if (::lstat(name.c_str(), &info) != 0 || S_ISREG(info.st_mode)) continue;
        const char* what = S_ISDIR(info.st_mode) ? "a folder" : S_ISLNK(info.st_mode) ? "a link" : "not a regular file";
        std::string aside;
        if (const std::string problem = MoveAside(name, aside); !problem.empty()) {
            reason = ShownPath(name) + " is " + what + " and cannot be moved aside (" + problem + ")";
            return false;
        }
        Warn(ShownPath(name) + " is " + what + ", not a file of " + ShownPath(path_) + "'s; it was moved to " +
             ShownPath(aside));
    }
    const std::string log = path_ + "-wal";
    struct stat info;
    if (::lstat(log.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) return true;
    const std::uint32_t fileId = FileIdOf(path_);
    // A file without a number (of an earlier version of the game, or made by this store and killed
    // before its first checkpoint) cannot tell: its log is applied, as it always was.
    if (fileId == 0 || JudgeLog(log, fileId) != LogVerdict::Foreign) return true;
    std::string aside;
    if (const std::string problem = MoveAside(log, aside); !problem.empty()) {
        reason = "its write-ahead log " + ShownPath(log) +
                 " belongs to another database and cannot be moved aside (" + problem + ")";
        return false;
    }
    Warn(ShownPath(log) + " is the write-ahead log of another database, not of " + ShownPath(path_) +
         "; it was moved to " + ShownPath(aside) + " and the preferences are read from the file as it was");
    return true;
}

void SqlitePreferenceStore::RememberFile() {
    struct stat info;
    if (::stat(path_.c_str(), &info) != 0) return;
    fileDevice_ = info.st_dev;
    fileNumber_ = info.st_ino;
}

bool SqlitePreferenceStore::FileWasReplaced() const {
    struct stat info;
    if (::stat(path_.c_str(), &info) != 0) return errno == ENOENT;
    return info.st_dev != fileDevice_ || info.st_ino != fileNumber_;
}

// The file was replaced (a copy put back, a folder synchronised from elsewhere) or removed while the
// game ran: its commits would go into a file no longer there. The store goes on in the file now at
// the path, as a second copy of the game would: its values stay as the game has them, and what
// changed is written there from now on.
void SqlitePreferenceStore::FollowReplacedFile() {
    const auto kept = values_;
    // SQLite leaves the log of a file moved away where it was (it folds it into no file): beside the
    // new file it would be taken for the new file's. It goes aside, unless another running game
    // may have begun the new file's own log already.
    const bool turn = lockFile_ >= 0 && LockByte(lockFile_, F_WRLCK, kOpeningByte, settings_.lockWaitMilliseconds);
    Detach();
    const std::string log = path_ + "-wal";
    struct stat info;
    std::string logAside;
    if (turn && !HeldByAnother(lockFile_, kInUseByte) && ::lstat(log.c_str(), &info) == 0) {
        MoveAside(log, logAside);
    }
    std::string reason;
    std::vector<std::string> notes;
    Attached attached = Attach(reason, notes);
    std::string aside;
    if (attached == Attached::Damaged && turn && !HeldByAnother(lockFile_, kInUseByte)) {
        Detach();
        if (const std::string problem = MoveAside(path_, aside); problem.empty()) {
            attached = Attach(reason, notes);
        } else {
            reason += "; it cannot be moved aside (" + problem + ")";
        }
    }
    values_ = kept;
    carried_.clear();
    if (turn) LockByte(lockFile_, F_UNLCK, kOpeningByte, 0);
    if (attached != Attached::Ready) {
        Detach();
        Warn(ShownPath(path_) + " was replaced or removed while the game ran, and the new file cannot be used (" + reason +
             "); the preferences are kept in memory for this run");
        ReportCondition(StoreCondition::NotSaved);
        return;
    }
    Warn(ShownPath(path_) + " was replaced or removed while the game ran" +
         (aside.empty() ? std::string() : " by a file that cannot be used, moved to " + ShownPath(aside)) +
         "; what changes from now on is saved into the file now there" +
         (logAside.empty() ? std::string() : " (the log of the file it replaced was moved to " + ShownPath(logAside) + ")"));
}

void SqlitePreferenceStore::ReleaseLock() {
    if (lockFile_ < 0) return;
    // The last store of the file removes the lock file, while no other store can be opening.
    if (LockByte(lockFile_, F_WRLCK, kOpeningByte, settings_.lockWaitMilliseconds) &&
        !HeldByAnother(lockFile_, kInUseByte)) {
        ::unlink(LockPath().c_str());
    }
    ::close(lockFile_);
    lockFile_ = -1;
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
    if (attached == Attached::Ready) RememberFile();
    return attached;
}

void SqlitePreferenceStore::Detach() {
    upsert_.reset();
    remove_.reset();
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
    if (columns == expected && keyIsPrimary) return CheckSchemaIsTheStores(reason);
    reason = "its table preferences has the columns (";
    for (std::size_t i = 0; i < columns.size(); ++i) reason += (i == 0 ? "" : ", ") + QuotedExcerpt(columns[i], 20);
    reason += keyIsPrimary ? ")" : ") with no key first";
    reason += ", not (key, type, value)";
    return Attached::Damaged;
}

// A database with objects of its own but no preference table belongs to something else.
SqlitePreferenceStore::Attached SqlitePreferenceStore::CheckHoldsNothingElse(std::string& reason) {
    bool empty = true;
    const int result = ForEachRow(database_.get(), kSelectSchema, [&empty](sqlite3_stmt*) { empty = false; });
    if (result != SQLITE_DONE) return Failure(result, "cannot read its tables", reason);
    if (empty) return Attached::Ready;
    reason = "it is a database with other tables and no preferences table";
    return Attached::Damaged;
}

// The schema is the store's, exactly: the table as kCreateTable makes it, and no other object (a
// trigger would refuse or undo the writes, a CHECK refuse some values, a view or an index is of
// another program).
SqlitePreferenceStore::Attached SqlitePreferenceStore::CheckSchemaIsTheStores(std::string& reason) {
    std::string other;
    const int result = ForEachRow(database_.get(), kSelectSchema, [&](sqlite3_stmt* row) {
        const std::string type = ColumnBytes(row, 0);
        const std::string name = ColumnBytes(row, 1);
        const std::string sql = ColumnBytes(row, 3);
        const bool ours = type == "table" && name == "preferences" && ColumnBytes(row, 2) == "preferences" &&
                          sql == kCreateTable;
        if (ours || !other.empty()) return;
        if (name == "preferences") {
            other = "its table preferences is made as " + QuotedExcerpt(sql, 120);
        } else {
            other = "it holds the " + QuotedExcerpt(type, 20) + " " + QuotedExcerpt(name, 40) + " beside the preferences";
        }
    });
    if (result != SQLITE_DONE) return Failure(result, "cannot read its tables", reason);
    if (other.empty()) return Attached::Ready;
    reason = other;
    return Attached::Damaged;
}

SqlitePreferenceStore::Attached SqlitePreferenceStore::LoadRows(std::string& reason, std::vector<std::string>& notes) {
    SkippedEntries skipped;
    const int result = ForEachRow(database_.get(), kSelectRows, [&](sqlite3_stmt* row) {
        std::string key;
        PreferenceValue value;
        const std::string problem = ReadRow(row, key, value);
        if (problem.empty()) {
            values_.insert_or_assign(std::move(key), std::move(value));
        } else {
            skipped.Note(key, problem);
        }
    });
    if (result != SQLITE_DONE) return Failure(result, "cannot read its rows", reason);
    if (skipped.Count() > 0) notes.push_back(skipped.Warning(ShownPath(path_), "row", "rows"));

    long long largeRows = 0;
    long long largest = 0;
    const int large = ForEachRow(database_.get(), kSelectLargeRows, [&](sqlite3_stmt* row) {
        largeRows = sqlite3_column_int64(row, 0);
        largest = sqlite3_column_int64(row, 1);
    });
    if (large != SQLITE_DONE) return Failure(large, "cannot read its rows", reason);
    if (largeRows == 0) return Attached::Ready;
    // Not a store to write into; what can be used of it goes on in a new one.
    static_assert(kLargestRow == 1048576);
    reason = "it holds " + std::string(largeRows == 1 ? "a row" : std::to_string(largeRows) + " rows, one") + " of " +
             std::to_string(largest) + " bytes, more than a preference holds";
    carried_ = std::move(values_);
    values_.clear();
    return Attached::Damaged;
}

// The first writes: the table when there is none, the journal mode; then the statement of Flush().
SqlitePreferenceStore::Attached SqlitePreferenceStore::Configure(bool hasTable, std::string& reason) {
    sqlite3* const database = database_.get();
    if (!hasTable) {
        const int result = Execute(database, kCreateTable);
        if (result != SQLITE_OK) return Failure(result, "cannot make the table", reason);
    }
    // The file's number, which every commit writes again (see JudgeLog); a new file gets one before
    // its first log, written into the file itself.
    sqlite3_int64 fileId = 0;
    int result =
        ForEachRow(database, kSelectFileId, [&fileId](sqlite3_stmt* row) { fileId = sqlite3_column_int64(row, 0); });
    if (result != SQLITE_DONE) return Failure(result, "cannot read its header", reason);
    const bool numbered = fileId != 0;
    writeFileId_ = "PRAGMA user_version = " + std::to_string(numbered ? fileId : NewFileId());
    result = numbered ? SQLITE_OK : Execute(database, writeFileId_.c_str());
    if (result != SQLITE_OK) return Failure(result, "cannot write its header", reason);

    // WAL: a commit appends its pages to the write-ahead log and counts only once whole, so a crash
    // or a kill leaves the last whole commit; readers (the other copy of the game, a tool) and the
    // writer never block one another. synchronous=NORMAL: in WAL mode that is still atomic through
    // any crash of the game or the system, and a commit costs no wait for the disk (the log is
    // synced at checkpoints); only a power cut can take back the latest commits, each one whole.
    // FULL would stall the frame that saves on a disk sync, for nothing the game needs.
    result = Execute(database, "PRAGMA journal_mode=WAL");
    if (result == SQLITE_OK) result = Execute(database, "PRAGMA synchronous=NORMAL");
    if (result != SQLITE_OK) return Failure(result, "cannot set the journal", reason);
    // Where the file system cannot share memory SQLite keeps its rollback journal: still atomic.
    sqlite3_db_config(database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    sqlite3_stmt* raw = nullptr;
    result = sqlite3_prepare_v3(database, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    upsert_.reset(raw);
    if (result != SQLITE_OK) return Failure(result, "cannot prepare the writes", reason);
    raw = nullptr;
    result = sqlite3_prepare_v3(database, kRemove, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    remove_.reset(raw);
    if (result != SQLITE_OK) return Failure(result, "cannot prepare the writes", reason);
    return Attached::Ready;
}

// ---- writing ---------------------------------------------------------------------------------

void SqlitePreferenceStore::Flush() {
    if ((unsaved_.empty() && together_.empty()) || !database_) return;
    if (flushesUntilRetry_ > 0) {
        --flushesUntilRetry_;
        return;
    }
    CommitUnsaved();
}

bool SqlitePreferenceStore::Close() {
    if (!database_) {
        ReleaseLock();
        return unsaved_.empty();
    }
    const bool saved = CommitUnsaved();
    if (!saved) {
        const bool one = unsaved_.size() == 1;
        Warn(std::to_string(unsaved_.size()) + (one ? " preference" : " preferences") + " changed since the last save " +
             (one ? "is" : "are") + " lost: " + ShownPath(path_) + " could not be written");
    }
    // Closes take turns too: SQLite's last connection folds the log into the file and removes it,
    // and two closing at once would each take the other for the last.
    if (lockFile_ >= 0) LockByte(lockFile_, F_WRLCK, kOpeningByte, settings_.lockWaitMilliseconds);
    Detach();
    ReleaseLock();
    return saved;
}

bool SqlitePreferenceStore::CommitUnsaved() {
    SkipKeysThatAreNotUtf8();
    if (unsaved_.empty() && together_.empty()) return true;
    if (FileWasReplaced()) {
        FollowReplacedFile();
        dataVersion_ = -1;
        if (!database_) return false;
    }
    std::string reason;
    if (Commit(reason)) {
        unsaved_.clear();
        together_.clear();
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

void SqlitePreferenceStore::WriteTogether(const std::vector<std::string>& keys) { together_ = keys; }

// SQLite's data version of the file as this connection sees it (another connection's commit changes
// it, this one's own do not); -1 when it cannot be read.
long long SqlitePreferenceStore::DataVersion() {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database_.get(), "PRAGMA data_version", -1, &statement, nullptr) != SQLITE_OK) return -1;
    const Statement owned(statement);
    return sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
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
    // Read while this store holds the file's write lock, so that no commit of another copy of the
    // game comes between it and this one's. When another committed since this store last did, the
    // unit is written whole; else the file holds this store's values of it, but for those changed.
    const long long version = DataVersion();
    const bool whole = !together_.empty() && (dataVersion_ < 0 || version < 0 || version != dataVersion_);
    if (unsaved_.empty() && !whole) {
        Execute(database, "ROLLBACK");
        dataVersion_ = version;
        return true;
    }
    bool written = Execute(database, writeFileId_.c_str()) == SQLITE_OK;
    for (auto it = unsaved_.begin(); written && it != unsaved_.end(); ++it) written = WriteRow(*it);
    if (whole) {
        for (auto it = together_.begin(); written && it != together_.end(); ++it) {
            if (unsaved_.count(*it) == 0 && IsValidUtf8(*it)) written = WriteRow(*it);
        }
    }
    if (written) written = Execute(database, "COMMIT") == SQLITE_OK;
    if (written) {
        dataVersion_ = version;
        return true;
    }
    reason = ErrorText(database);
    if (sqlite3_get_autocommit(database) == 0) Execute(database, "ROLLBACK");
    return false;
}

// The key's row as the store holds it: written, or removed for a key of a unit that this copy of
// the game does not hold (another copy's part of its own game).
bool SqlitePreferenceStore::WriteRow(const std::string& key) {
    const auto it = values_.find(key);
    sqlite3_stmt* const statement = it != values_.end() ? upsert_.get() : remove_.get();
    sqlite3_reset(statement);
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (it != values_.end()) BindValue(statement, it->second);
    return sqlite3_step(statement) == SQLITE_DONE;
}

void SqlitePreferenceStore::Warn(const std::string& warning) const {
    if (warn_) warn_(warning);
}

}  // namespace platform
