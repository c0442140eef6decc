/*
 * Appends each line to a list in memory, in order of writing.
 */
#include "platform/services/DebugLog.h"

namespace platform {

void DebugLog::Write(const std::string& line) { lines_.push_back(line); }

}  // namespace platform
