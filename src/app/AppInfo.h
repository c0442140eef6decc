#pragma once
// The application's identity, given by the build.
#ifndef STACKFALL_VERSION
#define STACKFALL_VERSION "0.0.0"
#endif
#ifndef STACKFALL_APP_ID
#define STACKFALL_APP_ID "io.stackfall.game"
#endif

namespace app_info {
inline constexpr const char* kVersion = STACKFALL_VERSION;
inline constexpr const char* kApplicationId = STACKFALL_APP_ID;
}  // namespace app_info
