#pragma once
// The files the command line names, looked at before the game starts: a folder, a file that is not
// there or a folder that is not there is said at once (exit code 2), not found out later as an
// empty script, a replay with no replay line or a screenshot lost after its frames.
#include <string>

#include "app/AppOptions.h"

// Empty when every file to read (--script, --setup, --replay) is there and no folder, and every
// file to write can be made where it is named (no folder, in a folder that is there): --record
// only as a new file (never over one that is there, whatever it is), --screenshot as a new file or
// over a regular file; and no file read is the --prefs file; else the first that is not, with why.
// --prefs is the preference store's own (it says the same of a folder and of a missing folder).
std::string CheckPathOptions(const AppOptions& options);

// Why --record does not write into a file that is there.
inline constexpr const char* kReplayFileThere =
    "there is a file of that name already (a replay is written only into a new file: remove it or name another)";

// Empty when no file to write (--record, --screenshot) is one the run uses: the preference store's
// file at `storePath` (empty: none) or its journals beside it, or a file it reads (--script, --setup,
// --replay), by any name (a link, another path to the same file); else why not.
std::string CheckWrittenFilesApart(const AppOptions& options, const std::string& storePath);
