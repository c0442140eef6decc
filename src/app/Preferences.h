#pragma once
// The preference store of a run, for the native builds (desktop and headless): the SQLite file named
// with --prefs, else the place the backend offers (the desktop's data folder), else memory.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "platform/store/PreferenceStore.h"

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
// The user's data folder as the XDG rules have it: XDG_DATA_HOME when it is an absolute path, else
// HOME's .local/share when HOME is one (an empty or relative XDG_DATA_HOME counts as unset); empty
// when neither is. Either may be null (not set).
std::string UserDataFolder(const char* xdgDataHome, const char* home);

// SQLite opens a database only by a path of at most this many bytes, once made absolute with every
// link in it followed (its limit of 512, less the room for the journal's "-journal" beside it).
inline constexpr std::size_t kLongestStorePath = 504;

// Why the preference store cannot be kept at `path` by its length (the path as SQLite will see it
// is too long), or nothing.
std::string StorePathLengthProblem(const std::string& path);

std::unique_ptr<platform::PreferenceStore> OpenPreferences(const AppOptions& options,
                                                           const FindDefaultPreferencePlace& findDefault,
                                                           std::string& error);
