#pragma once
#include <string>

// Each line of `message` on standard error, marked as ours: "stackfall: ...". Nothing for an empty one.
// What a terminal would act on (a control byte that came from outside) is shown as \xHH, and a line
// longer than platform::kMessageLineLength characters is cut.
void Warn(const std::string& message);
