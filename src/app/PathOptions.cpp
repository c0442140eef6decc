#include "app/PathOptions.h"

#include <filesystem>
#include <system_error>

#include "platform/TextExcerpt.h"

namespace fs = std::filesystem;

namespace {

std::string Folder(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// Why `path` cannot be read as a file, or nothing (another fault, such as a file without the
// right to read it, is found when it is opened).
std::string WhyNotToRead(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::directory) return "it is a folder";
    if (status.type() == fs::file_type::not_found) return "there is no such file";
    return {};
}

std::string WhyNotToWrite(const std::string& path) {
    std::error_code error;
    if (path.empty()) return "no file is named";
    if (fs::status(path, error).type() == fs::file_type::directory) return "it is a folder";
    const std::string folder = Folder(path);
    const fs::file_type folderType = fs::status(folder, error).type();
    if (folderType == fs::file_type::not_found) {
        return "the folder " + platform::Excerpt(folder, platform::kPathExcerptLength) + " does not exist";
    }
    if (folderType != fs::file_type::directory) {
        return platform::Excerpt(folder, platform::kPathExcerptLength) + " is no folder";
    }
    return {};
}

}  // namespace

std::string CheckPathOptions(const AppOptions& options) {
    struct Named {
        const std::optional<std::string>& path;
        const char* what;  // "cannot open " / "cannot write " + what
        bool write;
    };
    const Named named[] = {
        {options.scriptPath, "script", false},
        {options.setupPath, "the setup script", false},
        {options.replayPath, "the replay", false},
        {options.recordPath, "the replay", true},
        {options.screenshotPath, "the screenshot", true},
    };
    for (const Named& n : named) {
        if (!n.path) continue;
        const std::string why = n.write ? WhyNotToWrite(*n.path) : WhyNotToRead(*n.path);
        if (!why.empty()) {
            return std::string(n.write ? "cannot write " : "cannot open ") + n.what + " " + platform::QuotedPath(*n.path) + ": " + why;
        }
    }
    return {};
}
