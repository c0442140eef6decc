#pragma once
// The services of a run that does not come from a backend: the preference store it is given (see
// app/Preferences.h) and the operating-system answers of a headless run.
#include <memory>

#include "app/AppOptions.h"
#include "platform/Engine.h"

class AppServices {
public:
    enum class Audio { Silent };
    AppServices(const AppOptions& options, std::unique_ptr<platform::PreferenceStore> preferences, Audio audio);

    platform::EngineServices Services();
    platform::RecordingOsServices& Os() { return os_; }

private:
    std::unique_ptr<platform::PreferenceStore> preferences_;
    platform::RecordingOsServices os_;
};
