#pragma once
// The services of a run that does not come from a backend: the preference store (in memory, or in
// the file given with --prefs) and the operating-system answers of a headless run.
#include <memory>

#include "app/AppOptions.h"
#include "platform/Engine.h"

class AppServices {
public:
    enum class Audio { Silent };
    AppServices(const AppOptions& options, Audio audio);

    platform::EngineServices Services();
    platform::RecordingOsServices& Os() { return os_; }

private:
    std::unique_ptr<platform::PreferenceStore> preferences_;
    platform::RecordingOsServices os_;
};
