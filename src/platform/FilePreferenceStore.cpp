/*
 * Keeps preferences in a text file and guards them against half-finished writes and damaged lines.
 * Load reads the main file through Parse and ParseEntry, turns to the backup when the main file
 * gives nothing usable, and records in mainIsClean_ how the next write must treat the old file. A
 * change only sets dirty_; Flush then has Write put the whole store into a temporary file, set the
 * old file aside and rename the new one into place. Flush does nothing before Load has run, and
 * after a failure it lets a number of calls pass before trying again.
 */
#include "platform/FilePreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr const char* kHeader =
    "# Stackfall preferences: one entry per line, TYPE KEY VALUE.\n"
    "# i = whole number, f = decimal number, s = text in quotes (escapes \\\" \\\\ \\n \\r \\t \\xHH).\n";
constexpr std::size_t kProblemsShown = 10;
constexpr std::size_t kExcerptLength = 60;
// While writing fails, a new attempt is made only every this many flushes (the engine flushes
// every frame), so that a broken folder costs next to nothing.
constexpr int kFlushesBetweenRetries = 30;

std::string ErrnoText(int error) { return std::strerror(error); }

// ---- reading the file ------------------------------------------------------------------------

struct FileRead {
    enum class Status { Missing, Failed, Read };
    Status status = Status::Missing;
    std::string text;
    std::string reason;  // Failed: why
};

FileRead ReadFile(const std::string& path) {
    FileRead result;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        const int error = errno;
        if (error != ENOENT && error != ENOTDIR) {
            result.status = FileRead::Status::Failed;
            result.reason = ErrnoText(error);
        }
        return result;
    }
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) result.text.append(buffer, count);
    // fread returns 0 at the end of the file and on an error alike, so only ferror tells them
    // apart. Clearing the text keeps half a file from being parsed as if it were whole.
    if (std::ferror(file) != 0) {
        result.status = FileRead::Status::Failed;
        result.reason = ErrnoText(errno);
        result.text.clear();
    } else {
        result.status = FileRead::Status::Read;
    }
    std::fclose(file);
    return result;
}

// ---- texts and keys --------------------------------------------------------------------------

bool IsBareKeyByte(unsigned char c) { return c > 0x20 && c < 0x7F && c != '"' && c != '\\'; }

// Line breaks must leave here as escapes: Parse cuts the file at every raw newline, so one inside
// a text would split its entry in two. LineReader::Quoted is the inverse.
void AppendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (const char ch : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass the c < 0x20
        // test below; as unsigned char it is 195 and is copied unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\x%02X", c);
                    out += escape;
                } else {
                    out += ch;  // printable ASCII and the bytes of UTF-8 stay readable
                }
        }
    }
    out += '"';
}

void AppendKey(std::string& out, const std::string& key) {
    // An empty key has to be quoted, or the value would be read in its place. A key starting with
    // # may stay bare: the type stands before it, so IsComment does not match the line.
    bool bare = !key.empty();
    for (const char ch : key) bare = bare && IsBareKeyByte(static_cast<unsigned char>(ch));
    if (bare) {
        out += key;
    } else {
        AppendQuoted(out, key);
    }
}

std::string FloatText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads one line of the file, left to right; every step returns false with `reason` set.
class LineReader {
public:
    explicit LineReader(const std::string& line) : line_(line) {}

    std::string reason;

    bool AtEnd() const { return pos_ >= line_.size(); }

    // At least one space or tab, then skips the rest of them.
    bool Gap(const char* what) {
        if (AtEnd()) return Fail(std::string("no ") + what);
        if (!IsSpace(line_[pos_])) return Fail(std::string("no space before the ") + what);
        SkipSpaces();
        return true;
    }

    void SkipSpaces() {
        while (!AtEnd() && IsSpace(line_[pos_])) ++pos_;
    }

    bool Word(std::string& word, const char* what) {
        const std::size_t start = pos_;
        while (!AtEnd() && !IsSpace(line_[pos_])) ++pos_;
        word = line_.substr(start, pos_ - start);
        return !word.empty() || Fail(std::string("no ") + what);
    }

    bool Quoted(std::string& text) {
        if (AtEnd() || line_[pos_] != '"') return Fail("a text must stand in double quotes");
        ++pos_;
        text.clear();
        while (!AtEnd()) {
            const char c = line_[pos_++];
            if (c == '"') return true;
            if (c != '\\') {
                text += c;
            } else if (!Escape(text)) {
                return false;
            }
        }
        return Fail("no closing quote");
    }

    bool KeyText(std::string& key) { return (!AtEnd() && line_[pos_] == '"') ? Quoted(key) : Word(key, "key"); }

    bool End() {
        SkipSpaces();
        return AtEnd() || Fail("more after the value");
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t'; }

    bool Fail(std::string why) {
        reason = std::move(why);
        return false;
    }

    bool Escape(std::string& text) {
        if (AtEnd()) return Fail("no closing quote");
        const char c = line_[pos_++];
        switch (c) {
            case '"': text += '"'; return true;
            case '\\': text += '\\'; return true;
            case 'n': text += '\n'; return true;
            case 'r': text += '\r'; return true;
            case 't': text += '\t'; return true;
            case 'x': {
                // Both digits are checked against the end of the line before they are consumed.
                // \x41 gives 4 * 16 + 1 = 65, the letter A; \x4 at the end of the line gives low =
                // -1 and is refused.
                const int high = pos_ < line_.size() ? HexDigit(line_[pos_]) : -1;
                const int low = pos_ + 1 < line_.size() ? HexDigit(line_[pos_ + 1]) : -1;
                if (high < 0 || low < 0) return Fail("\\x needs two hex digits");
                pos_ += 2;
                text += static_cast<char>(high * 16 + low);
                return true;
            }
            default: return Fail(std::string("unknown escape \\") + c);
        }
    }

    const std::string& line_;
    std::size_t pos_ = 0;
};

bool ParseIntValue(const std::string& word, int& value, std::string& reason) {
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0') {
        reason = "'" + word + "' is not a whole number";
        return false;
    }
    // Where long has 64 bits, 3000000000 converts without ERANGE and only the comparison with the
    // int limits catches it; where it has 32 bits, ERANGE does.
    if (errno == ERANGE || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        reason = "'" + word + "' is too large";
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

bool ParseFloatValue(const std::string& word, float& value, std::string& reason) {
    errno = 0;
    char* end = nullptr;
    const float number = std::strtof(word.c_str(), &end);
    if (*end != '\0') {
        reason = "'" + word + "' is not a number";
        return false;
    }
    // Overflow is refused; underflow to a tiny or zero value is what the number means.
    if (errno == ERANGE && std::isinf(number)) {
        reason = "'" + word + "' is too large";
        return false;
    }
    value = number;
    return true;
}

// Gives nullopt and a reason at the first step that fails. For i field_3_17 11 the reader yields
// the type, the key and the word 11, which ParseIntValue converts; a text is complete once the
// reader has unquoted it.
std::optional<std::pair<std::string, PreferenceValue>> ParseEntry(const std::string& line, std::string& reason) {
    LineReader reader(line);
    std::string type;
    std::string key;
    std::string word;
    reader.SkipSpaces();
    bool ok = reader.Word(type, "type");
    if (ok && type != "i" && type != "f" && type != "s") {
        reason = "unknown type '" + type + "', expected i, f or s";
        return std::nullopt;
    }
    ok = ok && reader.Gap("key") && reader.KeyText(key) && reader.Gap("value");
    PreferenceValue value;
    if (ok && type == "s") {
        std::string text;
        ok = reader.Quoted(text);
        value = std::move(text);
    } else if (ok) {
        ok = reader.Word(word, "value");
    }
    if (!ok) {
        reason = reader.reason;
        return std::nullopt;
    }
    if (type == "i") {
        int number = 0;
        if (!ParseIntValue(word, number, reason)) return std::nullopt;
        value = number;
    } else if (type == "f") {
        float number = 0.0f;
        if (!ParseFloatValue(word, number, reason)) return std::nullopt;
        value = number;
    }
    // A bare value ends at the first space, so i a 1 2 gets here with the value 1 and is refused
    // because of the 2.
    if (!reader.End()) {
        reason = reader.reason;
        return std::nullopt;
    }
    return std::make_pair(std::move(key), std::move(value));
}

// The line as a warning shows it: shortened, control bytes as '?'.
std::string Excerpt(const std::string& line) {
    std::string shown;
    for (std::size_t i = 0; i < line.size() && i < kExcerptLength; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        shown += (c < 0x20 || c == 0x7F) ? '?' : line[i];
    }
    if (line.size() > kExcerptLength) shown += "...";
    return "'" + shown + "'";
}

bool IsComment(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos || line[first] == '#';
}

// ---- writing the file ------------------------------------------------------------------------

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text: after 4096 of 10000 bytes the next call offers the
        // remaining 5904. EINTR means a signal came before any byte was written, so the same call
        // is repeated.
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Writes `text` to `path` and makes sure it is on the disk before returning.
bool WriteSynced(const std::string& path, const std::string& text, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + path + ": " + ErrnoText(errno);
        return false;
    }
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // errno is saved before close, which may overwrite it. A failing close counts too, as it can
    // be the first report of a lost write, but it does not hide an earlier error.
    int failure = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        error = "cannot write " + path + ": " + ErrnoText(failure);
        ::unlink(path.c_str());
    }
    return ok;
}

// Makes a rename in this folder survive a power cut, where the system allows it.
void SyncFolder(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::string path) : path_(std::move(path)) {}

FilePreferenceStore::~FilePreferenceStore() {
    // Ends any pause between retries, or Flush would only count down and the last changes would be
    // lost without an attempt.
    flushesUntilRetry_ = 0;
    Flush();
}

std::string FilePreferenceStore::Serialize(const std::vector<std::pair<std::string, PreferenceValue>>& entries) {
    // The header makes the text non-empty even without entries, which lets Load tell a store saved
    // empty from a file that lost its content.
    std::string out = kHeader;
    for (const auto& [key, value] : entries) {
        if (const int* number = std::get_if<int>(&value)) {
            out += "i ";
            AppendKey(out, key);
            out += ' ' + std::to_string(*number);
        } else if (const float* decimal = std::get_if<float>(&value)) {
            out += "f ";
            AppendKey(out, key);
            out += ' ' + FloatText(*decimal);
        } else {
            out += "s ";
            AppendKey(out, key);
            out += ' ';
            AppendQuoted(out, std::get<std::string>(value));
        }
        out += '\n';
    }
    return out;
}

FilePreferenceStore::ParseResult FilePreferenceStore::Parse(const std::string& text, const std::string& fileName) {
    ParseResult result;
    std::size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Comments and blank lines are counted as well, so the number in a problem matches the
        // line an editor shows.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();  // written on another system
        if (IsComment(line)) continue;
        std::string reason;
        if (auto entry = ParseEntry(line, reason)) {
            result.entries.push_back(std::move(*entry));
        } else {
            result.problems.push_back(fileName + " line " + std::to_string(number) + ": skipped " + Excerpt(line) +
                                      " (" + reason + ")");
        }
    }
    return result;
}

std::string FilePreferenceStore::Load() {
    // From here on Flush may write. values_ is filled directly further down, without setting
    // dirty_, so loading alone does not lead to a write, not even after a restore from the backup.
    loaded_ = true;
    dirty_ = false;
    values_.clear();

    const std::string backupPath = path_ + ".bak";
    const FileRead main = ReadFile(path_);
    ParseResult parsed;
    if (main.status == FileRead::Status::Read) parsed = Parse(main.text, path_);
    // A file with only comments counts as usable: it is a store saved empty, and taking the backup
    // would bring deleted entries back. A file of zero length does not count, nor does one in
    // which every entry line was skipped.
    const bool mainUsable = main.status == FileRead::Status::Read &&
                            (!parsed.entries.empty() || (parsed.problems.empty() && !main.text.empty()));

    std::vector<std::string> warnings;
    const ParseResult* source = &parsed;
    ParseResult backup;
    if (!mainUsable) {
        const FileRead saved = ReadFile(backupPath);
        if (saved.status == FileRead::Status::Read) backup = Parse(saved.text, backupPath);
        const std::string whatHappened =
            main.status == FileRead::Status::Missing ? path_ + " is missing"
            : main.status == FileRead::Status::Failed ? "cannot read " + path_ + " (" + main.reason + ")"
            : main.text.empty()                       ? path_ + " is empty"
                                                      : path_ + " holds no readable entry";
        // The backup is used only if it yields an entry. Without one, a missing or empty main file
        // passes without a warning, as on a first start.
        if (!backup.entries.empty()) {
            warnings.push_back(whatHappened + "; restored " + std::to_string(backup.entries.size()) +
                               " entries from " + backupPath);
            source = &backup;
        } else if (main.status == FileRead::Status::Failed || !parsed.problems.empty()) {
            warnings.push_back(whatHappened + " and there is no usable " + backupPath +
                               "; starting with empty preferences");
        }
    }
    // Problems come from the source in use, so after a restore they name lines of the backup. With
    // 13 of them, 10 are listed and 3 are counted.
    for (std::size_t i = 0; i < source->problems.size() && i < kProblemsShown; ++i) {
        warnings.push_back(source->problems[i]);
    }
    if (source->problems.size() > kProblemsShown) {
        warnings.push_back("... and " + std::to_string(source->problems.size() - kProblemsShown) +
                           " more lines skipped");
    }
    // A key that occurs twice keeps the value of its later line.
    for (auto& [key, value] : source->entries) values_.insert_or_assign(std::move(key), std::move(value));

    // A main file we did not read cleanly is moved aside, not replaced, by the first write.
    mainIsClean_ = main.status == FileRead::Status::Missing || (source == &parsed && parsed.problems.empty());

    std::string warning;
    for (const std::string& line : warnings) warning += (warning.empty() ? "" : "\n") + line;
    return warning;
}

void FilePreferenceStore::Flush() {
    if (!loaded_ || !dirty_) return;
    // This counts calls with unsaved changes, not time. A failure sets it to 30, so the next 30
    // calls return here and the 31st tries again.
    if (flushesUntilRetry_ > 0) {
        --flushesUntilRetry_;
        return;
    }
    std::string error;
    if (Write(error)) {
        dirty_ = false;
        lastError_.clear();
        return;
    }
    flushesUntilRetry_ = kFlushesBetweenRetries;
    // lastError_ doubles as the mark that the failure has been announced: it is empty only before
    // the first failure or after a success, so the handler hears of each outage once.
    const bool startsFailing = lastError_.empty();
    lastError_ = error + "; the preferences are kept in memory only";
    if (startsFailing && writeFailureHandler_) writeFailureHandler_(lastError_);
}

// The new text is complete and synced before the old file is touched, so a failure up to that
// point leaves the main file and its backup as they were.
bool FilePreferenceStore::Write(std::string& error) {
    const fs::path target(path_);
    std::error_code code;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), code);
        if (code) {
            error = "cannot create the folder " + target.parent_path().string() + ": " + code.message();
            return false;
        }
    }
    const std::string temporary = path_ + ".tmp";
    if (!WriteSynced(temporary, Serialize(Entries()), error)) return false;

    if (fs::exists(target, code)) {
        // link fails when its target name exists, hence the unlink. The hard link leaves path_ in
        // place until the rename below; moving the file leaves a short gap, in which Load would
        // find it missing and restore the backup. The other branch leaves path.bak alone, as the
        // values may have come from it.
        if (mainIsClean_) {
            // Keep the file being replaced as the backup; without hard links, move it there.
            const std::string backupPath = path_ + ".bak";
            ::unlink(backupPath.c_str());
            if (::link(path_.c_str(), backupPath.c_str()) != 0) ::rename(path_.c_str(), backupPath.c_str());
        } else {
            ::rename(path_.c_str(), (path_ + ".broken").c_str());
        }
    }
    if (::rename(temporary.c_str(), path_.c_str()) != 0) {
        error = "cannot replace " + path_ + ": " + ErrnoText(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(target);
    mainIsClean_ = true;
    return true;
}

}  // namespace platform
