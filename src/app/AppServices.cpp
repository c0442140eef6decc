#include "app/AppServices.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "app/AppInfo.h"
#include "platform/FilePreferenceStore.h"

namespace {

// Each line of a warning, marked as ours, on standard error.
void Warn(const std::string& warning) {
    std::size_t start = 0;
    while (start < warning.size()) {
        const std::size_t end = std::min(warning.find('\n', start), warning.size());
        std::cerr << "stackfall: " << warning.substr(start, end - start) << "\n";
        start = end + 1;
    }
}

// The store of this run: the file given with --prefs (its warnings on standard error), else memory.
std::unique_ptr<platform::PreferenceStore> MakePreferences(const AppOptions& options) {
    if (!options.prefsPath) return std::make_unique<platform::MemoryPreferenceStore>();
    auto store = std::make_unique<platform::FilePreferenceStore>(*options.prefsPath);
    const std::string warning = store->Load();
    Warn(warning);
    store->OnWriteFailure(Warn);
    return store;
}

}  // namespace

AppServices::AppServices(const AppOptions& options, Audio /*audio*/) {
    preferences_ = MakePreferences(options);
    os_.systemLanguage = options.systemLanguage.value_or("English");
    os_.applicationId = app_info::kApplicationId;
    os_.applicationVersion = app_info::kVersion;
}

platform::EngineServices AppServices::Services() {
    platform::EngineServices services;
    services.preferences = preferences_.get();
    services.os = &os_;
    services.audio = nullptr;  // silent, in game time
    return services;
}
