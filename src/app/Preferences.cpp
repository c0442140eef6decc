#include "app/Preferences.h"

#include <filesystem>

#include "app/Warn.h"
#include "platform/native/SqlitePreferenceStore.h"

namespace {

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
    std::string error;
    std::unique_ptr<platform::PreferenceStore> store = platform::SqlitePreferenceStore::Open(place.path, Warn, error);
    if (store) return store;
    // A file the game cannot write (a read-only folder, a full disk) still holds the player's
    // settings, best result and saved game: the run starts from them.
    std::error_code ignored;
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

std::unique_ptr<platform::PreferenceStore> OpenPreferences(const AppOptions& options,
                                                           const FindDefaultPreferencePlace& findDefault,
                                                           std::string& error) {
    if (!options.prefsPath) return OpenDefault(findDefault);
    return platform::SqlitePreferenceStore::Open(*options.prefsPath, Warn, error);
}
