#pragma once
// The preference store of a run, for the native builds (desktop and headless): the SQLite file named
// with --prefs, else the place the backend offers (the desktop's data folder), else memory.
#include <functional>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "platform/PreferenceStore.h"

// Where a backend keeps the preferences when no --prefs is given.
struct DefaultPreferencePlace {
    std::string path;       // empty: in memory
    std::string whyNoPath;  // when a file was wanted but there is no place for it: said in one warning
};
using FindDefaultPreferencePlace = std::function<DefaultPreferencePlace()>;

// With --prefs FILE: the store in FILE, or nullptr with `error` set when FILE cannot hold one (the
// run must not start; exit code 2). Without: the store at `findDefault`'s place (no function: in
// memory); when that place cannot be used the store lives in memory, after one warning, and the
// store notes it for the player (StoreCondition::NotKept). Warnings (a damaged file moved aside,
// rows skipped, saving that fails) go to standard error; the store notes those the player is told.
std::unique_ptr<platform::PreferenceStore> OpenPreferences(const AppOptions& options,
                                                           const FindDefaultPreferencePlace& findDefault,
                                                           std::string& error);
