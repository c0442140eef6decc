/*
 * Owns the preference store and the operating-system answers of a run and lends them to the engine
 * as raw pointers, so this object must outlive the engine that Services() is handed to.
 */
#include "app/AppServices.h"

#include <utility>

#include "app/AppInfo.h"

AppServices::AppServices(const AppOptions& options, std::unique_ptr<platform::PreferenceStore> preferences,
                         Audio /*audio*/)
    : preferences_(std::move(preferences)) {
    // With no language given the run answers English, whatever the machine uses.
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
