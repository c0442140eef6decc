#pragma once
// The preference store kept in a text file, so that saved games and settings survive a restart.
//
// The file holds one entry per line, TYPE KEY VALUE, ordered by key:
//
//   # Stackfall preferences ...
//   i field_3_17 11
//   f timeMoveDelay 0.800000012
//   s language "DE"
//
// Types: `i` a whole number, `f` a decimal number (written with nine significant digits, so it
// reads back bit for bit), `s` a text in double quotes with the escapes \" \\ \n \r \t and \xHH
// (other bytes, UTF-8 included, stand as they are). A key is written bare, or quoted like a text
// when it holds a space, a quote, a backslash or a byte outside printable ASCII. Blank lines and
// lines starting with # are comments.
//
// Safety: the file is written only by Flush() and only when something changed, as a whole: first
// `path.tmp`, synced to disk, then renamed over `path`; the file it replaces stays as `path.bak`.
// Reading keeps every line that parses and names the skipped ones in a warning; a main file that
// is missing, unreadable or holds no usable entry gives way to `path.bak`. A main file that was
// not read cleanly is never thrown away: the first write moves it aside to `path.broken`.
// A folder that cannot be written leaves the store working in memory with one warning.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/PreferenceStore.h"

namespace platform {

class FilePreferenceStore : public MemoryPreferenceStore {
public:
    explicit FilePreferenceStore(std::string path);
    // Writes what has not been written yet.
    ~FilePreferenceStore() override;
    FilePreferenceStore(const FilePreferenceStore&) = delete;
    FilePreferenceStore& operator=(const FilePreferenceStore&) = delete;

    // Reads the file, replacing every value in the store. Returns a warning for the player's log
    // (empty when the file was read cleanly or does not exist yet). Call it once, before use:
    // nothing is written until it has run.
    std::string Load();

    // Writes the store when it changed since the last write (the engine calls it after every frame).
    void Flush() override;

    const std::string& Path() const { return path_; }
    // Why the last write failed; empty once a write succeeds.
    const std::string& LastError() const { return lastError_; }
    // Called with the reason when writing starts failing (once, not again until a write has worked).
    void OnWriteFailure(std::function<void(const std::string&)> handler) { writeFailureHandler_ = std::move(handler); }

    // The file's text for these entries, and back (used by Load and Flush; tests use them too).
    static std::string Serialize(const std::vector<std::pair<std::string, PreferenceValue>>& entries);
    struct ParseResult {
        std::vector<std::pair<std::string, PreferenceValue>> entries;
        std::vector<std::string> problems;  // one per skipped line, naming it
    };
    static ParseResult Parse(const std::string& text, const std::string& fileName);

protected:
    void Changed() override { dirty_ = true; }

private:
    bool Write(std::string& error);

    std::string path_;
    bool loaded_ = false;
    bool dirty_ = false;
    bool mainIsClean_ = false;  // the file at path_ is one we read without loss or wrote ourselves
    int flushesUntilRetry_ = 0;  // after a failed write
    std::string lastError_;
    std::function<void(const std::string&)> writeFailureHandler_;
};

}  // namespace platform
