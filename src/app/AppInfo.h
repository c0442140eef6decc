#pragma once
// The application's identity, given by the build.
#ifndef STACKFALL_VERSION
#define STACKFALL_VERSION "0.0.0"
#endif
#ifndef STACKFALL_APP_ID
#define STACKFALL_APP_ID "io.stackfall.game"
#endif

#include "platform/services/ProgramNames.h"

namespace app_info {
inline constexpr const char* kVersion = STACKFALL_VERSION;
inline constexpr const char* kApplicationId = STACKFALL_APP_ID;
// The program's names, handed to the engine at the start (platform::SetProgramNames). The browser's
// saved games are found under the storage item: it never changes.
inline constexpr const char* kProgramName = "stackfall";
inline platform::ProgramNames ProgramNames() {
    return platform::ProgramNames{kProgramName, "Stackfall", "stackfall.preferences"};
}
}  // namespace app_info
