/*
 * Picks the store a run keeps its preferences in: a SQLite file or memory. OpenPreferences takes
 * one of two ways. A file named with --prefs is opened or refused, with nullptr and the reason in
 * `error`, while the default place goes through OpenDefault, which falls back to memory and so
 * gives a store in every case. Both ways ask StorePathLengthProblem before SQLite is given the
 * path.
 */
#include "app/Preferences.h"

#include <filesystem>

#include "app/Warn.h"
#include "platform/services/TextExcerpt.h"
#include "platform/store/SqlitePreferenceStore.h"

namespace fs = std::filesystem;

namespace {

bool IsAbsolutePath(const char* path) { return path != nullptr && path[0] == '/'; }

std::string Refusal(const std::string& path, const std::string& problem) {
    return "cannot keep the preferences in " + platform::Excerpt(path, platform::kPathExcerptLength) + ": " + problem;
}

// The warning and the NotKept mark go together here: they are for a run that wanted a file and got
// none. Where no file was wanted, OpenDefault makes a plain memory store without either.
std::unique_ptr<platform::PreferenceStore> InMemory(const std::string& why) {
    Warn(why + "; the preferences are kept in memory for this run");
    auto memory = std::make_unique<platform::MemoryPreferenceStore>();
    memory->ReportCondition(platform::StoreCondition::NotKept);
    return memory;
}

std::unique_ptr<platform::PreferenceStore> OpenDefault(const FindDefaultPreferencePlace& findDefault) {
    if (!findDefault) return std::make_unique<platform::MemoryPreferenceStore>();
    const DefaultPreferencePlace place = findDefault();
    if (place.path.empty()) {
        if (place.whyNoPath.empty()) return std::make_unique<platform::MemoryPreferenceStore>();
        return InMemory(place.whyNoPath);
    }
    if (const std::string problem = StorePathLengthProblem(place.path); !problem.empty()) {
        return InMemory(Refusal(place.path, problem));
    }
    std::string error;
    std::unique_ptr<platform::PreferenceStore> store = platform::SqlitePreferenceStore::Open(place.path, Warn, error);
    if (store) return store;
    // A file the game cannot write (a read-only folder, a full disk) still holds the player's
    // settings, best result and saved game: the run starts from them.
    std::error_code ignored;
    // Filled by ReadInto and kept only when that succeeds. After a failed read it is dropped and
    // InMemory makes an empty one, so rows read halfway do not reach the game.
    auto memory = std::make_unique<platform::MemoryPreferenceStore>();
    std::string unread;
    if (std::filesystem::is_regular_file(place.path, ignored) &&
        platform::SqlitePreferenceStore::ReadInto(place.path, *memory, unread)) {
        Warn(error + "; what it holds is read, and the preferences are kept in memory for this run");
        memory->ReportCondition(platform::StoreCondition::NotKept);
        return memory;
    }
    return InMemory(error);
}

}  // namespace

std::string UserDataFolder(const char* xdgDataHome, const char* home) {
    if (IsAbsolutePath(xdgDataHome)) return xdgDataHome;
    // back() needs a text that is not empty, which IsAbsolutePath has made sure of. A home of "/"
    // gives "/.local/share", and "/home/u" gives "/home/u/.local/share".
    if (IsAbsolutePath(home)) return std::string(home) + (std::string_view(home).back() == '/' ? "" : "/") + ".local/share";
    return {};
}

std::string StorePathLengthProblem(const std::string& path) {
    std::error_code code;
    const fs::path absolute = fs::absolute(path, code);
    if (code) return {};
    // The weak form follows the links of the part of the path that exists and keeps the rest as it
    // is, so a store file not yet made can be measured too.
    const fs::path resolved = fs::weakly_canonical(absolute, code);
    if (code) return {};  // a link that leads nowhere, a loop: the store says why it cannot open it
    const std::size_t length = resolved.string().size();
    if (length <= kLongestStorePath) return {};
    return "the path is " + std::to_string(length) + " bytes long" +
           (resolved == absolute.lexically_normal() ? "" : " with its links followed") +
           ", and the preference store takes at most " + std::to_string(kLongestStorePath);
}

std::unique_ptr<platform::PreferenceStore> OpenPreferences(const AppOptions& options,
                                                           const FindDefaultPreferencePlace& findDefault,
                                                           std::string& error) {
    if (!options.prefsPath) return OpenDefault(findDefault);
    if (const std::string problem = StorePathLengthProblem(*options.prefsPath); !problem.empty()) {
        error = Refusal(*options.prefsPath, problem);
        return nullptr;
    }
    return platform::SqlitePreferenceStore::Open(*options.prefsPath, Warn, error);
}
