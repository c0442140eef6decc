/*
 * Finds clashes among the files named in the options before they are used, and explains them in
 * words; empty text means no objection. CheckPathOptions looks at each path by itself and at the
 * store named in the options, while CheckWrittenFilesApart needs the store's final path and
 * compares the files to be written with it and with those read. Both only look at the file system
 * and make nothing, so opening a file can still fail afterwards.
 */
#include "app/PathOptions.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "platform/services/TextExcerpt.h"

namespace fs = std::filesystem;

namespace {

// A bare name has no parent path and lies in the current folder: "game.txt" gives ".",
// "/tmp/game.txt" gives "/tmp".
std::string Folder(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// Why `path` cannot be read as a file, or nothing (another fault, such as a file without the
// right to read it, is found when it is opened).
std::string WhyNotToRead(const std::string& path) {
    // Passing an error code keeps status from throwing. The code itself is not read, as the file
    // type tells what is needed here.
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::directory) return "it is a folder";
    if (status.type() == fs::file_type::not_found) return "there is no such file";
    return {};
}

// NewFile wants a name that nothing has yet; NewOrRegularFile also accepts an existing regular
// file, which is then replaced.
enum class Writing { NewFile, NewOrRegularFile };

// The first reason found is the one given. A folder is looked for before the NewFile test, which
// would otherwise report it as a replay file already there.
std::string WhyNotToWrite(const std::string& path, Writing writing) {
    std::error_code error;
    if (path.empty()) return "no file is named";
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::directory) return "it is a folder";
    // The name itself (a link too, even one to nothing) is looked at, not what it leads to.
    if (writing == Writing::NewFile && fs::symlink_status(path, error).type() != fs::file_type::not_found) {
        return kReplayFileThere;
    }
    // Devices, pipes and sockets are turned away here, /dev/null for one. The status follows
    // links, so a link to a regular file passes.
    if (fs::exists(status) && !fs::is_regular_file(status)) return "it is not a regular file";
    const std::string folder = Folder(path);
    // The folder has to be there already, since none is made: "shots/a.png" is refused while
    // "shots" is missing.
    const fs::file_type folderType = fs::status(folder, error).type();
    if (folderType == fs::file_type::not_found) {
        return "the folder " + platform::Excerpt(folder, platform::kPathExcerptLength) + " does not exist";
    }
    if (folderType != fs::file_type::directory) {
        return platform::Excerpt(folder, platform::kPathExcerptLength) + " is no folder";
    }
    return {};
}

// Compares device and inode rather than spelling, so "a", "./a" and a link to it count as one
// file. Both must exist: a path to nothing equals no file, not even itself.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first;
    struct stat second;
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// `path` names the store's file or one of the journals SQLite keeps beside it (made and removed
// as the store is used, so looked at by its folder and name too).
bool IsStoreFile(const std::string& path, const std::string& storePath) {
    if (SameFile(path, storePath)) return true;
    const std::string name = fs::path(path).filename().string();
    const std::string storeName = fs::path(storePath).filename().string();
    for (const char* journal : {"-wal", "-shm", "-journal"}) {
        if (SameFile(path, storePath + journal)) return true;
        // Catches a journal that does not exist at the moment, which SameFile cannot: with the
        // store "prefs.db", the path "./prefs.db-wal" has the journal's name, and both folders are
        // ".".
        if (name == storeName + journal && SameFile(Folder(path), Folder(storePath))) return true;
    }
    return false;
}

}  // namespace

std::string CheckPathOptions(const AppOptions& options) {
    // Holds references into the options, so an entry is good only while they live. The writing
    // field counts only where write is true; the rows for files that are read carry a value just
    // to fill it.
    struct Named {
        const std::optional<std::string>& path;
        const char* what;  // "cannot open " / "cannot write " + what
        bool write;
        Writing writing;
    };
    const Named named[] = {
        {options.scriptPath, "script", false, Writing::NewFile},
        {options.setupPath, "the setup script", false, Writing::NewFile},
        {options.replayPath, "the replay", false, Writing::NewFile},
        {options.replayLinkPath, "the replay", false, Writing::NewFile},
        {options.recordPath, "the replay", true, Writing::NewFile},
        {options.screenshotPath, "the screenshot", true, Writing::NewOrRegularFile},
    };
    // Options not given are skipped, and the first fault in the table's order is the one reported.
    for (const Named& n : named) {
        if (!n.path) continue;
        const std::string why = n.write ? WhyNotToWrite(*n.path, n.writing) : WhyNotToRead(*n.path);
        if (!why.empty()) {
            return std::string(n.write ? "cannot write " : "cannot open ") + n.what + " " + platform::QuotedPath(*n.path) + ": " + why;
        }
        // The store would take a script for a damaged store and move it aside.
        if (!n.write && options.prefsPath && SameFile(*options.prefsPath, *n.path)) {
            // The table says "script" without an article, so it is added here to read like the
            // others.
            return "cannot keep the preferences in " + platform::Excerpt(*options.prefsPath, platform::kPathExcerptLength) +
                   ": it is " + (n.what == std::string("script") ? "the script" : n.what) + " this run reads";
        }
    }
    return {};
}

// Called by OpenStore once the preferences are open, when the store's path is known, and before
// the replay file is made. An empty storePath leaves out the comparison with the store.
std::string CheckWrittenFilesApart(const AppOptions& options, const std::string& storePath) {
    struct Written {
        const std::optional<std::string>& path;
        const char* what;
    };
    struct Read {
        const std::optional<std::string>& path;
        const char* what;
    };
    const Written written[] = {{options.recordPath, "the replay"}, {options.screenshotPath, "the screenshot"}};
    const Read read[] = {{options.scriptPath, "the script"},
                         {options.setupPath, "the setup script"},
                         {options.replayPath, "the replay played"}};
    for (const Written& w : written) {
        if (!w.path) continue;
        const std::string refused = std::string("cannot write ") + w.what + " " + platform::QuotedPath(*w.path) + ": ";
        if (!storePath.empty() && IsStoreFile(*w.path, storePath)) {
            return refused + "it is the preference store's file (" + platform::QuotedPath(storePath) + ") or its journal";
        }
        // An existing regular file passes the earlier check for a screenshot, so without this one
        // a screenshot named like the setup script would replace it.
        for (const Read& r : read) {
            if (r.path && SameFile(*w.path, *r.path)) return refused + "it is " + r.what + " this run reads";
        }
    }
    return {};
}
